// The server keeps the stock table in memory for its stock lists; these must answer exactly
// what the plain queries answer, also right after a price, stock, campaign or discount change,
// whoever makes it, and while orders and changes arrive during searches on other connections.
// A change reads only the rows it touched again; the whole table only when the change log
// cannot tell which rows changed or where they now belong.
#include "ServerHarness.h"

#include "server/storage/sqlite/Schema.h"
#include "server/storage/sqlite/SqliteStorage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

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
        // The genuine parts search, kept in memory in the same way.
        for (const QString &text : { u"1"_s, u"BALATA"_s, u"orjinal passat"_s, u"Ş"_s, u"QQQ"_s }) {
            served.push_back(rowsOf(proxy.OrvexdeAra(text)));
            queried.push_back(rowsOf(plain.catalogue().searchGenuineParts(text)));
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

    // An order of `quantity` of item `stokno` for the account of `identity`, through the server.
    void order(const QString &identity, int stokno, double quantity)
    {
        const TSonucBilgisi customer = server.session(identity);
        ASSERT_EQ(proxy.SepetEkle(std::make_unique<TSonucBilgisi>(customer), customer.CARINO(), stokno,
                      u"x"_s, u"y"_s, quantity, 18, 0.01, 90, 999, 0),
            1);
        const RecordSet kargo = proxy.KargoVer();
        const RecordSet firms = proxy.KargolarVer(kargo.int32(0, 0));
        ASSERT_TRUE(proxy.SiparisKaydet(std::make_unique<TSonucBilgisi>(customer), customer.CARINO(),
            proxy.TeslimVer().int32(1, 0), kargo.int32(0, 0), QString(), 3,
            firms.value(0, firms.fieldIndex(u"SIRANO")).toInt()));
    }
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
        { "an order through the server", [&] { order(u"DEMO-BAYI0"_s, 1, 4); } },
        { "genuine parts' prices",
            [&] {
                change("UPDATE orjinal SET kdvharic = kdvharic + 1, kdvdahil = kdvdahil + 1.18 WHERE sirano "
                       "% 3 = 0");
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

TEST_F(StockLists, ChangesReadOnlyTheRowsTheyTouchUnlessTheLogCannotTell)
{
    server::SqliteStockCache &cache = server.stockCache();
    lists();
    ASSERT_EQ(cache.fullReads(), 1);

    struct Case
    {
        const char *what;
        std::function<void()> makeChange;
        bool fullRead; // the whole table is read again
        bool counted = true; // the change counter moves at all
    };
    const std::vector<Case> cases = {
        { "an order's reservation", [&] { order(u"DEMO-BAYI3"_s, 5, 2); }, false },
        { "a price", [&] { change("UPDATE stok SET fiyat = fiyat + 1 WHERE stokno = 7"); }, false },
        { "campaign on and a new brand",
            [&] {
                change(
                    "UPDATE stok SET kampanyali = 1 - kampanyali, kampanyafiyati = 1, marka = 'YENİMARKA', "
                    "yeni = 1 - yeni WHERE stokno IN (8, 9)");
            },
            false },
        { "a column no list shows", [&] { change("UPDATE stok SET renk = 'KIRMIZI' WHERE stokno = 10"); },
            false, false },
        { "a new search text", [&] { change("UPDATE stok SET arama = arama || ' YENI' WHERE stokno = 11"); },
            true },
        { "a new code", [&] { change("UPDATE stok SET kod = 'AAA-' || kod WHERE stokno = 12"); }, true },
        { "a new item",
            [&] {
                change("INSERT INTO stok (kod, adi, marka, fiyat, arama) VALUES ('ORV-9999', 'FREN', "
                       "'BOSCH', 1, "
                       "'ORV 9999 FREN BOSCH')");
            },
            true },
        { "an item removed",
            [&] {
                change("DELETE FROM stok WHERE stokno = (SELECT max(stokno) FROM stok WHERE stokno NOT IN "
                       "(SELECT stokno FROM siparis_satir UNION SELECT stokno FROM sepet))");
            },
            true },
        { "more changes than the log holds",
            [&] {
                change("UPDATE stok SET kalan = kalan + 1 WHERE stokno IN (13, 14)");
                change("DELETE FROM stok_degisiklik WHERE surum = (SELECT min(surum) FROM stok_degisiklik "
                       "WHERE stokno IN (13, 14) AND surum > (SELECT surum FROM stok_surum) - 2)");
            },
            true },
        { "many rows at once", [&] { change("UPDATE stok SET kalan = kalan + 1"); }, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const int fullBefore = cache.fullReads(), rowsBefore = cache.rowUpdates();
        const qint64 versionBefore = server::stockVersion(plain.database());
        c.makeChange();
        EXPECT_EQ(server::stockVersion(plain.database()) != versionBefore, c.counted);
        auto [served, queried] = lists();
        expectServedAsQueried(served, queried);
        EXPECT_EQ(cache.fullReads() - fullBefore, c.fullRead ? 1 : 0);
        EXPECT_EQ(cache.rowUpdates() - rowsBefore, c.fullRead || !c.counted ? 0 : 1);
    }
}

TEST_F(StockLists, OrdersAndChangesWhileSearchesRunNeverReadTheWholeTable)
{
    server::SqliteStockCache &cache = server.stockCache();
    // Changed rows are folded into a new base every few changes, so folds run during the searches.
    cache.setFoldThreshold(6);
    lists();
    ASSERT_EQ(cache.fullReads(), 1);

    // Searchers on connections of their own compare each answer with the plain query whenever the
    // stock table did not change around the pair.
    std::atomic<bool> stop = false;
    std::atomic<int> compared = 0, differed = 0;
    std::vector<std::string> failures(3);
    std::vector<std::thread> searchers;
    const std::vector<TSonucBilgisi> sessions = { server.session(u"DEMO-BAYI0"_s),
        server.session(u"DEMO-BAYI3"_s), server.session(u"DEMO-BAYI4"_s) };
    for (std::size_t t = 0; t < sessions.size(); ++t) {
        searchers.emplace_back([&, t] {
            try {
                auto own = server.connect(u"PERSONEL1"_s);
                TServerMethods1Client client(*own);
                server::SqliteStorage query(server.databasePath(), 5000);
                const TSonucBilgisi &session = sessions[t];
                for (int i = 0; !stop; ++i) {
                    const qint64 before = server::stockVersion(query.database());
                    QStringList served, queried;
                    switch (i % 3) {
                    case 0: {
                        const QString text
                            = searches[(std::size_t(i) / 3 + t) % std::size_t(searches.size())];
                        served = rowsOf(client.StokAraOrvex(text, std::make_unique<TSonucBilgisi>(session)));
                        queried = rowsOf(query.catalogue().searchStock(text, session.CARINO()));
                        break;
                    }
                    case 1:
                        served = rowsOf(client.OrvexKampanyaliVer(session.CARINO(), 0));
                        queried = rowsOf(query.catalogue().campaignStock(session.CARINO()));
                        break;
                    default:
                        served = rowsOf(client.OrvexYenilerVer(session.CARINO()));
                        queried = rowsOf(query.catalogue().newStock(session.CARINO()));
                    }
                    if (server::stockVersion(query.database()) != before)
                        continue;
                    ++compared;
                    const std::string difference = firstDifference(served, queried);
                    if (!difference.empty() && differed++ == 0)
                        failures[t] = difference;
                }
            } catch (const std::exception &e) {
                failures[t] = e.what();
            }
        });
    }

    // Orders, prices, stock and campaigns change while they search.
    for (int round = 0; round < 12; ++round) {
        const int item = 20 + round * 3;
        order(u"DEMO-BAYI0"_s, item, 1 + round % 3);
        change(qPrintable(
            u"UPDATE stok SET fiyat = round(fiyat * 1.05 + 1, 2) WHERE stokno = %1"_s.arg(item + 1)));
        change(qPrintable(
            u"UPDATE stok SET kalan = kalan - 2 WHERE stokno IN (%1, %2)"_s.arg(item).arg(item + 2)));
        change(qPrintable(
            u"UPDATE stok SET kampanyali = 1 - kampanyali, kampanyafiyati = round(fiyat * 0.8, 2), "
            "yeni = 1 - yeni WHERE stokno = %1"_s.arg(item + 2)));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Let every searcher compare at least once more on the final state.
    const int comparedAfterChanges = compared;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (compared < comparedAfterChanges + 6 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    stop = true;
    for (std::thread &t : searchers)
        t.join();
    cache.waitForFold();

    for (const std::string &failure : failures)
        EXPECT_EQ(failure, "");
    EXPECT_EQ(differed, 0);
    EXPECT_GT(compared, 0);
    EXPECT_EQ(cache.fullReads(), 1)
        << "an order or a change of prices, stock or campaigns read the whole table";
    EXPECT_GT(cache.rowUpdates(), 0);
    auto [served, queried] = lists();
    expectServedAsQueried(served, queried);
    EXPECT_EQ(cache.fullReads(), 1);
}
