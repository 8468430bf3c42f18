// agente-server under hostile clients, on loopback (127.0.0.x gives as many client addresses as
// wanted): the server's memory while 2,048 connections each hold a 1 MiB body short of its last
// byte, from one address and from 200 (goal: at most 256 MB over the idle server); and how long
// a client from a fresh address waits for an answer while 6 addresses try to hold 10,500
// keep-alive connections (goal: within 50 ms), beside the same with the per-address cap the
// server had before (2,048).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/ServerChild.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

long RssKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// A non-blocking connection from `from` to the server; -1 when it could not be made.
int Connect(const std::string& from, int port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in src{};
    src.sin_family = AF_INET;
    inet_pton(AF_INET, from.c_str(), &src.sin_addr);
    sockaddr_in dst{};
    dst.sin_family = AF_INET;
    dst.sin_port = htons(static_cast<uint16_t>(port));
    dst.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr*>(&src), sizeof src) != 0 ||
        connect(fd, reinterpret_cast<sockaddr*>(&dst), sizeof dst) != 0) {
        close(fd);
        return -1;
    }
    fcntl(fd, F_SETFL, O_NONBLOCK);
    return fd;
}

std::string Address(int n) {
    return "127.0." + std::to_string(1 + n / 250) + "." + std::to_string(2 + n % 250);
}

// Each of `connections` (spread over `addresses`) sends a login form of 1 MiB but its last
// byte, as fast as the server takes it; the server's peak memory over its idle memory, in MB.
double HeldBodies(benchsupport::ServerChild& server, int connections, int addresses) {
    const size_t body = 1024 * 1024;
    std::string request =
        "POST /api/login.php HTTP/1.1\r\nHost: t\r\n"
        "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
        std::to_string(body) + "\r\n\r\nemail=" + std::string(body - 7, 'a');
    long idle = RssKb(server.pid), peak = idle;
    struct Held {
        int fd;
        size_t sent;
    };
    std::vector<Held> held;
    for (int i = 0; i < connections; ++i)
        if (int fd = Connect(Address(i % addresses), server.port); fd >= 0) held.push_back({fd, 0});
    auto until = Clock::now() + 4s;
    while (Clock::now() < until) {
        for (auto& h : held) {
            if (h.fd < 0 || h.sent == request.size()) continue;
            ssize_t n = send(h.fd, request.data() + h.sent, request.size() - h.sent, MSG_NOSIGNAL);
            if (n > 0)
                h.sent += static_cast<size_t>(n);
            else if (n < 0 && errno != EAGAIN) {
                close(h.fd);
                h.fd = -1;
            }
        }
        peak = std::max(peak, RssKb(server.pid));
        std::this_thread::sleep_for(20ms);
    }
    for (auto& h : held)
        if (h.fd >= 0) close(h.fd);
    std::this_thread::sleep_for(1s);
    return static_cast<double>(peak - idle) / 1024.0;
}

// 6 addresses open 1,750 keep-alive connections each and send a request on every one they hold
// every half second; meanwhile a client from a seventh address connects and asks for the
// version, 20 times. The slowest and the median of its waits, in ms (-1: never answered).
std::pair<double, double> FreshAddressWhileHeld(benchsupport::ServerChild& server) {
    const std::string get = "GET /api/get_versao.php HTTP/1.1\r\nHost: t\r\n\r\n";
    std::vector<int> fds;
    for (int a = 0; a < 6; ++a)
        for (int i = 0; i < 1750; ++i)
            if (int fd = Connect("127.0.5." + std::to_string(a + 2), server.port); fd >= 0)
                fds.push_back(fd);
    std::vector<double> waits;
    char buf[65536];
    auto keepBusy = [&] {
        for (int& fd : fds) {
            if (fd < 0) continue;
            while (recv(fd, buf, sizeof buf, 0) > 0) {
            }
            if (send(fd, get.data(), get.size(), MSG_NOSIGNAL) < 0 && errno != EAGAIN) {
                close(fd);
                fd = -1;
            }
        }
    };
    keepBusy();
    std::this_thread::sleep_for(500ms);
    for (int round = 0; round < 20; ++round) {
        keepBusy();
        auto t0 = Clock::now();
        int fd = Connect("127.0.6.2", server.port);
        double wait = -1;
        if (fd >= 0 && send(fd, get.data(), get.size(), MSG_NOSIGNAL) > 0) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 2000) > 0 && recv(fd, buf, sizeof buf, 0) > 0)
                wait = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        }
        if (fd >= 0) close(fd);
        waits.push_back(wait);
        std::this_thread::sleep_for(500ms);
    }
    for (int fd : fds)
        if (fd >= 0) close(fd);
    std::this_thread::sleep_for(1s);
    bool lost = std::find(waits.begin(), waits.end(), -1.0) != waits.end();
    std::sort(waits.begin(), waits.end());
    return {lost ? -1 : waits.back(), waits[waits.size() / 2]};
}

}  // namespace

int main() {
    signal(SIGPIPE, SIG_IGN);
    // 10,500 connections on each side (the server inherits the limit).
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
    if (files.rlim_cur < 12000) {
        std::fprintf(stderr,
                     "server_hostile: only %lu descriptors (ulimit -Hn), 12000 needed: skipped\n",
                     static_cast<unsigned long>(files.rlim_cur));
        return 0;
    }
    char tmpl[] = "/tmp/agente-hostile-bench-XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    std::string dir = tmpl;
    auto start = [&](benchsupport::ServerChild& s, const std::string& name,
                     std::vector<std::string> extra) {
        std::vector<std::string> args = {
            "--port", "0", "--db", dir + "/server.db", "--outbox", dir + "/outbox", "--quiet"};
        args.insert(args.end(), extra.begin(), extra.end());
        bool ok = s.Start(args, dir + "/" + name + ".log");
        if (!ok)
            std::fprintf(stderr, "server_hostile: the server did not start (%s)\n", name.c_str());
        return ok;
    };
    int rc = 0;
    {
        benchsupport::ServerChild s;
        if (start(s, "bodies", {"--max-connections-per-address", "2048"})) {
            double one = HeldBodies(s, 2048, 1);
            double many = HeldBodies(s, 2048, 200);
            std::printf(
                "2,048 held 1 MiB bodies, one address:   %7.1f MB over idle (goal <= 256)\n", one);
            std::printf(
                "2,048 held 1 MiB bodies, 200 addresses: %7.1f MB over idle (goal <= 256)\n", many);
        } else {
            rc = 1;
        }
    }
    for (auto [name, extra] :
         {std::pair<const char*, std::vector<std::string>>{"now", {}},
          {"before (2,048 per address)", {"--max-connections-per-address", "2048"}}}) {
        benchsupport::ServerChild s;
        if (!start(s, "held", extra)) {
            rc = 1;
            continue;
        }
        auto [slowest, median] = FreshAddressWhileHeld(s);
        if (slowest < 0)
            std::printf(
                "fresh address, 6 addresses holding 10,500, %s: some never answered "
                "(median %.1f ms)\n",
                name, median);
        else
            std::printf(
                "fresh address, 6 addresses holding 10,500, %s: slowest %.1f ms, median "
                "%.1f ms (goal <= 50)\n",
                name, slowest, median);
    }
    std::filesystem::remove_all(dir);
    return rc;
}
