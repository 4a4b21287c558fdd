/*
 * Drives a running ServerHarness over real connections through the client proxy, checking each
 * remote method's result, its refusal text and what it leaves in the server's storage. The fixture
 * opens one connection with default credentials and holds a session record for the dealer
 * identity. Tests open further connections with other user names or passwords to show that answers
 * depend on the connection's credentials. remoteMessage turns a call into its remote error text,
 * or "<accepted>" when the call went through, so tables of cases compare refusals directly. Many
 * tests read storage before and after a call to show that refused calls change nothing.
 */
#include "ServerHarness.h"

#include "core/records/ObjectForm.h"
#include "core/remote/MethodCatalogue.h"
#include "core/remote/ResultShapes.h"
#include "core/wire/ServerMethodCommand.h"
#include "core/wire/WireError.h"
#include "server/methods/Conversions.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace morvex;
using namespace morvex::test;

namespace {

// Account number of the fixture's dealer; account 4 is the account the DEMO-BAYI3 session works
// on, used throughout as someone else's account.
constexpr int kDealer = 3;
// Computer identity of that dealer; server.session builds the fixture's session record from it,
// and BuyukGetir on it returns the user BAYI0.
const QString kDealerId = u"DEMO-BAYI0"_s;

// A null stream reads as an empty array, so a method that sends no stream (no picture, unknown
// document) gives size zero to compare.
QByteArray readAll(const std::shared_ptr<WireStream> &stream)
{
    return stream ? stream->readAll() : QByteArray();
}

// Records a non-fatal failure naming the column when it is missing but still returns the index
// (-1), so a test goes on and reports every absent column rather than stopping at the first.
int col(const RecordSet &set, QStringView name)
{
    const int c = set.fieldIndex(name);
    EXPECT_GE(c, 0) << name.toString().toStdString();
    return c;
}

// Cell readers by column name, used wherever a test checks an amount or an id; a missing column
// has already been reported by col.
double real(const RecordSet &set, int row, QStringView name)
{
    return set.value(row, col(set, name)).toDouble();
}

int integer(const RecordSet &set, int row, QStringView name)
{
    return set.value(row, col(set, name)).toInt();
}

// Linear search for the first row whose integer field equals value; -1 when none matches, which
// the balance test uses to prove a line has left the open list.
int rowWith(const RecordSet &set, QStringView field, int value)
{
    for (int r = 0; r < set.rowCount(); ++r) {
        if (integer(set, r, field) == value)
            return r;
    }
    return -1;
}

// Members initialise in declaration order: the harness starts first, then connection opens with
// its default credentials, proxy binds to that connection, and dealer is fetched for kDealerId.
// Reordering the fields would use the server before it exists.
class ServerOverTcp : public ::testing::Test
{
protected:
    ServerHarness server;
    std::unique_ptr<DataSnapConnection> connection = server.connect();
    TServerMethods1Client proxy { *connection };
    // Tests pass copies of this record (copyOf) to calls that need a session; the forged cases
    // change their own copies, so this one stays valid for later calls.
    TSonucBilgisi dealer = server.session(kDealerId);
};

} // namespace

// Each known identity is fetched over a connection opened with its own user name, so the password
// field is filled; the fixture connection then serves the identity-only checks.
TEST_F(ServerOverTcp, LoginRecordFollowsTheComputerIdentity)
{
    // One row per seeded identity with its expected name, MusteriTipi, AKTIF and Version;
    // DEMO-PASIF has AKTIF 0 and DEMO-ESKI has Version 16, so these fields come from the stored
    // record, not from defaults.
    const struct
    {
        QString id, adi;
        int type;
        int aktif;
        int version;
    } cases[] = {
        { u"DEMO-BAYI0"_s, u"BAYI0"_s, 0, 1, 15 },
        { u"DEMO-PERSONEL1"_s, u"PERSONEL1"_s, 1, 1, 15 },
        { u"DEMO-PERSONEL2"_s, u"PERSONEL2"_s, 2, 1, 15 },
        { u"DEMO-BAYI3"_s, u"BAYI3"_s, 3, 1, 15 },
        { u"DEMO-BAYI4"_s, u"BAYI4"_s, 4, 1, 15 },
        { u"DEMO-BOLGE"_s, u"BOLGE"_s, 3, 1, 15 },
        { u"DEMO-PASIF"_s, u"PASIF"_s, 0, 0, 15 },
        { u"DEMO-ESKI"_s, u"ESKI"_s, 0, 1, 16 },
    };
    for (const auto &c : cases) {
        // On a connection with the user's own credentials, as the login fetches it.
        auto own = server.connect(c.adi);
        TServerMethods1Client client(*own);
        auto s = client.BuyukGetir(c.id);
        ASSERT_TRUE(s) << c.id.toStdString();
        EXPECT_TRUE(s->Varmi());
        EXPECT_EQ(s->ADI(), c.adi);
        EXPECT_EQ(s->SIFRE(), u"1234"_s);
        EXPECT_EQ(s->MusteriTipi(), c.type);
        EXPECT_EQ(s->AKTIF(), c.aktif);
        EXPECT_EQ(s->Version(), c.version);
        EXPECT_EQ(s->BILGISAYARID(), c.id);
        EXPECT_FALSE(s->SaticiAdi().isEmpty());
    }
    // DEMO-BOLGE has the same MusteriTipi 3 as DEMO-BAYI3; only its carikod containing BDM sets it
    // apart, and the staff test shows its record searching all accounts.
    auto bdm = proxy.BuyukGetir(u"DEMO-BOLGE"_s);
    EXPECT_TRUE(bdm->carikod().contains(u"BDM"_s));

    // An unknown identity still gets a record, with Varmi false, the default Version 15 and no
    // name, while an empty identity gives a null pointer and a 65-character identity is refused
    // outright.
    auto unknown = proxy.BuyukGetir(u"BILINMEYEN-PC"_s);
    ASSERT_TRUE(unknown);
    EXPECT_FALSE(unknown->Varmi()) << "an unregistered computer is sent to the request form";
    EXPECT_EQ(unknown->Version(), 15);
    EXPECT_TRUE(unknown->ADI().isEmpty());
    EXPECT_FALSE(proxy.BuyukGetir(QString())) << "no identity, no record";
    EXPECT_NE(remoteMessage([&] { proxy.BuyukGetir(QString(65, u'X')); }), u"<accepted>"_s);
}

