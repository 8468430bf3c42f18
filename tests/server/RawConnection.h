// A bare TCP connection to the server under test, for what an HTTP client library will not do:
// send a request a byte at a time, stop halfway, pipeline, or just hold the socket open.
#pragma once
#include <chrono>
#include <string>
#include <string_view>

namespace agente::server::test {

class RawConnection {
public:
    // Connects to 127.0.0.1:port from the loopback address `from` (127.0.0.x: another client
    // address as the server sees it); Connected() tells whether it did.
    explicit RawConnection(int port, const char* from = "127.0.0.1");
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;
    RawConnection(RawConnection&& other) noexcept;

    bool Connected() const { return fd_ >= 0; }
    // False when the server has closed or reset the connection.
    bool Send(std::string_view bytes);
    // One whole answer (head, and a body of its Content-Length), waiting up to `wait`; empty
    // when the connection closed first or nothing came in time. With `headOnly`, the head alone
    // (an answer to HEAD states a length it does not carry).
    std::string ReadAnswer(std::chrono::milliseconds wait, bool headOnly = false);
    // True when the server closes (or resets) the connection within `wait`; what arrived before
    // is appended to *got when given.
    bool ClosedWithin(std::chrono::milliseconds wait, std::string* got = nullptr);
    void Close();

private:
    int fd_ = -1;
    std::string pending_;
};

// The status of an answer's first line ("HTTP/1.1 200 OK" → 200), 0 when there is none.
int StatusOf(const std::string& answer);
// The body after the head.
std::string BodyOf(const std::string& answer);
// A header's value (name without case), empty when absent.
std::string HeaderOf(const std::string& answer, std::string_view name);

}  // namespace agente::server::test
