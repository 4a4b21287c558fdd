#include "support/ReferenceServer.h"

#include "core/records/TSonucBilgisi.h"
#include "core/remote/RemoteClone.h"
#include "core/remote/TServerMethods1Client.h"
#include "core/wire/DataSnapConnection.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>

using namespace Qt::StringLiterals;

namespace morvex::test {

QString userName(DemoUser user)
{
    switch (user) {
    case DemoUser::Dealer: return u"BAYI0"_s;
    case DemoUser::Staff1: return u"PERSONEL1"_s;
    case DemoUser::Staff2: return u"PERSONEL2"_s;
    case DemoUser::Type3: return u"BAYI3"_s;
    case DemoUser::Type4: return u"BAYI4"_s;
    case DemoUser::Bdm: return u"BOLGE"_s;
    case DemoUser::Inactive: return u"PASIF"_s;
    case DemoUser::OldVersion: return u"ESKI"_s;
    }
    return {};
}

QString identityOf(DemoUser user)
{
    return u"DEMO-"_s + userName(user);
}

quint16 deadPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

ReferenceServer::ReferenceServer() = default;

ReferenceServer::~ReferenceServer()
{
    stop();
}

QString ReferenceServer::program()
{
    return qEnvironmentVariable("MORVEX_BINARY_DIR") + u"/src/server/morvex-server"_s;
}

bool ReferenceServer::create(int stockCount, const QString &dealerIdentity)
{
    m_db = m_dir.filePath(u"demo.db"_s);
    QStringList args { u"--init-demo"_s, m_db, u"--stock"_s, QString::number(stockCount) };
    if (!dealerIdentity.isEmpty())
        args << u"--register-identity"_s << dealerIdentity;
    return run(args);
}

bool ReferenceServer::bind(const QString &identity, const QString &user)
{
    return run({ u"--db"_s, m_db, u"--bind-identity"_s, identity, u"--as"_s, user });
}

bool ReferenceServer::start()
{
    m_server = std::make_unique<QProcess>();
    // The start-up line is read from standard output; complaints go straight to the test's log.
    m_server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The first start lets the server choose; a restart takes the same port again, so that
    // clients pointed at it find the server back.
    // Tests log in wrongly, from unknown computers and send mails far more often than people do
    // from one address: the failure and mail limits are raised out of their way.
    m_server->start(program(),
        { u"--db"_s, m_db, u"--port"_s, QString::number(m_port), u"--max-login-failures"_s, u"100000"_s,
            u"--max-login-failures-per-user"_s, u"100000"_s, u"--max-login-failures-total"_s, u"100000"_s,
            u"--max-mails"_s, u"100000"_s, u"--max-mails-total"_s, u"100000"_s });
    if (!m_server->waitForStarted(10000))
        return false;
    static const QRegularExpression listening(u"listening on [^ ]+:(\\d+) "_s);
    QByteArray output;
    const quint16 asked = m_port;
    m_port = 0;
    while (m_port == 0 && m_server->state() == QProcess::Running && m_server->waitForReadyRead(30000)) {
        output += m_server->readAll();
        const auto match = listening.match(QString::fromUtf8(output));
        if (match.hasMatch())
            m_port = match.captured(1).toUShort();
    }
    if (m_port == 0 || (asked != 0 && m_port != asked)) {
        m_port = asked;
        qWarning("morvex-server did not start: %s", output.constData());
        m_server.reset(); // ends it if it still runs
        return false;
    }
    return true;
}

void ReferenceServer::stop()
{
    if (!m_server)
        return;
    if (m_server->state() != QProcess::NotRunning) {
        m_server->terminate();
        if (!m_server->waitForFinished(5000))
            m_server->kill();
        m_server->waitForFinished(5000);
    }
    // The server ends with 0 on the stop signal. Any other exit code of a server that was serving
    // (a sanitizer's report in the sanitizer builds, whose text is above) fails the test that
    // used it, whichever test framework runs it.
    if (m_server->exitStatus() == QProcess::NormalExit && m_server->exitCode() != 0)
        qFatal("morvex-server ended with exit code %d", m_server->exitCode());
    m_server.reset();
}

std::unique_ptr<DataSnapConnection> ReferenceServer::connection(DemoUser user) const
{
    auto c = std::make_unique<DataSnapConnection>();
    c->setCredentials(userName(user), kDemoPassword);
    c->setHostName(u"127.0.0.1"_s);
    c->setPort(portText());
    return c;
}

std::unique_ptr<TSonucBilgisi> ReferenceServer::session(const QString &identity) const
{
    std::unique_ptr<TSonucBilgisi> record;
    auto c = connection();
    if (identity.startsWith(u"DEMO-"_s))
        c->setCredentials(identity.mid(5), kDemoPassword);
    callWithProxy(*c, [&](TServerMethods1Client &proxy) { record = proxy.BuyukGetir(identity); });
    return record;
}

bool ReferenceServer::run(const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program(), args);
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning("morvex-server %s failed: %s", qPrintable(args.join(u' ')), p.readAll().constData());
        return false;
    }
    return true;
}

} // namespace morvex::test
