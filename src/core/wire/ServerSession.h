#pragma once

#include "core/wire/DataSnapServer.h"

#include <QtGlobal>

#include <atomic>

namespace morvex::wire {

class HeldResultsBudget;

// What the server and the thread serving a connection share about it.
struct ConnectionState
{
    // Raised to end the connection: the server stops, or gives its place to a newer client.
    std::atomic<bool> stop { false };
    // Whether its connect bound a logged-in user (DataSnapServerOptions::authenticated).
    std::atomic<bool> authenticated { false };
};

// Serves one accepted connection on the calling thread until the client disconnects, the
// connection fails, times out or `state.stop` is raised. `budget` (may be null) is the server's
// budget of held results.
void serveConnection(const ServerMethodRegistry &registry, const DataSnapServerOptions &options,
    qintptr descriptor, ConnectionState &state, HeldResultsBudget *budget);

} // namespace morvex::wire
