// The data directory: preferences, protected credentials and the log file live here. It is
// $XDG_DATA_HOME/<folder> (or ~/.local/share/<folder>), the folder named by the program's
// Product names, unless the program sets another path.
#pragma once
#include <string>

#include "engine/core/Result.h"

namespace engine {

class DataDir {
public:
    static std::string Path();
    static void Set(std::string path);
    // Creates the directory (0700) when missing and checks that it can be written; the failure
    // message names the directory.
    static Status Ensure();
    // Path of a file inside the data directory.
    static std::string File(const std::string& name) { return Path() + "/" + name; }
};

}  // namespace engine
