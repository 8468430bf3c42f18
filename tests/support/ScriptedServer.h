// A scripted HTTP server on 127.0.0.1 for tests: it answers per method and path as a test scripts
// it and records every request it receives, so a test can check what the real HTTP client sent.
//
// It listens on a free port from the constructor until the destructor, on a thread of its own.
// A reply can be delayed, or held back until ReleaseHeld() or the server stops (a client that
// gives up meanwhile sees no answer). Unscripted paths get 404 with a JSON body.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

namespace testsupport {

class ScriptedServer {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;

    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
        Fields headers;
        double delaySeconds = 0;
        // Keeps the answer back until ReleaseHeld() or the server stops.
        bool hold = false;
    };

    struct Request {
        std::string method;
        std::string path;    // decoded, without the query
        std::string target;  // as sent: path and query
        Fields query;        // decoded, in the order sent
        Fields headers;      // as received, names as sent
        Fields form;         // urlencoded body fields, decoded, in the order sent
        std::string body;    // raw body

        // Header values by name, ignoring case; nullopt when absent.
        std::optional<std::string> Header(std::string_view name) const;
        std::optional<std::string> FormField(std::string_view name) const;
        std::optional<std::string> QueryParam(std::string_view name) const;
    };

    struct Options {
        // Serves https with this certificate and key (PEM files) when both are set.
        std::string certFile;
        std::string keyFile;
    };

    ScriptedServer();
    explicit ScriptedServer(Options options);
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    // False when it could not listen (for https: the certificate or key did not load).
    bool Running() const { return port_ > 0; }
    int Port() const { return port_; }
    // "http://127.0.0.1:PORT" (https when serving TLS).
    std::string BaseUrl() const;
    std::string Url(std::string_view path) const { return BaseUrl() + std::string(path); }

    // The standing reply for METHOD PATH ("GET", "/api/x.php"), replacing an earlier one.
    void On(std::string method, std::string path, Reply reply);
    // A one-time reply, used before the standing one; several queue up in order.
    void Once(std::string method, std::string path, Reply reply);

    std::vector<Request> Requests() const;
    std::vector<Request> RequestsTo(std::string_view path) const;
    size_t RequestCount() const;
    // Waits (wall time) until at least `count` requests arrived.
    bool WaitForRequests(size_t count, double timeoutSeconds) const;

    // Answers being held back now.
    int HeldCount() const;
    // Waits (wall time) until exactly `count` answers are held back.
    bool WaitForHeld(int count, double timeoutSeconds) const;
    // Lets every answer held back now go; from then on they no longer count as held, whenever
    // their threads get to send them.
    void ReleaseHeld();

    // Decodes an application/x-www-form-urlencoded text ('+' is a space), keeping the order.
    static Fields ParseUrlEncoded(std::string_view text);

private:
    struct Script {
        std::optional<Reply> standing;
        std::deque<Reply> once;
    };
    // Records the request and picks its reply (the next one-time reply, else the standing one).
    Reply Record(Request request);
    // Waits out the reply's delay, then its hold; both end early when the server stops.
    void Wait(const Reply& reply);

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    bool tls_ = false;
    int port_ = 0;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::map<std::pair<std::string, std::string>, Script> scripts_;
    std::vector<Request> requests_;
    int held_ = 0;
    uint64_t releases_ = 0;
    bool stopping_ = false;
};

}  // namespace testsupport
