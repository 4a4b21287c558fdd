#pragma once

#include "core/records/TSonucBilgisi.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class QProcess;

namespace morvex {
class DataSnapConnection;
} // namespace morvex

namespace morvex::test {

// The demo users of the demo database; every password is "1234".
enum class DemoUser {
    Dealer, // BAYI0, customer type 0
    Staff1, // PERSONEL1, staff of type 1
    Staff2, // PERSONEL2, staff of type 2
    Type3, // BAYI3
    Type4, // BAYI4
    Bdm, // BOLGE: type 3 with "BDM" in its account code (staff columns)
    Inactive, // PASIF
    OldVersion, // ESKI: expects another program version
};

QString userName(DemoUser user);
inline const QString kDemoPassword = QStringLiteral("1234");
// The computer identity the demo database registers to `user` ("DEMO-" + user name).
QString identityOf(DemoUser user);

// A loopback port where nothing listens (for a server that cannot be reached).
quint16 deadPort();

// The morvex-server program of this build on a port of its own choosing (`--port 0`; the port
// is read from its start-up line, so no port is probed and released first) over a temporary
// demo database. A restart after stop() takes the same port again. One per test suite is
// enough: starting costs about a second.
class ReferenceServer
{
public:
    ReferenceServer();
    ~ReferenceServer();
    ReferenceServer(const ReferenceServer &) = delete;
    ReferenceServer &operator=(const ReferenceServer &) = delete;

    static QString program();

    // Writes the demo database with `stockCount` items; `dealerIdentity` (if any) is registered
    // to the demo dealer BAYI0 besides the DEMO-<user> identities.
    bool create(int stockCount = 200, const QString &dealerIdentity = {});
    // Registers `identity` to `user` (with the server stopped, or before it reads the identity).
    bool bind(const QString &identity, const QString &user);
    bool start();
    void stop();

    quint16 port() const { return m_port; }
    QString portText() const { return QString::number(m_port); }
    QString databasePath() const { return m_db; }

    // A connection to the server with `user`'s credentials, as the login sends them; not yet opened.
    std::unique_ptr<DataSnapConnection> connection(DemoUser user = DemoUser::Dealer) const;
    // The session record the login fetches for `identity` (null when it is not registered), on
    // a connection with the credentials of the identity's user (a DEMO-<user> identity's, any
    // other's BAYI0, the user --register-identity binds).
    std::unique_ptr<TSonucBilgisi> session(const QString &identity = identityOf(DemoUser::Dealer)) const;
    // The session of a demo user, as the login fetches it from that user's computer.
    std::unique_ptr<TSonucBilgisi> sessionOf(DemoUser user) const { return session(identityOf(user)); }

private:
    bool run(const QStringList &args);

    QTemporaryDir m_dir;
    QString m_db;
    quint16 m_port = 0;
    std::unique_ptr<QProcess> m_server;
};

} // namespace morvex::test
