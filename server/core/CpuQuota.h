// The CPU time a cgroup quota leaves this process, in whole cores: a container given two
// cores' worth of time on a 15-core machine should size its threads for two, whatever its
// affinity mask says. cgroup v2 (`cpu.max`) and v1 (`cpu.cfs_quota_us` / `cpu.cfs_period_us`),
// the tightest quota on the process's group and its ancestors.
#pragma once
#include <string>
#include <string_view>

namespace agente::server {

class CpuQuota {
public:
    // Cores a `cpu.max` text allows ("200000 100000" is 2, "150000 100000" rounds up to 2);
    // 0 for no quota ("max …") or a text that is not one.
    static int CoresOf(std::string_view cpuMax);
    // The quota on this process, read under `root` for the groups `selfCgroup` names; 0 for
    // none.
    static int ProcessCores(const std::string& root = "/sys/fs/cgroup",
                            const std::string& selfCgroup = "/proc/self/cgroup");
};

}  // namespace agente::server
