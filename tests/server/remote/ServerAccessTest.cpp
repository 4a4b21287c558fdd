// Who may log in how often, and who may read passwords, prices, documents and write forms: the
// access limits against a peer that guesses, rotates its addresses or floods.
#include "ServerHarness.h"

#include "core/wire/WireError.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace morvex;
using namespace morvex::test;

namespace {

const QString kThrottled = u"hatalı giriş"_s;
const QString kUnbound = u"Bu işlem için geçerli bir kullanıcı adı ve şifreyle bağlanılmalıdır"_s;
const QString kForeign = u"Bu cari hesap üzerinde işlem yetkiniz yok"_s;
const QString kAccepted = u"<accepted>"_s;

// The access object itself, asked as the connect check asks it, from any address a test names.
class AccessLimits : public ::testing::Test
{
protected:
    DemoDatabaseFixture db;
    server::SqliteStorage storage { db.path() };

    // "bound", "wrong" (unbound: the credentials did not match) or "refused" (throttled).
    std::string login(server::ConnectionAccess &access, const QString &peer, const QString &user,
        const QString &password = u"1234"_s)
    {
        try {
            const server::ConnectionLogin l = access.bind(storage,
                { peer,
                    { { u"DSAuthenticationUser"_s, user }, { u"DSAuthenticationPassword"_s, password } } });
            return l.user ? "bound" : "wrong";
        } catch (const ServerMethodError &e) {
            EXPECT_TRUE(e.message().contains(kThrottled)) << e.message().toStdString();
            return "refused";
        }
    }
};

} // namespace

// Rotating source addresses: each address fails once, but the user name and the server count
// every failure. A user keeps logging in from the address it logged in from before.
TEST_F(AccessLimits, RotatingAddressesMeetTheUserNameAndServerLimits)
{
    server::AccessOptions options;
    options.maxFailuresPerUser = 3;
    options.maxFailuresTotal = 6;
    server::ConnectionAccess access(options);
    const struct
    {
        const char *peer, *user, *password, *expected;
    } steps[] = {
        { "127.0.0.1", "BAYI0", "1234", "bound" },
        { "127.0.1.1", "BAYI0", "0000", "wrong" },
        { "127.0.1.2", "BAYI0", "0001", "wrong" },
        { "127.0.1.3", "BAYI0", "0002", "wrong" },
        { "127.0.1.4", "BAYI0", "1234", "refused" }, // the name's limit, whatever the address
        { "127.0.1.5", "bayi0", "1234", "refused" }, // the same name in other letters
        { "127.0.0.1", "BAYI0", "1234", "bound" }, // its own address is spared
        { "127.0.1.6", "BAYI3", "1234", "bound" }, // another name is not
        { "127.0.2.1", "BAYI3", "0000", "wrong" },
        { "127.0.2.2", "PERSONEL1", "0000", "wrong" },
        { "127.0.2.3", "PERSONEL2", "0000", "wrong" }, // six failures on the server
        { "127.0.3.1", "BAYI4", "1234", "refused" }, // the server's limit
        { "127.0.1.6", "BAYI3", "1234", "bound" }, // spared where it logged in
        { "127.0.0.1", "BAYI0", "1234", "bound" },
    };
    for (const auto &s : steps) {
        EXPECT_EQ(login(access, QString::fromLatin1(s.peer), QString::fromLatin1(s.user),
                      QString::fromLatin1(s.password)),
            s.expected)
            << s.peer << ' ' << s.user << ' ' << s.password;
    }
}

// The table of addresses is bounded, but filling it with other addresses must not unblock one
// early; when every remembered address is blocked a new one is refused rather than let in.
TEST_F(AccessLimits, BlockedAddressesAreNotForgottenWhenTheTableIsFull)
{
    for (const int maxFailures : { 1, 2 }) {
        SCOPED_TRACE(maxFailures);
        server::AccessOptions options;
        options.maxFailures = maxFailures;
        options.maxFailuresPerUser = options.maxFailuresTotal = 1'000'000;
        server::ConnectionAccess access(options);
        for (int i = 0; i < maxFailures; ++i)
            EXPECT_EQ(login(access, u"127.0.0.1"_s, u"BAYI0"_s, u"0000"_s), "wrong");
        for (int i = 0; i < 5000; ++i)
            login(access, u"127.1.%1.%2"_s.arg(i / 250).arg(i % 250 + 1), u"BAYI0"_s, u"0000"_s);
        EXPECT_EQ(login(access, u"127.0.0.1"_s, u"BAYI0"_s), "refused");
        // With one failure allowed every remembered address is blocked; with two, the ones that
        // failed once may make room.
        EXPECT_EQ(login(access, u"127.2.0.1"_s, u"BAYI0"_s), maxFailures == 1 ? "refused" : "bound");
    }
}

