// Downloadable documents and the backup. The documents are for every logged-in user.
#include "server/methods/ServerMethods.h"

#include "server/methods/MethodSupport.h"

using namespace Qt::StringLiterals;

namespace morvex::server {

RecordSet ServerMethods::DosyaListesi2()
{
    requireLoggedInConnection(m_access);
    return db().files().documents();
}

// Shares documentContent with BelgeIndir2 and differs only in how the caller is checked: here by
// the connection's login, there by the session record.
std::unique_ptr<WireStream> ServerMethods::BelgeIndir(qint32 sirano, qint64 &size, QString &adi)
{
    requireLoggedInConnection(m_access);
    return documentContent(sirano, size, adi);
}

// For an unknown sirano this returns an empty stream, sets size to 0 and clears adi, so the output
// parameters never keep values from earlier use.
std::unique_ptr<WireStream> ServerMethods::documentContent(qint32 sirano, qint64 &size, QString &adi)
{
    const auto document = db().files().document(sirano);
    if (!document) {
        size = 0;
        adi.clear();
        return std::make_unique<ByteArrayStream>(QByteArray());
    }
    adi = document->fileName;
    return bytesStream(document->content, size);
}

// Checks the connection's login and returns the same documents() list as DosyaListesi2.
RecordSet ServerMethods::DosyaListesi()
{
    requireLoggedInConnection(m_access);
    return db().files().documents();
}

std::unique_ptr<WireStream> ServerMethods::DosyaIndir(qint64 &size)
{
    return bytesStream(QByteArray(), size);
}

std::unique_ptr<WireStream> ServerMethods::BelgeIndir2(
    qint32 sirano, qint64 &size, QString &adi, std::unique_ptr<TSonucBilgisi> bilgi)
{
    // The session record is the login here.
    authenticate(db(), m_access, bilgi.get());
    return documentContent(sirano, size, adi);
}

std::unique_ptr<WireStream> ServerMethods::YedekDunyasiVer()
{
    return std::make_unique<ByteArrayStream>(db().files().backup());
}

} // namespace morvex::server
