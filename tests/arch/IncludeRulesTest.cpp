// The include checker on small trees written for each case: every forbidden arrow is found with
// its file and line, a cycle between the folders of engine/, game/ or server/ is printed room by
// room, an allowed include takes its cycle out, and an allowed include the code lost or no longer
// needs is reported.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/arch/IncludeGraph.h"
#include "tests/arch/IncludeRules.h"

namespace {

namespace fs = std::filesystem;

// Each Tree test writes a few small source files into a folder of its own, has them scanned into
// an include graph and compares the findings of the rule check with what the case expects. Files
// are read from disk again on every Findings call, so a test can edit its tree between two calls
// and see the result change. The Cycles test calls the cycle search directly on a hand-made graph.
// The last tests read the real sources under AGENTE_SOURCE_DIR instead: one compares two headers
// after their namespaces are evened out, the others search the text for closures written inside
// co_await expressions.
class Tree : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id plus test name keep test processes that run at the same time out of each
        // other's folder.
        root = fs::temp_directory_path() /
               ("arch_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed never reached TearDown, and its process id can come round again,
        // so leftovers go first. Removing a folder that does not exist is no error.
        fs::remove_all(root);
    }
    void TearDown() override { fs::remove_all(root); }

    // Makes the missing folders first, since opening a file does not create them. Writing a path a
    // second time replaces the whole file, which the tests use to change an include.
    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((root / path).parent_path());
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the next scan.
        std::ofstream(root / path) << text;
    }
    // With no argument nothing is excused, so every cycle in the tree shows up as a finding.
    std::vector<std::string> Findings(const std::vector<arch::AllowedInclude>& allowed = {}) {
        auto graph = arch::IncludeGraph::Scan(root, {"engine", "game", "app", "server"});
        return arch::IncludeRules::Check(graph, allowed);
    }

    fs::path root;
};

struct Arrow {
    const char* file;
    const char* text;
    const char* rule;  // a piece of the finding's text
};

TEST_F(Tree, EveryForbiddenArrowIsFoundWithItsLine) {
    // One file and one include per row. The rows with engine headers matter by their extension:
    // curl in engine/net/Http.h is refused, while the next test has the same include accepted in
    // Http.cpp. One row has blanks before and after the #, which is still an include to the
    // preprocessor.
    const Arrow cases[] = {
        {"engine/scene/World.cpp", "#include \"game/net/ApiClient.h\"\n", "engine includes"},
        {"engine/scene/World.cpp", "#include \"app/AgenteApp.h\"\n", "engine includes"},
        {"engine/net/Http.cpp", "#include \"engine/render/Window.h\"\n", "engine/render"},
        {"engine/net/Http.h", "#include <curl/curl.h>\n", "links privately"},
        {"engine/json/Json.h", "#include <nlohmann/json.hpp>\n", "links privately"},
        {"engine/json/Json.h", "#include <simdjson.h>\n", "links privately"},
        {"engine/image/Decoder.h", "#include <stb_image.h>\n", "links privately"},
        {"game/menu/A.cpp", "#include <curl/curl.h>\n", "third-party"},
        {"game/menu/A.cpp", "#include <sqlite3.h>\n", "third-party"},
        {"game/menu/A.cpp", "#include <simdjson.h>\n", "third-party"},
        {"game/menu/A.cpp", "  #  include <nlohmann/json.hpp>\n", "third-party"},
        {"game/menu/A.cpp", "#include <SDL.h>\n", "third-party"},
        {"game/menu/A.cpp", "#include <imgui.h>\n", "third-party"},
        {"game/menu/A.cpp", "#include <httplib.h>\n", "third-party"},
        {"game/menu/A.cpp", "#include <sodium.h>\n", "third-party"},
        {"game/menu/A.cpp", "#include <epoxy/gl.h>\n", "third-party"},
        {"game/menu/A.cpp", "#include \"engine/render/Window.h\"\n", "engine/render"},
        {"game/menu/A.cpp", "#include \"server/api/Api.h\"\n", "shares nothing with the server"},
        {"app/main.cpp", "#include \"server/api/Api.h\"\n", "shares nothing with the server"},
        {"server/api/Api.cpp", "#include \"engine/core/Log.h\"\n",
         "shares nothing with the client"},
        {"game/world/Ufo.cpp", "#include \"game/net/ApiClient.h\"\n", "game/world"},
    };
    for (const Arrow& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.text);
        // Without a fresh tree the file of the row before would stay and add its own finding, and
        // the count of one below would fail.
        fs::remove_all(root);
        // The targets of the quoted includes, which include nothing themselves, so the row's own
        // include is the only one in the tree.
        for (const char* p : {"game/net/ApiClient.h", "app/AgenteApp.h", "engine/render/Window.h",
                              "server/api/Api.h", "engine/core/Log.h"})
            Write(p, "#pragma once\n");
        Write(c.file, "// a file\n" + std::string(c.text));
        auto findings = Findings();
        // Exactly one: an include that broke a rule but was reported under two of them would fail
        // here. The assertion also guards the findings[0] below.
        ASSERT_EQ(findings.size(), 1u);
        EXPECT_NE(findings[0].find(std::string(c.file) + ":2:"), std::string::npos) << findings[0];
        EXPECT_NE(findings[0].find(c.rule), std::string::npos) << findings[0];
    }
}

