// Reachability from the interface list (getifaddrs), with the run's override.
#include "engine/net/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace engine {

// Answers from the override when one is set, even if it is false, and otherwise scans the
// interface list afresh on each call.
bool Reachability::IsReachable() const {
    if (override_) return *override_;
    return CheckInterfaces();
}

bool Reachability::CheckInterfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (ifaddrs* i = list; i && !found; i = i->ifa_next) {
        // An interface can be listed without an address, so the null test must precede reading
        // sa_family.
        if (!i->ifa_addr || !(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK)) continue;
        int family = i->ifa_addr->sa_family;
        found = family == AF_INET || family == AF_INET6;
    }
    freeifaddrs(list);
    return found;
}

}  // namespace engine
