// ServerMethods: one instance per call; the methods live in one file per area of the method
// catalogue (LoginMethods.cpp, CatalogueMethods.cpp, ...). The general methods are here.
#include "server/methods/ServerMethods.h"

namespace morvex::server {

ServerMethods::ServerMethods(StoragePool &pool, ConnectionAccess *access)
    : m_storage(pool.acquire())
    , m_access(access)
{
}

QString ServerMethods::EchoString(const QString &Value)
{
    return Value;
}

QString ServerMethods::ReverseString(const QString &Value)
{
    QString reversed;
    reversed.reserve(Value.size());
    for (auto it = Value.crbegin(); it != Value.crend(); ++it)
        reversed.append(*it);
    return reversed;
}

void ServerMethods::DSServerModuleCreate(std::unique_ptr<TransferObject> Sender)
{
    Q_UNUSED(Sender);
}

} // namespace morvex::server
