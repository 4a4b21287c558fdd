#pragma once

// What the method files of ServerMethods share.

#include "core/records/TSonucBilgisi.h"
#include "core/remote/ResultShapes.h"
#include "core/wire/WireStream.h"
#include "server/methods/Conversions.h"
#include "server/methods/SessionCheck.h"
#include "server/storage/InputChecks.h"

#include <memory>

namespace morvex::server {

// A stream over the bytes, with their count in the output parameter.
std::unique_ptr<WireStream> bytesStream(const QByteArray &bytes, qint64 &size);
// The account a session record names; 0 when the client sent none.
int carinoOf(const TSonucBilgisi *session);

} // namespace morvex::server
