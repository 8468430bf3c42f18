// One accepted connection, plain or TLS.
#include "server/http/HttpConnection.h"

#include <algorithm>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <cstdio>
#include <iterator>
#include <string_view>

#include "server/core/Redactor.h"
#include "server/core/ServerLog.h"
#include "server/http/ApiServer.h"
#include "server/http/HttpListener.h"

namespace agente::server {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

namespace {

// Past the head limit only because a request's first line never ended: its target is too long.
constexpr size_t kBufferBytes = HttpLimits::kMaxHeadBytes + 16 * 1024;
// After the last answer, what a client may still send before the connection is cut.
constexpr size_t kMaxDiscardBytes = 4 * 1024 * 1024;
constexpr auto kCloseGrace = std::chrono::seconds(2);
constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

// A read that ended because its deadline passed or the client went away: nobody to answer.
bool PeerGone(const beast::error_code& ec) {
    return ec == beast::error::timeout || ec == http::error::end_of_stream ||
           ec == net::error::operation_aborted || ec == net::error::eof ||
           ec == net::error::connection_reset || ec == net::ssl::error::stream_truncated;
}

bool IEquals(std::string_view a, std::string_view b) {
    return beast::iequals(a, b);
}

// A body waits this long in all for the body budget (in growing steps), then is refused.
constexpr int kBudgetWaitMs = 1000;

// What is left unparsed while a chunked body arrives is part of a chunk's framing (the parser
// takes chunk data as it comes): a line feed there without its carriage return would make the
// parser wait for a CRLF that never comes.
bool BareLineFeed(const beast::flat_buffer& buffer) {
    std::string_view left(static_cast<const char*>(buffer.data().data()), buffer.size());
    for (size_t i = 0; i < left.size(); ++i)
        if (left[i] == '\n' && (i == 0 || left[i - 1] != '\r')) return true;
    return false;
}

}  // namespace

template <class Stream>
HttpConnection<Stream>::HttpConnection(HttpListener& listener, Stream stream, uint64_t id,
                                       std::string address, bool light)
    : listener_(listener),
      stream_(std::move(stream)),
      id_(id),
      address_(std::move(address)),
      light_(light),
      buffer_(kBufferBytes),
      budgetTimer_(Tcp().get_executor()) {}

template <class Stream>
HttpConnection<Stream>::~HttpConnection() {
    GiveBudget();
    listener_.Release(id_, address_);
}

template <class Stream>
void HttpConnection<Stream>::Start() {
    net::post(Tcp().get_executor(), [self = this->shared_from_this()] {
        if constexpr (std::is_same_v<Stream, TlsStream>) {
            self->Tcp().expires_after(
                std::chrono::seconds(self->listener_.Limits().requestTimeoutSeconds));
            self->stream_.async_handshake(net::ssl::stream_base::server,
                                          [self](beast::error_code ec) {
                                              if (ec) return;  // the stream closes with us
                                              self->WaitForRequest();
                                          });
        } else {
            self->WaitForRequest();
        }
    });
}

template <class Stream>
void HttpConnection<Stream>::Drain() {
    net::post(Tcp().get_executor(), [self = this->shared_from_this()] {
        self->draining_ = true;
        // Waiting for the next request: the wait is cancelled, not the connection closed. A
        // read that already took a request's first bytes (its handler queued behind this one)
        // completes as it was, and that request is answered; one that took nothing comes back
        // aborted and closes the connection, unless bytes arrived meanwhile.
        boost::system::error_code ec;
        if (self->state_ == State::Idle) self->Tcp().socket().cancel(ec);
    });
}

template <class Stream>
void HttpConnection<Stream>::ForceClose() {
    net::post(Tcp().get_executor(), [self = this->shared_from_this()] { self->Tcp().close(); });
}

template <class Stream>
void HttpConnection<Stream>::CloseIfIdle() {
    net::post(Tcp().get_executor(), [self = this->shared_from_this()] {
        if (self->state_ == State::Idle) self->Tcp().close();
    });
}

template <class Stream>
void HttpConnection<Stream>::WaitForRequest() {
    state_ = State::Idle;
    if (buffer_.size() > 0) {  // the next request came with the last one
        BeginRequest();
        return;
    }
    if (draining_ || listener_.Stopping()) {
        // A request the client sent before the stop is still read and answered, even when the
        // last answer's write ended only after the stop began; with nothing sent, the
        // connection ends.
        boost::system::error_code e;
        if (Tcp().socket().available(e) == 0) {
            Close();
            return;
        }
    }
    ReadNext();
}

template <class Stream>
void HttpConnection<Stream>::ReadNext() {
    Tcp().expires_after(std::chrono::seconds(listener_.Limits().idleTimeoutSeconds));
    idleSince_ = HttpConnectionBase::SteadyMs();
    stream_.async_read_some(buffer_.prepare(4096),
                            [self = this->shared_from_this()](beast::error_code ec, size_t n) {
                                if (ec == net::error::operation_aborted && self->draining_) {
                                    // The stop cancelled the wait: a request sent before it
                                    // is still read and answered, else the connection ends.
                                    self->WaitForRequest();
                                    return;
                                }
                                if (ec) return;  // closed, or idle for too long
                                self->buffer_.commit(n);
                                self->BeginRequest();
                            });
}

template <class Stream>
void HttpConnection<Stream>::BeginRequest() {
    state_ = State::Reading;
    idleSince_ = 0;
    chunked_ = false;
    method_.clear();
    target_.clear();
    head_ = false;
    requestStart_ = {};
    // One deadline for the head and the body together: a trickle cannot stretch it.
    Tcp().expires_after(std::chrono::seconds(listener_.Limits().requestTimeoutSeconds));
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(HttpLimits::kMaxHeadBytes));
    parser_->body_limit(ApiServer::kMaxBodyBytes);
    http::async_read_header(
        stream_, buffer_, *parser_,
        [self = this->shared_from_this()](beast::error_code ec, size_t) { self->OnHead(ec); });
}

