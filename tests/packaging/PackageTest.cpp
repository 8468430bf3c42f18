// The Debian packages of the game and the server as `./dev package` makes them from this build
// (ctest makes them once for the run, in BUILD/packages): unpacked with dpkg-deb into a
// temporary root, checked by lintian and systemd-analyze where those are installed, and the
// unpacked agente-server started from its own configuration file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "server/app/ServerOptions.h"
#include "tests/server/ChildServer.h"
#include "tests/server/PgTestCluster.h"
#include "tests/support/TempDir.h"

namespace agente::server::test {
namespace {

namespace fs = std::filesystem;
const std::string kPackageDir = std::string(AGENTE_BINARY_DIR) + "/packages";

struct Output {
    int code = -1;
    std::string text;  // stdout and stderr together
};

Output Exec(const std::vector<std::string>& argv, const testsupport::TempDir& scratch) {
    static int runs = 0;
    std::string file = scratch.File("run-" + std::to_string(++runs) + ".out");
    Output out;
    out.code = RunCommand(argv, file);
    out.text = ReadFile(file);
    return out;
}

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// "Key=Value" lines of a unit or desktop entry (the last one wins, as for systemd).
std::map<std::string, std::string> KeyValues(const std::string& text) {
    std::map<std::string, std::string> out;
    for (const std::string& line : Lines(text)) {
        if (line.empty() || line[0] == '#' || line[0] == '[') continue;
        size_t eq = line.find('=');
        if (eq != std::string::npos) out[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return out;
}

// The options of an agente-server's --help that the configuration file takes: name -> default.
std::map<std::string, std::string> HelpOptions(const std::string& help) {
    std::map<std::string, std::string> out;
    for (const std::string& line : Lines(help)) {
        if (line.rfind("só na linha de comandos", 0) == 0) break;
        if (line.rfind("  --", 0) != 0) continue;
        size_t eq = line.find(" = ");
        std::string head = line.substr(4, eq == std::string::npos ? std::string::npos : eq - 4);
        std::string name = head.substr(0, head.find(' '));
        out[name] = eq == std::string::npos ? "" : line.substr(eq + 3);
    }
    return out;
}

// Both packages unpacked once for the whole suite into one root, as dpkg would lay them out.
class Packages : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch_ = std::make_unique<testsupport::TempDir>("agente-packages");
        root_ = scratch_->File("root");
        fs::create_directories(root_);
        for (const auto& entry : fs::directory_iterator(kPackageDir, error_)) {
            std::string name = entry.path().filename().string();
            if (name.rfind("agente-orbital_", 0) == 0) game_ = entry.path().string();
            if (name.rfind("agente-server_", 0) == 0) server_ = entry.path().string();
        }
        for (const std::string& deb : {game_, server_}) {
            if (deb.empty()) continue;
            Output x = Exec({"dpkg-deb", "-x", deb, root_}, *scratch_);
            if (x.code != 0) unpackError_ += deb + ": " + x.text;
        }
    }
    static void TearDownTestSuite() { scratch_.reset(); }

    void SetUp() override {
        ASSERT_FALSE(game_.empty()) << "no agente-orbital package in " << kPackageDir
                                    << " (the packages_build test makes it)";
        ASSERT_FALSE(server_.empty()) << "no agente-server package in " << kPackageDir;
        ASSERT_EQ(unpackError_, "");
    }

    static std::string At(const std::string& path) { return root_ + path; }
    static std::string Field(const std::string& deb, const std::string& field) {
        Output f = Exec({"dpkg-deb", "-f", deb, field}, *scratch_);
        return f.code == 0 ? f.text : "";
    }
    static std::string ServerHelp() {
        return Exec({At("/usr/bin/agente-server"), "--help"}, *scratch_).text;
    }

    static std::unique_ptr<testsupport::TempDir> scratch_;
    static std::string root_, game_, server_, unpackError_;
    static std::error_code error_;
};
std::unique_ptr<testsupport::TempDir> Packages::scratch_;
std::string Packages::root_, Packages::game_, Packages::server_, Packages::unpackError_;
std::error_code Packages::error_;

TEST_F(Packages, TheGameInstallsItsProgramDesktopEntryIconAndDefaultSettings) {
    std::string program = At("/usr/games/agente");
    ASSERT_EQ(access(program.c_str(), X_OK), 0) << program;

    auto desktop = KeyValues(ReadFile(At("/usr/share/applications/agente-orbital.desktop")));
    EXPECT_EQ(desktop["Type"], "Application");
    EXPECT_EQ(desktop["Name"], "Agente Orbital");
    EXPECT_EQ(desktop["Exec"], "agente") << "the program in /usr/games, found on PATH";
    EXPECT_NE(desktop["Categories"].find("Game;"), std::string::npos);
    EXPECT_TRUE(
        fs::exists(At("/usr/share/icons/hicolor/scalable/apps/" + desktop["Icon"] + ".svg")))
        << "Icon=" << desktop["Icon"];
    if (OnPath("desktop-file-validate")) {
        Output v =
            Exec({"desktop-file-validate", At("/usr/share/applications/agente-orbital.desktop")},
                 *scratch_);
        EXPECT_EQ(v.code, 0) << v.text;
    }

    // Every setting the file shows is the game's own, with the default the game declares; and
    // the file read by the unpacked game, as written and with every line switched on, starts it.
    std::string settings = At("/usr/share/agente-orbital/agente.conf");
    std::string help = Exec({program, "--help"}, *scratch_).text;
    std::string enabled;
    int shown = 0;
    for (const std::string& line : Lines(ReadFile(settings))) {
        size_t eq = line.find(" = ");
        if (line.rfind("# ", 0) != 0 || eq == std::string::npos || line.find(' ', 2) != eq) {
            continue;
        }
        std::string setting = line.substr(2);
        ++shown;
        EXPECT_NE(help.find("  " + setting + "\n"), std::string::npos)
            << "\"" << setting << "\" is not a setting of agente --help with that default";
        enabled += setting + "\n";
    }
    EXPECT_GT(shown, 0) << "the default settings file shows no setting";
    std::string switchedOn = scratch_->File("agente-on.conf");
    std::ofstream(switchedOn) << enabled;
    for (const std::string& file : {settings, switchedOn}) {
        Output run = Exec({program, "--headless", "--offline", "--frames", "1", "--data-dir",
                           scratch_->File("game-data"), "--settings", file},
                          *scratch_);
        EXPECT_EQ(run.code, 0) << file << "\n" << run.text;
    }
}

// What dpkg-shlibdeps wrote must name the package of every shared library the unpacked programs
// link directly (those bring their own dependencies), and the listed dependencies the package of
// every file the game opens by path.
TEST_F(Packages, TheirDependenciesCoverEveryLibraryAndFileTheProgramsUse) {
    auto names = [](const std::string& depends) {
        std::set<std::string> out;
        std::stringstream in(depends);
        for (std::string item; std::getline(in, item, ',');) {
            for (std::stringstream alternatives(item); std::getline(alternatives, item, '|');) {
                size_t start = item.find_first_not_of(' ');
                if (start == std::string::npos) continue;
                item = item.substr(start);
                out.insert(item.substr(0, item.find_first_of(" (\n")));
            }
        }
        return out;
    };
    struct Case {
        std::string deb, program;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {game_,
         "/usr/games/agente",
         {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
          "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
          "/usr/share/xplanet/images/earth.jpg", "/usr/bin/xdg-open"}},
        {server_, "/usr/bin/agente-server", {}},
    };
    for (const Case& c : cases) {
        std::set<std::string> depends = names(Field(c.deb, "Depends"));
        // The sonames the program names, and where the loader finds each.
        std::set<std::string> needed;
        for (const std::string& line :
             Lines(Exec({"objdump", "-p", At(c.program)}, *scratch_).text)) {
            std::stringstream words(line);
            std::string key, soname;
            if (words >> key >> soname && key == "NEEDED") needed.insert(soname);
        }
        ASSERT_GT(needed.size(), 3u) << c.program;
        Output ldd = Exec({"ldd", At(c.program)}, *scratch_);
        ASSERT_EQ(ldd.code, 0) << ldd.text;
        std::vector<std::string> used = c.files;
        for (const std::string& line : Lines(ldd.text)) {
            EXPECT_EQ(line.find("not found"), std::string::npos) << line;
            std::stringstream words(line);
            std::string soname, arrow, path;
            if (words >> soname >> arrow >> path && arrow == "=>" && needed.count(soname))
                used.push_back(path);
        }
        // Each file under both of its names (/lib and /usr/lib are one folder here, and dpkg
        // knows a file by the name its package gave it), looked up at once.
        std::vector<std::string> query = {"dpkg", "-S"};
        for (const std::string& file : used) {
            query.push_back(file);
            query.push_back(file.rfind("/usr/", 0) == 0 ? file.substr(4) : "/usr" + file);
        }
        std::map<std::string, std::string> owners;
        for (const std::string& line : Lines(Exec(query, *scratch_).text)) {
            size_t colon = line.find(": /");
            if (colon == std::string::npos) continue;
            std::string package = line.substr(0, line.find_first_of(":,"));
            std::string path = line.substr(colon + 2);
            owners[path] = package;
            owners[path.rfind("/usr/", 0) == 0 ? path.substr(4) : "/usr" + path] = package;
        }
        for (const std::string& file : used) {
            ASSERT_TRUE(owners.count(file)) << file << " belongs to no installed package";
            EXPECT_TRUE(depends.count(owners[file]))
                << c.program << " uses " << file << " of " << owners[file] << ", which "
                << fs::path(c.deb).filename() << " does not depend on";
        }
    }
    EXPECT_TRUE(names(Field(server_, "Depends")).count("adduser")) << "postinst runs adduser";
}

TEST_F(Packages, LintianFindsNoError) {
    if (!OnPath("lintian"))
        GTEST_SKIP() << "lintian is not installed: the packages were not linted";
    Output l = Exec({"lintian", "--fail-on", "error", game_, server_}, *scratch_);
    EXPECT_EQ(l.code, 0) << l.text;
    std::cout << "lintian:\n" << l.text;
}

TEST_F(Packages, TheServiceRunsTheServerConfinedFromTheConfigFileWithTimeToDrain) {
    std::string unitPath = At("/lib/systemd/system/agente-server.service");
    auto unit = KeyValues(ReadFile(unitPath));
    std::string help = ServerHelp();
    const std::string config = ServerOptions::kPackagedConfigFile;
    EXPECT_NE(help.find("O serviço instalado lê " + config), std::string::npos) << help;
    EXPECT_EQ(unit["ExecStart"], "/usr/bin/agente-server --config " + config);
    EXPECT_EQ(unit["User"], "agente-server");
    EXPECT_EQ(unit["Group"], "agente-server");
    EXPECT_EQ(unit["ProtectSystem"], "strict");
    EXPECT_EQ(unit["StateDirectory"], "agente-server");
    EXPECT_EQ(unit["WorkingDirectory"], "/var/lib/agente-server");
    EXPECT_EQ(unit["Restart"], "on-failure");
    // A stop cuts what is still open request-timeout plus five seconds after SIGTERM; systemd
    // must wait longer than that before it kills.
    int requestTimeout = std::stoi(HelpOptions(help)["request-timeout"]);
    EXPECT_GT(std::stoi(unit["TimeoutStopSec"]), requestTimeout + 5);
    EXPECT_GE(std::stoi(unit["LimitNOFILE"]), std::stoi(HelpOptions(help)["max-connections"]));

    // The configuration file is a conffile, readable by no one outside the service's group.
    std::string control = scratch_->File("server-control");
    ASSERT_EQ(Exec({"dpkg-deb", "-e", server_, control}, *scratch_).code, 0);
    EXPECT_EQ(ReadFile(control + "/conffiles"), config + "\n");
    struct stat st {};
    ASSERT_EQ(stat(At(config).c_str(), &st), 0) << config;
    EXPECT_EQ(st.st_mode & S_IRWXO, 0u) << "the configuration file is readable by everyone";

    if (!OnPath("systemd-analyze"))
        GTEST_SKIP() << "systemd-analyze is not installed: the unit was not verified";
    // The unit as shipped, pointing at the unpacked program (verify checks that it runs), with
    // the unpacked manual pages as the ones its Documentation= names.
    setenv("MANPATH", At("/usr/share/man").c_str(), 1);
    std::string text = ReadFile(unitPath);
    const std::string program = "/usr/bin/agente-server";
    text.replace(text.find(program), program.size(), At(program));
    std::string copy = scratch_->File("agente-server.service");
    std::ofstream(copy) << text;
    Output v = Exec({"systemd-analyze", "verify", copy}, *scratch_);
    EXPECT_EQ(v.code, 0) << v.text;
    EXPECT_EQ(v.text, "") << "systemd-analyze warned";
}

TEST_F(Packages, TheConfigFileListsEveryOptionOfHelpWithItsDefault) {
    auto options = HelpOptions(ServerHelp());
    ASSERT_GT(options.size(), 10u);
    std::map<std::string, std::string> commented, set;
    for (const std::string& line :
         Lines(ReadFile(At(std::string(ServerOptions::kPackagedConfigFile))))) {
        bool comment = line.rfind("# ", 0) == 0;
        std::string body = comment ? line.substr(2) : line;
        size_t eq = body.find(" =");
        if (eq == std::string::npos || body.find(' ') != eq) continue;
        std::string value = eq + 3 <= body.size() ? body.substr(eq + 3) : "";
        (comment ? commented : set)[body.substr(0, eq)] = value;
    }
    for (const auto& [name, defaultValue] : options) {
        if (set.count(name)) continue;
        ASSERT_TRUE(commented.count(name))
            << "the configuration file lacks \"# " << name << " = " << defaultValue << "\"";
        EXPECT_EQ(commented[name], defaultValue) << name << ": not the default of --help";
    }
    for (const auto& [name, value] : commented)
        EXPECT_TRUE(options.count(name)) << "\"" << name << "\" is no option of --help";
    for (const auto& [name, value] : set)
        EXPECT_TRUE(options.count(name)) << "\"" << name << "\" is no option of --help";
}

// The unpacked server started as the unit starts it, with only --config, from the packaged file
// edited as an operator would: a throwaway database, any free port, the demo seed.
TEST_F(Packages, TheUnpackedServerServesWithTheSettingsOfItsConfigFile) {
    std::string pgError;
    std::string pgUrl = PgTestCluster::NewDatabase(pgError);
    ASSERT_NE(pgUrl, "") << pgError;
    const std::string sqlite = scratch_->File("served.db");
    for (const std::string& db : {sqlite, pgUrl}) {
        std::string text = ReadFile(At(std::string(ServerOptions::kPackagedConfigFile)));
        auto change = [&](const std::string& from, const std::string& to) {
            size_t at = text.find("\n" + from + "\n");
            ASSERT_NE(at, std::string::npos) << "no line \"" << from << "\" in the packaged file";
            text.replace(at + 1, from.size(), to);
        };
        change("db = /var/lib/agente-server/server.db", "db = " + db);
        change("# port = 8787", "port = 0");
        change("# seed =", "seed = demo");
        change("# outbox =", "outbox = " + scratch_->File("outbox"));
        std::string config = scratch_->File("served.conf");
        std::ofstream(config, std::ios::trunc) << text;

        ChildServer s;
        ASSERT_TRUE(s.Start({"--config", config}, scratch_->File("served.log"),
                            At("/usr/bin/agente-server")))
            << db << "\n"
            << ReadFile(scratch_->File("served.log"));
        EXPECT_EQ(s.Get("/api/get_versao.php")["ok"], true) << db;
        nlohmann::json catalogue = s.Get("/api/get_premios.php")["premios"];
        EXPECT_TRUE(catalogue.is_array() && !catalogue.empty()) << "seed = demo was not applied";
        std::string rest;
        EXPECT_EQ(s.Stop(rest), 0) << "a stop is no failure to restart on";
    }
    EXPECT_TRUE(fs::exists(sqlite));
    PgTestCluster::DropDatabase(pgUrl);
}

}  // namespace
}  // namespace agente::server::test
