/*
 * Exercises the SQLite storage layer against the demo database. Each fixture test opens
 * SqliteStorage on the fixture's file. It drives the catalogue, basket, orders, account, staff,
 * notices, files and messages parts, then checks their result sets, writes and refusals. The
 * helpers read single values in two ways: raw SQL through the storage's own connection, or field
 * names in RecordSet rows. That lets assertions compare the public calls with the tables behind
 * them. Many tests change the database and then check both the change and that refused calls left
 * the stored rows as they were.
 */
#include "DemoDatabaseFixture.h"

#include "core/data/NumberFormat.h"
#include "core/remote/ResultShapes.h"
#include "server/storage/Pricing.h"
#include "server/storage/sqlite/Schema.h"
#include "server/storage/sqlite/SqliteStorage.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>

using namespace Qt::StringLiterals;
using namespace morvex;
using namespace morvex::server;

namespace {

constexpr int kDealer = 3; // YILDIZ OTO, user BAYI0, customer type 0
constexpr int kOtherDealer = 4; // EGE MOTOR, user BAYI3, customer type 3

// Fixture with one demo database and a storage opened on it. gtest builds a new instance for each
// TEST_F, so changes made by one test do not reach the next.
class ServerStorage : public ::testing::Test
{
protected:
    test::DemoDatabaseFixture fixture;
    // Members are initialised in declaration order, so fixture must stay above this line.
    // Otherwise fixture.path() would be read before the fixture exists.
    SqliteStorage storage { fixture.path() };

    // Returns the first column of the first row as a 64-bit integer, or -1 when the query gives no
    // row. The statement is reset afterwards so it is not left part-way through its rows.
    qint64 scalar(const char *sql)
    {
        SqliteStatement &s = storage.database().prepare(sql);
        const qint64 v = s.step() ? s.int64(0) : -1;
        s.reset();
        return v;
    }
    // Looks the column up by name on every call, so tests do not depend on column order. integer
    // and text below do the same for other types.
    double real(const RecordSet &set, int row, QStringView field)
    {
        return set.value(row, set.fieldIndex(field)).toDouble();
    }
    int integer(const RecordSet &set, int row, QStringView field)
    {
        return set.value(row, set.fieldIndex(field)).toInt();
    }
    QString text(const RecordSet &set, int row, QStringView field)
    {
        return set.text(row, set.fieldIndex(field));
    }
    // Linear scan for the first row whose integer field equals value, or -1. Tests use the -1 both
    // to check that a row is absent and, guarded by ASSERT_GE, before they index with the result.
    int rowWith(const RecordSet &set, QStringView field, int value)
    {
        for (int r = 0; r < set.rowCount(); ++r) {
            if (integer(set, r, field) == value)
                return r;
        }
        return -1;
    }
    // Scans the account statement in order and returns the IDNO of the first row whose TURADI
    // contains Fatura. Returns 0 when there is none, and callers then pass that 0 on as a document
    // number.
    int firstInvoice(int carino)
    {
        const RecordSet st = storage.account().statement(carino);
        for (int r = 0; r < st.rowCount(); ++r) {
            if (text(st, r, u"TURADI").contains(u"Fatura"_s))
                return integer(st, r, u"IDNO");
        }
        return 0;
    }
    // Same scan as firstInvoice, but TURADI must equal Tahsilat exactly rather than merely contain
    // it.
    int firstCollection(int carino)
    {
        const RecordSet st = storage.account().statement(carino);
        for (int r = 0; r < st.rowCount(); ++r) {
            if (text(st, r, u"TURADI") == u"Tahsilat"_s)
                return integer(st, r, u"IDNO");
        }
        return 0;
    }
};

// Compares a result set with the column list declared for its shape. The field count is checked
// first as a fatal assertion, because the loop indexes columns by the set's own count. Then each
// name and type is checked in order. A failing ASSERT only leaves this helper, so a calling loop
// goes on with its next case; what labels each failure.
void expectShape(const RecordSet &set, ResultShape shape, const char *what)
{
    const auto columns = columnsOf(shape);
    ASSERT_EQ(set.fieldCount(), int(columns.size())) << what;
    for (int i = 0; i < set.fieldCount(); ++i) {
        EXPECT_EQ(set.field(i).name, columns[std::size_t(i)].name.toString()) << what;
        EXPECT_EQ(set.field(i).type, columns[std::size_t(i)].type)
            << what << " " << set.field(i).name.toStdString();
    }
}

} // namespace