// Attempts running at once: a burst of right logins from one address is not refused, but once a
// failure is on record the running attempts count, so a burst cannot pass the limit again.
TEST_F(AccessLimits, AttemptsRunningAtOnceCountAgainstTheLimit)
{
    server::AccessOptions options;
    options.maxFailures = 3;
    server::ConnectionAccess access(options);
    const auto burst = [&] {
        std::vector<server::LoginAttempt> running;
        for (int i = 0; i < 5; ++i)
            running.push_back(access.beginAttempt(u"127.0.0.1"_s, u"BAYI0"_s));
        return running;
    };
    for (server::LoginAttempt &a : burst())
        a.succeeded();
    {
        std::vector<server::LoginAttempt> running = burst();
        running.pop_back(); // ends without success: a failure
        EXPECT_THROW(access.beginAttempt(u"127.0.0.1"_s, u"BAYI0"_s), ServerMethodError);
        for (server::LoginAttempt &a : running)
            a.succeeded();
    }
    EXPECT_NO_THROW(access.beginAttempt(u"127.0.0.1"_s, u"BAYI0"_s).succeeded());
}

// A session record carries a name and password: every method that takes one is a login attempt,
// counted for the address and the name, with one text for an unknown computer and a wrong password.
TEST(ServerAccess, SessionRecordsAreLoginAttempts)
{
    {
        server::AccessOptions options;
        options.maxFailures = 3;
        ServerHarness server(options);
        auto connection = server.connect();
        TServerMethods1Client proxy(*connection);
        const TSonucBilgisi dealer = server.session(u"DEMO-BAYI0"_s);
        TSonucBilgisi wrongPassword = dealer;
        wrongPassword.setSIFRE(u"0000"_s);
        TSonucBilgisi unknownComputer = dealer;
        unknownComputer.setBILGISAYARID(u"TAHMIN-PC"_s);
        const QString unknown = remoteMessage([&] { proxy.BalonGetir(copyOf(unknownComputer)); });
        EXPECT_EQ(unknown, u"Oturum bilgisi geçersiz"_s);
        EXPECT_EQ(remoteMessage([&] { proxy.BalonGetir(copyOf(wrongPassword)); }), unknown);
        EXPECT_EQ(remoteMessage([&] { proxy.SepetHepsiniSil(copyOf(wrongPassword)); }), unknown);
        // The address is blocked now: right records and right credentials wait alike.
        EXPECT_TRUE(remoteMessage([&] { proxy.BalonGetir(copyOf(dealer)); }).contains(kThrottled));
        EXPECT_TRUE(remoteMessage([&] { proxy.CikisGonder(copyOf(dealer)); }).contains(kThrottled));
        EXPECT_TRUE(remoteMessage([&] { server.connect(); }).contains(kThrottled));
    }
    {
        server::AccessOptions options;
        options.maxFailuresPerUser = 2;
        ServerHarness server(options);
        auto connection = server.connect();
        TServerMethods1Client proxy(*connection);
        TSonucBilgisi guess;
        guess.setBILGISAYARID(u"DEMO-BAYI3"_s);
        guess.setADI(u"BAYI3"_s);
        for (const QString &password : { u"0000"_s, u"0001"_s }) {
            guess.setSIFRE(password);
            EXPECT_EQ(remoteMessage([&] { proxy.BalonGetir(copyOf(guess)); }), u"Oturum bilgisi geçersiz"_s);
        }
        EXPECT_TRUE(remoteMessage([&] { server.connect(u"BAYI3"_s); }).contains(kThrottled))
            << "guessed records count for the name they carry";
        EXPECT_EQ(remoteMessage([&] { server.connect(u"BAYI0"_s); }), kAccepted);
    }
}

