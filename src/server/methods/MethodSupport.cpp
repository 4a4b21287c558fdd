/*
 * Helpers for the method files: they wrap bytes in a stream that reports its size, and they read a
 * session's account number.
 */
#include "server/methods/MethodSupport.h"

namespace morvex::server {

std::unique_ptr<WireStream> bytesStream(const QByteArray &bytes, qint64 &size)
{
    size = bytes.size();
    return std::make_unique<ByteArrayStream>(bytes);
}

int carinoOf(const TSonucBilgisi *session)
{
    return session ? session->CARINO() : 0;
}

} // namespace morvex::server