TEST_F(ServerStorage, EveryTableResultHasItsShapeAndTheDemoFillsIt)
{
    // The first order of the dealer's list gives a real order number for the order-lines case, so
    // the demo must hold at least one order for this dealer.
    const int order = integer(storage.orders().list(kDealer), 0, u"IDNO");
    // Each case pairs a call with its expected shape and the fewest rows the demo must give. All
    // calls run while the array is built, before any check, so one throwing call fails the whole
    // test. Order movements and balances are both checked against the OrderLines shape.
    const struct
    {
        const char *what;
        RecordSet set;
        ResultShape shape;
        int minRows;
    } cases[] = {
        { "stock search", storage.catalogue().searchStock(u"FREN"_s, kDealer), ResultShape::Stock, 5 },
        { "stock number", storage.catalogue().stockByNumber(1, kDealer), ResultShape::Stock, 1 },
        { "new stock", storage.catalogue().newStock(kDealer), ResultShape::Stock, 3 },
        { "campaign stock", storage.catalogue().campaignStock(kDealer), ResultShape::CampaignStock, 3 },
        { "genuine parts", storage.catalogue().searchGenuineParts(u"ORJİNAL"_s), ResultShape::GenuineParts,
            10 },
        { "departments", storage.catalogue().departments(), ResultShape::Departments, 3 },
        { "basket", storage.basket().lines(kDealer), ResultShape::Basket, 4 },
        { "delivery kinds", storage.basket().deliveryKinds(), ResultShape::DeliveryKinds, 3 },
        { "cargo kinds", storage.basket().cargoKinds(), ResultShape::CargoKinds, 3 },
        { "cargo companies", storage.basket().cargoCompanies(1), ResultShape::CargoCompanies, 3 },
        { "orders", storage.orders().list(kDealer), ResultShape::Orders, 7 },
        { "order lines", storage.orders().orderLines(kDealer, order), ResultShape::OrderLines, 2 },
        { "order movements", storage.orders().orderMovements(kDealer, 0), ResultShape::OrderLines, 14 },
        { "orders between", storage.orders().ordersBetween(QDate(2026, 1, 1), QDate(2026, 12, 31), 0),
            ResultShape::OrderReport, 15 },
        { "best sellers", storage.orders().bestSellers(QDate(2026, 1, 1), QDate(2026, 12, 31)),
            ResultShape::BestSellers, 5 },
        { "statement", storage.account().statement(kDealer), ResultShape::Statement, 10 },
        { "statement header", storage.account().statementHeader(kDealer, QDate(2026, 11, 1)),
            ResultShape::StatementHeader, 1 },
        { "invoice lines", storage.account().invoiceLines(kDealer, firstInvoice(kDealer)),
            ResultShape::InvoiceLines, 2 },
        { "invoice totals", storage.account().invoiceTotals(firstInvoice(kDealer), kDealer),
            ResultShape::InvoiceTotals, 1 },
        { "collection", storage.account().collection(firstCollection(kDealer), kDealer),
            ResultShape::Collection, 1 },
        { "balances", storage.account().balances(kDealer), ResultShape::OrderLines, 5 },
        { "accounts", storage.staff().searchAccounts(QString()), ResultShape::Accounts, 31 },
        { "accounts with basket", storage.staff().accountsInState(1), ResultShape::Accounts, 3 },
        { "counters", storage.notices().counters(kDealer), ResultShape::Counters, 1 },
        { "documents", storage.files().documents(), ResultShape::Documents, 7 },
    };
    // Shape and row count are checked separately, so an empty but well-formed result still fails
    // only on its count.
    for (const auto &c : cases) {
        expectShape(c.set, c.shape, c.what);
        EXPECT_GE(c.set.rowCount(), c.minRows) << c.what;
    }
}

TEST_F(ServerStorage, DemoHasEveryCustomerTypeStatusAndContentKind)
{
    // Customer types 0 through 4 must each appear among users.
    EXPECT_EQ(
        scalar("SELECT count(DISTINCT musteritipi) FROM kullanici WHERE musteritipi BETWEEN 0 AND 4"), 5);
    // Exactly one user belongs to an account whose code contains BDM.
    EXPECT_EQ(scalar("SELECT count(*) FROM kullanici k JOIN cari c ON c.carino = k.carino WHERE c.carikod "
                     "LIKE '%BDM%'"),
        1);
    EXPECT_EQ(scalar("SELECT count(DISTINCT durum) FROM stok"), 6);
    // The cost texts carry different currency suffixes, and the demo needs at least one of each of
    // the three.
    EXPECT_GT(scalar("SELECT count(*) FROM stok WHERE maliyet LIKE '% TL'"), 0);
    EXPECT_GT(scalar("SELECT count(*) FROM stok WHERE maliyet LIKE '% $'"), 0);
    EXPECT_GT(scalar("SELECT count(*) FROM stok WHERE maliyet LIKE '% €'"), 0);
    // The dealer's own orders must cover six distinct states.
    EXPECT_EQ(scalar("SELECT count(DISTINCT durum) FROM siparis WHERE carino = 3"), 6);
    EXPECT_EQ(storage.notices().advertisementCount(), 4);

    QStringList targets;
    // Announcements carry their search target in arama. The demo must include the two marker
    // targets and one plain search text.
    for (const OpeningScreen &s : storage.notices().announcements())
        targets << s.arama;
    EXPECT_TRUE(targets.contains(u"#KAMPANYA#"_s));
    EXPECT_TRUE(targets.contains(u"#YENİ#"_s));
    EXPECT_TRUE(targets.contains(u"FREN BALATASI"_s));

    QStringList extensions;
    const RecordSet docs = storage.files().documents();
    for (int r = 0; r < docs.rowCount(); ++r)
        extensions << text(docs, r, u"DOSYAYOL").section(u'.', -1).toUpper();
    for (const QString &ext : { u"TXT"_s, u"MDB"_s, u"JPG"_s, u"DOC"_s, u"PDF"_s, u"PPTX"_s, u"XLS"_s })
        EXPECT_TRUE(extensions.contains(ext)) << ext.toStdString();

    const ExchangeRates rates = storage.notices().exchangeRates();
    EXPECT_GT(rates.usd, 1.0);
    // EUR above USD, both above 1, is all the demo rates must satisfy.
    EXPECT_GT(rates.eur, rates.usd);
    EXPECT_TRUE(storage.notices().tickerText().contains(u"<b>"_s));

    // The banner bytes are read from memory through a QBuffer. The explicit gif format makes
    // QImageReader decode them as GIF; more than one frame and animation support show the banner
    // is animated.
    QBuffer banner;
    banner.setData(storage.notices().banner());
    banner.open(QIODevice::ReadOnly);
    QImageReader gif(&banner, "gif");
    EXPECT_TRUE(gif.supportsAnimation());
    EXPECT_EQ(gif.size(), QSize(405, 70));
    EXPECT_GT(gif.imageCount(), 1);
}

