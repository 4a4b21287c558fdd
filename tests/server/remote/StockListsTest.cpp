// The server keeps the stock table in memory for its stock lists; these must answer exactly
// what the plain queries answer, also right after a price, stock, campaign or discount change,
// whoever makes it.
#include "ServerHarness.h"

#include "server/storage/sqlite/SqliteStorage.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace morvex;
using namespace morvex::test;

namespace {

// Every cell of a list, one line per row, so that two lists compare row by row.
QStringList rowsOf(const RecordSet &set)
{
    QStringList rows;
    QString names;
    for (int c = 0; c < set.fieldCount(); ++c)
        names += set.field(c).name + u'|';
    rows << names;
    for (int r = 0; r < set.rowCount(); ++r) {
        QString line;
        for (int c = 0; c < set.fieldCount(); ++c)
            line += (set.isNull(r, c) ? u"<null>"_s : set.value(r, c).toString()) + u'|';
        rows << line;
    }
    return rows;
}

// The first row where two lists differ, or nothing.
std::string firstDifference(const QStringList &served, const QStringList &queried)
{
    for (qsizetype i = 0; i < std::max(served.size(), queried.size()); ++i) {
        if (served.value(i) != queried.value(i))
            return "row " + std::to_string(i) + ": served " + served.value(i).toStdString() + "\n queried "
                + queried.value(i).toStdString();
    }
    return {};
}

class StockLists : public ::testing::Test
{
protected:
    struct Account
    {
        QString identity;
        int carino = 0;
    };

    ServerHarness server;
    // A staff connection: it may ask for every account's lists, and order for the dealer.
    std::unique_ptr<DataSnapConnection> connection = server.connect(u"PERSONEL1"_s);
    TServerMethods1Client proxy { *connection };
    // Another connection to the same file, without the kept table: each list is its query. It
    // also makes the back office's changes, as a program beside the server would.
    server::SqliteStorage plain { server.databasePath(), 5000 };
    std::vector<Account> accounts = { account(u"DEMO-BAYI0"_s), account(u"DEMO-BAYI3"_s),
        account(u"DEMO-BAYI4"_s), account(u"DEMO-PERSONEL1"_s) };
    // Words the kept search index narrows by, words too short for it (tested on every row or on
    // the others' rows), Turkish letters, words found only inside others, repeats, no match.
    const QStringList searches = { u"FREN BALATA"_s, u"ORV"_s, u"debriyaj"_s, u"ORV-10004"_s, u"şanzıman"_s,
        u"BOSCH"_s, u"A"_s, u"ön 4"_s, u"SA fren"_s, u"ALAT"_s, u"fren FREN Fren"_s, u"Ğİ"_s, u"körüğü AKS"_s,
        u"XQZW"_s, u"BALATA QQQ"_s };

    Account account(const QString &identity) { return { identity, server.session(identity).CARINO() }; }

    // Every stock list the server answers, as served and as queried, in the same order.
    std::pair<std::vector<QStringList>, std::vector<QStringList>> lists()
    {
        std::vector<QStringList> served;
        std::vector<QStringList> queried;
        for (const Account &a : accounts) {
            for (const QString &text : searches) {
                served.push_back(rowsOf(
                    proxy.StokAraOrvex(text, std::make_unique<TSonucBilgisi>(server.session(a.identity)))));
                queried.push_back(rowsOf(plain.catalogue().searchStock(text, a.carino)));
            }
            served.push_back(rowsOf(proxy.OrvexYenilerVer(a.carino)));
            queried.push_back(rowsOf(plain.catalogue().newStock(a.carino)));
            served.push_back(rowsOf(proxy.OrvexKampanyaliVer(a.carino, 0)));
            queried.push_back(rowsOf(plain.catalogue().campaignStock(a.carino)));
        }
        // An account the database does not know: no discount, no customer type.
        served.push_back(rowsOf(proxy.StokAra(u"FREN"_s, u"424242"_s, 0)));
        queried.push_back(rowsOf(plain.catalogue().searchStock(u"FREN"_s, 424242)));
        return { served, queried };
    }

    void expectServedAsQueried(
        const std::vector<QStringList> &served, const std::vector<QStringList> &queried)
    {
        ASSERT_EQ(served.size(), queried.size());
        for (std::size_t i = 0; i < served.size(); ++i)
            EXPECT_EQ(firstDifference(served[i], queried[i]), "") << "list " << i;
    }

