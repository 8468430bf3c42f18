// `agente-server admin ...`: operator commands on the database file, safe to run while the
// server serves it (SQLite WAL): confirm an account, set or show configuration values, add
// prizes, questions and pictures, credit tokens, print a result's fair-play timeline, check the
// invariants, copy the database.
#pragma once
#include <string>
#include <vector>

namespace agente::server {

class AdminCommand {
public:
    // `args` are the words after "admin"; answers the process exit code. Messages go to
    // stdout (results) and stderr (errors).
    static int Run(const std::vector<std::string>& args);
    static const char* Usage();
};

}  // namespace agente::server