TEST_F(ServerStorage, DemoIsTheSameOnEveryRun)
{
    test::DemoDatabaseFixture again(300);
    SqliteStorage other(again.path());
    // All stock rows are folded into one text of code, name, price, cost and state, so one
    // comparison covers the whole table.
    const char *sql = "SELECT group_concat(kod || adi || fiyat || maliyet || durum, '|') FROM stok";
    SqliteStatement &a = storage.database().prepare(sql);
    SqliteStatement &b = other.database().prepare(sql);
    // step is evaluated on both statements, and both must yield a row before their texts are
    // compared.
    ASSERT_TRUE(a.step() && b.step());
    EXPECT_EQ(a.text(0), b.text(0));
    a.reset();
    b.reset();
}

TEST_F(ServerStorage, DemoDocumentNamesArePlainFileNames)
{
    // fileName is the stored dosyayol reduced to its last path part.
    const auto doc = storage.files().document(1);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->fileName, u"okuyunuz.txt"_s);
    // A path with parent-directory steps yields only its final name.
    storage.database().exec("UPDATE dosya SET dosyayol = '../../etc/passwd' WHERE sirano = 2");
    EXPECT_EQ(storage.files().document(2)->fileName, u"passwd"_s);
    // A bare '..' has no usable final name, so the result falls back to belge followed by the row
    // number: belge2 for sirano 2.
    storage.database().exec("UPDATE dosya SET dosyayol = '..' WHERE sirano = 2");
    EXPECT_EQ(storage.files().document(2)->fileName, u"belge2"_s);
    // An unknown number gives an empty result rather than throwing.
    EXPECT_FALSE(storage.files().document(999));
}

TEST_F(ServerStorage, StockSearchMatchesCodesNamesWithFoldedTurkishLetters)
{
    // Each hit is checked by running searchKey over its ADI and DIGERADI joined with a space. The
    // searched word must then appear in at least one of the two names.
    const RecordSet byName = storage.catalogue().searchStock(u"DEBRIYAJ"_s, kDealer);
    ASSERT_GT(byName.rowCount(), 0);
    for (int r = 0; r < byName.rowCount(); ++r)
        EXPECT_TRUE(searchKey(QString(text(byName, r, u"ADI") + u" "_s + text(byName, r, u"DIGERADI")))
                        .contains(u"DEBRIYAJ"_s));
    // A full stock code finds exactly one row: stock number 42.
    const RecordSet byCode = storage.catalogue().searchStock(u"ORV-100042"_s, kDealer);
    ASSERT_EQ(byCode.rowCount(), 1);
    EXPECT_EQ(integer(byCode, 0, u"STOK_STOKNO"), 42);
    const QString oem = text(byCode, 0, u"OEM1");
    // The OEM1 value of that row must find at least that row again.
    EXPECT_EQ(storage.catalogue().searchStock(oem, kDealer).rowCount() >= 1, true);
    // A text of spaces only has no word and finds nothing, and an over-long text is refused with
    // StorageError.
    EXPECT_EQ(storage.catalogue().searchStock(u"   "_s, kDealer).rowCount(), 0);
    EXPECT_THROW(storage.catalogue().searchStock(QString(200, u'A'), kDealer), StorageError);
}

TEST_F(ServerStorage, StockPricesFollowTheAccountDiscountAndCampaigns)
{
    const RecordSet rows = storage.catalogue().stockByNumber(42, kDealer);
    ASSERT_EQ(rows.rowCount(), 1);
    const double fiyat = real(rows, 0, u"FIYAT"), indirim = real(rows, 0, u"INDIRIM");
    EXPECT_GT(indirim, 0.0);
    // Net price is list price less the account discount, rounded to cents. For example, FIYAT 100
    // with INDIRIM 10 gives 90. KDVDAHIL then adds KDV percent: 90 with KDV 20 gives 108.
    EXPECT_DOUBLE_EQ(real(rows, 0, u"NETFIYAT"), round2(fiyat - fiyat * indirim / 100));
    EXPECT_DOUBLE_EQ(real(rows, 0, u"KDVDAHIL"),
        round2(real(rows, 0, u"NETFIYAT") * (1 + integer(rows, 0, u"KDV") / 100.0)));

    const RecordSet campaign = storage.catalogue().campaignStock(kDealer);
    ASSERT_GT(campaign.rowCount(), 0);
    // A campaign row is marked with K = 1, shows no account discount, and its price is below
    // ESKIFIYAT.
    EXPECT_EQ(integer(campaign, 0, u"K"), 1);
    EXPECT_DOUBLE_EQ(real(campaign, 0, u"INDIRIM"), 0.0);
    EXPECT_LT(real(campaign, 0, u"FIYAT"), real(campaign, 0, u"ESKIFIYAT"));
    // Account 5 is used only for its customer type here.
    EXPECT_EQ(storage.catalogue().campaignStock(5).rowCount(), 0) << "customer type 4 sees no campaigns";
}

