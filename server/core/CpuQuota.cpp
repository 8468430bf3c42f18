// The CPU time a cgroup quota leaves this process.
#include "server/core/CpuQuota.h"

#include <fstream>
#include <sstream>

#include "server/core/Text.h"

namespace agente::server {

namespace {

// A file that is missing or unreadable gives an empty string instead of an error, which CoresOf
// reads as no quota.
std::string FirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

int Tighter(int a, int b) {
    // Zero or less means "no quota", so a plain minimum would be wrong: Tighter(0, 4) must be 4,
    // while Tighter(2, 4) is 2.
    if (a <= 0) return b;
    if (b <= 0) return a;
    return std::min(a, b);
}

int Ceil(int64_t quota, int64_t period) {
    // A v1 group without a limit holds -1 as its quota, which ends here as 0. A real quota rounds
    // up, so 50000 over 100000 is 1 core and cannot turn into the 0 that means none.
    if (quota <= 0 || period <= 0) return 0;
    return static_cast<int>((quota + period - 1) / period);
}

// The quota along `group` ("/a/b") and its ancestors up to `base`, each read by `read`.
template <class Read>
int AlongPath(const std::string& base, std::string group, Read read) {
    int cores = 0;
    while (true) {
        // Reads before testing for the end, so `base` itself is included: "/a/b" reads base/a/b,
        // base/a and then base.
        cores = Tighter(cores, read(base + group));
        if (group.empty() || group == "/") break;
        size_t slash = group.find_last_of('/');
        group = slash == std::string::npos || slash == 0 ? std::string() : group.substr(0, slash);
    }
    return cores;
}

}  // namespace

int CpuQuota::CoresOf(std::string_view cpuMax) {
    while (!cpuMax.empty() && (cpuMax.back() == '\n' || cpuMax.back() == '\r'))
        cpuMax.remove_suffix(1);
    std::string_view t = Text::TrimBlanks(cpuMax);
    size_t space = t.find(' ');
    if (space == std::string_view::npos) return 0;
    auto quota = Text::ParseInt(t.substr(0, space));
    auto period = Text::ParseInt(Text::TrimBlanks(t.substr(space + 1)));
    // "max 100000" has no number before the blank, so it yields 0.
    return quota && period ? Ceil(*quota, *period) : 0;
}

int CpuQuota::ProcessCores(const std::string& root, const std::string& selfCgroup) {
    std::ifstream in(selfCgroup);
    std::string line;
    int cores = 0;
    while (std::getline(in, line)) {
        // "0::/path" (v2), or "N:cpu,cpuacct:/path" (v1).
        size_t a = line.find(':'), b = a == std::string::npos ? a : line.find(':', a + 1);
        // Without two colons the line has no group to follow.
        if (b == std::string::npos) continue;
        std::string controllers = line.substr(a + 1, b - a - 1);
        std::string group = line.substr(b + 1);
        // Avoids a doubled slash when the group is appended to the mount.
        if (group == "/") group.clear();
        if (controllers.empty()) {
            cores = Tighter(cores, AlongPath(root, group, [](const std::string& dir) {
                                return CoresOf(FirstLine(dir + "/cpu.max"));
                            }));
            continue;
        }
        std::stringstream names(controllers);
        for (std::string name; std::getline(names, name, ',');) {
            // Whole names only, so "cpuset" and "cpuacct" do not match.
            if (name != "cpu") continue;
            for (const char* mount : {"/cpu", "/cpu,cpuacct"})
                cores = Tighter(cores, AlongPath(root + mount, group, [](const std::string& dir) {
                                    auto q = Text::ParseInt(FirstLine(dir + "/cpu.cfs_quota_us"));
                                    auto p = Text::ParseInt(FirstLine(dir + "/cpu.cfs_period_us"));
                                    return q && p ? Ceil(*q, *p) : 0;
                                }));
        }
    }
    return cores;
}

}  // namespace agente::server