TEST_F(Tree, TheArrowsTheLayersAllowAreClean) {
    Write("engine/core/Log.h", "#pragma once\n#include <string>\n");
    // A library the engine's headers must not show may be included in its .cpp files.
    Write("engine/net/Http.cpp", "#include \"engine/core/Log.h\"\n#include <curl/curl.h>\n");
    Write("engine/render/Window.cpp", "#include <SDL.h>\n#include \"engine/core/Log.h\"\n");
    Write("game/net/ApiClient.h", "#pragma once\n#include \"engine/core/Log.h\"\n");
    Write("game/menu/Menu.cpp", "#include \"game/net/ApiClient.h\"\n#include <vector>\n");
    // The curl include is commented out and must not count; as a live line it would be a
    // third-party finding for game/.
    Write("game/scenes/Menu.cpp", "#include \"game/menu/Menu.h\"\n// #include <curl/curl.h>\n");
    Write("game/menu/Menu.h", "#pragma once\n");
    // app/ may reach engine/render, which game/ may not. No game/scenes/S.h is written, and an
    // include whose target is absent from the tree gives no finding here.
    Write("app/main.cpp", "#include \"engine/render/Window.h\"\n#include \"game/scenes/S.h\"\n");
    // The server uses sqlite3 and httplib directly, two of the headers refused to game/ in the
    // test above.
    Write("server/api/Api.cpp", "#include <sqlite3.h>\n#include <httplib.h>\n");
    // Comparing whole vectors prints the unexpected findings when this fails.
    EXPECT_EQ(Findings(), std::vector<std::string>{});
}

TEST_F(Tree, ACycleBetweenGameFoldersIsPrintedEdgeByEdge) {
    // Three arrows close the ring, each from another file: Login.cpp gives account to net,
    // Guard.cpp gives net to menu, Popup.cpp gives menu to account.
    Write("game/account/Login.cpp", "#include \"game/net/Api.h\"\n");
    Write("game/net/Api.h", "#pragma once\n");
    Write("game/net/Guard.cpp", "#include \"game/menu/Popup.h\"\n");
    Write("game/menu/Popup.h", "#pragma once\n");
    Write("game/menu/Popup.cpp", "#include \"Popup.h\"\n#include \"game/account/Login.h\"\n");
    Write("game/account/Login.h", "#pragma once\n");
    auto findings = Findings();
    // The ring is one finding, not one for each of its three edges.
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_NE(findings[0].find("game/account -> game/net -> game/menu -> game/account"),
              std::string::npos)
        << findings[0];
    EXPECT_NE(findings[0].find("game/menu -> game/account by game/menu/Popup.cpp:2:"),
              std::string::npos)
        << findings[0];
    EXPECT_NE(findings[0].find("game/net -> game/menu by game/net/Guard.cpp:1:"), std::string::npos)
        << findings[0];
}