TEST_F(ServerStorage, BasketAddChangeAndDeleteChangeTheStoredBasket)
{
    const int before = storage.basket().lines(kDealer).rowCount();
    // The price and discount passed here, 0.01 and 99, do not reach the stored line. The checks
    // below expect the stock's own FIYAT and INDIRIM instead.
    const int line = storage.basket().addToBasket({ kDealer, 42, 3, false, 0.01, 99, 3, u"BAYI0"_s });
    RecordSet basket = storage.basket().lines(kDealer);
    ASSERT_EQ(basket.rowCount(), before + 1);
    int r = rowWith(basket, u"SIRANO", line);
    ASSERT_GE(r, 0);
    const RecordSet stock = storage.catalogue().stockByNumber(42, kDealer);
    EXPECT_DOUBLE_EQ(real(basket, r, u"BIRIMFIYAT"), real(stock, 0, u"FIYAT"))
        << "a dealer's price is the server's";
    EXPECT_DOUBLE_EQ(real(basket, r, u"INDIRIMORANI1"), real(stock, 0, u"INDIRIM"));
    // TUTAR is the gross amount before discount: quantity 3 times FIYAT, rounded to cents.
    EXPECT_DOUBLE_EQ(real(basket, r, u"TUTAR"), round2(3 * real(stock, 0, u"FIYAT")));
    // A new line starts selected.
    EXPECT_EQ(integer(basket, r, u"SEC"), 1);

    // Adding the same stock again returns the existing line number and adds to its quantity: 3 + 2
    // = 5.
    EXPECT_EQ(storage.basket().addToBasket({ kDealer, 42, 2, false, 0, 0, 3, u"BAYI0"_s }), line)
        << "same item: one line";
    basket = storage.basket().lines(kDealer);
    EXPECT_EQ(basket.rowCount(), before + 1);
    EXPECT_DOUBLE_EQ(real(basket, rowWith(basket, u"SIRANO", line), u"MIKTAR"), 5);

    // Changing a line does store the given price and discount. Unit price 100 at 12.5% gives a net
    // unit price of 87.5. Quantity 7 gives a gross amount of 700, whose 12.5% discount amount is
    // also 87.5.
    storage.basket().changeBasketLine({ kDealer, line, 7, true, 100, 12.5 });
    basket = storage.basket().lines(kDealer);
    r = rowWith(basket, u"SIRANO", line);
    EXPECT_DOUBLE_EQ(real(basket, r, u"MIKTAR"), 7);
    EXPECT_DOUBLE_EQ(real(basket, r, u"BIRIMFIYAT"), 100);
    EXPECT_DOUBLE_EQ(real(basket, r, u"NETBIRIMFIYAT"), 87.5);
    EXPECT_DOUBLE_EQ(real(basket, r, u"INDIRIMTUTAR"), 87.5);

    // Deleting the added line restores the earlier count. clearBasket then returns how many lines
    // it removed, which is that same count.
    storage.basket().deleteBasketLine(kDealer, line);
    EXPECT_EQ(storage.basket().lines(kDealer).rowCount(), before);
    EXPECT_EQ(storage.basket().clearBasket(kDealer), before);
    EXPECT_EQ(storage.basket().lines(kDealer).rowCount(), 0);
}

// Documents addressed by number are read and changed only within the caller's account, in the
// same statement: another account's document looks like none.
TEST_F(ServerStorage, DocumentsByNumberStayWithinTheirAccount)
{
    const int invoice = firstInvoice(kOtherDealer), collection = firstCollection(kOtherDealer);
    const int order = integer(storage.orders().list(kOtherDealer), 0, u"IDNO");
    // The line checked below is the first basket row of the other dealer. Every case assumes this
    // row stays first and starts selected.
    const int line = integer(storage.basket().lines(kOtherDealer), 0, u"SIRANO");
    // AccountScope limits a call to one account. std::nullopt applies no limit, so it finds
    // documents of every account.
    const struct
    {
        const char *scope;
        AccountScope account;
        bool found;
    } cases[] = { { "own account", kOtherDealer, true }, { "any account", std::nullopt, true },
        { "another account", kDealer, false } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.scope);
        EXPECT_EQ(storage.account().invoiceTotals(invoice, c.account).rowCount(), c.found ? 1 : 0);
        EXPECT_EQ(storage.account().collection(collection, c.account).rowCount() > 0, c.found);
        EXPECT_EQ(storage.orders().orderFooter(order, c.account).has_value(), c.found);
        // setBasketSelection reports whether a row matched. When it did, the stored mark drops to
        // 0; when another account's scope hides the line, the mark stays 1.
        EXPECT_EQ(storage.basket().setBasketSelection(line, 0, c.account), c.found);
        EXPECT_EQ(integer(storage.basket().lines(kOtherDealer), 0, u"SEC"), c.found ? 0 : 1);
        // Resets the mark to 1 with no account limit, so each case starts from a selected line.
        storage.basket().setBasketSelection(line, 1, std::nullopt);
    }
}

