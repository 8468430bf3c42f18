// Reads the #include lines of the sources (a plain scanner: the directive, then "..." or <...>)
// and finds the cycles of a room graph (Tarjan's strongly connected components).
#include "tests/arch/IncludeGraph.h"

#include <algorithm>
#include <fstream>
#include <functional>

namespace arch {

namespace fs = std::filesystem;

namespace {

// Scan turns a source tree into Include records: it collects the files IsSource accepts, passes
// their lines through ParseDirective and decides for each directive whether it names a project
// file. FindCycles works apart from those records, on a plain map from a room to the rooms it
// reaches, which a caller builds from Arrows. It first groups the rooms that can all reach one
// another, then picks one closed path in each group. Files and the rooms of a group are sorted, so
// the same tree gives the same report.
bool IsSource(const fs::path& p) {
    std::string ext = p.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp";
}

// The written name of an include directive on this line, with `angle` telling its form; false
// when the line holds no directive.
bool ParseDirective(const std::string& line, std::string& name, bool& angle) {
    // Blanks may stand on both sides of the '#': in "  #  include <a.h>" the '#' is at 2, the word
    // at 5 and the '<' at 13. A line that begins with // stops at the first test.
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return false;
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return false;
    i = line.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos) return false;
    char open = line[i];
    char close = open == '<' ? '>' : open == '"' ? '"' : 0;
    if (!close) return false;
    size_t end = line.find(close, i + 1);
    if (end == std::string::npos) return false;
    name = line.substr(i + 1, end - i - 1);
    angle = open == '<';
    return true;
}

}  // namespace

IncludeGraph IncludeGraph::Scan(const fs::path& root, const std::vector<std::string>& tops) {
    IncludeGraph graph;
    std::vector<fs::path> files;
    for (const std::string& top : tops) {
        fs::path dir = root / top;
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            if (entry.is_regular_file() && IsSource(entry.path())) files.push_back(entry.path());
    }
    // Directory iteration has no fixed order; sorting keeps the findings, and the first include
    // quoted for an arrow, the same from run to run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::string from = fs::relative(file, root).generic_string();
        std::ifstream in(file);
        std::string line, name;
        bool angle = false;
        for (int n = 1; std::getline(in, line); ++n) {
            if (!ParseDirective(line, name, angle)) continue;
            Include inc{from, name, n, true};
            if (!angle) {
                // Project paths are written from the root; a name beside the file also counts.
                if (fs::exists(root / name)) {
                    inc.external = false;
                } else if (fs::exists(file.parent_path() / name)) {
                    // "Popup.h" written in game/menu/Popup.cpp becomes game/menu/Popup.h, so
                    // RoomOf can place it. Both sides are made canonical, or a ".." or a symlink
                    // in the root would give a path that does not start at the root.
                    inc.target = fs::relative(fs::weakly_canonical(file.parent_path() / name),
                                              fs::weakly_canonical(root))
                                     .generic_string();
                    inc.external = false;
                }
            }
            graph.includes.push_back(std::move(inc));
        }
    }
    return graph;
}

std::string IncludeGraph::RoomOf(const std::string& path) {
    size_t first = path.find('/');
    if (first == std::string::npos) return path;
    size_t second = path.find('/', first + 1);
    if (second == std::string::npos) return path.substr(0, first);
    return path.substr(0, second);
}

std::vector<std::vector<std::string>> FindCycles(
    const std::map<std::string, std::set<std::string>>& graph) {
    // A room has an index once visited; low is the smallest index it is known to reach among the
    // rooms still on the stack.
    std::map<std::string, int> index, low;
    std::vector<std::string> stack;
    std::set<std::string> onStack;
    std::vector<std::vector<std::string>> groups;
    int next = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& v) {
        index[v] = low[v] = next++;
        stack.push_back(v);
        onStack.insert(v);
        auto it = graph.find(v);
        if (it != graph.end()) {
            for (const std::string& w : it->second) {
                if (!index.count(w)) {
                    visit(w);
                    low[v] = std::min(low[v], low[w]);
                } else if (onStack.count(w)) {
                    // A visited room that has left the stack belongs to a finished group and
                    // cannot lead back here, so it must not lower low.
                    low[v] = std::min(low[v], index[w]);
                }
            }
        }
        if (low[v] != index[v]) return;
        std::vector<std::string> group;
        std::string w;
        do {
            w = stack.back();
            stack.pop_back();
            onStack.erase(w);
            group.push_back(w);
        } while (w != v);
        // A group of one room is no cycle between rooms, even if the room points at itself.
        if (group.size() > 1) groups.push_back(std::move(group));
    };
    for (const auto& [v, _] : graph)
        if (!index.count(v)) visit(v);

    // Within each group, a shortest path back to the group's first room (breadth first).
    std::vector<std::vector<std::string>> cycles;
    for (auto& group : groups) {
        std::sort(group.begin(), group.end());
        std::set<std::string> members(group.begin(), group.end());
        const std::string& start = group.front();
        std::map<std::string, std::string> parent;
        std::vector<std::string> frontier{start};
        std::string last;
        while (!frontier.empty() && last.empty()) {
            std::vector<std::string> following;
            for (const std::string& v : frontier) {
                for (const std::string& w : graph.at(v)) {
                    if (!members.count(w)) continue;
                    if (w == start) {
                        last = v;
                        break;
                    }
                    // The first parent stays, which keeps the path shortest and stops a room from
                    // being queued twice.
                    if (parent.emplace(w, v).second) following.push_back(w);
                }
                if (!last.empty()) break;
            }
            frontier = std::move(following);
        }
        std::vector<std::string> cycle{start};
        // The parents run backwards: for c -> d -> e -> c, last is e and the list becomes c, e, d;
        // reversing all but the start gives c, d, e. The walk ends because a group's rooms all
        // reach the start.
        for (std::string v = last; v != start; v = parent.at(v)) cycle.push_back(v);
        std::reverse(cycle.begin() + 1, cycle.end());
        cycle.push_back(start);
        cycles.push_back(std::move(cycle));
    }
    return cycles;
}

}  // namespace arch
