// The reverse proxies or balancers allowed to name the client they forward for. A request that
// arrives from one of them is counted (rate limits) under the address its X-Forwarded-For header
// gives; from anyone else, the header is ignored, since any client can send it.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "server/core/Result.h"

namespace agente::server {

class TrustedProxies {
public:
    TrustedProxies() = default;
    // Each entry is an IPv4 or IPv6 address; a failure naming the entry for one that is not.
    Status Add(std::string_view address);
    bool Empty() const { return addresses_.empty(); }

    // The client's address. `peer` is the connection's other end; `forwardedFor` the
    // X-Forwarded-For values in the order they came (comma-separated, several headers joined).
    // Read from the right, each proxy appends the address it received from: the first entry
    // that is not a trusted proxy is the client. An entry that is not an address ends the walk
    // at the hop that wrote it, which is then taken as the client.
    std::string ClientOf(const std::string& peer, std::string_view forwardedFor) const;

private:
    bool Trusted(const std::string& canonical) const;
    std::vector<std::string> addresses_;  // canonical text
};

}  // namespace agente::server