    void change(const char *sql) { plain.database().exec(sql); }
};

} // namespace

TEST_F(StockLists, AnswerAsTheQueriesBeforeAndAfterEveryChange)
{
    auto [served, queried] = lists();
    expectServedAsQueried(served, queried);
    ASSERT_GT(served[1].size(), 100) << "\"ORV\" finds every item";

    const std::vector<std::pair<const char *, std::function<void()>>> changes = {
        { "prices",
            [&] { change("UPDATE stok SET fiyat = round(fiyat * 1.1 + 1, 2) WHERE stokno % 7 = 0"); } },
        { "campaigns on and off",
            [&] {
                change("UPDATE stok SET kampanyali = 1 - kampanyali, kampanyafiyati = round(fiyat * 0.8, 2) "
                       "WHERE stokno % 5 = 0");
            } },
        { "stock left", [&] { change("UPDATE stok SET kalan = kalan + 3 WHERE stokno % 3 = 0"); } },
        { "an order through the server",
            [&] {
                const TSonucBilgisi dealer = server.session(u"DEMO-BAYI0"_s);
                ASSERT_EQ(proxy.SepetEkle(std::make_unique<TSonucBilgisi>(dealer), dealer.CARINO(), 1, u"x"_s,
                              u"y"_s, 4, 18, 0.01, 90, 999, 0),
                    1);
                const RecordSet kargo = proxy.KargoVer();
                const RecordSet firms = proxy.KargolarVer(kargo.int32(0, 0));
                ASSERT_TRUE(proxy.SiparisKaydet(std::make_unique<TSonucBilgisi>(dealer), dealer.CARINO(),
                    proxy.TeslimVer().int32(1, 0), kargo.int32(0, 0), QString(), 3,
                    firms.value(0, firms.fieldIndex(u"SIRANO")).toInt()));
            } },
        { "account and brand discounts",
            [&] {
                change("UPDATE cari SET indirim = indirim + 2.5");
                change("INSERT OR REPLACE INTO iskonto (carino, marka, oran) SELECT carino, 'BOSCH', 33 FROM "
                       "cari");
            } },
        { "new, renamed and removed items",
            [&] {
                change(
                    "INSERT INTO stok (kod, adi, marka, fiyat, yeni, arama) VALUES ('ORV-0000 YENI', 'FREN "
                    "BALATA YENİ', 'BOSCH', 12.5, 1, 'ORV 0000 YENI FREN BALATA YENI BOSCH')");
                change("UPDATE stok SET adi = adi || ' DEBRIYAJ', arama = arama || ' DEBRIYAJ' WHERE stokno "
                       "= 2");
                change("DELETE FROM stok WHERE stokno = 3 AND NOT EXISTS (SELECT 1 FROM siparis_satir WHERE "
                       "stokno = 3) AND NOT EXISTS (SELECT 1 FROM sepet WHERE stokno = 3)");
            } },
    };
    for (const auto &[what, makeChange] : changes) {
        SCOPED_TRACE(what);
        makeChange();
        auto [servedAfter, queriedAfter] = lists();
        EXPECT_NE(servedAfter, served) << "the change shows in no list, so it proves nothing";
        expectServedAsQueried(servedAfter, queriedAfter);
        served = std::move(servedAfter);
    }
}

TEST_F(StockLists, EqualCodesKeepOneOrderAndTheRowCapHolds)
{
    change("UPDATE stok SET kod = 'ORV-SAME' WHERE stokno BETWEEN 10 AND 20");
    auto [served, queried] = lists();
    expectServedAsQueried(served, queried);

    // The cap of a stock search: the same first rows as the capped query.
    ServerHarness small(7);
    auto smallConnection = small.connect();
    TServerMethods1Client smallProxy(*smallConnection);
    server::SqliteStorage smallPlain(small.databasePath(), 7);
    const TSonucBilgisi dealer = small.session(u"DEMO-BAYI0"_s);
    const RecordSet servedCapped = smallProxy.StokAraOrvex(u"ORV"_s, std::make_unique<TSonucBilgisi>(dealer));
    EXPECT_EQ(servedCapped.rowCount(), 7);
    EXPECT_EQ(firstDifference(rowsOf(servedCapped),
                  rowsOf(smallPlain.catalogue().searchStock(u"ORV"_s, dealer.CARINO()))),
        "");
    EXPECT_GT(smallProxy.OrvexYenilerVer(dealer.CARINO()).rowCount(), 7) << "the cap is the search's only";
}