template <class Stream>
void HttpConnection<Stream>::OnHead(beast::error_code ec) {
    if (ec == http::error::header_limit) {
        // The parser takes the request line once it is whole: without it, the line itself
        // (its target) is what never ended.
        Refuse(parser_->get().target().empty() && parser_->get().method_string().empty() ? 414
                                                                                         : 400);
        return;
    }
    if (ec == http::error::body_limit) {
        const auto& h = parser_->get();
        method_ = std::string(h.method_string());
        target_ = std::string(h.target());
        Refuse(413);
        return;
    }
    if (PeerGone(ec)) return;
    if (ec) {
        Refuse(400);
        return;
    }
    const auto& h = parser_->get();
    method_ = std::string(h.method_string());
    target_ = std::string(h.target());
    if (target_.size() > HttpLimits::kMaxTargetBytes) {
        Refuse(414);
        return;
    }
    if (int status = FramingRefusal()) {
        Refuse(status);
        return;
    }
    if (parser_->is_done()) {
        Dispatch();
        return;
    }
    chunked_ = parser_->chunked();
    std::function<void()> readBody = [self = this->shared_from_this()] { self->ReadBodySome(); };
    if (IEquals(h[http::field::expect], "100-continue"))
        readBody = [self = this->shared_from_this()] {
            net::async_write(self->stream_, net::buffer(kContinue.data(), kContinue.size()),
                             [self](beast::error_code e, size_t) {
                                 if (!e) self->ReadBodySome();
                             });
        };
    // A declared length is taken from the budget before a byte of it is read; a chunked body
    // as it grows.
    auto length = parser_->content_length();
    if (length && *length > HttpLimits::kUncountedBodyBytes) {
        TakeBudget(static_cast<size_t>(*length), std::move(readBody));
        return;
    }
    readBody();
}

