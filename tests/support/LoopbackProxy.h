// A TCP proxy on 127.0.0.1 (port 0) in front of a loopback server, for what a client does when an
// answer is lost or late: the answers to the first requests whose bytes contain a marker are held
// back for a while, or dropped (the client's connection closed once the server has answered).
// Everything else passes both ways unchanged; what the clients sent is kept for the test.
#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class LoopbackProxy {
public:
    explicit LoopbackProxy(int upstreamPort);
    ~LoopbackProxy();
    LoopbackProxy(const LoopbackProxy&) = delete;
    LoopbackProxy& operator=(const LoopbackProxy&) = delete;

    // The answers to the next `count` requests containing `marker`: forwarded `seconds` late, or
    // dropped when `seconds` is negative.
    void HoldAnswers(std::string marker, int count, double seconds);
    // Later connections go to this port (the server restarted elsewhere).
    void SetUpstream(int port) { upstream_ = port; }

    bool Started() const { return port_ > 0; }
    int Port() const { return port_; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Answers held back or dropped so far.
    int Held() const { return held_; }
    // Every byte the clients have sent so far (requests, heads and bodies), in arrival order.
    std::string Sent() const;

private:
    void Accept();
    void Relay(int client);
    // Keeps the request bytes just read; whether they ask for their answer to be held (never
    // while the connection holds one already): its delay then.
    bool TakeHold(const std::string& request, bool holdingNow, double& seconds);

    std::atomic<int> upstream_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> held_{0};
    mutable std::mutex mutex_;
    std::string sent_;
    std::string marker_;
    int count_ = 0;
    double seconds_ = 0;
    std::thread acceptor_;
    std::vector<std::thread> relays_;
};

}  // namespace testsupport
