// One accepted connection, plain or TLS.
#include "server/http/HttpConnection.h"

#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <cstdio>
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

}  // namespace

template <class Stream>
HttpConnection<Stream>::HttpConnection(HttpListener& listener, Stream stream, uint64_t id,
                                       std::string address)
    : listener_(listener),
      stream_(std::move(stream)),
      id_(id),
      address_(std::move(address)),
      buffer_(kBufferBytes) {}

template <class Stream>
HttpConnection<Stream>::~HttpConnection() {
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
        std::string_view got(static_cast<const char*>(buffer_.data().data()), buffer_.size());
        Refuse(got.find('\n') == std::string_view::npos ? 414 : 400);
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
    if (parser_->is_done()) {
        Dispatch();
        return;
    }
    auto readBody = [self = this->shared_from_this()] {
        http::async_read(self->stream_, self->buffer_, *self->parser_,
                         [self](beast::error_code e, size_t) { self->OnBody(e); });
    };
    if (IEquals(h[http::field::expect], "100-continue")) {
        net::async_write(stream_, net::buffer(kContinue.data(), kContinue.size()),
                         [self = this->shared_from_this(), readBody](beast::error_code e, size_t) {
                             if (!e) readBody();
                         });
        return;
    }
    readBody();
}

template <class Stream>
void HttpConnection<Stream>::OnBody(beast::error_code ec) {
    if (ec == http::error::body_limit) {
        Refuse(413);
        return;
    }
    if (PeerGone(ec) || ec == http::error::partial_message) return;  // the body never came whole
    if (ec) {
        Refuse(400);
        return;
    }
    Dispatch();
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
    if (method_ == "POST") request.AddBody(msg.body());
    head_ = method_ == "HEAD";
    bool keepAlive = parser_->keep_alive();
    listener_.Submit(std::move(request),
                     [self = this->shared_from_this(), keepAlive](Reply reply) mutable {
                         net::post(self->Tcp().get_executor(),
                                   [self, keepAlive, reply = std::move(reply)]() mutable {
                                       self->Respond(std::move(reply), keepAlive);
                                   });
                     });
}

template <class Stream>
void HttpConnection<Stream>::Respond(Reply reply, bool keepAlive) {
    unsigned version = parser_ && parser_->is_header_done() ? parser_->get().version() : 11;
    response_ = {};
    response_.version(version);
    response_.result(static_cast<unsigned>(reply.status));
    response_.set(http::field::content_type, reply.contentType);
    response_.set(http::field::date, listener_.DateHeader());
    for (const auto& [k, v] : reply.headers) response_.set(k, v);
    response_.keep_alive(keepAlive && !draining_ && !listener_.Stopping());
    response_.body() = std::move(reply.body);
    response_.prepare_payload();
    // HEAD: the length of the body that a GET would carry, and no body.
    if (head_) response_.body().clear();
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