TEST_F(Tree, ACycleBetweenEngineOrServerFoldersIsFoundAsInTheGame) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> files;
        // The finding has to start with this text, not just contain it.
        const char* head;
        std::vector<const char*> edges;  // each edge of the cycle with the include that makes it
    };
    // In neither tree does a file include itself through others: Mesh.h reaches Color.h, and
    // Text.h reaches Component.h. The cycle exists only between the folders, so a check for file
    // cycles would miss it.
    const Case cases[] = {
        {"a colour the scene takes from the widgets",
         {{"engine/scene/Mesh.h", "#pragma once\n#include \"engine/ui/Color.h\"\n"},
          {"engine/ui/Color.h", "#pragma once\n"},
          {"engine/ui/Text.h", "#pragma once\n#include \"engine/scene/Component.h\"\n"},
          {"engine/scene/Component.h", "#pragma once\n"}},
         "cycle between engine folders: ",
         {"engine/scene -> engine/ui by engine/scene/Mesh.h:2:",
          "engine/ui -> engine/scene by engine/ui/Text.h:2:"}},
        {"a payment provider answering with an HTTP reply",
         {{"server/domain/Payment.h", "#pragma once\n#include \"server/http/Reply.h\"\n"},
          {"server/http/Reply.h", "#pragma once\n"},
          {"server/http/Router.cpp", "#include \"server/domain/Payment.h\"\n"}},
         "cycle between server folders: ",
         {"server/domain -> server/http by server/domain/Payment.h:2:",
          "server/http -> server/domain by server/http/Router.cpp:1:"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The trees of the two cases must not mix, or the second scan would find both cycles.
        fs::remove_all(root);
        for (const auto& [path, text] : c.files) Write(path, text);
        auto findings = Findings();
        ASSERT_EQ(findings.size(), 1u);
        // rfind with position 0 can only match at the start, so a result of 0 means "begins with".
        EXPECT_EQ(findings[0].rfind(c.head, 0), 0u) << findings[0];
        for (const char* edge : c.edges)
            EXPECT_NE(findings[0].find(edge), std::string::npos) << edge << "\n" << findings[0];
    }
}

TEST_F(Tree, AnAllowedIncludeTakesItsCycleOutAndIsReportedOnceNotNeeded) {
    Write("game/account/Login.cpp", "#include \"game/net/Api.h\"\n");
    Write("game/net/Api.h", "#pragma once\n");
    Write("game/net/Guard.cpp", "#include \"game/account/Login.h\"\n");
    Write("game/account/Login.h", "#pragma once\n");
    // An entry names both the including file and the included one, and excuses that pair alone.
    const std::vector<arch::AllowedInclude> allowed = {
        {"game/net/Guard.cpp", "game/account/Login.h"}};
    // Empty in two ways: the cycle is excused, and the entry itself is not reported, because its
    // include exists and would close a cycle.
    EXPECT_EQ(Findings(allowed), std::vector<std::string>{});

    // A second include closing the same cycle is not covered by the first one's entry.
    Write("game/net/Other.cpp", "#include \"game/account/Login.h\"\n");
    auto findings = Findings(allowed);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_NE(findings[0].find("game/net/Other.cpp:1:"), std::string::npos) << findings[0];

    // Takes the second include away again, so that the findings below are about the entry alone.
    fs::remove(root / "game/net/Other.cpp");
    // The cycle broken at its other end: the allowed include is no longer needed.
    Write("game/account/Login.cpp", "// the login no longer reaches the frame\n");
    // Guard.cpp still includes Login.h, but with nothing going from account to net the arrow
    // closes no ring, and the entry is what gets reported.
    findings = Findings(allowed);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_NE(findings[0].find("closes no cycle"), std::string::npos) << findings[0];

    // The first arrow is back, so now only the allowed include itself is missing.
    Write("game/account/Login.cpp", "#include \"game/net/Api.h\"\n");
    Write("game/net/Guard.cpp", "// the guard comes in from the boot scene now\n");
    findings = Findings(allowed);
    // Without Guard.cpp's include there is no cycle either, yet the entry is reported once, as
    // gone, and not a second time as needless.
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_NE(findings[0].find("is gone"), std::string::npos) << findings[0];
}

TEST(Cycles, TwoSeparateGroupsGiveTwoClosedPaths) {
    // Two rings, a-b and c-d-e, joined one way by b to c. Since nothing leads back from c, they
    // must not merge into one group. f points into a ring but nothing points to f, so it is in no
    // cycle.
    std::map<std::string, std::set<std::string>> g = {
        {"a", {"b"}}, {"b", {"a", "c"}}, {"c", {"d"}}, {"d", {"e"}}, {"e", {"c"}}, {"f", {"a"}}};
    auto cycles = arch::FindCycles(g);
    ASSERT_EQ(cycles.size(), 2u);
    // Compared as a set, so the order in which the cycles come back does not matter. Within a path
    // it does: each starts at its lowest name and repeats it at the end.
    std::set<std::vector<std::string>> got(cycles.begin(), cycles.end());
    EXPECT_TRUE(got.count({"a", "b", "a"}));
    EXPECT_TRUE(got.count({"c", "d", "e", "c"}));
}

// Client and server share no include, so each has its own Result.h: the same file but for the
// namespace its types live in.
TEST(SharedResult, TheServersStatusAndResultAreTheEnginesWordForWord) {
    // Brings a header to a form without its namespace: qualified names become ::NS::, namespace
    // lines become "namespace NS", and runs of blanks shrink to one. Any other difference between
    // the two files remains and fails the comparison.
    auto normalised = [](const fs::path& file) {
        std::ifstream in(file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A file that cannot be opened reads as empty text, and two empty texts would compare
        // equal.
        EXPECT_FALSE(text.empty()) << file;
        // Each search starts again from the beginning. The loop ends because the replacement
        // contains neither of the names looked for.
        for (const char* ns : {"::agente::server::", "::engine::"})
            for (size_t at; (at = text.find(ns)) != std::string::npos;)
                text.replace(at, std::string_view(ns).size(), "::NS::");
        for (const char* ns : {"namespace agente::server", "namespace engine"})
            for (size_t at; (at = text.find(ns)) != std::string::npos;)
                text.replace(at, std::string_view(ns).size(), "namespace NS");
        // The macro's line ends are aligned to its longest line, which the namespace lengthens.
        std::string squeezed;
        // Only blanks are squeezed; line breaks and tabs stay, so a changed line layout still
        // counts as a difference.
        for (char c : text)
            if (!(c == ' ' && !squeezed.empty() && squeezed.back() == ' ')) squeezed += c;
        return squeezed;
    };
    const fs::path root = AGENTE_SOURCE_DIR;
    EXPECT_EQ(normalised(root / "engine/core/Result.h"), normalised(root / "server/core/Result.h"));
}

// GCC 12 destroys a closure built inside a co_await expression twice when the routine is
// destroyed while it waits (its captured copies lose one count too many: a handle's life token
// was freed under a live handle this way). Closures there capture by reference; a copy lives in
// the routine's frame instead.
std::vector<std::string> ByValueCapturesInCoAwait(const std::string& source) {
    std::string text;  // without line comments
    for (size_t at = 0; at < source.size();) {
        // Copies up to the next // and then jumps to the line's end, keeping the line break: "a;
        // // b\nc" becomes "a; \nc". A comment on a last line without a break sets the position to
        // npos, which ends the loop.
        const size_t comment = source.find("//", at);
        text += source.substr(at, comment == std::string::npos ? comment : comment - at);
        at = comment == std::string::npos ? source.size() : source.find('\n', comment);
    }
    // A string of blanks alone comes out empty: the first erase removes everything, and npos + 1
    // wraps to 0 for the second.
    auto trimmed = [](std::string s) {
        s.erase(0, s.find_first_not_of(" \n\t"));
        s.erase(s.find_last_not_of(" \n\t") + 1);
        return s;
    };
    std::vector<std::string> found;
    // The step of 8 is the length of "co_await".
    for (size_t at = 0; (at = text.find("co_await", at)) != std::string::npos; at += 8) {
        // The expression is taken up to the first semicolon, which may lie inside the closure's
        // body: "co_await WaitUntil([x] { return !x; });" gives "co_await WaitUntil([x] { return
        // !x". The capture list comes before that, so it is still whole.
        const std::string expr = text.substr(at, text.find(';', at) - at);
        for (size_t open = 0; (open = expr.find('[', open)) != std::string::npos; ++open) {
            // If another [ comes before the ], this bracket is passed over and the inner one gets
            // its own turn.
            const size_t close = expr.find_first_of("[]", open + 1);
            if (close == std::string::npos || expr[close] != ']') continue;
            const std::string after = trimmed(expr.substr(close + 1));
            // What follows the ] decides: a parameter list, a body or "mutable" makes it a
            // closure. In "pedidos[i])" a closing parenthesis follows, so it is a subscript.
            if (after.empty() ||
                !(after[0] == '(' || after[0] == '{' || after.rfind("mutable", 0) == 0))
                continue;  // a subscript, not a capture list
            std::stringstream items(expr.substr(open + 1, close - open - 1));
            for (std::string item; std::getline(items, item, ',');) {
                item = trimmed(item);
                // A capture is accepted when it starts with & or is plain "this", which copies
                // only a pointer. A default "=" is neither and is reported. In "[&browser,
                // limite]" only limite is.
                if (!item.empty() && item[0] != '&' && item != "this")
                    found.push_back(item + " in: " + expr.substr(0, 80));
            }
        }
    }
    return found;
}

TEST(CoAwaitClosures, ACaptureByValueInsideTheAwaitIsFound) {
    struct Case {
        const char* code;
        size_t findings;
    };
    // The sixth row holds two traps: a subscript inside the await, and a closure with a copy after
    // the semicolon, where the await has already ended. The last row is commented out as a whole.
    const Case cases[] = {
        {"co_await engine::WaitUntil([popup] { return !popup; });", 1},
        {"co_await WaitUntil([&browser, limite] { return browser.Done(); });", 1},
        {"co_await WaitUntil([=]() mutable { return done; });", 1},
        {"co_await WaitUntil([&popup] { return !popup; });", 0},
        {"co_await WaitUntil([this, &x] { return x; });", 0},
        {"co_await WaitDone(pedidos[i]); auto f = [copy] { return copy; };", 0},
        {"// co_await WaitUntil([copy] { return copy; });", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ByValueCapturesInCoAwait(c.code).size(), c.findings) << c.code;
}

TEST(CoAwaitClosures, NoRoutineOfTheTreeCapturesByValueInsideAnAwait) {
    const fs::path root = AGENTE_SOURCE_DIR;
    // A folder missing here makes the iterator throw, which fails the test instead of passing with
    // nothing read.
    for (const char* dir : {"engine", "game", "app"})
        for (const auto& entry : fs::recursive_directory_iterator(root / dir)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(entry.path());
            std::string text((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
            // ADD_FAILURE does not stop the test, so one run lists every place.
            for (const std::string& f : ByValueCapturesInCoAwait(text))
                ADD_FAILURE() << entry.path().lexically_relative(root).string() << ": " << f;
        }
}

}  // namespace
