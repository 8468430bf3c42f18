// The server tests' PostgreSQL cluster and their per-test databases.
#include "tests/server/PgTestCluster.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>

#include "server/storage/PgConnection.h"

// Gives each test a database of its own on one PostgreSQL cluster shared by the process. The first
// use of Shared looks for a cluster that is already running, named by a URL file in the build
// folder, and otherwise starts one through the script. NewDatabase and DropDatabase then send
// their SQL over the cluster's URL and derive a database's URL from it, or its name from the URL.
// A cluster started here is stopped when the process exits; one found running is left alone.
extern char** environ;

namespace agente::server::test {

namespace {

const std::string kScript = std::string(AGENTE_SOURCE_DIR) + "/tests/server/pg_cluster.sh";

// A missing file gives the empty text, which Shared takes to mean that no cluster has been
// prepared.
std::string ReadLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// Runs the cluster script; its exit code, with its output in `output`.
int RunScript(const std::string& command, const std::string& dir, std::string& output) {
    // The log lies beside the folder, not in it: for /tmp/x it is /tmp/x.log. It is removed once
    // its text is in `output`.
    std::string log = dir + ".log";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    std::string script = kScript;
    // Copies, because argv needs writable char pointers and the parameters are const.
    std::string cmd = command, where = dir;
    char* argv[] = {script.data(), cmd.data(), where.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawn(&pid, script.c_str(), &fa, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&fa);
    int status = 0;
    if (rc != 0 || waitpid(pid, &status, 0) < 0) return -1;
    std::ifstream in(log);
    std::stringstream ss;
    ss << in.rdbuf();
    output = ss.str();
    std::remove(log.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// An empty `url` means that there is no usable cluster, and `error` is then what NewDatabase hands
// to the test.
struct Cluster {
    std::string url;
    std::string error;
    std::string ownDir;  // set when this process started it

    ~Cluster() {
        std::string out;
        if (!ownDir.empty()) RunScript("stop", ownDir, out);
    }
};

Cluster& Shared() {
    static Cluster cluster;
    static std::once_flag once;
    // Concurrent first callers wait here until the outcome is known. A failure is kept too:
    // returning normally counts as done, so later tests get the same error without another start
    // being tried.
    std::call_once(once, [] {
        cluster.url = ReadLine(std::string(AGENTE_BINARY_DIR) + "/pgtest/url");
        if (!cluster.url.empty()) {
            // The URL file may outlive its cluster, so a connection is tried; if that fails, the
            // URL is cleared and a new cluster is started below.
            if (PgConnection::Open(cluster.url)) return;
            cluster.url.clear();
        }
        // A writable array, because mkdtemp replaces the X's in place with the name it created.
        char tmpl[] = "/tmp/agente-pg-XXXXXX";
        if (!mkdtemp(tmpl)) {
            cluster.error = "não foi possível criar a pasta do cluster";
            return;
        }
        std::string dir = tmpl;
        std::string out;
        int rc = RunScript("start", dir, out);
        if (rc != 0) {
            cluster.error = "o PostgreSQL de teste não arrancou (" + kScript + " start, código " +
                            std::to_string(rc) + "):\n" + out;
            return;
        }
        // Set only after a successful start, so the destructor does not run "stop" for a start
        // that failed.
        cluster.ownDir = dir;
        cluster.url = ReadLine(dir + "/url");
    });
    return cluster;
}

// "postgresql:///postgres?host=..." with the database name replaced.
std::string WithDatabase(const std::string& url, const std::string& name) {
    size_t start = url.find(":///");
    size_t end = url.find('?');
    if (start == std::string::npos || end == std::string::npos) return {};
    return url.substr(0, start + 4) + name + url.substr(end);
}

// Returns the empty text on success, otherwise the message of the connection or of the statement.
std::string Run(const std::string& url, const std::string& sql) {
    auto c = PgConnection::Open(url);
    if (!c) return c.message;
    if (!(*c)->Exec(sql.c_str())) return (*c)->ErrorText();
    return {};
}

}  // namespace

std::string PgTestCluster::NewDatabase(std::string& error) {
    Cluster& cluster = Shared();
    if (cluster.url.empty()) {
        error = cluster.error;
        return {};
    }
    static std::atomic<int> sequence{0};
    // The pid separates test processes that share a prepared cluster, and the counter separates
    // calls within one: process 4321 gets teste_4321_0, then teste_4321_1. Lower-case letters,
    // digits and underscores need no quoting in SQL.
    std::string name =
        "teste_" + std::to_string(getpid()) + "_" + std::to_string(sequence.fetch_add(1));
    // FILE_COPY copies the template's files instead of logging each block to the WAL.
    error = Run(cluster.url, "CREATE DATABASE " + name + " STRATEGY FILE_COPY");
    if (!error.empty()) return {};
    return WithDatabase(cluster.url, name);
}

void PgTestCluster::DropDatabase(const std::string& url) {
    Cluster& cluster = Shared();
    size_t start = url.find(":///");
    size_t end = url.find('?');
    if (cluster.url.empty() || start == std::string::npos || end == std::string::npos) return;
    // The reverse of WithDatabase: with `start` 10 and `end` 26, the 12 characters from 14 on are
    // "teste_4321_0".
    std::string name = url.substr(start + 4, end - start - 4);
    // Sent over the cluster's URL, since PostgreSQL refuses to drop the database a session is
    // connected to. FORCE ends sessions a test has left open; the result is ignored.
    Run(cluster.url, "DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
}

}  // namespace agente::server::test