// Methods that take only an account or document number answer for the account of the user the
// connection's credentials name (staff: any); the login record carries a password only to that
// user's connection.
TEST_F(ServerOverTcp, ConnectionsAreBoundToTheirCredentials)
{
    // Finds the IDNO of the first entry on account 4's statement whose TURADI contains "Fatura",
    // read straight from storage so no access check is involved; 0 means none was found and the
    // ASSERT stops the test.
    const int otherInvoice = [&] {
        const RecordSet st = server.storage().account().statement(4);
        for (int r = 0; r < st.rowCount(); ++r) {
            if (st.text(r, col(st, u"TURADI")).contains(u"Fatura"_s))
                return integer(st, r, u"IDNO");
        }
        return 0;
    }();
    ASSERT_NE(otherInvoice, 0);
    // First basket line of account 4, also read from storage; the case table then tries to read or
    // change this line and that invoice through each connection.
    const int otherLine = integer(server.storage().basket().lines(4), 0, u"SIRANO");
    const QString refused = u"Bu cari hesap üzerinde işlem yetkiniz yok"_s;
    const QString unbound = u"Bu işlem için geçerli bir kullanıcı adı ve şifreyle bağlanılmalıdır"_s;

    // Three extra connections: no user name, BAYI0 with a wrong password, and a staff user; the
    // fixture's connection is the correct BAYI0 login.
    auto anonymous = server.connect(QString());
    auto wrong = server.connect(u"BAYI0"_s, u"12345"_s);
    auto staffConnection = server.connect(u"PERSONEL1"_s);
    // Expected outcome per connection: the two failed logins get the unbound text for every call,
    // the dealer reaches only its own account, staff reach everything; SIFRE is filled only on the
    // dealer's own connection, not even for staff.
    const struct
    {
        const char *what;
        DataSnapConnection &connection;
        QString ownStatement, otherStatement, otherDocuments, password;
    } cases[] = {
        { "no credentials", *anonymous, unbound, unbound, unbound, QString() },
        { "wrong password", *wrong, unbound, unbound, unbound, QString() },
        { "the dealer", *connection, u"<accepted>"_s, refused, refused, u"1234"_s },
        { "staff", *staffConnection, u"<accepted>"_s, u"<accepted>"_s, u"<accepted>"_s, QString() },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TServerMethods1Client client(c.connection);
        EXPECT_EQ(remoteMessage([&] { client.CariEkstreVer(kDealer); }), c.ownStatement);
        EXPECT_EQ(remoteMessage([&] { client.SepetVer(kDealer); }), c.ownStatement);
        EXPECT_EQ(remoteMessage([&] { client.CariEkstreVer(4); }), c.otherStatement);
        EXPECT_EQ(remoteMessage([&] { client.OncekiSiparisler2(4); }), c.otherStatement);
        EXPECT_EQ(remoteMessage([&] { client.FaturaAltGetir(otherInvoice); }), c.otherDocuments);
        EXPECT_EQ(remoteMessage([&] { client.SepetSecimGuncelle(otherLine, 1); }), c.otherDocuments);
        // Every connection, the anonymous ones included, still gets the login record for
        // kDealerId; only the password field differs between them.
        const auto record = client.BuyukGetir(kDealerId);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->ADI(), u"BAYI0"_s);
        EXPECT_EQ(record->SIFRE(), c.password) << "the password only to its own user's connection";
    }
    qint64 size = 0;
    // Report 6 with account 0 and representative "." covers every account, so the dealer's
    // connection gets the refusal and the staff connection is accepted.
    EXPECT_EQ(remoteMessage([&] { proxy.RaporGetir(6, 6, 1, 0, u"."_s, 46000, 46400, size); }), refused)
        << "every account's receivables are for staff";
    TServerMethods1Client staff(*staffConnection);
    EXPECT_EQ(
        remoteMessage([&] { staff.RaporGetir(6, 6, 1, 0, u"."_s, 46000, 46400, size); }), u"<accepted>"_s);

    // Methods with a session record check it and the account it names.
    TSonucBilgisi forged = dealer;
    // A copy of the dealer's session whose CARINO is changed to 4, and a null record, must both be
    // refused by each of three session-taking methods.
    forged.setCARINO(4);
    for (TSonucBilgisi *record : { &forged, static_cast<TSonucBilgisi *>(nullptr) }) {
        EXPECT_NE(remoteMessage([&] { proxy.StokAraOrvex(u"FILTRE"_s, record ? copyOf(*record) : nullptr); }),
            u"<accepted>"_s);
        EXPECT_NE(
            remoteMessage([&] { proxy.BalonGetir(record ? copyOf(*record) : nullptr); }), u"<accepted>"_s);
        EXPECT_NE(remoteMessage([&] { proxy.MobilStokNoAra(77, record ? copyOf(*record) : nullptr); }),
            u"<accepted>"_s);
    }
    QString name;
    // A null session gets the specific no-session text from BelgeIndir2, and the unchanged dealer
    // session passes StokAraOrvex, so the refusals above come from the changed account rather than
    // from copyOf itself.
    EXPECT_EQ(
        remoteMessage([&] { proxy.BelgeIndir2(1, size, name, nullptr); }), u"Oturum bilgisi gönderilmedi"_s);
    EXPECT_EQ(remoteMessage([&] { proxy.StokAraOrvex(u"FILTRE"_s, copyOf(dealer)); }), u"<accepted>"_s);
}

// Failed logins are counted per address: past the limit even right credentials wait.
TEST(ServerLogins, FailedAttemptsAreThrottledPerAddress)
{
    // maxFailures 3: two wrong-password logins count two failures, and the anonymous lookup of an
    // unknown identity below counts as the third.
    server::AccessOptions access;
    access.maxFailures = 3;
    ServerHarness server(access);
    // Each connect with the wrong password counts as it is made; no call is sent before close().
    for (int i = 0; i < 2; ++i)
        server.connect(u"BAYI0"_s, u"yanlis"_s)->close();
    {
        auto c = server.connect(QString());
        TServerMethods1Client proxy(*c);
        EXPECT_FALSE(proxy.BuyukGetir(u"TAHMIN-1"_s)->Varmi()) << "an unknown identity is the third failure";
        // After the third failure, the next lookup on the same connection is refused instead of
        // returning a record.
        EXPECT_NE(remoteMessage([&] { proxy.BuyukGetir(u"TAHMIN-2"_s); }), u"<accepted>"_s);
    }
    // A fresh connection with the correct default credentials from the same address is then
    // refused, with a message containing the checked text, so the limit follows the address and
    // not the user name.
    try {
        server.connect();
        ADD_FAILURE() << "a throttled address logged in";
    } catch (const RemoteError &e) {
        EXPECT_TRUE(e.plainMessage().contains(u"hatalı giriş"_s)) << e.plainMessage().toStdString();
    }
}

