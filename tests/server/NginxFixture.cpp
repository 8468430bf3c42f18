// nginx in front of agente-server for the tests.
#include "tests/server/NginxFixture.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

// Runs a real nginx on a loopback port for as long as a test needs it. Start picks a port, has
// Configuration turn the README's example into a server block for it, wraps that in a complete
// nginx.conf, spawns nginx and polls until a connect succeeds. If nginx ends early, the whole
// round is repeated with a new port. pid_ ties the methods together: above zero it names a child
// not yet reaped, which Stop must end.
extern char** environ;

namespace agente::server::test {

namespace {

// A missing or unreadable file gives the empty text. Configuration then reports it as a README
// without the example, and Start can append an error log that was never created.
std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A port nobody listens on now (nginx takes no port 0); another program may still take it before
// nginx does, so Start tries a few.
int FreePort() {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    // The zeroed port asks the kernel to choose a free one, which getsockname then reads back. A
    // result of 0 means that no port was obtained.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    // The port has to be released before nginx can bind it. The socket never listened, so no
    // connection lingers on the port.
    close(fd);
    return port;
}

// Tells whether a TCP connect to the port succeeds; the connection is closed at once without
// sending anything.
bool Accepts(int port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    close(fd);
    return ok;
}

// Replaces the one occurrence of `from` in `text`; false when it is not there.
bool ReplaceOnce(std::string& text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    if (at == std::string::npos) return false;
    text.replace(at, from.size(), to);
    return true;
}

}  // namespace

NginxFixture::~NginxFixture() {
    Stop();
}

std::string NginxFixture::Binary() {
    // The first executable match wins. Fixed paths are tried rather than PATH, which often lacks
    // the sbin folders for ordinary users.
    for (const char* path : {"/usr/sbin/nginx", "/usr/local/sbin/nginx", "/usr/bin/nginx"})
        if (access(path, X_OK) == 0) return path;
    return {};
}

std::string NginxFixture::Configuration(const std::vector<int>& upstreamPorts, int port,
                                        std::string& error) {
    const std::string readme = std::string(AGENTE_SOURCE_DIR) + "/server/README.md";
    std::string text = Slurp(readme);
    // The example: from its upstream to the end of its code block.
    size_t begin = text.find("upstream agente {");
    // When the start is missing, `end` becomes npos as well, so the one check below covers both a
    // missing example and an unclosed code block.
    size_t end = begin == std::string::npos ? begin : text.find("```", begin);
    if (end == std::string::npos) {
        error = readme + " has no nginx example (upstream agente { … }) any more";
        return {};
    }
    std::string example = text.substr(begin, end - begin);
    // The first closing brace ends the upstream block, so everything before it can be replaced
    // without touching the server block that follows.
    size_t close = example.find('}');
    std::string servers = "upstream agente {";
    for (int p : upstreamPorts) servers += " server 127.0.0.1:" + std::to_string(p) + ";";
    example.replace(0, close, servers + " ");
    // Plain HTTP on loopback stands for the example's TLS; the client's address goes on to the
    // servers as the README tells.
    if (!ReplaceOnce(example, "listen 443 ssl;",
                     "listen 127.0.0.1:" + std::to_string(port) +
                         "; proxy_set_header X-Forwarded-For $proxy_add_x_forwarded_for;")) {
        error = readme + ": the nginx example no longer says `listen 443 ssl;`";
        return {};
    }
    return example;
}

bool NginxFixture::Start(const std::vector<int>& upstreamPorts, std::string& error,
                         int workerConnections) {
    std::string nginx = Binary();
    if (nginx.empty()) {
        error = "nginx is not installed (Debian package nginx-light)";
        return false;
    }
    const std::string& p = dir_.Path();
    // These folders back the temp paths set below, which keep nginx away from its built-in
    // locations, where an ordinary user may not be allowed to write.
    for (const char* sub : {"body", "proxy", "fastcgi", "uwsgi", "scgi"})
        std::filesystem::create_directories(p + "/" + sub);
    for (int attempt = 0; attempt < 5; ++attempt) {
        int port = FreePort();
        std::string example = Configuration(upstreamPorts, port, error);
        // Not retried: the README would read the same with another port. `error` already holds the
        // reason.
        if (example.empty()) return false;
        std::ofstream conf(p + "/nginx.conf", std::ios::trunc);
        // As root, the workers would take another user, who may not enter this folder.
        if (geteuid() == 0) conf << "user root;\n";
        // worker_connections counts per worker, so a single worker makes `workerConnections` the
        // limit for the whole nginx. The example goes inside the http block, as upstream and
        // server blocks are valid only there.
        conf << "worker_processes 1;\n"
             << "pid " << p << "/nginx.pid;\n"
             << "error_log " << p << "/error.log warn;\n"
             << "events { worker_connections " << workerConnections << "; }\n"
             << "http {\n"
             << "  access_log " << p << "/access.log;\n"
             << "  client_body_temp_path " << p << "/body;\n"
             << "  proxy_temp_path " << p << "/proxy;\n"
             << "  fastcgi_temp_path " << p << "/fastcgi;\n"
             << "  uwsgi_temp_path " << p << "/uwsgi;\n"
             << "  scgi_temp_path " << p << "/scgi;\n"
             << "  " << example << "\n}\n";
        // Flushes the configuration to disk before nginx is started to read it.
        conf.close();
        // "daemon off;" keeps nginx in the foreground, so that pid_ stays the master process that
        // waitpid and kill must reach. -e names the log for messages that come before the
        // configuration has been read.
        std::vector<std::string> args = {
            nginx, "-p",         p + "/", "-c", p + "/nginx.conf", "-e", p + "/error.log",
            "-g",  "daemon off;"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        std::string out = p + "/stderr.log";
        posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&fa, 1, 2);
        int rc = posix_spawn(&pid_, nginx.c_str(), &fa, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        if (rc != 0) {
            // A failed spawn leaves the pid unspecified; zero keeps Stop and the destructor from
            // signalling some other process.
            pid_ = 0;
            error = "nginx could not be started";
            return false;
        }
        // Each attempt gets its own ten seconds, on a clock that changes of the system time do not
        // move.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            // WNOHANG makes this a poll. A match also reaps the child, so its pid must be
            // forgotten at once, as the system may hand it out again.
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = 0;
                break;  // it ended: most likely the port was taken meanwhile
            }
            if (Accepts(port)) {
                port_ = port;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // pid_ still set means that the deadline passed; zero means that nginx ended, and the next
        // attempt takes a fresh port.
        if (pid_ > 0) break;  // running but never listening: trying again will not help
    }
    error = "nginx did not start: " + Slurp(p + "/stderr.log") + ErrorLog();
    // Ends an nginx that ran without listening; when the last attempt's process has already ended,
    // this does nothing.
    Stop();
    return false;
}

void NginxFixture::Stop() {
    // Makes a second call harmless, such as the destructor's after a test has called Stop itself.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    // 250 polls of 20 ms give nginx about five seconds to shut down before it is killed.
    for (int i = 0; i < 250; ++i) {
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = 0;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid_, SIGKILL);
    // Can block without a limit of its own, because SIGKILL cannot be caught or ignored; it also
    // reaps the child.
    waitpid(pid_, &status, 0);
    pid_ = 0;
}

std::string NginxFixture::ErrorLog() const {
    return Slurp(dir_.Path() + "/error.log");
}

}  // namespace agente::server::test
