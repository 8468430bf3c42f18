// The PostgreSQL cluster of the server tests: the one ctest started for the run (its URL in
// AGENTE_BINARY_DIR/pgtest/url), or, when a test program runs on its own, one this process
// starts with tests/server/pg_cluster.sh and stops at exit. Each test gets a database of its
// own. When no cluster can start, the reason is returned and the test fails with it.
#pragma once
#include <string>

namespace agente::server::test {

class PgTestCluster {
public:
    // The URL of a new, empty database; empty with the reason in `error` when there is none.
    static std::string NewDatabase(std::string& error);
    // Drops a database made by NewDatabase, closing what is still connected to it.
    static void DropDatabase(const std::string& url);
};

}  // namespace agente::server::test