// Order lines keep the number of the basket line they came from: a number once handed out never
// comes back, neither after the newest line went into an order nor in a database created before
// the numbers were kept apart.
TEST_F(ServerStorage, BasketLineNumbersAreNeverHandedOutTwice)
{
    // Snapshot of every basket line's number, stock, quantity and mark in sirano order, used to
    // show the table rebuild loses nothing.
    const auto basketLines = [&] {
        SqliteStatement &s = storage.database().prepare(
            "SELECT group_concat(sirano || ':' || stokno || ':' || miktar || ':' || sec, ',') "
            "FROM (SELECT * FROM sepet ORDER BY sirano)");
        const QString all = s.step() ? s.text(0) : QString();
        s.reset();
        return all;
    };
    // The newest line goes into an order: only the order line still holds its number.
    const auto orderNewestLine = [&](int stokno) {
        const int line = storage.basket().addToBasket({ kDealer, stokno, 1, false, 0, 0, 3, u"BAYI0"_s });
        // sec = (sirano = ?1) evaluates to 1 for the new line and 0 for every other line of the
        // dealer. The order therefore takes only the new line out of the basket.
        storage.database()
            .prepare("UPDATE sepet SET sec = (sirano = ?1) WHERE carino = ?2")
            .bindAll(line, kDealer)
            .run();
        EXPECT_TRUE(storage.orders().saveOrder({ kDealer, 2, 1, 1, QString(), 3, u"BAYI0"_s }));
        return line;
    };

    // The highest number ever handed out covers both the basket and the order lines that still
    // refer to basket lines through sepetsirano.
    const qint64 highestEver = scalar("SELECT max((SELECT max(sirano) FROM sepet), "
                                      "(SELECT max(sepetsirano) FROM siparis_satir))");
    const int first = orderNewestLine(42);
    EXPECT_GT(first, highestEver) << "after every number an order line refers to";
    const int second = storage.basket().addToBasket({ kDealer, 43, 1, false, 0, 0, 3, u"BAYI0"_s });
    EXPECT_GT(second, first) << "the ordered line's number is not reused";

    // A database whose basket was created without AUTOINCREMENT, as earlier servers made it,
    // whose newest line went into an order.
    const int ordered = orderNewestLine(44);
    // Rebuilds sepet with a plain INTEGER PRIMARY KEY and removes its sqlite_sequence entry.
    // SQLite would then give the next row max(sirano) + 1, which can equal the number of the line
    // just moved into an order.
    storage.database().exec(
        "CREATE TABLE sepet_eski AS SELECT * FROM sepet; DROP TABLE sepet; "
        "CREATE TABLE sepet (sirano INTEGER PRIMARY KEY, carino INTEGER NOT NULL, stokno INTEGER NOT NULL, "
        "barkod TEXT NOT NULL, stokadi TEXT NOT NULL, miktar REAL NOT NULL, kdv REAL NOT NULL, "
        "birimfiyat REAL NOT NULL, ilkfiyat REAL NOT NULL, indirimorani1 REAL NOT NULL DEFAULT 0, "
        "indirimorani2 REAL NOT NULL DEFAULT 0, indirimorani3 REAL NOT NULL DEFAULT 0, tutar REAL NOT NULL, "
        "indirimtutar REAL NOT NULL, nettutar REAL NOT NULL, netbirimfiyat REAL NOT NULL, "
        "vergitutari REAL NOT NULL, kdvlitutar REAL NOT NULL, sec INTEGER NOT NULL DEFAULT 1, "
        "tarih TEXT NOT NULL, saat TEXT NOT NULL, verenidno INTEGER NOT NULL, veren TEXT NOT NULL, "
        "kampanyali INTEGER NOT NULL DEFAULT 0, kur TEXT NOT NULL DEFAULT 'TL', kurtl REAL NOT NULL DEFAULT "
        "1, "
        "UNIQUE (carino, stokno)); INSERT INTO sepet SELECT * FROM sepet_eski; DROP TABLE sepet_eski; "
        "DELETE FROM sqlite_sequence WHERE name = 'sepet'");
    const QString before = basketLines();
    // keepBasketLineNumbersUnique must find the table without AUTOINCREMENT and convert it. It
    // must also keep every row exactly as basketLines showed it.
    keepBasketLineNumbersUnique(storage.database());
    keepBasketLineNumbersUnique(storage.database()); // a second start changes nothing
    // Exactly one sepet definition must mention AUTOINCREMENT after both calls.
    EXPECT_EQ(
        scalar("SELECT count(*) FROM sqlite_master WHERE name = 'sepet' AND sql LIKE '%AUTOINCREMENT%'"), 1);
    EXPECT_EQ(basketLines(), before) << "every line kept as it was";
    // The next line number must exceed the ordered line's number, even though that line has left
    // the basket.
    EXPECT_GT(storage.basket().addToBasket({ kDealer, 45, 1, false, 0, 0, 3, u"BAYI0"_s }), ordered);
}

TEST_F(ServerStorage, BadBasketInputIsRefusedAndStoresNothing)
{
    // A line of the other dealer, used to check that one account cannot reach another's basket
    // lines.
    const int line = integer(storage.basket().lines(kOtherDealer), 0, u"SIRANO");
    // Row count and total quantity are joined into one value and read through scalar. That value
    // is compared again after each refused call.
    const qint64 lines = scalar("SELECT count(*) || '' || total(miktar) FROM sepet");
    const struct
    {
        const char *what;
        std::function<void()> call;
    } cases[] = {
        { "zero quantity",
            [&] {
                storage.basket().addToBasket({ kDealer, 42, 0, false, 0, 0, 3, u"BAYI0"_s });
            } },
        { "negative quantity",
            [&] {
                storage.basket().addToBasket({ kDealer, 42, -2, false, 0, 0, 3, u"BAYI0"_s });
            } },
        { "not a number",
            [&] {
                storage.basket().addToBasket({ kDealer, 42, std::nan(""), false, 0, 0, 3, u"BAYI0"_s });
            } },
        { "unknown stock",
            [&] {
                storage.basket().addToBasket({ kDealer, 999999, 1, false, 0, 0, 3, u"BAYI0"_s });
            } },
        { "unknown account",
            [&] {
                storage.basket().addToBasket({ 9999, 42, 1, false, 0, 0, 3, u"BAYI0"_s });
            } },
        { "staff discount over 100",
            [&] {
                // A staff discount of 120 percent exceeds 100 and must be refused.
                storage.basket().addToBasket({ kDealer, 42, 1, true, 10, 120, 1, u"PERSONEL1"_s });
            } },
        { "long name",
            [&] {
                // Only the text argument is too long here: 80 characters.
                storage.basket().addToBasket({ kDealer, 42, 1, false, 0, 0, 3, QString(80, u'X') });
            } },
        { "another account's line",
            [&] {
                storage.basket().changeBasketLine({ kDealer, line, 2, false, 0, 0 });
            } },
        { "delete another account's line", [&] { storage.basket().deleteBasketLine(kDealer, line); } },
        { "change to zero",
            [&] {
                // The owning account changes its own line here, so only the zero quantity is
                // wrong.
                storage.basket().changeBasketLine({ kOtherDealer, line, 0, false, 0, 0 });
            } },
        { "selection mark 2", [&] { storage.basket().setBasketSelection(line, 2, {}); } },
    };
    // Each bad call must throw StorageError and leave the basket count and quantity exactly as
    // before. A partly applied write would show here.
    for (const auto &c : cases) {
        EXPECT_THROW(c.call(), StorageError) << c.what;
        EXPECT_EQ(scalar("SELECT count(*) || '' || total(miktar) FROM sepet"), lines) << c.what;
    }
}