// --allow-legacy-clients: a client that sends no credentials is served as before; one that sends
// wrong ones is not.
TEST(ServerLogins, LegacyClientsWithoutCredentialsAreServedWhenAllowed)
{
    // With allowLegacyClients, an anonymous connection sees the dealer's password and account 4's
    // statement; a wrong password still gets neither, so the option covers only clients that send
    // no credentials.
    server::AccessOptions access;
    access.allowLegacyClients = true;
    ServerHarness server(access);
    auto legacy = server.connect(QString());
    TServerMethods1Client proxy(*legacy);
    EXPECT_EQ(proxy.BuyukGetir(kDealerId)->SIFRE(), u"1234"_s);
    EXPECT_GT(proxy.CariEkstreVer(4).rowCount(), 0);
    auto wrong = server.connect(u"BAYI0"_s, u"12345"_s);
    TServerMethods1Client guessed(*wrong);
    EXPECT_TRUE(guessed.BuyukGetir(kDealerId)->SIFRE().isEmpty());
    EXPECT_NE(remoteMessage([&] { guessed.CariEkstreVer(4); }), u"<accepted>"_s);
}

// Mails and request forms need no login, so each address may send only so many (and so much
// text) an hour; past it the form gets a clear refusal and nothing is stored.
TEST(ServerMails, MailsAreLimitedPerAddress)
{
    // Per address: at most three mails and 2000 characters of text.
    server::AccessOptions access;
    access.maxMails = 3;
    access.maxMailCharacters = 2000;
    ServerHarness server(access);
    auto c = server.connect(QString());
    TServerMethods1Client proxy(*c);
    const QString limited = u"Bu adresten çok sayıda mesaj gönderildi; lütfen daha sonra tekrar deneyin"_s;
    // Sends one MailGonserCariNormal whose konu is the last argument and returns its refusal text
    // or "<accepted>".
    const auto mail = [&](const QString &konu) {
        return remoteMessage([&] {
            proxy.MailGonserCariNormal(u"YENI-PC"_s, u"Konu"_s, u"Firma"_s, {}, {}, {}, {}, {}, {}, {}, {},
                {}, {}, {}, {}, {}, konu);
        });
    };
    // 1990 characters of konu alone fit under 2000, yet this first mail is refused, so the count
    // covers more than konu: with YENI-PC, Konu and Firma (16 characters) the total would be 2006.
    EXPECT_EQ(mail(QString(1990, u'a')), limited) << "more text than an address may send";
    // The refused attempt does not use up a mail: three short mails still pass after it, and the
    // fourth is refused.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(mail(u"ileti %1"_s.arg(i)), u"<accepted>"_s) << i;
    EXPECT_EQ(mail(u"bir tane daha"_s), limited);
    qint32 hasMail = 0;
    // SifremiUnuttum shares the same per-address budget, and the outbox holds only the three
    // accepted mails.
    EXPECT_EQ(remoteMessage([&] { proxy.SifremiUnuttum(kDealerId, hasMail); }), limited);
    EXPECT_EQ(server.storage().messages().outbox().size(), 3u);
}

TEST_F(ServerOverTcp, CatalogueMethodsAndThePicture)
{
    // StokAraOrvex takes the dealer's session; KDV must arrive as Int32 and MALIYET as text, and
    // the first row carries a positive INDIRIM.
    const RecordSet found = proxy.StokAraOrvex(u"FREN BALATA"_s, copyOf(dealer));
    ASSERT_GT(found.rowCount(), 0);
    EXPECT_GT(real(found, 0, u"INDIRIM"), 0.0);
    EXPECT_EQ(found.field(col(found, u"KDV")).type, FieldType::Int32);
    EXPECT_EQ(found.field(col(found, u"MALIYET")).type, FieldType::Text);
    EXPECT_GT(proxy.OrvexdeAra(u"DOBLO"_s).rowCount(), 0);
    EXPECT_GT(proxy.OrvexYenilerVer(kDealer).rowCount(), 0);
    // Campaign list for index 0 has rows and an ESKIFIYAT column; index 4 returns no rows.
    const RecordSet campaign = proxy.OrvexKampanyaliVer(kDealer, 0);
    ASSERT_GT(campaign.rowCount(), 0);
    EXPECT_GE(col(campaign, u"ESKIFIYAT"), 0);
    EXPECT_EQ(proxy.OrvexKampanyaliVer(kDealer, 4).rowCount(), 0);

    // boy starts at -1 so the test sees it overwritten; for item 1 it equals the stream length and
    // the bytes decode as JPEG, while item 10 and the negative item -5 both give an empty stream
    // and boy 0.
    qint64 boy = -1;
    const QByteArray jpeg = readAll(proxy.ResimVer5(1, boy));
    ASSERT_GT(boy, 0);
    EXPECT_EQ(jpeg.size(), boy);
    EXPECT_FALSE(QImage::fromData(jpeg, "JPEG").isNull());
    EXPECT_EQ(readAll(proxy.ResimVer5(10, boy)).size(), 0) << "item 10 has no picture";
    EXPECT_EQ(boy, 0);
    EXPECT_EQ(readAll(proxy.ResimVer5(-5, boy)).size(), 0);
    EXPECT_EQ(boy, 0);
}

