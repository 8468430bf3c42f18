// What the listener asks of any held connection, plain or TLS, when the server stops.
#pragma once

namespace agente::server {

class HttpConnectionBase {
public:
    virtual ~HttpConnectionBase() = default;
    // Finish the request under way (its answer says the connection closes); an idle
    // connection closes at once.
    virtual void Drain() = 0;
    // Close now, whatever is under way.
    virtual void ForceClose() = 0;
};

}  // namespace agente::server