TEST_F(ServerStorage, SavingAnOrderMovesOnlyTheSelectedLines)
{
    const RecordSet basket = storage.basket().lines(kDealer);
    int selected = 0;
    for (int r = 0; r < basket.rowCount(); ++r)
        selected += integer(basket, r, u"SEC") == 1;
    // The demo basket must hold both selected and unselected lines, so the test can show that only
    // the selected ones move.
    ASSERT_GT(selected, 0);
    ASSERT_LT(selected, basket.rowCount());
    const int ordersBefore = storage.orders().list(kDealer).rowCount();
    const int openBefore = storage.account().balances(kDealer).rowCount();

    // The choice numbers passed here come back in the footer below resolved to delivery and cargo
    // names, with the message text Acil.
    const auto idno = storage.orders().saveOrder({ kDealer, 2, 1, 1, u"Acil"_s, 3, u"BAYI0"_s });
    ASSERT_TRUE(idno);
    EXPECT_EQ(storage.basket().lines(kDealer).rowCount(), basket.rowCount() - selected);
    EXPECT_EQ(storage.orders().orderLines(kDealer, *idno).rowCount(), selected);
    const RecordSet orders = storage.orders().list(kDealer);
    EXPECT_EQ(orders.rowCount(), ordersBefore + 1);
    // The new order is listed first, with state Alındı.
    EXPECT_EQ(integer(orders, 0, u"IDNO"), *idno);
    EXPECT_EQ(text(orders, 0, u"DURUM"), u"Alındı"_s);
    const auto footer = storage.orders().orderFooter(*idno, kDealer);
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->sizinMesaj, u"Acil"_s);
    EXPECT_EQ(footer->durumu, u"Alındı"_s);
    EXPECT_EQ(footer->teslimCinsi, u"Kargo ile Gönderim"_s);
    EXPECT_EQ(footer->kargo, u"Yurtiçi Kargo"_s);
    // Each ordered line adds one open balance row.
    EXPECT_EQ(storage.account().balances(kDealer).rowCount(), openBefore + selected)
        << "new order lines are open balances";

    // With no selected line left, saveOrder returns an empty result and stores no order.
    EXPECT_FALSE(storage.orders().saveOrder({ kDealer, 2, 1, 1, QString(), 3, u"BAYI0"_s }))
        << "nothing selected is left";
    EXPECT_EQ(storage.orders().list(kDealer).rowCount(), ordersBefore + 1);
}

TEST_F(ServerStorage, AnOrderWithUnknownChoicesIsRefusedAndTheBasketKept)
{
    const int lines = storage.basket().lines(kDealer).rowCount();
    const qint64 orders = scalar("SELECT count(*) FROM siparis");
    // An unknown choice, a company that does not belong to the chosen kind and a 2000-character
    // message must each be refused. The basket and the order table stay unchanged.
    EXPECT_THROW(storage.orders().saveOrder({ kDealer, 99, 1, 1, QString(), 3, u"BAYI0"_s }), StorageError);
    EXPECT_THROW(storage.orders().saveOrder({ kDealer, 2, 1, 6, QString(), 3, u"BAYI0"_s }), StorageError)
        << "company of another kind";
    EXPECT_THROW(
        storage.orders().saveOrder({ kDealer, 2, 1, 1, QString(2000, u'x'), 3, u"BAYI0"_s }), StorageError);
    EXPECT_EQ(storage.basket().lines(kDealer).rowCount(), lines);
    EXPECT_EQ(scalar("SELECT count(*) FROM siparis"), orders);
}