TEST_F(ServerOverTcp, BasketCallsChangeTheStoredBasket)
{
    // Basket size before the test; every later count is measured against it.
    const int before = proxy.SepetVer(kDealer).rowCount();
    // The call sends small price arguments, yet the stored BIRIMFIYAT is above 1.0, so the server
    // sets the line's price itself; VEREN records the connection's user name.
    EXPECT_EQ(proxy.SepetEkle(copyOf(dealer), kDealer, 77, u"x"_s, u"y"_s, 2, 18, 0.01, 90, 999, 0), 1);
    RecordSet basket = server.storage().basket().lines(kDealer);
    ASSERT_EQ(basket.rowCount(), before + 1);
    // The new line's SIRANO is needed by the update, selection and delete calls that follow.
    const int line = integer(basket, rowWith(basket, u"STOKNO", 77), u"SIRANO");
    EXPECT_GT(real(basket, rowWith(basket, u"STOKNO", 77), u"BIRIMFIYAT"), 1.0)
        << "the dealer's price is not taken";
    EXPECT_EQ(basket.text(rowWith(basket, u"STOKNO", 77), col(basket, u"VEREN")), u"BAYI0"_s);

    // Changes the line's quantity to 6 and reads it back through SepetVer rather than storage.
    EXPECT_EQ(proxy.SepetGuncelle(copyOf(dealer), kDealer, 0, u"x"_s, u"y"_s, 6, 18, 1, 0, 3, line), 1);
    basket = proxy.SepetVer(kDealer);
    EXPECT_DOUBLE_EQ(real(basket, rowWith(basket, u"SIRANO", line), u"MIKTAR"), 6);

    // SEC 0 deselects the line; SepetVer is called twice, once to find the row and once to read
    // SEC, both after the change.
    proxy.SepetSecimGuncelle(line, 0);
    EXPECT_EQ(integer(proxy.SepetVer(kDealer), rowWith(proxy.SepetVer(kDealer), u"SIRANO", line), u"SEC"), 0);

    // Deleting the added line restores the original count; SepetHepsiniSil then returns the number
    // of lines it removed, equal to that count, and leaves the basket empty.
    proxy.SepetSatirSil(copyOf(dealer), line, u"x-y"_s);
    EXPECT_EQ(server.storage().basket().lines(kDealer).rowCount(), before);
    EXPECT_EQ(proxy.SepetHepsiniSil(copyOf(dealer)), before);
    EXPECT_EQ(server.storage().basket().lines(kDealer).rowCount(), 0);
}

TEST_F(ServerOverTcp, BadBasketCallsAreRefusedWithAClearErrorAndStoreNothing)
{
    const TSonucBilgisi other = server.session(u"DEMO-BAYI3"_s);
    const int otherLine = integer(server.storage().basket().lines(4), 0, u"SIRANO");
    TSonucBilgisi forged = dealer;
    forged.setSIFRE(u"9999"_s);
    TSonucBilgisi stranger = dealer;
    stranger.setBILGISAYARID(u"BASKA-PC"_s);
    // Packs both baskets' sizes into one number (dealer lines × 1000 + account 4 lines), so one
    // comparison catches a stray write to either while account 4 has fewer than 1000 lines.
    const auto lines = [&] {
        return server.storage().basket().lines(kDealer).rowCount() * 1000
            + server.storage().basket().lines(4).rowCount();
    };
    const int stored = lines();
    // Each case pairs a bad call with the exact refusal text. 5e-324 is the smallest positive
    // double: above zero, yet refused by the 0.01 minimum, as is 0.004. A line of account 4 sent
    // with the dealer's session is answered as not found, naming its number, and a 151-character
    // stock name reports both the limit and the length sent.
    const struct
    {
        const char *what;
        std::function<void()> call;
        QString message;
    } cases[] = {
        { "zero quantity", [&] { proxy.SepetEkle(copyOf(dealer), kDealer, 77, {}, {}, 0, 18, 1, 0, 3, 0); },
            u"Miktar sıfırdan büyük olmalıdır"_s },
        { "quantity that rounds to zero",
            [&] { proxy.SepetEkle(copyOf(dealer), kDealer, 77, {}, {}, 5e-324, 18, 1, 0, 3, 0); },
            u"Miktar en az 0,01 olmalıdır"_s },
        { "change that rounds to zero",
            [&] { proxy.SepetGuncelle(copyOf(other), 4, 0, {}, {}, 0.004, 18, 1, 0, 4, otherLine); },
            u"Miktar en az 0,01 olmalıdır"_s },
        { "negative change",
            [&] { proxy.SepetGuncelle(copyOf(other), 4, 0, {}, {}, -1, 18, 1, 0, 4, otherLine); },
            u"Miktar sıfırdan büyük olmalıdır"_s },
        { "line of another account",
            [&] { proxy.SepetGuncelle(copyOf(dealer), kDealer, 0, {}, {}, 2, 18, 1, 0, 3, otherLine); },
            u"Sepet satırı bulunamadı: %1"_s.arg(otherLine) },
        { "delete a line of another account", [&] { proxy.SepetSatirSil(copyOf(dealer), otherLine, {}); },
            u"Sepet satırı bulunamadı: %1"_s.arg(otherLine) },
        { "basket of another account",
            [&] { proxy.SepetEkle(copyOf(dealer), 4, 77, {}, {}, 1, 18, 1, 0, 3, 0); },
            u"Bu cari hesap üzerinde işlem yetkiniz yok"_s },
        { "no session", [&] { proxy.SepetEkle(nullptr, kDealer, 77, {}, {}, 1, 18, 1, 0, 3, 0); },
            u"Oturum bilgisi gönderilmedi"_s },
        { "wrong password", [&] { proxy.SepetHepsiniSil(copyOf(forged)); }, u"Oturum bilgisi geçersiz"_s },
        { "unregistered computer", [&] { proxy.SepetHepsiniSil(copyOf(stranger)); },
            u"Oturum bilgisi geçersiz"_s },
        { "name longer than its column",
            [&] { proxy.SepetEkle(copyOf(dealer), kDealer, 77, {}, QString(151, u'A'), 1, 18, 1, 0, 3, 0); },
            u"Stok adı en fazla 150 karakter olabilir (151 karakter gönderildi)"_s },
        { "unknown item",
            [&] { proxy.SepetEkle(copyOf(dealer), kDealer, 987654, {}, {}, 1, 18, 1, 0, 3, 0); },
            u"Stok bulunamadı: 987654"_s },
    };
    // After every case the packed count must equal the one taken before any case ran.
    for (const auto &c : cases) {
        EXPECT_EQ(remoteMessage(c.call), c.message) << c.what;
        EXPECT_EQ(lines(), stored) << c.what;
    }
    EXPECT_NO_THROW(proxy.EchoString(u"hâlâ açık"_s)) << "the connection survives refused calls";
}

TEST_F(ServerOverTcp, UnknownMethodsAndWrongArgumentsGetErrorReplies)
{
    // A method name the server does not know fails at prepare, before any arguments are sent.
    ServerMethodCommand unknown(*connection, u"TServerMethods1.SepetiUcur"_s);
    EXPECT_THROW(unknown.prepare(), RemoteError);
    ServerMethodCommand wrong(*connection, u"TServerMethods1.SepetVer"_s);
    wrong.prepare();
    try {
        // SepetVer prepares, but null values in place of its arguments are refused, and the error
        // text names carino.
        wrong.execute({ WireValue(), WireValue() });
        ADD_FAILURE() << "null accepted for an integer";
    } catch (const RemoteError &e) {
        EXPECT_TRUE(e.plainMessage().contains(u"carino"_s)) << e.plainMessage().toStdString();
    }
    // Reversing text with a non-ASCII letter gives it back intact, so the text round-trips whole
    // characters.
    EXPECT_EQ(proxy.ReverseString(u"abç"_s), u"çba"_s);
}

