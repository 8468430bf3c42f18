// The forbidden arrows and the layer check of the folders inside engine/, game/ and server/, with
// the includes allowed today because they close cycles that are still being taken apart.
#include "tests/arch/IncludeRules.h"

#include <array>
#include <map>
#include <set>
#include <string_view>

namespace arch {

namespace {

bool Starts(const std::string& s, std::string_view prefix) {
    return s.rfind(prefix, 0) == 0;
}

// Headers the game must reach only through the engine's own types.
constexpr std::array<std::string_view, 14> kThirdParty = {
    "SDL",      "GL/",   "GLES",    "epoxy/", "curl/",      "sqlite3", "nlohmann/",
    "simdjson", "imgui", "httplib", "sodium", "libsecret/", "stb_",    "backends/imgui"};

bool IsThirdParty(const std::string& name) {
    for (std::string_view p : kThirdParty)
        if (Starts(name, p)) return true;
    return false;
}

// Libraries the engine links privately: no engine header may pass them on.
constexpr std::array<std::string_view, 7> kEngineOnly = {
    "curl/", "sqlite3", "nlohmann/", "simdjson", "sodium", "libsecret/", "stb_"};

bool IsEngineOnly(const std::string& name) {
    for (std::string_view p : kEngineOnly)
        if (Starts(name, p)) return true;
    return false;
}

bool IsHeader(const std::string& path) {
    return path.size() > 2 && (path.ends_with(".h") || path.ends_with(".hpp"));
}

bool IsClient(const std::string& path) {
    return Starts(path, "engine/") || Starts(path, "game/") || Starts(path, "app/");
}

// The rule a single include breaks, or "" when it breaks none.
std::string BrokenRule(const Include& inc) {
    const std::string& a = inc.from;
    const std::string& b = inc.target;
    if (Starts(a, "engine/") && !inc.external &&
        (Starts(b, "game/") || Starts(b, "app/") || Starts(b, "tests/") || Starts(b, "bench/")))
        return "the engine includes nothing above it";
    if (Starts(a, "engine/") && !Starts(a, "engine/render/") && Starts(b, "engine/render/"))
        return "only the windowed program links engine/render";
    if (Starts(a, "engine/") && IsHeader(a) && inc.external && IsEngineOnly(b))
        return "an engine header does not pass on a library the engine links privately";
    if (Starts(a, "game/") && !inc.external && (Starts(b, "app/") || Starts(b, "engine/render/")))
        return "the game includes neither the program nor engine/render";
    if (Starts(a, "game/") && inc.external && IsThirdParty(b))
        return "the game sees the engine's types, never a third-party header";
    if (IsClient(a) && !inc.external && Starts(b, "server/"))
        return "the client shares nothing with the server";
    if (Starts(a, "server/") && !inc.external && IsClient(b))
        return "the server shares nothing with the client";
    if (Starts(a, "game/world/") && Starts(b, "game/net/"))
        return "game/world does not reach the server clients";
    return "";
}

bool Allowed(const Include& inc, const std::vector<AllowedInclude>& allowed) {
    for (const AllowedInclude& a : allowed)
        if (a.from == inc.from && a.target == inc.target) return true;
    return false;
}

std::string Where(const Include& inc) {
    return inc.from + ":" + std::to_string(inc.line) + ": " + inc.target;
}

}  // namespace

std::vector<std::string> IncludeRules::Check(const IncludeGraph& graph,
                                             const std::vector<AllowedInclude>& allowed) {
    std::vector<std::string> findings;
    for (const Include& inc : graph.Includes()) {
        std::string rule = BrokenRule(inc);
        if (!rule.empty()) findings.push_back(Where(inc) + ": " + rule);
    }

    // Inside each top folder its rooms stand in layers: no cycle between them.
    std::map<std::string, std::map<std::string, std::set<std::string>>> roomsOf;
    for (std::string_view top : {"engine", "game", "server"}) {
        const std::string prefix = std::string(top) + "/";
        auto arrows =
            graph.Arrows(prefix, [&](const Include& inc) { return Allowed(inc, allowed); });
        auto& rooms = roomsOf[prefix];
        for (const auto& [from, targets] : arrows)
            for (const auto& [to, _] : targets) rooms[from].insert(to);
        for (const auto& cycle : FindCycles(rooms)) {
            std::string text = "cycle between " + std::string(top) + " folders: ";
            for (size_t i = 0; i < cycle.size(); ++i) text += (i ? " -> " : "") + cycle[i];
            for (size_t i = 0; i + 1 < cycle.size(); ++i) {
                const Include* first = arrows.at(cycle[i]).at(cycle[i + 1]).front();
                text += "\n    " + cycle[i] + " -> " + cycle[i + 1] + " by " + Where(*first);
            }
            findings.push_back(text);
        }
    }

    // An allowed include that the code no longer has, or that closes no cycle any more, is taken
    // off the list, so it shrinks.
    for (const AllowedInclude& a : allowed) {
        const Include* present = nullptr;
        for (const Include& inc : graph.Includes())
            if (inc.from == a.from && inc.target == a.target) present = &inc;
        std::string why;
        if (!present) {
            why = "this allowed include is gone";
        } else {
            const std::string top = a.from.substr(0, a.from.find('/') + 1);
            auto with = roomsOf[top];
            with[IncludeGraph::RoomOf(a.from)].insert(IncludeGraph::RoomOf(a.target));
            if (FindCycles(with).empty()) why = "this allowed include closes no cycle any more";
        }
        if (!why.empty())
            findings.push_back(a.from + ": " + a.target + ": " + why +
                               "; delete it from the allowed list in tests/arch/IncludeRules.cpp");
    }
    return findings;
}

std::vector<std::string> IncludeRules::RoomArrows(const IncludeGraph& graph,
                                                  const std::string& prefix,
                                                  const std::vector<AllowedInclude>& allowed) {
    auto all = graph.Arrows(prefix, [](const Include&) { return false; });
    std::vector<std::string> lines;
    for (const auto& [from, targets] : all) {
        for (const auto& [to, incs] : targets) {
            size_t kept = 0;
            for (const Include* inc : incs) kept += Allowed(*inc, allowed) ? 0 : 1;
            std::string line = from + " -> " + to + " (" + std::to_string(incs.size()) + ")";
            if (kept == 0) line += "  [allowed for now: closes a cycle]";
            lines.push_back(line);
        }
    }
    return lines;
}

// The includes that close today's cycles between the folders of a top folder. Without them the
// folders stand in layers (session, net, then the subsystems, scenes on top); each goes when its
// include does.
const std::vector<AllowedInclude>& KnownCycleIncludes() {
    static const std::vector<AllowedInclude> list = {};
    return list;
}

}  // namespace arch
