// The network side of the HTTP front: accepts connections (plain or TLS) on a few I/O threads,
// holds each one for a memory buffer and a timer while its request arrives, hands complete
// requests to a worker pool, and writes the answers back. Caps connections in all and per
// client address, keeps a share of them for addresses that hold none, and when full closes the
// oldest idle connection for a new one; bounds the bytes of bodies held (BodyBudget). On Stop()
// it drains: no new connections, every accepted request answered.
#pragma once
#include <sys/socket.h>

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/core/Result.h"
#include "server/http/BodyBudget.h"
#include "server/http/HttpConnectionBase.h"
#include "server/http/HttpLimits.h"
#include "server/http/HttpRequest.h"
#include "server/http/Reply.h"
#include "server/http/WorkerPool.h"

namespace agente::server {

class HttpListener {
public:
    // Answers one complete request; runs on a worker thread and may block.
    using Handler = std::function<Reply(const HttpRequest&)>;

    // The seconds since the Unix epoch that every answer's `Date` header states.
    using Now = std::function<std::time_t()>;

    // Without `now`, the system clock.
    HttpListener(HttpLimits limits, Handler handler, Now now = {});
    ~HttpListener();
    HttpListener(const HttpListener&) = delete;
    HttpListener& operator=(const HttpListener&) = delete;

    // Binds host:port (0 picks a free port) and listens; with a certificate and key, TLS.
    Status Bind(const std::string& host, int port, const std::string& tlsCert,
                const std::string& tlsKey);
    int Port() const { return port_; }
    bool Tls() const { return ssl_.has_value(); }
    // Serves until Stop() has drained every connection; blocks the calling thread.
    void Run();
    // Safe from any thread, any number of times, also before Run().
    void Stop();
    // True once Run() has begun serving, also after it has returned (so that a caller waiting
    // for the start never waits for a run that already ended).
    bool IsRunning() const { return running_; }

    // For the connections.
    const HttpLimits& Limits() const { return limits_; }
    bool Stopping() const { return stopping_; }
    // The `Date` header's text for an answer written now.
    std::string DateHeader() const;
    // Runs the handler for `request` on a worker, then `done` with its reply; a light
    // connection's request goes before the others waiting (WorkerPool).
    void Submit(HttpRequest request, std::function<void(Reply)> done, bool light);
    void Release(uint64_t id, const std::string& address);
    BodyBudget& Budget() { return budget_; }
    // A body refused for want of budget (503): logged with the count, at most once in a while.
    void NoteBodyRefused(const std::string& address);

private:
    void Accept();
    void OnAccept(int fd, const sockaddr_storage& peer, socklen_t length);
    // The I/O context a new connection lives on (see the contexts below).
    size_t HomeFor(bool light);
    void BeginDrain();
    void FinishDrain();
    // Whether a connection from an address that holds `fromThere` may be taken now; when only
    // the global cap stands in the way, the oldest idle connection is closed to make room.
    bool Admit(int fromThere, std::shared_ptr<HttpConnectionBase>& evicted);
    struct Held {
        std::weak_ptr<HttpConnectionBase> connection;
        // Alive as long as the entry: the connection's destructor removes it first.
        HttpConnectionBase* raw = nullptr;
        std::string address;
        size_t home = 0;
    };
    // Refusals of one kind, logged at most once in a while with their count.
    struct RefusalLog {
        int64_t sinceLog = 0;
        int64_t lastLog = 0;
    };
    void Note(RefusalLog& log, const std::string& what, const std::string& address);

    HttpLimits limits_;
    Handler handler_;
    Now now_;
    // Declared before the I/O context: connections whose handlers the context still holds when
    // it is destroyed release their places here.
    std::mutex mutex_;
    uint64_t nextId_ = 1;
    std::unordered_map<uint64_t, Held> connections_;
    std::unordered_map<std::string, int> perAddress_;
    // Connections held on each I/O context.
    std::vector<int> homeLoad_;
    bool drainFinished_ = false;
    RefusalLog refusedConnections_;
    // Until then (steady milliseconds) a full server looks for no idle connection.
    int64_t noIdleUntilMs_ = 0;
    std::mutex bodyLogMutex_;
    RefusalLog refusedBodies_;
    BodyBudget budget_;
    std::atomic<bool> running_{false};
    std::atomic<bool> stopping_{false};
    std::atomic<bool> destroying_{false};

    // One I/O context per I/O thread, each running its own event loop: a connection lives on
    // one of them, so the threads share no queue and no lock. The first holds the listening
    // socket and the timers of the listener, and with two or more it takes only light
    // connections (those an address opens while it holds fewer than
    // HttpLimits::kLightConnections): however busy a few addresses keep the others with their
    // many connections, a new client is accepted, read and answered on a thread that waits
    // behind a few connections, not behind hundreds. A connection goes to the allowed context
    // holding fewest.
    std::vector<std::unique_ptr<boost::asio::io_context>> ios_;
    boost::asio::io_context& io_;
    std::vector<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> guards_;
    size_t nextContext_ = 0;
    boost::asio::ip::tcp::acceptor acceptor_;
    boost::asio::steady_timer retryTimer_;
    boost::asio::steady_timer drainTimer_;
    std::optional<boost::asio::ssl::context> ssl_;
    std::unique_ptr<WorkerPool> workers_;
    int port_ = 0;
    boost::asio::ip::tcp protocol_ = boost::asio::ip::tcp::v4();
};

}  // namespace agente::server
