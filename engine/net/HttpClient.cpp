// The HTTP client on libcurl's multi interface: building transfers, the loopback rule for plain
// http, and completing transfers when Poll finds them finished.
#include "engine/net/HttpClient.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/Product.h"
#include "engine/core/Settings.h"
#include "engine/net/HttpDate.h"

namespace engine {
namespace {

constexpr const char* kCaFileSetting = "http_ca_file";
constexpr const char* kDefaultTimeoutSetting = "http_default_timeout_seconds";
constexpr const char* kMaxBodySetting = "http_max_body_bytes";
// 32 << 20 is 33,554,432 bytes (32 MiB). It is both the declared default and the fallback Send
// passes to GetInt.
constexpr int kDefaultMaxBodyBytes = 32 << 20;

}  // namespace

// A body past the transfer's cap stops the transfer (curl then fails it with a write error),
// so a peer cannot make the client hold whatever it sends.
size_t HttpClient::AppendBody(char* data, size_t size, size_t count, void* transfer) {
    // Returning fewer bytes than curl offered is what makes it abort with a write error; the flag
    // lets Complete tell that case from other write errors. With a cap of 1000 and 900 bytes held,
    // a chunk of 100 is accepted and one of 101 stops the transfer. A cap of 0 turns the check
    // off.
    auto* t = static_cast<HttpTransfer*>(transfer);
    size_t n = size * count;
    if (t->maxBodyBytes_ > 0 && t->response_.body.size() + n > t->maxBodyBytes_) {
        t->bodyTooLarge_ = true;
        return 0;
    }
    std::string& body = t->response_.body;
    const size_t room = n + HttpResponse::kBodyReadRoom;
    // Doubling the capacity keeps a long body from being copied again for each chunk. Either way
    // the string still has at least kBodyReadRoom unused bytes after the append.
    if (body.capacity() - body.size() < room)
        body.reserve(std::max(body.capacity() * 2, body.size() + room));
    body.append(data, n);
    return n;
}

namespace {

// The failure class of a transfer that ended with `code`: a time-out, an answer that began to
// arrive and broke off, or (everything else) no connection to speak of.
HttpFailure FailureOf(int code) {
    // AppendBody's own refusal arrives here as CURLE_WRITE_ERROR. A body refused for its announced
    // length would fall to the default, so Complete overrides the class for both.
    switch (CURLcode(code)) {
        case CURLE_OPERATION_TIMEDOUT:
            return HttpFailure::TimedOut;
        case CURLE_RECV_ERROR:
        case CURLE_PARTIAL_FILE:
        case CURLE_GOT_NOTHING:
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_BAD_CONTENT_ENCODING:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
        case CURLE_WRITE_ERROR:
            return HttpFailure::BrokenAnswer;
        default:
            return HttpFailure::NoConnection;
    }
}

// Returns an empty string when the URL lacks the part. curl allocates the text, so it is copied
// before curl_free.
std::string UrlPart(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || !text) return {};
    std::string out(text);
    curl_free(text);
    return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because this form of std::equal reads as many characters from b
    // as a has. Setting bit 0x20 folds ASCII letters: 'L' (0x4C) becomes 'l' (0x6C).
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x | 0x20) == (y | 0x20);
           });
}

// localhost, 127.0.0.0/8 or ::1, as curl's URL parser hands the host over ("[::1]" for IPv6).
bool IsLoopbackHost(std::string host) {
    if (EqualsIgnoreCase(host, "localhost")) return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        // inet_pton does not accept the brackets, so they come off first.
        host = host.substr(1, host.size() - 2);
        in6_addr v6{};
        return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
    }
    return false;
}

bool HasLineBreakOrNul(std::string_view s) {
    // The explicit length of 3 keeps the NUL in the set; built from the bare literal, the view
    // would end before it.
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// Percent-encodes for a form body, so a space becomes %20. The result is empty if curl cannot
// allocate.
std::string Escape(CURL* easy, const std::string& s) {
    char* escaped = curl_easy_escape(easy, s.data(), static_cast<int>(s.size()));
    std::string out = escaped ? escaped : "";
    curl_free(escaped);
    return out;
}

}  // namespace

void HttpClient::DeclareSettings(Settings& settings) {
    settings.Declare(kCaFileSetting, "",
                     "CA certificate file that verifies the game server's TLS peer "
                     "(empty: the system's store)");
    // Send repeats this 30 as its GetInt fallback, so the two must change together.
    settings.Declare(kDefaultTimeoutSetting, "30",
                     "Seconds a request may take when its caller sets no time-out of its own "
                     "(0: no limit)");
    settings.Declare(kMaxBodySetting, std::to_string(kDefaultMaxBodyBytes),
                     "Largest response body accepted, in bytes; a longer one fails the request "
                     "(0: no limit)");
}