TEST_F(ServerOverTcp, OrderSubmissionAndHistory)
{
    // Delivery and cargo lookup tables have three rows each; the first cargo row's id selects the
    // firms, whose first SIRANO is passed to the order.
    const RecordSet teslim = proxy.TeslimVer();
    ASSERT_EQ(teslim.rowCount(), 3);
    EXPECT_EQ(teslim.field(0).type, FieldType::Int32);
    EXPECT_EQ(teslim.field(1).type, FieldType::Text);
    const RecordSet kargo = proxy.KargoVer();
    ASSERT_EQ(kargo.rowCount(), 3);
    const RecordSet firms = proxy.KargolarVer(kargo.int32(0, 0));
    ASSERT_GT(firms.rowCount(), 0);
    const int firm = integer(firms, 0, u"SIRANO");

    const int ordersBefore = proxy.OncekiSiparisler2(kDealer).rowCount();
    const int basketBefore = proxy.SepetVer(kDealer).rowCount();
    // Orders the selected basket lines with a two-line message joined by CR LF; the new order is
    // row 0 of the history, and the basket shrinks by exactly the number of lines in that order's
    // detail.
    EXPECT_TRUE(proxy.SiparisKaydet(
        copyOf(dealer), kDealer, teslim.int32(1, 0), kargo.int32(0, 0), u"Satır 1\r\nSatır 2"_s, 3, firm));
    const RecordSet orders = proxy.OncekiSiparisler2(kDealer);
    ASSERT_EQ(orders.rowCount(), ordersBefore + 1);
    const int idno = integer(orders, 0, u"IDNO");
    EXPECT_EQ(orders.text(0, col(orders, u"DURUM")), u"Alındı"_s);
    const int remaining = proxy.SepetVer(kDealer).rowCount();
    EXPECT_LT(remaining, basketBefore);
    EXPECT_EQ(proxy.SiparisAyrintisi(kDealer, idno).rowCount(), basketBefore - remaining);
    // The footer returns the message with its CR LF unchanged and status Alındı; an unknown order
    // id gives a null footer.
    auto footer = proxy.SiparisAytintisiDip(0, idno);
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->SizinMesaj(), u"Satır 1\r\nSatır 2"_s);
    EXPECT_EQ(footer->Durumu(), u"Alındı"_s);
    EXPECT_FALSE(proxy.SiparisAytintisiDip(0, 424242));
    EXPECT_GT(proxy.TumSiparislerVer(kDealer, 0).rowCount(), 0);

    // A second order right after the first returns false and adds no history row; the count stays
    // one above the start.
    EXPECT_FALSE(proxy.SiparisKaydet(copyOf(dealer), kDealer, 2, 1, QString(), 3, 1))
        << "no selected line left";
    EXPECT_EQ(proxy.OncekiSiparisler2(kDealer).rowCount(), ordersBefore + 1);
}

TEST_F(ServerOverTcp, StatementDocumentsAndBalances)
{
    // BAKIYE must arrive as Double and D as text; the loop takes the first invoice entry and the
    // first Tahsilat entry by TURADI, and each is fetched as a document below.
    const RecordSet st = proxy.CariEkstreVer(kDealer);
    ASSERT_GT(st.rowCount(), 5);
    EXPECT_EQ(st.field(col(st, u"BAKIYE")).type, FieldType::Double);
    EXPECT_EQ(st.field(col(st, u"D")).type, FieldType::Text);
    int invoice = 0, collection = 0;
    for (int r = 0; r < st.rowCount(); ++r) {
        const QString type = st.text(r, col(st, u"TURADI"));
        if (!invoice && type.contains(u"Fatura"_s))
            invoice = integer(st, r, u"IDNO");
        if (!collection && type == u"Tahsilat"_s)
            collection = integer(st, r, u"IDNO");
    }
    EXPECT_GT(proxy.FaturaGetir(kDealer, invoice).rowCount(), 0);
    const RecordSet totals = proxy.FaturaAltGetir(invoice);
    ASSERT_EQ(totals.rowCount(), 1);
    // Invoice totals are a single row whose KDVDAHIL exceeds MATRAH.
    EXPECT_GT(real(totals, 0, u"KDVDAHIL"), real(totals, 0, u"MATRAH"));
    const RecordSet tah = proxy.Tahsilat(collection);
    ASSERT_GT(tah.rowCount(), 0);
    EXPECT_GE(tah.fieldIndex(u"Döviz Tutar"), 0);
    EXPECT_FALSE(proxy.CariDurumVer(kDealer).isEmpty());
    // Staff asking for the unknown account 9999 get an empty status, not an error.
    EXPECT_TRUE(TServerMethods1Client(*server.connect(u"PERSONEL1"_s)).CariDurumVer(9999).isEmpty());

    // At least three open lines are needed: a and b are changed now, c is taken after a has gone.
    RecordSet open = proxy.BakiyelerVer(kDealer);
    ASSERT_GE(open.rowCount(), 3);
    const int a = integer(open, 0, u"STOKHAR_NO"), b = integer(open, 1, u"STOKHAR_NO");
    // After BakiyeDuzenle with 1 for line a, a no longer appears in the open list; BakiyeDegistir
    // sets b's KALAN to 3.
    proxy.BakiyeDuzenle(
        copyOf(dealer), integer(open, 0, u"STOK_STOKNO"), integer(open, 0, u"SIRANO"), a, 1, 1, u"b"_s);
    proxy.BakiyeDegistir(copyOf(dealer), 0, 0, b, 3, 3, u"b"_s);
    open = proxy.BakiyelerVer(kDealer);
    EXPECT_LT(rowWith(open, u"STOKHAR_NO", a), 0);
    EXPECT_DOUBLE_EQ(real(open, rowWith(open, u"STOKHAR_NO", b), u"KALAN"), 3);

    // c is whatever line is at row 1 of the refreshed list, now that a has left it.
    const int c = integer(open, 1, u"STOKHAR_NO");
    // The dealer's session may not change prices; a DEMO-PERSONEL2 session set to the dealer's
    // account may, and sending 50 and 10 stores a NETBIRIMFIYAT of 45, which is 50 reduced by 10
    // percent.
    EXPECT_EQ(remoteMessage([&] { proxy.BakiyeFiyatDegistir(copyOf(dealer), 0, 0, c, 1, 1, {}, 50, 0); }),
        u"Fiyat değiştirme yetkiniz yok"_s);
    TSonucBilgisi staff = server.session(u"DEMO-PERSONEL2"_s);
    staff.setCARINO(kDealer);
    proxy.BakiyeFiyatDegistir(copyOf(staff), 0, 0, c, 1, 1, {}, 50, 10);
    open = server.storage().account().balances(kDealer);
    EXPECT_DOUBLE_EQ(real(open, rowWith(open, u"STOKHAR_NO", c), u"NETBIRIMFIYAT"), 45);
}

