// The scripted loopback server: every request goes through one handler that records it and
// answers from the script.
#include "tests/support/ScriptedServer.h"

#include <httplib.h>

#include <strings.h>
#include <algorithm>
#include <chrono>

namespace testsupport {
namespace {

// Serves scripted replies over loopback HTTP or HTTPS and keeps every request it handles for the
// test to inspect. The handler turns the library's request into a Request, Record stores it and
// picks the reply, and Wait then applies that reply's delay or hold before it is sent. One mutex
// guards the scripts, the recorded requests and the hold counters, and one condition variable
// announces changes to them. Handler threads sleep on it for a release or shutdown, and test
// threads for requests or held answers.
bool SameName(std::string_view a, std::string_view b) {
    // The views need not end in a null, so the lengths are compared first and bound the
    // comparison.
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::optional<std::string> Find(const ScriptedServer::Fields& fields, std::string_view name,
                                bool ignoreCase) {
    // The first match wins: with a=1 and a=2 the lookup gives 1, and the second is seen only by
    // walking the fields.
    for (const auto& [k, v] : fields)
        if (ignoreCase ? SameName(k, name) : k == name) return v;
    return std::nullopt;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Undoes form encoding: "a%2Bb+c" becomes "a+b c", since %2B is 2 * 16 + 11 = 43, the plus sign. A
// percent sign without two hex digits after it is kept as it stands, so "5%" and "%zz" come out
// unchanged.
std::string Decode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 &&
                   HexValue(s[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// httplib files the peer's and its own address among the headers; they were never sent.
bool IsPseudoHeader(std::string_view name) {
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
           name == "LOCAL_PORT";
}

}  // namespace

std::optional<std::string> ScriptedServer::Request::Header(std::string_view name) const {
    return Find(headers, name, true);
}
std::optional<std::string> ScriptedServer::Request::FormField(std::string_view name) const {
    return Find(form, name, false);
}
std::optional<std::string> ScriptedServer::Request::QueryParam(std::string_view name) const {
    return Find(query, name, false);
}

// Splits before decoding, so an encoded & or = stays inside its value: "a=1&&b=x%3Dy&c" gives
// a="1", b="x=y" and c="", the empty piece being skipped. Repeated names are all kept, in order.
ScriptedServer::Fields ScriptedServer::ParseUrlEncoded(std::string_view text) {
    Fields out;
    for (size_t start = 0; start < text.size();) {
        size_t end = std::min(text.find('&', start), text.size());
        std::string_view piece = text.substr(start, end - start);
        if (!piece.empty()) {
            size_t eq = piece.find('=');
            if (eq == std::string_view::npos)
                out.emplace_back(Decode(piece), "");
            else
                out.emplace_back(Decode(piece.substr(0, eq)), Decode(piece.substr(eq + 1)));
        }
        start = end + 1;
    }
    return out;
}

ScriptedServer::ScriptedServer() : ScriptedServer(Options{}) {}

ScriptedServer::ScriptedServer(Options options) {
    tls_ = !options.certFile.empty() && !options.keyFile.empty();
    if (tls_) {
        auto ssl =
            std::make_unique<httplib::SSLServer>(options.certFile.c_str(), options.keyFile.c_str());
        // Returning here leaves server_ null and no thread started; the destructor checks for
        // both.
        if (!ssl->is_valid()) return;
        server_ = std::move(ssl);
    } else {
        server_ = std::make_unique<httplib::Server>();
    }
    // No routes: every request falls through to the error handler, which answers them all, so
    // the script decides every status (the library has already read the body by then).
    server_->set_error_handler(httplib::Server::HandlerWithResponse(
        [this](const httplib::Request& req, httplib::Response& res) {
            Request r;
            r.method = req.method;
            r.path = req.path;
            r.target = req.target;
            r.body = req.body;
            for (const auto& [k, v] : req.headers)
                if (!IsPseudoHeader(k)) r.headers.emplace_back(k, v);
            size_t q = req.target.find('?');
            if (q != std::string::npos)
                r.query = ParseUrlEncoded(std::string_view(req.target).substr(q + 1));
            std::string type = req.get_header_value("Content-Type");
            // A prefix test, so a charset parameter after the type is accepted. For other types
            // the form stays empty and the body is still there raw.
            if (type.rfind("application/x-www-form-urlencoded", 0) == 0)
                r.form = ParseUrlEncoded(req.body);
            // Recording comes before waiting, so a test can see a request while its answer is
            // still being delayed or held.
            Reply reply = Record(std::move(r));
            Wait(reply);
            res.status = reply.status;
            for (const auto& [k, v] : reply.headers) res.set_header(k, v);
            res.set_content(reply.body, reply.contentType);
            return httplib::Server::HandlerResponse::Handled;
        }));
    // One request per connection: no idle keep-alive connection can delay the shutdown.
    server_->set_keep_alive_max_count(1);
    int port = server_->bind_to_any_port("127.0.0.1");
    if (port <= 0) return;
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() only works once the accept loop runs.
    for (int i = 0; i < 5000 && !server_->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Reached once the loop runs or after 5000 sleeps of 1 ms, so the wait is bounded at roughly 5
    // seconds or somewhat more.
    port_ = port;
}

ScriptedServer::~ScriptedServer() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so that a handler between testing its condition and going to sleep
        // cannot miss the wake-up. Handlers must be let go before the join below, or a held answer
        // would keep the server thread from ending.
        stopping_ = true;
    }
    changed_.notify_all();
    if (server_) server_->stop();
    if (thread_.joinable()) thread_.join();
}

std::string ScriptedServer::BaseUrl() const {
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

void ScriptedServer::On(std::string method, std::string path, Reply reply) {
    std::lock_guard lock(mutex_);
    // Replaces an earlier standing reply for the same method and path, and leaves queued one-time
    // replies in place.
    scripts_[{std::move(method), std::move(path)}].standing = std::move(reply);
}

void ScriptedServer::Once(std::string method, std::string path, Reply reply) {
    std::lock_guard lock(mutex_);
    scripts_[{std::move(method), std::move(path)}].once.push_back(std::move(reply));
}

ScriptedServer::Reply ScriptedServer::Record(Request request) {
    // The reply is chosen and the request stored under one lock, so with concurrent requests the
    // order of Requests() matches the order in which one-time replies were used up.
    std::lock_guard lock(mutex_);
    Reply reply;
    auto it = scripts_.find({request.method, request.path});
    // One-time replies go first, oldest first, then the standing one. With Once(A), Once(B) and
    // On(C), four requests get A, B, C, C.
    if (it != scripts_.end() && !it->second.once.empty()) {
        reply = std::move(it->second.once.front());
        it->second.once.pop_front();
    } else if (it != scripts_.end() && it->second.standing) {
        reply = *it->second.standing;
    } else {
        reply.status = 404;
        reply.body = R"({"ok":false,"msg":"Sem resposta preparada."})";
    }
    requests_.push_back(std::move(request));
    changed_.notify_all();
    return reply;
}

void ScriptedServer::Wait(const Reply& reply) {
    std::unique_lock lock(mutex_);
    // Waiting gives up the mutex, so other requests are recorded meanwhile. Shutdown cuts the
    // delay short, and a reply with both settings is delayed first and held after.
    if (reply.delaySeconds > 0)
        changed_.wait_for(lock, std::chrono::duration<double>(reply.delaySeconds),
                          [this] { return stopping_; });
    if (reply.hold && !stopping_) {
        ++held_;
        changed_.notify_all();
        // Remembers the release number at the start of the hold: one that begins at 3 ends when
        // the number becomes 4. Releases made earlier therefore do not let this answer through.
        uint64_t release = releases_;
        changed_.wait(lock, [&] { return stopping_ || releases_ != release; });
        // A released answer left the count in ReleaseHeld itself: this thread may wake long
        // after on a busy machine, and a caller must not count it as held again meanwhile.
        if (releases_ == release) --held_;
        changed_.notify_all();
    }
}

std::vector<ScriptedServer::Request> ScriptedServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<ScriptedServer::Request> ScriptedServer::RequestsTo(std::string_view path) const {
    std::lock_guard lock(mutex_);
    std::vector<Request> out;
    for (const auto& r : requests_)
        if (r.path == path) out.push_back(r);
    return out;
}

size_t ScriptedServer::RequestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

bool ScriptedServer::WaitForRequests(size_t count, double timeoutSeconds) const {
    std::unique_lock lock(mutex_);
    // Counts from the server's start, including requests answered with the 404 fallback, and
    // returns at once if enough have already come.
    return changed_.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                             [&] { return requests_.size() >= count; });
}

int ScriptedServer::HeldCount() const {
    std::lock_guard lock(mutex_);
    return held_;
}

bool ScriptedServer::WaitForHeld(int count, double timeoutSeconds) const {
    std::unique_lock lock(mutex_);
    // Needs exactly `count` held answers, unlike the request wait: with 3 held, waiting for 2
    // times out unless the number changes.
    return changed_.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                             [&] { return held_ == count; });
}

void ScriptedServer::ReleaseHeld() {
    {
        std::lock_guard lock(mutex_);
        // Lets go of the answers held at this moment only; a later one waits for the next call.
        // Zeroing the count here makes HeldCount() correct as soon as this returns.
        ++releases_;
        held_ = 0;
    }
    changed_.notify_all();
}

}  // namespace testsupport