TEST_F(ServerStorage, BalanceChangesChangeTheOpenBalances)
{
    RecordSet open = storage.account().balances(kDealer);
    ASSERT_GE(open.rowCount(), 3);
    // The first three open balances are changed in three different ways. Each is later found again
    // by STOKHAR_NO, since row positions may shift.
    const int a = integer(open, 0, u"STOKHAR_NO"), b = integer(open, 1, u"STOKHAR_NO"),
              c = integer(open, 2, u"STOKHAR_NO");
    const double delivered = real(open, 1, u"TESLIMEDILEN");

    // After these calls: a is cancelled, b gets 4 remaining, and c gets unit price 200 with a 10
    // percent discount.
    storage.account().cancelBalance({ kDealer, a, 0, 0, 0 });
    storage.account().changeBalance({ kDealer, b, 4, 0, 0 });
    storage.account().changeBalancePrice({ kDealer, c, 0, 200, 10 });
    open = storage.account().balances(kDealer);
    EXPECT_LT(rowWith(open, u"STOKHAR_NO", a), 0) << "a cancelled balance is no longer open";
    const int rb = rowWith(open, u"STOKHAR_NO", b), rc = rowWith(open, u"STOKHAR_NO", c);
    EXPECT_DOUBLE_EQ(real(open, rb, u"KALAN"), 4);
    // The quantity is recomputed as delivered plus remaining, so the delivered amount is kept.
    EXPECT_DOUBLE_EQ(real(open, rb, u"MIKTAR"), delivered + 4);
    EXPECT_DOUBLE_EQ(real(open, rc, u"BIRIMFIYAT"), 200);
    // Net unit price is 200 less 10 percent, which is 180; TUTAR stays gross at 200 times the
    // quantity.
    EXPECT_DOUBLE_EQ(real(open, rc, u"NETBIRIMFIYAT"), 180);
    EXPECT_DOUBLE_EQ(real(open, rc, u"TUTAR"), round2(200 * real(open, rc, u"MIKTAR")));

    // Refused changes: cancelling a second time, a line of another account, zero remaining and a
    // negative price.
    EXPECT_THROW(storage.account().cancelBalance({ kDealer, a, 0, 0, 0 }), StorageError)
        << "already cancelled";
    EXPECT_THROW(storage.account().changeBalance({ kOtherDealer, b, 4, 0, 0 }), StorageError)
        << "another account's line";
    EXPECT_THROW(storage.account().changeBalance({ kDealer, b, 0, 0, 0 }), StorageError);
    EXPECT_THROW(storage.account().changeBalancePrice({ kDealer, c, 0, -1, 0 }), StorageError);
    // Reuses row index rb from the earlier listing. The refused calls must have left b's remaining
    // quantity at 4 and the row order unchanged.
    EXPECT_DOUBLE_EQ(real(storage.account().balances(kDealer), rb, u"KALAN"), 4);
}

TEST_F(ServerStorage, StatementCarriesTheRunningBalanceAndSide)
{
    const RecordSet st = storage.account().statement(kDealer);
    double balance = 0;
    for (int r = 0; r < st.rowCount(); ++r) {
        // BAKIYE is the running sum of BORC minus ALACAK, and D gives its side: B above zero, A
        // below, a space at exactly zero. For example, debit 100 then credit 130 gives 100 B, then
        // -30 A.
        balance += real(st, r, u"BORC") - real(st, r, u"ALACAK");
        EXPECT_NEAR(real(st, r, u"BAKIYE"), balance, 1e-6);
        EXPECT_EQ(text(st, r, u"D"), balance > 0 ? u"B"_s : balance < 0 ? u"A"_s : u" "_s);
    }
    // The balance text is the final running balance with two decimals. An unknown account gives an
    // empty text.
    EXPECT_EQ(storage.account().accountBalanceText(kDealer), QString::number(round2(balance), 'f', 2));
    EXPECT_EQ(storage.account().accountBalanceText(9999), QString());
    const int invoice = firstInvoice(kDealer);
    const RecordSet totals = storage.account().invoiceTotals(invoice, {});
    ASSERT_EQ(totals.rowCount(), 1);
    // Invoice totals must add up: KDVDAHIL equals MATRAH plus KDVTUTAR within 1e-6.
    EXPECT_NEAR(
        real(totals, 0, u"KDVDAHIL"), real(totals, 0, u"MATRAH") + real(totals, 0, u"KDVTUTAR"), 1e-6);
    EXPECT_EQ(storage.account().invoiceTotals(123456, {}).rowCount(), 0);
    // Invoice lines are fetched with the other account, so the dealer's invoice finds no lines.
    EXPECT_EQ(storage.account().invoiceLines(kOtherDealer, invoice).rowCount(), 0)
        << "another account's invoice";
}

TEST_F(ServerStorage, MailRequestsGoToTheOutbox)
{
    MailRequest r;
    r.method = u"MailGonserCari"_s;
    r.idsi = u"ABC-123"_s;
    r.baslik = u"Şifre Değiştirme İsteği"_s;
    r.firmaadi = u"YILDIZ OTO"_s;
    // A comma and quotes in the text must come back unchanged from the outbox.
    r.konu = u"Merhaba,\"Dünya\""_s;
    const int id = storage.messages().storeMail(r);
    auto outbox = storage.messages().outbox();
    // The demo outbox starts empty, so the stored mail is its only entry, and the returned id is
    // its sirano.
    ASSERT_EQ(outbox.size(), 1u);
    EXPECT_EQ(outbox[0].sirano, id);
    EXPECT_EQ(outbox[0].request.baslik, r.baslik);
    EXPECT_EQ(outbox[0].request.konu, r.konu);

    r.yetkili = QString(500, u'y');
    // A 500-character yetkili is refused, and nothing more is stored.
    EXPECT_THROW(storage.messages().storeMail(r), StorageError);
    EXPECT_EQ(storage.messages().outbox().size(), 1u);
}

TEST_F(ServerStorage, AccountListsForStaffByState)
{
    const RecordSet withBasket = storage.staff().accountsInState(1);
    // State 1 lists the accounts with a basket, and the dealer has one.
    EXPECT_GE(rowWith(withBasket, u"CARINO", kDealer), 0);
    const RecordSet received = storage.staff().accountsInState(2);
    for (int r = 0; r < received.rowCount(); ++r)
        EXPECT_GT(integer(received, r, u"ALINDI"), 0);
    EXPECT_THROW(storage.staff().accountsInState(8), StorageError);
    // Lower-case Turkish input finds the dealer's upper-case stored name.
    const RecordSet found = storage.staff().searchAccounts(u"yıldız"_s);
    ASSERT_EQ(found.rowCount(), 1);
    EXPECT_EQ(integer(found, 0, u"CARINO"), kDealer);
    const OrderStateCounts counts = storage.staff().orderStateCounts();
    // The six state counts must add up to the 15 orders the demo holds.
    EXPECT_EQ(counts.alindi + counts.onaylandi + counts.goruldu + counts.parcaliHazirlandi + counts.hazirlandi
            + counts.sevkEdildi,
        15);
    EXPECT_EQ(storage.staff().accountsWithBasket(), 3);
}

