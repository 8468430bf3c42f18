// Files private to the user (mode 0600) in the data directory: the preference and credential
// stores and the credentials' key.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

class PrivateFile {
public:
    // Creates `path` empty when missing, and narrows its mode to 0600 when it exists wider. A
    // symbolic link or something that is not a regular file is refused. The message is the
    // system's reason, without the path.
    static Status Ensure(const std::string& path);
    // Reads the whole of `path` when it exists; otherwise creates it (0600, exclusively) holding
    // `fresh`. `created` tells which happened.
    static Status ReadOrCreate(const std::string& path, const std::vector<unsigned char>& fresh,
                               std::vector<unsigned char>& contents, bool& created);
    // Creates `dir` (0700) and its parents when missing.
    static Status EnsureDirectory(const std::string& dir);
};

}  // namespace engine