template <class Stream>
int HttpConnection<Stream>::FramingRefusal() const {
    const auto& h = parser_->get();
    // One host, which HTTP/1.1 requires.
    auto hosts = h.equal_range(http::field::host);
    auto hostCount = std::distance(hosts.first, hosts.second);
    if (hostCount > 1 || (h.version() >= 11 && hostCount == 0)) return 400;
    // Transfer-Encoding: exactly one field saying `chunked`, in HTTP/1.1, with no length
    // beside it. Anything else would leave the body's end to a guess: the bytes the client
    // meant as its body would be read as the next request.
    auto codings = h.equal_range(http::field::transfer_encoding);
    auto codingCount = std::distance(codings.first, codings.second);
    if (codingCount == 0) return 0;
    if (codingCount > 1 || h.version() < 11 || h.count(http::field::content_length) > 0) return 400;
    std::string_view coding = codings.first->value();
    while (!coding.empty() && (coding.front() == ' ' || coding.front() == '\t'))
        coding.remove_prefix(1);
    while (!coding.empty() && (coding.back() == ' ' || coding.back() == '\t'))
        coding.remove_suffix(1);
    return IEquals(coding, "chunked") ? 0 : 400;
}

template <class Stream>
void HttpConnection<Stream>::TakeBudget(size_t bytes, std::function<void()> next, int waitedMs) {
    size_t more = bytes > budgetHeld_ ? bytes - budgetHeld_ : 0;
    if (more == 0 || listener_.Budget().Take(address_, more)) {
        budgetHeld_ += more;
        next();
        return;
    }
    if (waitedMs >= kBudgetWaitMs || listener_.Stopping()) {
        listener_.NoteBodyRefused(address_);
        Refuse(503);
        return;
    }
    // Nothing is read meanwhile: the client's bytes wait in the socket's buffers, not here.
    int step = std::clamp(waitedMs, 10, kBudgetWaitMs - waitedMs);
    budgetTimer_.expires_after(std::chrono::milliseconds(step));
    budgetTimer_.async_wait([self = this->shared_from_this(), bytes, next = std::move(next),
                             waited = waitedMs + step](beast::error_code e) mutable {
        if (e) return;
        self->TakeBudget(bytes, std::move(next), waited);
    });
}

template <class Stream>
void HttpConnection<Stream>::GiveBudget() {
    if (budgetHeld_ == 0) return;
    listener_.Budget().Give(address_, budgetHeld_);
    budgetHeld_ = 0;
}

template <class Stream>
void HttpConnection<Stream>::ReadBodySome() {
    http::async_read_some(
        stream_, buffer_, *parser_,
        [self = this->shared_from_this()](beast::error_code ec, size_t) { self->OnBodySome(ec); });
}

template <class Stream>
void HttpConnection<Stream>::OnBodySome(beast::error_code ec) {
    if (ec == http::error::body_limit) {
        Refuse(413);
        return;
    }
    if (PeerGone(ec) || ec == http::error::partial_message) return;  // the body never came whole
    if (ec || (chunked_ && !parser_->is_done() && BareLineFeed(buffer_))) {
        Refuse(400);
        return;
    }
    if (chunked_) {
        // A chunked body has no length to wait for: past the budget it is refused at once, as
        // its bytes are already here.
        size_t held = parser_->get().body().capacity();
        if (held > HttpLimits::kUncountedBodyBytes && held > budgetHeld_) {
            if (!listener_.Budget().Take(address_, held - budgetHeld_)) {
                listener_.NoteBodyRefused(address_);
                Refuse(503);
                return;
            }
            budgetHeld_ = held;
        }
    }
    if (parser_->is_done()) {
        Dispatch();
        return;
    }
    ReadBodySome();
}

template <class Stream>
void HttpConnection<Stream>::Refuse(int status) {
    state_ = State::Serving;
    // What is left of the request cannot be told from the next one: the connection ends.
    Respond(Reply::ForStatus(status), false);
}

