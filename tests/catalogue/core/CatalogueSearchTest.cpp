/*
 * Runs the catalogue's two remote searches, stock and genuine prices, against one reference server
 * started for the whole suite, and checks what each leaves in its record set. Each test takes a
 * fresh clone from connection(). searchStock and searchGenuinePrices send their fetch through
 * callWithProxy with a pause function that only counts, so m_pauses shows how many times the
 * opener waited between attempts. A successful fetch is expected to replace every row and give the
 * price fields the float display pattern. A failed one, whether from an unreachable port, a
 * refused call or a broken copy rule, must leave the old row in place, and the clone must end
 * closed.
 */
#include "core/catalogue/CatalogueSearch.h"

#include "core/data/NumberFormat.h"
#include "core/data/RecordSet.h"
#include "core/records/TSonucBilgisi.h"
#include "core/remote/RemoteClone.h"
#include "core/remote/TServerMethods1Client.h"
#include "core/wire/DataSnapConnection.h"
#include "core/wire/WireError.h"

#include "support/Printers.h"
#include "support/ReferenceServer.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace morvex {
namespace {

// The reference server over a temporary demo database, for the whole suite.
class CatalogueSearch : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Created with new and deleted in TearDownTestSuite, so one server over a database built
        // by create(200) serves every test; a failing ASSERT here leaves setup early.
        s_server = new test::ReferenceServer;
        ASSERT_TRUE(s_server->create(200));
        ASSERT_TRUE(s_server->start());
    }

    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }

    // The default argument is evaluated on each call, so it reads the running server's port; tests
    // pass another port, such as deadPort(), to aim the clone where nothing listens.
    static std::unique_ptr<DataSnapConnection> connection(quint16 port = s_server->port())
    {
        auto c = s_server->connection();
        c->setPort(QString::number(port));
        return c;
    }

    // A new dealer session on each call, because searchStock moves it into the fetch and so uses
    // it up.
    static std::unique_ptr<TSonucBilgisi> session() { return s_server->sessionOf(test::DemoUser::Dealer); }

    // A set holding one row, to see that a failed fetch leaves it alone.
    static void holdOneRow(RecordSet &set, const QString &field)
    {
        // The first field added is column 0, which is why the refused-call test can read the old
        // text back with text(0, 0).
        const int c = set.addField(field, FieldType::Text);
        set.setText(set.appendRow(), c, u"ESKI"_s);
    }

    // The searches as the tabs run them: through the one remote path.
    bool searchStock(
        DataSnapConnection &clone, const QString &kod, RecordSet &stok, const FailureReporter &report = {})
    {
        // Taken before the call and moved into fetchStock inside the lambda, so each search
        // consumes a session of its own.
        auto bilgi = session();
        return callWithProxy(
            clone, [&](TServerMethods1Client &proxy) { fetchStock(proxy, kod, std::move(bilgi), stok); },
            countPauses(), report);
    }
    bool searchGenuinePrices(DataSnapConnection &clone, const QString &s, RecordSet &liste)
    {
        return callWithProxy(
            clone, [&](TServerMethods1Client &proxy) { fetchGenuinePrices(proxy, s, liste); }, countPauses());
    }

    // gtest builds a new fixture object for each TEST_F, so the count starts at zero in every
    // test.
    int m_pauses = 0;
    // Each pause the opener asks for only increments m_pauses and returns at once, ignoring the
    // duration, so retries against a dead port take no time and their number can be compared with
    // kOpenerAttempts.
    PauseFunction countPauses()
    {
        return [this](std::chrono::milliseconds) { ++m_pauses; };
    }

    static inline test::ReferenceServer *s_server = nullptr;
};