HttpClient::HttpClient(Settings& settings) : settings_(settings) {
    DeclareSettings(settings);
    // curl's global set-up has to come before any other curl call. If the multi handle cannot be
    // created, Send fails each request and Wait returns false.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
    // Callers own the transfers and may keep them longer than the client. Each easy handle is
    // detached before the multi handle is cleaned up, and the back pointer is cleared so that no
    // transfer refers to a destroyed client.
    for (HttpTransfer* t : active_) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(t->easy_));
        t->client_ = nullptr;
    }
    active_.clear();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

// Checks and configures a request, then queues it; network work starts with a later Poll. Problems
// found here come back as a transfer that is already done with its error set, never as a null
// pointer.
std::unique_ptr<HttpTransfer> HttpClient::Send(HttpRequest request) {
    std::unique_ptr<HttpTransfer> t(new HttpTransfer());
    auto fail = [&t](std::string error) {
        t->ReleaseHandles();
        t->response_.error = std::move(error);
        t->response_.failure = HttpFailure::NoConnection;
        t->done_ = true;
        return std::move(t);
    };

    CURLU* url = curl_url();
    t->url_ = url;
    if (!url || !multi_) return fail("Out of memory");
    // The parsed handle checked here is the one given to curl below, so the address that passed
    // the checks is the address used. With no flags set, a URL without a scheme is rejected.
    CURLUcode parsed = curl_url_set(url, CURLUPART_URL, request.url.c_str(), 0);
    if (parsed != CURLUE_OK) return fail(std::string("URL rejected: ") + curl_url_strerror(parsed));
    std::string scheme = UrlPart(url, CURLUPART_SCHEME);
    std::string host = UrlPart(url, CURLUPART_HOST);
    if (scheme != "https" && scheme != "http")
        return fail("Protocol \"" + scheme + "\" not supported: only https is allowed");
    if (scheme == "http" && !IsLoopbackHost(host))
        return fail("Plain http refused for host " + host + ": use https");

    CURL* easy = curl_easy_init();
    t->easy_ = easy;
    if (!easy) return fail("Out of memory");

    for (const auto& [name, value] : request.headers) {
        // A line break in a name or value would start another header line in the request, and a
        // colon would end the name early.
        if (name.empty() || HasLineBreakOrNul(name) || HasLineBreakOrNul(value) ||
            name.find(':') != std::string::npos)
            return fail("Request header refused: empty name, ':' in the name or a line break");
        // "Name;" is curl's way to send a header with an empty value ("Name:" would drop it).
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        t->headers_ = curl_slist_append(t->headers_, line.c_str());
    }
    if (request.method == HttpRequest::Method::Post) {
        for (const auto& [name, value] : request.form) {
            // The separator goes before every pair but the first: a = "x y" and b = "1&2" give
            // a=x%20y&b=1%262.
            if (!t->postBody_.empty()) t->postBody_ += '&';
            t->postBody_ += Escape(easy, name);
            t->postBody_ += '=';
            t->postBody_ += Escape(easy, value);
        }
        t->headers_ =
            curl_slist_append(t->headers_, "Content-Type: application/x-www-form-urlencoded");
        // A header name with nothing after the colon removes curl's own Expect header, so a larger
        // body is not held back for a "100 Continue" reply.
        t->headers_ = curl_slist_append(t->headers_, "Expect:");
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(t->postBody_.size()));
        // curl keeps this pointer without copying, so the body lives in the transfer and must not
        // change from here on.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t->postBody_.c_str());
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }

    curl_easy_setopt(easy, CURLOPT_CURLU, url);
    // Poll gets the transfer back from this pointer. It stays valid when the unique_ptr is moved,
    // since the object itself does not move.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorBuffer_);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpClient::AppendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    // A request can lower the configured cap but not raise it: with 33,554,432 configured, a
    // request for 1000 gets 1000 and one for 40,000,000 keeps the setting. If the setting is 0 or
    // negative, the request's own limit applies alone.
    int maxBody = settings_.GetInt(kMaxBodySetting, kDefaultMaxBodyBytes);
    t->maxBodyBytes_ = maxBody > 0 ? size_t(maxBody) : 0;
    if (request.maxBodyBytes > 0 &&
        (t->maxBodyBytes_ == 0 || request.maxBodyBytes < t->maxBodyBytes_))
        t->maxBodyBytes_ = request.maxBodyBytes;
    // An answer that announces a longer body is refused before any of it is received.
    if (t->maxBodyBytes_ > 0)
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(t->maxBodyBytes_));
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // The https and loopback checks saw only the original URL, so redirects are not followed; a
    // 3xx answer reaches the caller as a successful response.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, Product::Get().userAgent.c_str());
    std::string caFile = settings_.Get(kCaFileSetting);
    if (!caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, caFile.c_str());
    if (t->headers_) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headers_);
    // A request without its own limit gets the default, so a peer that never answers cannot
    // keep a caller waiting for ever.
    double timeout = request.timeoutSeconds > 0
                         ? request.timeoutSeconds
                         : double(settings_.GetInt(kDefaultTimeoutSetting, 30));
    if (timeout > 0) {
        // curl reads 0 ms as no limit, so a tiny time-out such as 0.0002 s is raised to 1 ms.
        long ms = std::max(1L, std::lround(timeout * 1000.0));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, ms);
    }

    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK)
        return fail("Could not start the transfer");
    // The transfer is registered only once curl has accepted it, so a failed Send leaves nothing
    // in active_.
    t->client_ = this;
    active_.push_back(t.get());
    return t;
}

