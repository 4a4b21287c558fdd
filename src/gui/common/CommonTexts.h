#pragma once

#include <QString>

// Texts the shared pieces show on behalf of any screen.
namespace morvex::commontexts {

using namespace Qt::StringLiterals;

} // namespace morvex::commontexts
