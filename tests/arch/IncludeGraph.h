// Every #include of the project's sources, read from the files themselves: who includes what, on
// which line, and the rooms (engine/scene, game/net, app, server/api...) the arrows join.
#pragma once
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace arch {

struct Include {
    std::string from;    // the including file, relative to the root ("game/net/AuthGuard.cpp")
    std::string target;  // a project path ("game/account/X.h") or the written name (<curl/curl.h>)
    int line = 0;
    bool external = false;  // an angle include, or a quoted one that names no project file
};

class IncludeGraph {
public:
    // Reads every .h/.hpp/.cpp under root/<top> for each top folder ("engine", "game", ...).
    static IncludeGraph Scan(const std::filesystem::path& root,
                             const std::vector<std::string>& tops);

    const std::vector<Include>& Includes() const { return includes; }

    // The room of a project path: its first two parts ("game/net/ApiClient.h" -> "game/net"),
    // or the top alone when the file sits directly in it ("app/main.cpp" -> "app").
    static std::string RoomOf(const std::string& path);

    // Arrows between rooms under `prefix` ("game/"), each with the includes that make it; the
    // includes for which `skip` is true are left out.
    template <class Skip>
    std::map<std::string, std::map<std::string, std::vector<const Include*>>> Arrows(
        const std::string& prefix, Skip skip) const {
        std::map<std::string, std::map<std::string, std::vector<const Include*>>> arrows;
        for (const Include& inc : includes) {
            if (inc.external || skip(inc)) continue;
            if (inc.from.rfind(prefix, 0) != 0 || inc.target.rfind(prefix, 0) != 0) continue;
            std::string a = RoomOf(inc.from), b = RoomOf(inc.target);
            if (a != b) arrows[a][b].push_back(&inc);
        }
        return arrows;
    }

private:
    std::vector<Include> includes;
};

// The cycles of a room graph: one closed path per strongly connected group of rooms, each
// written as the rooms in order with the first repeated at the end.
std::vector<std::vector<std::string>> FindCycles(
    const std::map<std::string, std::set<std::string>>& graph);

}  // namespace arch
