/*
 * Makes a fresh session record and fills it from the current session with Kopyala.
 */
#include "gui/common/ShellContext.h"

#include "core/records/TSonucBilgisi.h"

namespace morvex {

std::unique_ptr<TSonucBilgisi> ShellContext::sessionCopy()
{
    auto copy = std::make_unique<TSonucBilgisi>();
    copy->Kopyala(session());
    return copy;
}

} // namespace morvex