// A new open quantity is what the quantity dialog allows, a whole number from 1 to 1000, and the
// balance of an order already prepared stays as it is.
TEST_F(ServerOverTcp, BalanceChangesKeepToTheDialogsRangeAndToOpenOrders)
{
    // Queries storage directly for the lowest-numbered open line of the dealer whose order is in
    // the given state, 0 if there is none; reset() readies the prepared statement for the next
    // call of this lambda.
    const auto lineOfOrderIn = [&](server::OrderState state) {
        server::SqliteStatement &s = server.storage().database().prepare(
            "SELECT l.stokhar_no FROM siparis_satir l JOIN siparis o ON o.idno = l.idno "
            "WHERE l.carino = ?1 AND l.kalan > 0 AND o.durum = ?2 ORDER BY l.stokhar_no LIMIT 1");
        s.bindAll(kDealer, int(state));
        const int line = s.step() ? s.int32(0) : 0;
        s.reset();
        return line;
    };
    const int received = lineOfOrderIn(server::OrderState::Received),
              prepared = lineOfOrderIn(server::OrderState::Prepared);
    ASSERT_NE(received, 0);
    ASSERT_NE(prepared, 0);
    const auto balanceOf = [&](int line) {
        const RecordSet open = server.storage().account().balances(kDealer);
        return real(open, rowWith(open, u"STOKHAR_NO", line), u"KALAN");
    };
    const double receivedBefore = balanceOf(received), preparedBefore = balanceOf(prepared);
    // Zero, negative, above 1000, a fraction, NaN and infinity all get the same range text; the
    // line of a Prepared order gets its own refusal even for the in-range value 5.
    const QString range = u"Yeni bakiye 1 ile 1000 arasında bir tam sayı olmalıdır"_s;
    const struct
    {
        const char *what;
        int line;
        double bakiye;
        QString message;
    } refused[] = {
        { "zero", received, 0, range },
        { "negative", received, -3, range },
        { "above the dialog's range", received, 1001, range },
        { "far above it", received, 100000, range },
        { "a fraction", received, 2.5, range },
        { "not a number", received, std::nan(""), range },
        { "infinite", received, std::numeric_limits<double>::infinity(), range },
        { "a prepared order", prepared, 5, u"Sipariş Hazırlandı durumunda, bakiyesi değiştirilemez"_s },
    };
    for (const auto &c : refused) {
        EXPECT_EQ(remoteMessage(
                      [&] { proxy.BakiyeDegistir(copyOf(dealer), 0, 0, c.line, c.bakiye, c.bakiye, {}); }),
            c.message)
            << c.what;
    }
    // None of the refused calls changed either line's KALAN.
    EXPECT_DOUBLE_EQ(balanceOf(received), receivedBefore);
    EXPECT_DOUBLE_EQ(balanceOf(prepared), preparedBefore);
    // Both ends of the range, 1000 and 1, are accepted and stored exactly.
    for (const double bakiye : { 1000.0, 1.0 }) {
        proxy.BakiyeDegistir(copyOf(dealer), 0, 0, received, bakiye, bakiye, {});
        EXPECT_DOUBLE_EQ(balanceOf(received), bakiye);
    }
}

TEST_F(ServerOverTcp, StaffWindowCallsNeedAStaffSession)
{
    // These calls go over the fixture's dealer connection with a staff session record: PERSONEL1's
    // record sees three baskets and one account matching YILDIZ.
    TSonucBilgisi staff = server.session(u"DEMO-PERSONEL1"_s);
    EXPECT_EQ(proxy.SepetSayisi(copyOf(staff)), 3);
    EXPECT_GT(proxy.CariSepetVer(copyOf(staff), 2).rowCount(), 0);
    EXPECT_EQ(proxy.CariAra(copyOf(staff), u"YILDIZ"_s).rowCount(), 1);
    // DEMO-BOLGE's record lists more than 30 accounts for an empty search, so it counts as staff
    // here, while the dealer's record is refused.
    EXPECT_GT(proxy.CariAra(copyOf(server.session(u"DEMO-BOLGE"_s)), QString()).rowCount(), 30)
        << "BDM accounts are staff";
    EXPECT_EQ(remoteMessage([&] { proxy.CariAra(copyOf(dealer), QString()); }),
        u"Bu işlem yalnızca personel kullanıcılar içindir"_s);
    auto staffConnection = server.connect(u"PERSONEL1"_s);
    TServerMethods1Client staffProxy(*staffConnection);
    // The client sends an empty record here: the connection decides.
    EXPECT_NE(
        remoteMessage([&] { proxy.TusSonuclariVer(std::make_unique<TSonucBilgisi>()); }), u"<accepted>"_s);
    // On the staff connection the same empty record is accepted, and the six state counts sum to
    // 15 orders.
    auto counts = staffProxy.TusSonuclariVer(std::make_unique<TSonucBilgisi>());
    ASSERT_TRUE(counts);
    EXPECT_EQ(counts->Alindi() + counts->Onaylandi() + counts->Goruldu() + counts->ParcaliHazirlandi()
            + counts->Hazirlandi() + counts->SevkEdildi(),
        15);
    // Each report is saved to a temporary file and passed to an external PDF-to-text process,
    // whose output must contain the report's title; raporno + carino (9, 6 and 10) keeps the three
    // file names apart.
    QTemporaryDir dir;
    const struct
    {
        int raporno, carino;
        QString satici, title;
    } reports[] = { { 6, kDealer, u"Mehmet KAYA"_s, u"Cari Özeti"_s },
        { 6, 0, u"."_s, u"Cari Toplu Alacak Vadeleri"_s },
        { 7, kDealer, u"Mehmet KAYA"_s, u"Cari Alış Satış Tablosu (Satıcılı)"_s } };
    for (const auto &r : reports) {
        qint64 size = 0;
        const QByteArray pdf
            = readAll(staffProxy.RaporGetir(r.raporno, r.raporno, 1, r.carino, r.satici, 46000, 46400, size));
        ASSERT_EQ(pdf.size(), size);
        const QString path = dir.filePath(u"rapor%1.pdf"_s.arg(r.raporno + r.carino));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pdf);
        file.close();
        QProcess text;
        text.start(u"pdftotext"_s, { path, u"-"_s });
        // Waits up to 30 seconds; if the extractor cannot run, waitForFinished returns false and
        // the ASSERT stops the test.
        ASSERT_TRUE(text.waitForFinished(30000));
        EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains(r.title))
            << r.title.toStdString();
    }
    // size starts at -1 so the check shows an empty report sets it to 0.
    qint64 size = -1;
    EXPECT_TRUE(readAll(staffProxy.RaporGetir(6, 6, 1, 0, u"KİMSE"_s, 46000, 46400, size)).isEmpty())
        << "a representative with no accounts gets an empty report";
    EXPECT_EQ(size, 0);
    // Report 9 and a range given high to low (46400 before 46000) are both refused.
    EXPECT_NE(remoteMessage([&] { staffProxy.RaporGetir(9, 9, 1, kDealer, {}, 46000, 46400, size); }),
        u"<accepted>"_s);
    EXPECT_NE(remoteMessage([&] { staffProxy.RaporGetir(6, 6, 1, kDealer, {}, 46400, 46000, size); }),
        u"<accepted>"_s);
}