TEST_F(CatalogueSearch, StockTableReplacesTheRowsWithTheFloatPattern)
{
    auto clone = connection();
    RecordSet stok;
    ASSERT_TRUE(searchStock(*clone, u"FREN"_s, stok));
    EXPECT_GT(stok.rowCount(), 0);
    EXPECT_FALSE(clone->isOpen());
    EXPECT_EQ(m_pauses, 0);
    for (const char16_t *field : { u"NETFIYAT", u"KDVDAHIL", u"FIYAT", u"KALAN" })
        EXPECT_EQ(stok.field(stok.fieldIndex(field)).displayPattern, floatDisplayPattern());
    EXPECT_TRUE(stok.field(stok.fieldIndex(u"DURUM")).displayPattern.isEmpty());

    // The next search replaces every row.
    ASSERT_TRUE(searchStock(*clone, u"QQZZXXQQ"_s, stok));
    // A text that matches nothing leaves zero rows while the fields stay, so replacing the rows
    // keeps the table's columns.
    EXPECT_EQ(stok.rowCount(), 0);
    EXPECT_GT(stok.fieldCount(), 0);
}

TEST_F(CatalogueSearch, UnreachableServerLeavesTheSetAlone)
{
    auto clone = connection(test::deadPort());
    RecordSet stok;
    holdOneRow(stok, u"BARKOD"_s);
    int reported = 0;
    EXPECT_FALSE(searchStock(*clone, u"FREN"_s, stok, [&] { ++reported; }));
    // Against the dead port the opener uses up all kOpenerAttempts tries with one counted pause
    // each, while the reporter is called once for the whole failure.
    EXPECT_EQ(m_pauses, kOpenerAttempts);
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(stok.rowCount(), 1);
    EXPECT_FALSE(clone->isOpen());

    RecordSet liste;
    holdOneRow(liste, u"KOD"_s);
    EXPECT_FALSE(searchGenuinePrices(*clone, u"F"_s, liste));
    EXPECT_EQ(liste.rowCount(), 1);
    // The genuine-price search goes through the same opener, so the count doubles; it passes no
    // reporter, and only the pauses show that it failed.
    EXPECT_EQ(m_pauses, 2 * kOpenerAttempts);
}

TEST_F(CatalogueSearch, RefusedCallRaisesAndLeavesTheSetAlone)
{
    // The server takes at most 100 characters of search text.
    auto clone = connection();
    RecordSet stok;
    holdOneRow(stok, u"BARKOD"_s);
    // 101 characters is one over the server's limit, so the connection opens but the call itself
    // is refused; that arrives as a RemoteError thrown out of searchStock, not as a false return.
    EXPECT_THROW(searchStock(*clone, QString(101, u'A'), stok), RemoteError);
    EXPECT_EQ(stok.rowCount(), 1);
    // The old text is checked as well as the count, which shows the set was left alone rather than
    // cleared and refilled with one row.
    EXPECT_EQ(stok.text(0, 0), u"ESKI"_s);
    EXPECT_FALSE(clone->isOpen());

    RecordSet liste;
    holdOneRow(liste, u"KOD"_s);
    EXPECT_THROW(searchGenuinePrices(*clone, QString(101, u'F'), liste), RemoteError);
    EXPECT_EQ(liste.rowCount(), 1);
    EXPECT_FALSE(clone->isOpen());
}

TEST_F(CatalogueSearch, TableThatBreaksTheCopyRuleLeavesTheSetAlone)
{
    // A set whose first field is not the table's first column refuses the table whole.
    auto clone = connection();
    RecordSet stok;
    holdOneRow(stok, u"ADI"_s);
    EXPECT_THROW(searchStock(*clone, u"FREN"_s, stok), RecordSetError);
    EXPECT_EQ(stok.rowCount(), 1);
    // The field count staying at one shows that none of the table's columns were added to the set
    // either.
    EXPECT_EQ(stok.fieldCount(), 1);
    EXPECT_FALSE(clone->isOpen());
}

TEST_F(CatalogueSearch, GenuinePricesStartOnTheFirstRow)
{
    auto clone = connection();
    RecordSet liste;
    ASSERT_TRUE(searchGenuinePrices(*clone, u"F"_s, liste));
    ASSERT_GT(liste.rowCount(), 1);
    // After the fetch the current row is the first one, index 0.
    EXPECT_EQ(liste.currentRow(), 0);
    EXPECT_EQ(liste.field(liste.fieldIndex(u"KDVHARIC")).displayPattern, floatDisplayPattern());
    EXPECT_EQ(liste.field(liste.fieldIndex(u"KDVDAHIL")).displayPattern, floatDisplayPattern());
    EXPECT_FALSE(clone->isOpen());
}

} // namespace
} // namespace morvex
