/*
 * Reports the local computer name, the effective user's name and an IPv4 address for the host.
 * Each falls back to a fixed or environment value when the system lookup fails.
 */
#include "core/local/HostInfo.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace morvex {

QString shortComputerName(const QString &hostName)
{
    // "pc1.example.lan" gives "pc1", then it is cut to kComputerNameLength characters.
    return hostName.section(u'.', 0, 0).left(kComputerNameLength);
}

QString computerName()
{
    return shortComputerName(QSysInfo::machineHostName());
}

QString userName()
{
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd *found = nullptr;
    // This looks up the effective uid. If the lookup fails, including a buffer too small for the
    // entry, the USER environment variable is used.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return qEnvironmentVariable("USER");
}

QString ipv4AddressOf(const QString &hostName)
{
    // QHostInfo::fromName blocks until the lookup ends.
    const QHostInfo answer = QHostInfo::fromName(hostName);
    if (answer.error() == QHostInfo::NoError) {
        for (const QHostAddress &address : answer.addresses()) {
            if (address.protocol() == QAbstractSocket::IPv4Protocol)
                return address.toString();
        }
    }
    // A failed lookup, or one with only IPv6 answers, gives the loopback text.
    return u"127.0.0.1"_s;
}

QString ipv4Address()
{
    return ipv4AddressOf(QHostInfo::localHostName());
}

} // namespace morvex
