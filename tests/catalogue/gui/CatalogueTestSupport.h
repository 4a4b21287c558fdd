#pragma once

// The catalogue tests' support is the shared one.
#include "support/CountingListener.h"
#include "support/MainWindowFixture.h"
#include "support/ReferenceServer.h"
#include "support/ScriptedMessageBoxes.h"

namespace morvex::test {
using namespace Qt::StringLiterals;
} // namespace morvex::test