TEST_F(ServerOverTcp, StartUpContentDocumentsAndMail)
{
    EXPECT_TRUE(proxy.KayanYaziGetir().contains(u"ORVEX"_s));
    qint64 size = 0;
    const QByteArray gif = readAll(proxy.BannerResimVer(size));
    EXPECT_EQ(gif.size(), size);
    EXPECT_TRUE(gif.startsWith("GIF89a"));
    // Both rates are compared to the seeded values within 1e-9.
    double usd = 0, eur = 0;
    proxy.KurlariAl(usd, eur);
    EXPECT_NEAR(usd, 34.8512, 1e-9);
    EXPECT_NEAR(eur, 37.9246, 1e-9);
    // One counter row whose first field is 4 and whose column 4 is Double.
    const RecordSet counters = proxy.BalonGetir(copyOf(dealer));
    ASSERT_EQ(counters.rowCount(), 1);
    EXPECT_EQ(counters.int32(0, 0), 4);
    EXPECT_EQ(counters.field(4).type, FieldType::Double);

    // Four start-up ads: index 3 has an empty Arama, and indices 4 and -1 give null. The picture
    // travels as hex text and is decoded before JPEG parsing.
    ASSERT_EQ(proxy.AcilisReklamAdet(), 4);
    auto ad = proxy.AcilisREklamVer(0);
    ASSERT_TRUE(ad);
    EXPECT_EQ(ad->Arama(), u"#KAMPANYA#"_s);
    EXPECT_FALSE(QImage::fromData(QByteArray::fromHex(ad->Resim().toLatin1()), "JPEG").isNull());
    EXPECT_EQ(proxy.AcilisREklamVer(2)->Arama(), u"#YENİ#"_s);
    EXPECT_TRUE(proxy.AcilisREklamVer(3)->Arama().isEmpty());
    EXPECT_FALSE(proxy.AcilisREklamVer(4));
    EXPECT_FALSE(proxy.AcilisREklamVer(-1));
    // Five screens, one more than the ads; item 4 has no picture.
    auto screens = proxy.AcilisEkranlarVer();
    ASSERT_TRUE(screens);
    ASSERT_EQ(screens->Count(), 5);
    EXPECT_EQ(screens->Items(1).Arama(), u"#YENİ#"_s);
    EXPECT_TRUE(screens->Items(4).Resim().isEmpty()); // an announcement without a picture

    const RecordSet docs = proxy.DosyaListesi2();
    ASSERT_EQ(docs.rowCount(), 7);
    for (int r = 0; r < docs.rowCount(); ++r) {
        QString name;
        const QByteArray content = readAll(proxy.BelgeIndir(integer(docs, r, u"SIRANO"), size, name));
        EXPECT_EQ(content.size(), size);
        EXPECT_GT(size, 0);
        EXPECT_FALSE(name.contains(u'/') || name.contains(u'\\')) << name.toStdString();
    }
    // name and size are preset so the check shows that an unknown document clears both.
    QString name = u"önceki"_s;
    EXPECT_EQ(readAll(proxy.BelgeIndir(777, size, name)).size(), 0);
    EXPECT_EQ(size, 0);
    EXPECT_TRUE(name.isEmpty());

    // Looks the account up by computer identity; its fields are then sent back through
    // MailGonserCariNormal.
    auto account = proxy.MobilCariBilgisiGetir(0, kDealerId);
    ASSERT_TRUE(account);
    EXPECT_EQ(account->CARINO(), kDealer);
    EXPECT_EQ(account->KULLANICIADI(), u"BAYI0"_s);
    EXPECT_FALSE(proxy.MobilCariBilgisiGetir(0, u"BILINMEYEN"_s));

    proxy.MailGonserCari(u"YENI-PC"_s, u"B2B Yeni Kullanıcı İstek"_s, u"Firma"_s, u"Adres"_s, {}, u"İlçe"_s,
        u"Şehir"_s, u"0212"_s, {}, {}, {}, u"Yetkili"_s, u"KULLANICI"_s, u"SIFRE"_s, u"a@b.c"_s, {});
    proxy.MailGonserCariNormal(kDealerId, u"Konu"_s, account->CARIADI(), account->ADRES1(), account->ADRES2(),
        account->ILCE(), account->SEHIR(), account->TEL1(), account->FAX1(), account->VERGIDAIRESI(),
        account->VERGINO(), account->YETKILI(), account->KULLANICIADI(), account->SIFRE(), account->MAIL(),
        {}, u"satır,\"iki\""_s);
    // A 151-character heading is refused, so only two mails reach the outbox; the second keeps the
    // comma and quotes of its konu and records the method that sent it.
    EXPECT_NE(remoteMessage([&] {
        proxy.MailGonserCari(
            u"YENI-PC"_s, QString(151, u'B'), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {});
    }),
        u"<accepted>"_s);
    const auto outbox = server.storage().messages().outbox();
    ASSERT_EQ(outbox.size(), 2u);
    EXPECT_EQ(outbox[0].request.baslik, u"B2B Yeni Kullanıcı İstek"_s);
    EXPECT_EQ(outbox[1].request.konu, u"satır,\"iki\""_s);
    EXPECT_EQ(outbox[1].request.method, u"MailGonserCariNormal"_s);
}