// The account search finds what a staff user types, whatever the case and Turkish letters:
// every word somewhere in the code, name, contact or city, in the search form on both sides.
TEST_F(ServerStorage, AccountSearchIgnoresCaseAndTurkishLetters)
{
    // Expected counts come straight from the table, so the cases follow the demo data rather than
    // fixed numbers.
    const qint64 izmir = scalar("SELECT count(*) FROM cari WHERE il = 'İZMİR'");
    const qint64 celik = scalar("SELECT count(*) FROM cari WHERE cariadi LIKE '%ÇELİK%'");
    ASSERT_GE(izmir, 2);
    ASSERT_GE(celik, 1);
    const struct
    {
        QString text;
        qint64 rows;
    } cases[] = {
        { u"İZMİR"_s, izmir }, { u"izmir"_s, izmir }, { u"IZMIR"_s, izmir }, { u"İzmir "_s, izmir },
        { u"çelik"_s, celik }, { u"CELIK"_s, celik }, { u"karadeniz"_s, 1 }, { u"KARADENİZ OTOMOTİV"_s, 1 },
        { u"otomotiv karadeniz"_s, 1 }, // words in any order
        { u"ege çakır"_s, 1 }, // name and contact
        { u"120.01.0002"_s, 1 }, // code, punctuation and all
        { u"karadeniz izmir"_s, 0 }, { u"zzzz"_s, 0 },
        { u"%"_s, scalar("SELECT count(*) FROM cari") }, // no word: every account, as an empty text
    };
    // Each case must give exactly the expected number of accounts. Two words that match different
    // accounts, such as karadeniz and izmir, find nothing, so every word must match the same
    // account.
    for (const auto &c : cases) {
        const RecordSet found = storage.staff().searchAccounts(c.text);
        EXPECT_EQ(found.rowCount(), c.rows) << c.text.toStdString();
    }
    const RecordSet karadeniz = storage.staff().searchAccounts(u"karadeniz"_s);
    ASSERT_EQ(karadeniz.rowCount(), 1);
    // The name comes back as stored, not in its folded search form.
    EXPECT_EQ(karadeniz.text(0, karadeniz.fieldIndex(u"CARIADI")), u"KARADENİZ OTOMOTİV"_s);
}

// Search cells are filled straight from SQLite's UTF-8: each must read back as the stored text.
TEST(ServerStorageText, Utf8CellsReadBackAsQStringDecodesThem)
{
    // The cases are valid multi-byte text, an embedded zero byte, and several malformed or
    // truncated byte sequences. For each, the cell must equal what QString::fromUtf8 makes of the
    // same bytes, so invalid input must be replaced in the same way.
    const std::string cases[] = {
        "",
        "ORV-100001",
        "KAPI KOLU ÖN SOL",
        "DİSK ŞAFT ĞÜÇ ı",
        "MALİYET 12,50 €",
        "ıi\xF0\x9F\x98\x80x",
        std::string("A\0B", 3),
        "ASCII then one é",
        "\xC3",
        "bad \xC3\x28 pair",
        "\xED\xA0\x80 surrogate",
        "\xC0\xAF overlong",
        "\xF4\x90\x80\x80 too high",
        "\xE2\x82",
    };
    RecordSet set;
    set.addField(u"T"_s, FieldType::Text);
    // One buffer is reused by every setTextUtf8 call, so leftovers from a longer earlier case must
    // not reach a shorter one.
    std::u16string scratch;
    for (const std::string &utf8 : cases) {
        const int row = set.appendRow();
        setTextUtf8(set, row, 0, utf8, scratch);
        // Every cell, the first case's included, must read as set rather than null.
        EXPECT_FALSE(set.isNull(row, 0));
        EXPECT_EQ(set.text(row, 0), QString::fromUtf8(utf8.data(), qsizetype(utf8.size()))) << utf8;
    }
}

TEST_F(ServerStorage, StockSearchGivesTheStoredTextsInCodeOrder)
{
    // ORV must match every stock row, and the results must come in kod order. The loop walks the
    // whole table in that order and compares row by row.
    const RecordSet found = storage.catalogue().searchStock(u"ORV"_s, kDealer);
    SqliteStatement &s = storage.database().prepare(
        "SELECT kod, adi, digeradi, maliyet, oem2, stokno FROM stok ORDER BY kod");
    int row = 0;
    bool turkish = false;
    while (s.step()) {
        ASSERT_LT(row, found.rowCount());
        // Texts must be the stored ones, not their folded search forms.
        EXPECT_EQ(text(found, row, u"FINISHKOD"), s.text(0));
        EXPECT_EQ(text(found, row, u"ADI"), s.text(1));
        EXPECT_EQ(text(found, row, u"DIGERADI"), s.text(2));
        EXPECT_EQ(text(found, row, u"MALIYET"), s.text(3));
        EXPECT_EQ(text(found, row, u"OEM2"), s.text(4));
        EXPECT_EQ(integer(found, row, u"STOK_STOKNO"), s.int32(5));
        // At least one name must carry İ or Ş, so the comparison covers non-ASCII text.
        turkish = turkish || s.text(1).contains(u'İ') || s.text(1).contains(u'Ş');
        ++row;
    }
    s.reset();
    // Equal counts show the search returned no extra rows beyond the table.
    EXPECT_EQ(row, found.rowCount());
    EXPECT_TRUE(turkish);
}
