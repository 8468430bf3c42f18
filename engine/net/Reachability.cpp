// Reachability from the interface list (getifaddrs), with a process-wide override.
#include "engine/net/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace engine {
namespace {
// Answers from a process-wide override if one is set, and otherwise scans the network interfaces
// anew on each call. The override lives in a function-local static that the setter, the getter and
// IsReachable share.
std::optional<bool>& OverrideValue() {
    static std::optional<bool> value;
    return value;
}
}  // namespace

bool Reachability::IsReachable() {
    if (auto forced = OverrideValue()) return *forced;
    return CheckInterfaces();
}

bool Reachability::CheckInterfaces() {
    ifaddrs* list = nullptr;
    // A failed query counts as unreachable.
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (ifaddrs* i = list; i && !found; i = i->ifa_next) {
        // ifa_addr can be null for an interface without an address, so it is tested before the
        // family is read.
        if (!i->ifa_addr || !(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK)) continue;
        int family = i->ifa_addr->sa_family;
        found = family == AF_INET || family == AF_INET6;
    }
    freeifaddrs(list);
    return found;
}

void Reachability::SetOverride(std::optional<bool> reachable) {
    OverrideValue() = reachable;
}

std::optional<bool> Reachability::Override() {
    return OverrideValue();
}

}  // namespace engine
