// A bare TCP connection to the server under test.
#include "tests/server/RawConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <strings.h>
#include <algorithm>
#include <cstdlib>

namespace agente::server::test {

// Binds to `from` before connecting, so the server sees that address as the client. Any failure
// after the socket is made goes through Close(), which leaves fd_ at -1, and Connected() reads
// just that.
RawConnection::RawConnection(int port, const char* from) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return;
    sockaddr_in source{};
    source.sin_family = AF_INET;
    // The source port stays 0, so the kernel picks a free one and several connections can share
    // one `from`.
    if (inet_pton(AF_INET, from, &source.sin_addr) != 1 ||
        bind(fd_, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0) {
        Close();
        return;
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) Close();
}

RawConnection::~RawConnection() {
    Close();
}

RawConnection::RawConnection(RawConnection&& other) noexcept
    : fd_(other.fd_), pending_(std::move(other.pending_)) {
    // The moved-from object must give up the descriptor, or its destructor would close the socket
    // the new object now uses.
    other.fd_ = -1;
}

void RawConnection::Close() {
    if (fd_ >= 0) close(fd_);
    // With -1 a second Close() does nothing, and Send and the readers see that there is no socket.
    fd_ = -1;
}

bool RawConnection::Send(std::string_view bytes) {
    while (!bytes.empty()) {
        if (fd_ < 0) return false;
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; SIGPIPE would
        // end the whole test program.
        ssize_t n = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0) return false;
        // send may take only part of the bytes, so the loop goes on with the rest.
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

namespace {

// The length of a whole answer at the start of `text`, or 0 while it is incomplete.
size_t WholeAnswer(const std::string& text, bool headOnly) {
    size_t headEnd = text.find("\r\n\r\n");
    if (headEnd == std::string::npos) return 0;
    if (headOnly) return headEnd + 4;
    std::string length = HeaderOf(text.substr(0, headEnd + 4), "Content-Length");
    // An answer without Content-Length counts as having no body. With the blank line at offset 36
    // and a length of 5, the whole answer is 36 + 4 + 5 = 45 bytes.
    size_t body = length.empty() ? 0 : std::strtoul(length.c_str(), nullptr, 10);
    size_t total = headEnd + 4 + body;
    return text.size() >= total ? total : 0;
}

}  // namespace

std::string RawConnection::ReadAnswer(std::chrono::milliseconds wait, bool headOnly) {
    auto until = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (size_t n = WholeAnswer(pending_, headOnly)) {
            std::string answer = pending_.substr(0, n);
            // Bytes of the next pipelined answer stay in pending_, where the next call looks
            // before it reads the socket.
            pending_.erase(0, n);
            return answer;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        if (fd_ < 0 || left.count() <= 0) return {};
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return {};
        char buf[65536];
        ssize_t n = recv(fd_, buf, sizeof buf, 0);
        // A half-received answer stays in pending_, so ClosedWithin can still hand it over.
        if (n <= 0) return {};
        pending_.append(buf, static_cast<size_t>(n));
    }
}

bool RawConnection::ClosedWithin(std::chrono::milliseconds wait, std::string* got) {
    auto until = std::chrono::steady_clock::now() + wait;
    if (got) *got += pending_;
    pending_.clear();
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        if (fd_ < 0) return true;
        // Looked at once even with no time left: a connection already closed says so.
        pollfd p{fd_, POLLIN, 0};
        // The clamp matters because poll takes a negative timeout as "wait for ever".
        if (poll(&p, 1, static_cast<int>(std::max<long>(0, left.count()))) <= 0) return false;
        char buf[65536];
        ssize_t n = recv(fd_, buf, sizeof buf, 0);
        if (n <= 0) return true;
        if (got) got->append(buf, static_cast<size_t>(n));
    }
}

int StatusOf(const std::string& answer) {
    if (answer.rfind("HTTP/1.", 0) != 0 || answer.size() < 12) return 0;
    // In "HTTP/1.1 200 OK" the status starts at offset 9, and the 12 characters asked for above
    // reach its third digit.
    return std::atoi(answer.c_str() + 9);
}

std::string BodyOf(const std::string& answer) {
    size_t headEnd = answer.find("\r\n\r\n");
    return headEnd == std::string::npos ? std::string() : answer.substr(headEnd + 4);
}

std::string HeaderOf(const std::string& answer, std::string_view name) {
    size_t headEnd = answer.find("\r\n\r\n");
    size_t pos = answer.find("\r\n");
    while (pos != std::string::npos && pos < headEnd) {
        size_t start = pos + 2;
        size_t end = answer.find("\r\n", start);
        std::string line = answer.substr(start, end - start);
        size_t colon = line.find(':');
        // The colon must stand right after a name of this length, so a longer header with the same
        // beginning does not match.
        if (colon == name.size() && strncasecmp(line.c_str(), name.data(), name.size()) == 0) {
            size_t v = colon + 1;
            while (v < line.size() && line[v] == ' ') ++v;
            return line.substr(v);
        }
        pos = end;
    }
    return {};
}

}  // namespace agente::server::test