// Account details go to staff and to the account's own user; a password only to its own user.
TEST(ServerAccess, PasswordsGoOnlyToTheirOwnUser)
{
    ServerHarness server;
    server::AccessOptions legacyOptions;
    legacyOptions.allowLegacyClients = true;
    ServerHarness legacyServer(legacyOptions);
    auto dealer = server.connect(u"BAYI0"_s);
    auto staff = server.connect(u"PERSONEL1"_s);
    auto anonymous = server.connect(QString());
    auto legacy = legacyServer.connect(QString());
    const struct
    {
        const char *what;
        DataSnapConnection &connection;
        QString identity, password, refusal;
    } cases[] = {
        { "own record", *dealer, u"DEMO-BAYI0"_s, u"1234"_s, {} },
        { "staff reading a dealer", *staff, u"DEMO-BAYI0"_s, QString(), {} },
        { "staff reading other staff", *staff, u"DEMO-PERSONEL2"_s, QString(), {} },
        { "dealer reading another dealer", *dealer, u"DEMO-BAYI3"_s, {}, kForeign },
        { "no login, known computer", *anonymous, u"DEMO-BAYI0"_s, {}, kUnbound },
        { "no login, unknown computer", *anonymous, u"BILINMEYEN-PC"_s, {}, kUnbound },
        { "legacy client", *legacy, u"DEMO-BAYI0"_s, u"1234"_s, {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TServerMethods1Client proxy(c.connection);
        std::unique_ptr<TMobilCariBilgisi> details;
        const QString message = remoteMessage([&] { details = proxy.MobilCariBilgisiGetir(0, c.identity); });
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(message, c.refusal);
            continue;
        }
        ASSERT_TRUE(details);
        EXPECT_FALSE(details->KULLANICIADI().isEmpty());
        EXPECT_EQ(details->SIFRE(), c.password);
    }
}

// The search methods that price for the account in a session record answer only for an account
// the connection's user may act on.
TEST(ServerAccess, PricesOnlyForTheConnectionsAccount)
{
    ServerHarness server;
    const TSonucBilgisi own = server.session(u"DEMO-BAYI0"_s);
    const TSonucBilgisi foreign = server.session(u"DEMO-BAYI3"_s);
    ASSERT_NE(own.CARINO(), foreign.CARINO());
    auto dealer = server.connect(u"BAYI0"_s);
    auto staff = server.connect(u"PERSONEL1"_s);
    auto anonymous = server.connect(QString());
    using Search = std::function<void(TServerMethods1Client &, const TSonucBilgisi &)>;
    const std::pair<const char *, Search> searches[] = {
        { "StokAraTelvo", [](auto &p, const auto &s) { p.StokAraTelvo(u"FREN"_s, copyOf(s)); } },
        { "Dravik", [](auto &p, const auto &s) { p.Dravik(u"FREN"_s, copyOf(s)); } },
        { "MobilStokara", [](auto &p, const auto &s) { p.MobilStokara(u"FREN"_s, copyOf(s), 0, 10); } },
        { "MobilStokaraGeri",
            [](auto &p, const auto &s) {
                p.MobilStokaraGeri(u"FREN"_s, copyOf(s), 0, 10, RemoteCallback());
            } },
        { "MobilStokaraAdimli",
            [](auto &p, const auto &s) {
                bool more = false;
                qint32 total = 0;
                p.MobilStokaraAdimli(u"FREN"_s, copyOf(s), 0, 0, 0, 10, more, total);
            } },
    };
    const struct
    {
        const char *what;
        DataSnapConnection &connection;
        QString ownAccount, foreignAccount;
    } callers[] = {
        { "the dealer", *dealer, kAccepted, kForeign },
        { "staff", *staff, kAccepted, kAccepted },
        { "no login", *anonymous, kUnbound, kUnbound },
    };
    for (const auto &c : callers) {
        TServerMethods1Client proxy(c.connection);
        for (const auto &[method, search] : searches) {
            SCOPED_TRACE(std::string(c.what) + ", " + method);
            EXPECT_EQ(remoteMessage([&] { search(proxy, own); }), c.ownAccount);
            EXPECT_EQ(remoteMessage([&] { search(proxy, foreign); }), c.foreignAccount);
        }
    }
}

// The document list and the documents are for logged-in users; a session record is a login too.
TEST(ServerAccess, DocumentsNeedALogin)
{
    ServerHarness server;
    const TSonucBilgisi dealer = server.session(u"DEMO-BAYI0"_s);
    auto anonymous = server.connect(QString());
    auto loggedIn = server.connect(u"BAYI0"_s);
    TServerMethods1Client stranger(*anonymous), user(*loggedIn);
    qint64 size = 0;
    QString name;
    EXPECT_EQ(remoteMessage([&] { stranger.DosyaListesi(); }), kUnbound);
    EXPECT_EQ(remoteMessage([&] { stranger.DosyaListesi2(); }), kUnbound);
    EXPECT_EQ(remoteMessage([&] { stranger.BelgeIndir(1, size, name); }), kUnbound);
    EXPECT_EQ(size, 0);
    const RecordSet documents = user.DosyaListesi();
    ASSERT_GT(documents.rowCount(), 0);
    const int first = documents.value(0, documents.fieldIndex(u"SIRANO")).toInt();
    EXPECT_GT(user.BelgeIndir(first, size, name)->readAll().size(), 0);
    EXPECT_GT(stranger.BelgeIndir2(first, size, name, copyOf(dealer))->readAll().size(), 0);
}

// Forms need no login: beside each address's share, the connections without a login share one
// budget for the whole server. A logged-in user's form is not held back by it.
TEST(ServerAccess, FormsHaveAServerWideBudget)
{
    server::AccessOptions options;
    options.maxMails = 100;
    options.maxMailsTotal = 3;
    options.maxMailCharactersTotal = 1000;
    ServerHarness server(options);
    auto anonymous = server.connect(QString());
    auto loggedIn = server.connect(u"BAYI0"_s);
    const QString busy = u"Şu anda çok sayıda mesaj gönderiliyor; lütfen daha sonra tekrar deneyin"_s;
    const auto mail = [](DataSnapConnection &c, const QString &konu) {
        TServerMethods1Client proxy(c);
        return remoteMessage([&] {
            proxy.MailGonserCariNormal(u"YENI-PC"_s, u"Konu"_s, u"Firma"_s, {}, {}, {}, {}, {}, {}, {}, {},
                {}, {}, {}, {}, {}, konu);
        });
    };
    EXPECT_EQ(mail(*anonymous, QString(990, u'a')), busy) << "more text than all forms together may hold";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(mail(*anonymous, u"ileti %1"_s.arg(i)), kAccepted) << i;
    EXPECT_EQ(mail(*anonymous, u"bir tane daha"_s), busy);
    EXPECT_EQ(mail(*server.connect(QString()), u"yeni bağlantıdan"_s), busy);
    EXPECT_EQ(mail(*loggedIn, u"bayiden"_s), kAccepted);
    EXPECT_EQ(server.storage().messages().outbox().size(), 4u);
}

// Each logout writes an event row: bounded per connection and per user.
TEST(ServerAccess, LogoutsAreBoundedPerConnectionAndUser)
{
    server::AccessOptions options;
    options.maxLogoutsPerConnection = 2;
    options.maxLogoutsPerUser = 3;
    ServerHarness server(options);
    const TSonucBilgisi dealer = server.session(u"DEMO-BAYI0"_s);
    const TSonucBilgisi staffRecord = server.session(u"DEMO-PERSONEL1"_s);
    const QString limited = u"Çok sayıda çıkış bildirildi; lütfen daha sonra tekrar deneyin"_s;
    auto first = server.connect();
    auto second = server.connect();
    TServerMethods1Client a(*first), b(*second);
    const auto logout = [](TServerMethods1Client &p, const TSonucBilgisi &s) {
        return remoteMessage([&] { p.CikisGonder(copyOf(s)); });
    };
    EXPECT_EQ(logout(a, dealer), kAccepted);
    EXPECT_EQ(logout(a, dealer), kAccepted);
    EXPECT_EQ(logout(a, dealer), limited) << "the connection's share";
    EXPECT_EQ(logout(b, dealer), kAccepted);
    EXPECT_EQ(logout(b, dealer), limited) << "the user's share";
    EXPECT_EQ(logout(b, staffRecord), kAccepted) << "another user's";
}
