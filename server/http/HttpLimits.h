// What one client may cost the HTTP front: how long a request may take to arrive, how long an
// idle connection is kept, how many connections are held at once, in all and per address, and
// how many bytes of bodies still arriving are held in memory, in all and per address.
#pragma once
#include <cstddef>

namespace agente::server {

struct HttpLimits {
    // A request's head and body, from its first byte, must arrive within this.
    static constexpr int kDefaultRequestTimeoutSeconds = 15;
    // A connection with no request under way (before the first, between keep-alive requests).
    static constexpr int kDefaultIdleTimeoutSeconds = 30;
    static constexpr int kDefaultMaxConnections = 10000;
    // Per address, by default a twentieth of the connections: a few addresses cannot take them
    // all. Also a twentieth of them is kept for addresses that hold none.
    static constexpr int kAddressShare = 20;
    // The connections an address opens while it holds fewer than this are light: a player's
    // client holds one or two. They are accepted, read and answered on a thread of their own
    // and their requests go to the route workers before the others' (HttpListener), so that a
    // few addresses keeping many connections busy cannot make a newcomer wait behind them.
    static constexpr int kLightConnections = 8;
    // Bytes of bodies still arriving (or waiting for a worker) held at once, in all and from one
    // address; a body of kUncountedBodyBytes or less costs what a head does and is not counted.
    static constexpr size_t kDefaultBodyBudgetBytes = 64 * 1024 * 1024;
    static constexpr size_t kDefaultBodyBudgetPerAddressBytes = 8 * 1024 * 1024;
    static constexpr size_t kUncountedBodyBytes = 16 * 1024;
    // The request line with its target, and the whole head.
    static constexpr size_t kMaxTargetBytes = 8192;
    static constexpr size_t kMaxHeadBytes = 32 * 1024;

    int requestTimeoutSeconds = kDefaultRequestTimeoutSeconds;
    int idleTimeoutSeconds = kDefaultIdleTimeoutSeconds;
    int maxConnections = kDefaultMaxConnections;
    // 0: maxConnections / kAddressShare (at least 1).
    int maxConnectionsPerAddress = 0;
    size_t bodyBudgetBytes = kDefaultBodyBudgetBytes;
    size_t bodyBudgetPerAddressBytes = kDefaultBodyBudgetPerAddressBytes;
    // Threads that run the routes (0: on SQLite as many as the cores, at most the database
    // connections; on PostgreSQL as many as the database connections).
    int workers = 0;
    // Threads that read and write the connections (0: as many as the cores, 1 to 8).
    int ioThreads = 0;
};

}  // namespace agente::server
