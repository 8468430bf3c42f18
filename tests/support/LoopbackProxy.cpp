// The proxy's threads: one accepts, one per connection relays with poll(2), checking every 20 ms
// whether the proxy stops.
#include "tests/support/LoopbackProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace testsupport {

namespace {

// Relays TCP bytes between clients and a loopback port, delaying or cutting answers on demand.
// Accept gives each client its own Relay thread, which opens a separate upstream connection and
// moves bytes both ways. Each chunk read from a client passes through TakeHold, which records it
// and may use up one of the holds set by HoldAnswers. The mutex guards the recorded bytes and the
// hold settings; the stop flag, upstream port and held count are atomics.
int Connect(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) return fd;
    if (fd >= 0) ::close(fd);
    return -1;
}

bool SendAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a SIGPIPE
        // that would end the test process. A send may take only part of the data, hence the loop.
        ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

LoopbackProxy::LoopbackProxy(int upstreamPort) : upstream_(upstreamPort) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 ||
        ::listen(listener_, 64) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&at), &size) != 0)
        return;
    // The port in `at` was zero at bind, so the system chose one and getsockname wrote it back. An
    // earlier failure leaves port_ at 0, which is what Started() tests.
    port_ = ntohs(at.sin_port);
    acceptor_ = std::thread([this] { Accept(); });
}

LoopbackProxy::~LoopbackProxy() {
    stopping_ = true;
    // Only the acceptor adds to relays_, so once it is joined the vector can be walked without a
    // lock.
    if (acceptor_.joinable()) acceptor_.join();
    for (std::thread& t : relays_) t.join();
    if (listener_ >= 0) ::close(listener_);
}

void LoopbackProxy::HoldAnswers(std::string marker, int count, double seconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    marker_ = std::move(marker);
    count_ = count;
    seconds_ = seconds;
}

std::string LoopbackProxy::Sent() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return sent_;
}

bool LoopbackProxy::TakeHold(const std::string& request, bool holdingNow, double& seconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    sent_ += request;
    // The bytes are recorded before this test, so Sent() includes requests that arrive while an
    // answer is held; they do not use up a hold.
    if (holdingNow) return false;
    if (count_ <= 0 || request.find(marker_) == std::string::npos) return false;
    --count_;
    seconds = seconds_;
    return true;
}

void LoopbackProxy::Accept() {
    while (!stopping_) {
        pollfd p{listener_, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        int client = ::accept(listener_, nullptr, nullptr);
        if (client >= 0) relays_.emplace_back([this, client] { Relay(client); });
    }
}

void LoopbackProxy::Relay(int client) {
    using Clock = std::chrono::steady_clock;
    int server = Connect(upstream_);
    bool holding = false, dropping = false;
    Clock::time_point releaseAt;
    std::string heldBytes;
    char buffer[16384];
    while (!stopping_ && server >= 0) {
        // The 20 ms poll timeout brings the loop back here without traffic, so a 0.5 s hold ends
        // at about 0.50 to 0.52 s. A dropping connection never releases.
        if (holding && !dropping && Clock::now() >= releaseAt) {
            if (!SendAll(client, heldBytes.data(), heldBytes.size())) break;
            heldBytes.clear();
            holding = false;
        }
        pollfd p[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
        if (::poll(p, 2, 20) <= 0) continue;
        if (p[0].revents) {
            ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            double seconds = 0;
            std::string bytes(buffer, static_cast<size_t>(n));
            if (TakeHold(bytes, holding, seconds)) {
                holding = true;
                // A negative delay also puts releaseAt in the past, so the release test above has
                // to check `dropping` as well.
                dropping = seconds < 0;
                releaseAt = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                               std::chrono::duration<double>(seconds));
                ++held_;
            }
            if (!SendAll(server, buffer, static_cast<size_t>(n))) break;
        }
        if (p[1].revents) {
            ssize_t n = ::recv(server, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            // A dropped answer: the server has answered, the client never hears it.
            if (dropping) break;
            if (holding)
                heldBytes.append(buffer, static_cast<size_t>(n));
            else if (!SendAll(client, buffer, static_cast<size_t>(n)))
                break;
        }
    }
    if (server >= 0) ::close(server);
    ::close(client);
}

}  // namespace testsupport
