// Downloadable documents and the backup.
#include "server/methods/ServerMethods.h"

#include "server/methods/MethodSupport.h"

using namespace Qt::StringLiterals;

namespace morvex::server {

RecordSet ServerMethods::DosyaListesi2()
{
    return db().files().documents();
}

std::unique_ptr<WireStream> ServerMethods::BelgeIndir(qint32 sirano, qint64 &size, QString &adi)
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

RecordSet ServerMethods::DosyaListesi()
{
    return db().files().documents();
}

std::unique_ptr<WireStream> ServerMethods::DosyaIndir(qint64 &size)
{
    return bytesStream(QByteArray(), size);
}

std::unique_ptr<WireStream> ServerMethods::BelgeIndir2(
    qint32 sirano, qint64 &size, QString &adi, std::unique_ptr<TSonucBilgisi> bilgi)
{
    authenticate(db(), bilgi.get());
    return BelgeIndir(sirano, size, adi);
}

std::unique_ptr<WireStream> ServerMethods::YedekDunyasiVer()
{
    return std::make_unique<ByteArrayStream>(db().files().backup());
}

} // namespace morvex::server
