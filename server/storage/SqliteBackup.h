// A consistent copy of a live SQLite database through SQLite's online backup, for
// `agente-server backup`: safe while servers write to the source.
#pragma once
#include <string>

#include "server/core/Result.h"

namespace agente::server {

class SqliteBackup {
public:
    // Copies the database at `source` into a new file `destination` (mode 0600). Refuses when
    // `destination` exists (an earlier copy is never overwritten) or the source is missing; a
    // copy that fails midway leaves no file behind.
    static Status Copy(const std::string& source, const std::string& destination);
};

}  // namespace agente::server