TEST_F(ServerOverTcp, MethodsTheClientNeverCallsAnswerSensibly)
{
    auto item = proxy.MobilStokNoAra(1, copyOf(dealer));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->StokNo(), 1);
    EXPECT_EQ(item->ResimVar(), 1);
    EXPECT_FALSE(QImage::fromData(QByteArray::fromHex(item->Resim().toLatin1()), "JPEG").isNull());
    EXPECT_FALSE(proxy.MobilStokNoAra(999999, copyOf(dealer)));

    const int all = proxy.StokAraOrvex(u"FREN"_s, copyOf(dealer)).rowCount();
    bool more = false;
    qint32 total = 0;
    // Arguments 2 and 3 page from position 2 with page size 3: the page holds min(3, all − 2)
    // items, total is the unpaged count and more is true when items remain past 5. With all = 7
    // the page has 3 items and more is true; with all = 4 it has 2 and more is false.
    auto page = proxy.MobilStokaraAdimli(u"FREN"_s, copyOf(dealer), 0, 0, 2, 3, more, total);
    EXPECT_EQ(total, all);
    EXPECT_EQ(page->Count(), std::min(3, all - 2));
    EXPECT_EQ(more, all > 5);
    EXPECT_EQ(proxy.MobilStokara(u"FREN"_s, copyOf(dealer), 0, 4)->Count(), std::min(4, all));
    // A negative start is refused.
    EXPECT_NE(remoteMessage([&] { proxy.MobilStokara(u"FREN"_s, copyOf(dealer), -1, 4); }), u"<accepted>"_s);

    auto basket = proxy.SepetMobilVer(kDealer);
    ASSERT_EQ(basket->Count(), proxy.SepetVer(kDealer).rowCount());
    EXPECT_GT(basket->Items(0).TARIH(), 40000.0);
    EXPECT_EQ(basket->Items(0).CARINO(), kDealer);

    // A date-bounded statement is shorter than the whole one, and its heading variant returns one
    // row.
    const int wholeStatement = proxy.CariEkstreVer(kDealer).rowCount();
    EXPECT_LT(proxy.CariEkstreVer2(kDealer, 46300, 46400).rowCount(), wholeStatement);
    EXPECT_EQ(proxy.CariEkstreVer2Baslik(kDealer, 46300).rowCount(), 1);

    // Preset to -1 so each out value is seen to be written; basket 4, announcements 5 and
    // documents 7 match what the other calls return.
    qint32 sepet = -1, yeni = -1, kampanya = -1, duyuru = -1, bakiye = -1, dosya = -1;
    proxy.BalonGetir2(kDealer, sepet, yeni, kampanya, duyuru, bakiye, dosya);
    EXPECT_EQ(sepet, 4);
    EXPECT_EQ(duyuru, 5);
    EXPECT_EQ(dosya, 7);
    EXPECT_EQ(proxy.AcilisEkranlarVer2()->Ekranlar().size(), 5u);
    EXPECT_EQ(proxy.DuyuruVer().rowCount(), 5);

    qint64 boy64 = 0;
    qint32 boy32 = 0;
    // The same picture three ways: a JSON array of one entry per byte, hex text of two characters
    // per byte, and a stream.
    const QJsonArray bytes = proxy.ResimVer6(1, boy64);
    EXPECT_EQ(bytes.size(), boy64);
    EXPECT_GT(boy64, 0);
    const QString hex = proxy.BuyukResimVer(1, boy32);
    EXPECT_EQ(hex.size(), 2 * boy32);
    EXPECT_TRUE(readAll(proxy.YedekDunyasiVer()).startsWith("%PDF-1.4"));

    // A known identity sends one password mail and sets mail to 1; an unknown one returns false,
    // so the outbox holds exactly one message.
    qint32 mail = -1;
    EXPECT_TRUE(proxy.SifremiUnuttum(kDealerId, mail));
    EXPECT_EQ(mail, 1);
    EXPECT_FALSE(proxy.SifremiUnuttum(u"YOK"_s, mail));
    EXPECT_EQ(server.storage().messages().outbox().size(), 1u);
    proxy.CikisGonder(copyOf(dealer));
    EXPECT_GT(proxy.RaporAlinanSiparisler(copyOf(dealer), 46000, 47000).rowCount(), 0);
    EXPECT_NE(remoteMessage([&] { proxy.RaporEnCokSatilanStoklar(copyOf(dealer), 46000, 47000); }),
        u"<accepted>"_s);
}

// The client reads table results by the names their shape declares, so every table method must
// answer with exactly those columns, also when it finds nothing.
TEST_F(ServerOverTcp, EveryTableMethodAnswersWithItsDeclaredShape)
{
    // Every object parameter gets the staff session in object form, and every call runs on the
    // staff connection, so access checks don't stop a method before it answers.
    const QByteArray staff = toObjectForm(server.session(u"DEMO-PERSONEL1"_s));
    const auto staffConnection = server.connect(u"PERSONEL1"_s);
    // Dates get this fixed day from daysFromDateTime, text is empty and any other input is 1; such
    // arguments may match nothing, and the empty result must still carry every declared column.
    const double day = morvex::server::daysFromDateTime(QDateTime(QDate(2026, 6, 1), QTime(0, 0)));
    int checked = 0;
    for (const RemoteMethod &m : methodCatalogue()) {
        const auto shape = resultShapeOf(m.id);
        if (!shape)
            continue;
        std::vector<WireValue> values;
        for (const RemoteParam &p : m.params()) {
            // Out parameters get an empty value so the values stay in step with the parameter
            // list.
            if (p.direction != ParamDirection::In)
                values.emplace_back();
            else if (p.kind == ValueKind::Object)
                values.push_back(WireValue::json(staff));
            else if (p.kind == ValueKind::Date)
                values.push_back(WireValue::dateTime(day));
            else if (p.kind == ValueKind::Text)
                values.push_back(WireValue::text(QString()));
            else
                values.push_back(WireValue::int32(1));
        }
        ServerMethodCommand command(*staffConnection, m.commandText());
        command.prepare();
        command.execute(values);
        // The table is taken from the last value the command returns and its column names compared
        // in order with the declared shape.
        const RecordSet &result = *command.value(command.valueCount() - 1).toTable();
        QStringList fields;
        for (int c = 0; c < result.fieldCount(); ++c)
            fields << result.field(c).name;
        QStringList declared;
        for (const ShapeColumn &c : columnsOf(*shape))
            declared << c.name.toString();
        EXPECT_EQ(fields, declared) << m.name;
        ++checked;
    }
    // Fixes how many catalogued methods have a table shape, so adding or dropping one changes this
    // count.
    EXPECT_EQ(checked, 38);
}
