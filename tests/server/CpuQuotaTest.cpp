// The CPU quota of a cgroup, as the server reads it to size its threads: cgroup v2's cpu.max and
// v1's CFS quota, the tightest along the group's ancestors, none when nothing caps it.
#include "server/core/CpuQuota.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/TempDir.h"

namespace agente::server::test {
namespace {

// Checks how a CPU quota becomes a whole number of cores, first from bare text and then from small
// cgroup trees built in a temporary folder. This helper writes one file of such a tree, making its
// parent folders first because ofstream does not create them. The stream is a temporary, so the
// text is flushed and the file closed before the helper returns and ProcessCores reads it.
void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}

// The text is quota then period, and a fraction of a core rounds up: 150000 / 100000 = 1.5 gives
// 2, and 50000 / 100000 gives 1. Zero stands for no limit, which is also the expected answer for
// empty, malformed, incomplete or negative text.
TEST(CpuQuota, TheTextOfCpuMax) {
    struct Case {
        const char* text;
        int cores;
    } cases[] = {{"200000 100000\n", 2},
                 {"150000 100000", 2},
                 {"50000 100000", 1},
                 {"max 100000", 0},
                 {"", 0},
                 {"abc def", 0},
                 {"100000", 0},
                 {"-1 100000", 0}};
    for (const Case& c : cases) EXPECT_EQ(CpuQuota::CoresOf(c.text), c.cores) << c.text;
}

TEST(CpuQuota, TheTightestQuotaAlongTheProcessGroupAndItsAncestors) {
    testsupport::TempDir dir;
    std::string root = dir.File("cgroup");
    struct Case {
        const char* what;
        // The content of the process's own cgroup file. A v2 line has the form "0::/path"; a v1
        // line names its controllers between the colons, and the path follows.
        std::string self;
        // Paths relative to the case's cgroup root, each starting with a slash because they are
        // appended to `base` as they stand.
        std::vector<std::pair<std::string, std::string>> files;
        // With 4 cores on the group and 3 on its parent, the expected answer is the smaller, 3.
        // The v1 quota of 250000 over 100000 is 2.5 and rounds up to 3.
        int cores;
    } cases[] = {
        {"v2, no quota", "0::/app\n", {{"/app/cpu.max", "max 100000"}}, 0},
        {"v2, on the group", "0::/app/srv\n", {{"/app/srv/cpu.max", "400000 100000"}}, 4},
        {"v2, a parent's is tighter",
         "0::/app/srv\n",
         {{"/app/srv/cpu.max", "400000 100000"}, {"/app/cpu.max", "300000 100000"}},
         3},
        {"v1 cpu controller",
         "4:memory:/x\n3:cpu,cpuacct:/box\n",
         {{"/cpu/box/cpu.cfs_quota_us", "250000"}, {"/cpu/box/cpu.cfs_period_us", "100000"}},
         3},
        {"v1 without a quota",
         "3:cpu,cpuacct:/box\n",
         {{"/cpu/box/cpu.cfs_quota_us", "-1"}, {"/cpu/box/cpu.cfs_period_us", "100000"}},
         0},
        {"no cgroup file at all", "", {}, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A separate root for each case, so that the files of an earlier one cannot affect a later
        // one.
        std::string base = root + std::to_string(++n);
        std::filesystem::create_directories(base);
        for (const auto& [file, text] : c.files) Write(base + file, text);
        std::string self = dir.File("self" + std::to_string(n));
        // An empty `self` leaves the file unwritten, so the last case tests a missing file rather
        // than an empty one.
        if (!c.self.empty()) Write(self, c.self);
        EXPECT_EQ(CpuQuota::ProcessCores(base, self), c.cores);
    }
}

}  // namespace
}  // namespace agente::server::test
