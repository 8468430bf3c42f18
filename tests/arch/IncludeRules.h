// The arrows the architecture forbids, checked over an include graph: the engine reaches no game
// code, the game no third-party header, client and server share nothing, the world sees no
// server client, and the folders inside engine/, game/ and server/ stand in layers (no cycle
// beyond the allowed includes).
#pragma once
#include <string>
#include <vector>

#include "tests/arch/IncludeGraph.h"

namespace arch {

// One include that closes a cycle known today, allowed until it is taken out of the code.
struct AllowedInclude {
    std::string from;
    std::string target;
};

class IncludeRules {
public:
    // Every finding is one line naming the file, the line and the rule; a clean graph gives none.
    static std::vector<std::string> Check(const IncludeGraph& graph,
                                          const std::vector<AllowedInclude>& allowed);

    // The arrows between the rooms under `prefix` ("game/") with the include counts that make
    // them ("game/menu -> game/net (7)"), allowed includes marked: the text of --graph.
    static std::vector<std::string> RoomArrows(const IncludeGraph& graph, const std::string& prefix,
                                               const std::vector<AllowedInclude>& allowed);
};

// Today's allowed includes (the list in IncludeRules.cpp).
const std::vector<AllowedInclude>& KnownCycleIncludes();

}  // namespace arch
