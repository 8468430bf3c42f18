// The game program's command-line options.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/core/Settings.h"

namespace agente {

struct AppOptions {
    bool headless = false;
    bool offline = false;
    // Headless only: frames back to back, each advancing the game by 1/60 s (drive waits stay in
    // wall seconds), so a whole mission takes seconds in a test.
    bool fast = false;
    int frames = -1;  // quit after this many frames (-1: run until closed)
    std::string serverUrl;
    std::string dataDir;
    std::string settingsFile;
    std::string dumpUiFile;
    std::string driveFile;
    std::string scene;
    std::string screenshotFile;
    // --window WxH: a window of this size whatever shape the scene asks for (a desktop window the
    // player has resized); 0 when not given.
    int windowWidth = 0, windowHeight = 0;
    bool showHelp = false;

    static engine::Result<AppOptions> Parse(const std::vector<std::string>& args);
    static const char* Usage();
    // --help: the usage, then every setting with its default and description.
    static std::string Help(const std::vector<engine::Settings::Entry>& settings);
};

}  // namespace agente
