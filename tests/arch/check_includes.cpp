// check_includes ROOT [--graph]: fails (exit 1) on every include the architecture forbids and on
// every cycle between the folders of engine/, game/ or server/, printing each; --graph prints the
// arrows between the rooms of engine/, game/ and server/.
#include <cstdio>
#include <string>

#include "tests/arch/IncludeGraph.h"
#include "tests/arch/IncludeRules.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: check_includes ROOT [--graph]\n");
        return 2;
    }
    bool graphOnly = argc > 2 && std::string(argv[2]) == "--graph";
    auto graph = arch::IncludeGraph::Scan(argv[1], {"engine", "game", "app", "server"});
    if (graph.Includes().empty()) {
        std::fprintf(stderr, "check_includes: no sources under %s\n", argv[1]);
        return 2;
    }
    if (graphOnly) {
        for (const char* prefix : {"engine/", "game/", "server/"}) {
            std::printf("%s\n", prefix);
            for (const std::string& line :
                 arch::IncludeRules::RoomArrows(graph, prefix, arch::KnownCycleIncludes()))
                std::printf("  %s\n", line.c_str());
        }
        return 0;
    }
    auto findings = arch::IncludeRules::Check(graph, arch::KnownCycleIncludes());
    for (const std::string& f : findings) std::printf("%s\n", f.c_str());
    if (findings.empty()) {
        std::printf("check_includes: %zu includes follow the architecture\n",
                    graph.Includes().size());
        return 0;
    }
    return 1;
}
