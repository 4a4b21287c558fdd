/*
 * Wraps a channel, shared with the commands created on this connection, together with settings
 * that persist across opens. open() turns the settings into connect properties and passes them,
 * with both timeouts, to the channel; the other calls forward to it. Setters change only
 * m_settings or the timeouts, so they take effect at the next open(). clone() copies the settings
 * and timeouts into a new object with a channel of its own.
 */
#include "core/wire/DataSnapConnection.h"

#include "core/wire/ClientChannel.h"

using namespace Qt::StringLiterals;

namespace morvex {

std::vector<std::pair<QString, QString>> DataSnapSettings::connectProperties() const
{
    // The fixed properties come first in declaration order, then the extras in insertion order.
    // Extras that repeat a fixed name are not merged, so an extra "Port" is sent in addition to
    // the fixed one.
    std::vector<std::pair<QString, QString>> props = {
        { u"DriverName"_s, driverName },
        { u"CommunicationProtocol"_s, communicationProtocol },
        { u"HostName"_s, hostName },
        { u"Port"_s, port },
        { u"Filters"_s, filters },
        { u"DatasnapContext"_s, datasnapContext },
        { u"DSProxyPort"_s, dsProxyPort },
    };
    props.insert(props.end(), extraProperties.begin(), extraProperties.end());
    return props;
}

DataSnapConnection::DataSnapConnection()
    : DataSnapConnection(DataSnapSettings {})
{
}

DataSnapConnection::DataSnapConnection(DataSnapSettings settings)
    : m_settings(std::move(settings))
    , m_channel(std::make_shared<wire::ClientChannel>())
{
}

DataSnapConnection::~DataSnapConnection()
{
    // Closes the channel's socket even though commands may still hold the shared channel object.
    close();
}

void DataSnapConnection::setProperty(const QString &name, const QString &value)
{
    // Only the extras are searched, case-insensitively. A match keeps its position and its
    // original spelling of the name and only takes the new value; for example,
    // "dsauthenticationuser" overwrites an earlier DSAuthenticationUser. A fixed name such as
    // "HostName" is added as an extra and leaves hostName unchanged.
    for (auto &[key, v] : m_settings.extraProperties) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            v = value;
            return;
        }
    }
    m_settings.extraProperties.emplace_back(name, value);
}

void DataSnapConnection::setCredentials(const QString &userName, const QString &password)
{
    setProperty(QStringLiteral("DSAuthenticationUser"), userName);
    setProperty(QStringLiteral("DSAuthenticationPassword"), password);
}

std::unique_ptr<DataSnapConnection> DataSnapConnection::clone() const
{
    // The copy gets a fresh channel, so a clone never shares this connection's socket.
    auto copy = std::make_unique<DataSnapConnection>(m_settings);
    copy->m_readTimeout = m_readTimeout;
    copy->m_connectTimeout = m_connectTimeout;
    return copy;
}

void DataSnapConnection::open()
{
    m_channel->open(m_settings.hostName, m_settings.port, m_settings.connectProperties(), m_connectTimeout,
        m_readTimeout);
}

void DataSnapConnection::close()
{
    m_channel->close();
}

bool DataSnapConnection::isOpen() const
{
    return m_channel->isOpen();
}

int DataSnapConnection::connectionHandle() const
{
    return m_channel->connectionHandle();
}

QString DataSnapConnection::productName() const
{
    return m_channel->productName();
}

int DataSnapConnection::protocolVersion() const
{
    return m_channel->protocolVersion();
}

} // namespace morvex