template <class Stream>
void HttpConnection<Stream>::Dispatch() {
    state_ = State::Serving;
    requestStart_ = std::chrono::steady_clock::now();
    Tcp().expires_never();
    auto& msg = parser_->get();
    HttpRequest request(method_, target_);
    for (const auto& f : msg)
        request.AddHeader(std::string(f.name_string()), std::string(f.value()));
    request.clientAddress = address_;
    // The body leaves the parser: what the route keeps is its fields, not a second copy.
    std::string body = std::move(msg.body());
    msg.body() = std::string();
    if (method_ == "POST") request.AddBody(body);
    body = std::string();
    head_ = method_ == "HEAD";
    bool keepAlive = parser_->keep_alive();
    listener_.Submit(
        std::move(request),
        [self = this->shared_from_this(), keepAlive](Reply reply) mutable {
            net::post(self->Tcp().get_executor(),
                      [self, keepAlive, reply = std::move(reply)]() mutable {
                          self->Respond(std::move(reply), keepAlive);
                      });
        },
        light_);
}

template <class Stream>
void HttpConnection<Stream>::Respond(Reply reply, bool keepAlive) {
    GiveBudget();
    unsigned version = parser_ && parser_->is_header_done() ? parser_->get().version() : 11;
    response_ = {};
    response_.version(version);
    response_.result(static_cast<unsigned>(reply.status));
    response_.set(http::field::content_type, reply.contentType);
    response_.set(http::field::date, listener_.DateHeader());
    for (const auto& [k, v] : reply.headers) response_.set(k, v);
    response_.keep_alive(keepAlive && !draining_ && !listener_.Stopping());
    response_.body().own = std::move(reply.body);
    response_.body().shared = std::move(reply.shared);
    response_.prepare_payload();
    // HEAD: the length of the body that a GET would carry, and no body.
    if (head_) response_.body() = {};
    Log(reply.status);
    Tcp().expires_after(std::chrono::seconds(listener_.Limits().requestTimeoutSeconds));
    http::async_write(
        stream_, response_,
        [self = this->shared_from_this()](beast::error_code ec, size_t) { self->OnWritten(ec); });
}

template <class Stream>
void HttpConnection<Stream>::OnWritten(beast::error_code ec) {
    if (ec) return;
    parser_.reset();
    if (!response_.keep_alive()) {
        Close();
        return;
    }
    response_ = {};
    WaitForRequest();
}

template <class Stream>
void HttpConnection<Stream>::Close() {
    if (state_ == State::Closing) return;
    state_ = State::Closing;
    Tcp().expires_after(kCloseGrace);
    if constexpr (std::is_same_v<Stream, TlsStream>) {
        stream_.async_shutdown(
            [self = this->shared_from_this()](beast::error_code) { self->Tcp().close(); });
    } else {
        beast::error_code ignored;
        Tcp().socket().shutdown(net::ip::tcp::socket::shutdown_send, ignored);
        buffer_.clear();
        Discard();
    }
}

template <class Stream>
void HttpConnection<Stream>::Discard() {
    stream_.async_read_some(buffer_.prepare(4096),
                            [self = this->shared_from_this()](beast::error_code ec, size_t n) {
                                self->discarded_ += n;
                                if (ec || self->discarded_ > kMaxDiscardBytes) {
                                    self->Tcp().close();
                                    return;
                                }
                                self->buffer_.clear();
                                self->Discard();
                            });
}

template <class Stream>
void HttpConnection<Stream>::Log(int status) {
    if (ServerLog::Quiet()) return;
    std::string line = "[http] " + (method_.empty() ? std::string("-") : method_) + " " +
                       (target_.empty() ? std::string("-") : Redactor::MaskTarget(target_)) + " " +
                       std::to_string(status);
    if (requestStart_.time_since_epoch().count() != 0) {
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                              requestStart_)
                        .count();
        char buf[32];
        std::snprintf(buf, sizeof buf, " %.1fms", ms);
        line += buf;
    }
    ServerLog::Info(line);
}

template class HttpConnection<PlainStream>;
template class HttpConnection<TlsStream>;

}  // namespace agente::server
