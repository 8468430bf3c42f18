// check_includes ROOT [--graph | --doc FILE | --write-doc FILE]: fails (exit 1) on every include
// the architecture forbids and on every cycle between the folders of engine/, game/ or server/,
// printing each; --graph prints the arrows between the rooms of engine/, game/ and server/;
// --doc fails when FILE's arrow lists (each after a line "<!-- arrows of engine/ -->", in a
// fenced block) differ from them, and --write-doc rewrites those lists in FILE.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/arch/IncludeGraph.h"
#include "tests/arch/IncludeRules.h"

namespace {

// Scans the tree once into an include graph and then does one job with it: print the arrows,
// compare or rewrite the lists kept in a document, or run the rule check. The order here is the
// order in which the lists are printed and looked up; app/ is scanned and checked too but has no
// list. The exit code tells the outcomes apart: 0 when all agrees, 1 when the code or the document
// breaks the agreement, 2 when the job could not be done, as with a missing argument or an
// unreadable file.
constexpr const char* kPrefixes[] = {"engine/", "game/", "server/"};

// Passes the same list of allowed includes that main gives to the check, so the printed arrows and
// the verdict rest on one set of exceptions.
std::vector<std::string> ArrowsOf(const arch::IncludeGraph& graph, const std::string& prefix) {
    return arch::IncludeRules::RoomArrows(graph, prefix, arch::KnownCycleIncludes());
}

// A file that cannot be opened gives no lines, the same as an empty one. A carriage return stays
// at the line's end, and such a line matches neither a marker nor a fence.
std::vector<std::string> Lines(const std::string& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Checks (or, with `write`, rewrites) the doc's lists; 0 when they are the graph's.
int Doc(const arch::IncludeGraph& graph, const std::string& file, bool write) {
    std::vector<std::string> lines = Lines(file);
    if (lines.empty()) {
        std::fprintf(stderr, "check_includes: cannot read %s\n", file.c_str());
        return 2;
    }
    std::vector<std::string> out;
    int differ = 0;
    for (const char* prefix : kPrefixes) {
        // The marker has to be the whole line; with an indent or text after it, it is not found.
        const std::string marker = std::string("<!-- arrows of ") + prefix + " -->";
        bool found = false;
        // The loop goes on after a match, so a marker that appears twice has both its lists
        // handled.
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i] != marker) continue;
            found = true;
            // The fence must open on the very next line. For a marker on the last line, open is
            // already past the end, and the test below catches that before reading it.
            size_t open = i + 1, close = open + 1;
            while (close < lines.size() && lines[close] != "```") ++close;
            if (open >= lines.size() || lines[open] != "```" || close >= lines.size()) {
                std::fprintf(stderr, "%s: %s is not followed by a fenced list\n", file.c_str(),
                             marker.c_str());
                return 2;
            }
            std::vector<std::string> now(lines.begin() + long(open) + 1,
                                         lines.begin() + long(close));
            std::vector<std::string> graphs = ArrowsOf(graph, prefix);
            if (now == graphs) continue;
            ++differ;
            if (!write) {
                std::printf("%s: the arrows of %s differ from the include graph\n", file.c_str(),
                            prefix);
                continue;
            }
            // Erasing leaves everything up to the opening fence in place, so the index open still
            // holds for the insert. The iterators are computed anew because erasing invalidates
            // the old ones.
            lines.erase(lines.begin() + long(open) + 1, lines.begin() + long(close));
            lines.insert(lines.begin() + long(open) + 1, graphs.begin(), graphs.end());
        }
        if (!found) {
            std::fprintf(stderr, "%s: no line %s\n", file.c_str(), marker.c_str());
            return 2;
        }
    }
    // Reached only when every marker and fence was found, so a malformed document returns 2 above
    // with nothing written.
    if (write) {
        std::ofstream o(file, std::ios::binary | std::ios::trunc);
        for (const std::string& line : lines) o << line << '\n';
        std::printf("check_includes: %d arrow list(s) of %s rewritten\n", differ, file.c_str());
        return o ? 0 : 2;
    }
    if (differ > 0) {
        std::printf("rewrite them with: build/tests/arch/check_includes . --write-doc %s\n",
                    file.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: check_includes ROOT [--graph | --doc FILE | --write-doc FILE]\n");
        return 2;
    }
    // Empty when only ROOT is given; a mode that matches none of the names below also ends in the
    // rule check.
    const std::string mode = argc > 2 ? argv[2] : "";
    auto graph = arch::IncludeGraph::Scan(argv[1], {"engine", "game", "app", "server"});
    // A mistyped ROOT would otherwise have no includes, hence no findings, and count as a success.
    if (graph.Includes().empty()) {
        std::fprintf(stderr, "check_includes: no sources under %s\n", argv[1]);
        return 2;
    }
    if (mode == "--graph") {
        for (const char* prefix : kPrefixes) {
            std::printf("%s\n", prefix);
            for (const std::string& line : ArrowsOf(graph, prefix))
                std::printf("  %s\n", line.c_str());
        }
        return 0;
    }
    if (mode == "--doc" || mode == "--write-doc") {
        if (argc < 4) {
            std::fprintf(stderr, "check_includes: %s needs a file\n", mode.c_str());
            return 2;
        }
        return Doc(graph, argv[3], mode == "--write-doc");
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
