#pragma once

#include "core/wire/WireError.h"

#include <QString>

namespace morvex::wire {

// An error a server answers a request with: exception class name, code and message (without the
// "Remote error: " prefix the reply adds).
struct Failure
{
    QString name;
    int code;
    QString message;
};

inline Failure genericFailure(const QString &message)
{
    return { QStringLiteral("Exception"), kGenericErrorCode, message };
}

} // namespace morvex::wire