void HttpClient::Poll() {
    if (active_.empty()) return;
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    // One perform call can finish several transfers, so the queue is drained. Complete changes
    // active_, which is safe because this loop does not iterate over it.
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        // Read both before Complete: removing the handle invalidates msg.
        CURLcode code = msg->data.result;
        char* owner = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &owner);
        if (owner) Complete(*reinterpret_cast<HttpTransfer*>(owner), code);
    }
}

// Sleeps until there is activity or the time is up, but completes nothing; Poll must follow. True
// means only that transfers are active, even if the wait ran out.
bool HttpClient::Wait(double seconds) {
    if (active_.empty() || !multi_) return false;
    // Rounding up turns 0.0004 s into 1 ms; truncating would give 0 and make a waiting loop spin.
    int timeoutMs = seconds <= 0 ? 0 : static_cast<int>(std::ceil(seconds * 1000.0));
    // curl caps the wait at its own next timer (a handle just added is due at once), so a
    // request sent since the last Poll starts without waiting for the deadline.
    curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, timeoutMs, nullptr);
    return true;
}

namespace {

// The Date header and when the server wrote it: between the request's send (curl's
// pre-transfer mark) and the answer's first byte.
void ReadServerDate(CURL* easy, HttpResponse& r) {
    curl_header* date = nullptr;
    if (curl_easy_header(easy, "Date", 0, CURLH_HEADER, -1, &date) != CURLHE_OK || !date ||
        !date->value)
        return;
    r.dateUtcMillis = ParseHttpDate(date->value);
    if (!r.dateUtcMillis) return;
    curl_off_t sent = 0, firstByte = 0, total = 0;
    curl_easy_getinfo(easy, CURLINFO_PRETRANSFER_TIME_T, &sent);
    curl_easy_getinfo(easy, CURLINFO_STARTTRANSFER_TIME_T, &firstByte);
    curl_easy_getinfo(easy, CURLINFO_TOTAL_TIME_T, &total);
    // A mark that was not reached can be smaller than the one before it; raising it keeps the age
    // and spread from going negative.
    firstByte = std::max(firstByte, sent);
    total = std::max(total, firstByte);
    const curl_off_t middle = (sent + firstByte) / 2;  // microseconds from the transfer's start
    // With sent at 20,000, first byte at 100,000 and total at 160,000 microseconds, the middle is
    // 60,000, the age at completion 100 ms and the spread 40 ms either way.
    r.dateAgeMillis = int64_t((total - middle) / 1000);
    r.dateSpreadMillis = int64_t((firstByte - sent) / 2000);
}

}  // namespace

void HttpClient::Complete(HttpTransfer& t, int curlCode) {
    auto* easy = static_cast<CURL*>(t.easy_);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    HttpResponse& r = t.response_;
    r.status = status;
    if (curlCode != CURLE_OK) {
        r.ok = false;
        // A partial body is dropped on a transfer error, whereas an answer with status 400 or
        // above keeps its body.
        r.body.clear();
        r.error = t.errorBuffer_[0] ? t.errorBuffer_ : curl_easy_strerror(CURLcode(curlCode));
        r.failure = FailureOf(curlCode);
        if (t.bodyTooLarge_ || curlCode == CURLE_FILESIZE_EXCEEDED) {
            r.error = "Response body larger than " + std::to_string(t.maxBodyBytes_) + " bytes";
            r.failure = HttpFailure::BrokenAnswer;
        }
    } else if (status <= 0) {
        r.ok = false;
        r.error = "No HTTP status received";
        r.failure = HttpFailure::BrokenAnswer;
    } else if (status >= 400) {
        r.ok = false;
        r.error = HttpStatusLine(status);
        r.failure = HttpFailure::HttpStatus;
    } else {
        r.ok = true;
    }
    // Runs for failed transfers too, if a status arrived. It reads from the easy handle, so it
    // must come before ReleaseHandles.
    if (status > 0) ReadServerDate(easy, r);
    // Remove still needs the easy handle to detach it from the multi handle, so it goes before
    // ReleaseHandles. done_ is set last, when the response is complete.
    Remove(t);
    t.ReleaseHandles();
    t.done_ = true;
}

void HttpClient::Remove(HttpTransfer& t) {
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(t.easy_));
    active_.erase(std::remove(active_.begin(), active_.end(), &t), active_.end());
    t.client_ = nullptr;
}

}  // namespace engine
