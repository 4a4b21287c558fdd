#pragma once

#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>

namespace morvex::test {

// A listener that only counts the connections made to it: the proof that nothing was sent.
class CountingListener
{
public:
    CountingListener()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                ++m_count;
                s->close();
                s->deleteLater();
            }
        });
    }
    quint16 port() const { return m_server.serverPort(); }
    int connections() const { return m_count; }

private:
    QTcpServer m_server;
    int m_count = 0;
};

} // namespace morvex::test
