#pragma once

#include "core/local/RetryingOpener.h"

#include <QString>

#include <functional>

namespace morvex {

class MessageBoxes;

// What the mail and request windows take from the program: its message boxes, the retrying
// opener's pause (empty: the real 500 ms) and this computer's identity (callable on any thread).
struct MessagesEnvironment
{
    MessageBoxes *messages = nullptr;
    PauseFunction openerPause;
    std::function<QString()> computerIdentity;
};

} // namespace morvex
