// The game program's command-line options.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace agente {

struct AppOptions {
    bool headless = false;
    bool offline = false;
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
};

}  // namespace agente
