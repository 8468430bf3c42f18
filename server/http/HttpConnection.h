// One accepted connection, plain (beast::tcp_stream) or TLS: waits for a request under the idle
// time-out, reads its head and body under one deadline, has the listener answer it on a worker
// and writes the answer back, for as many keep-alive requests as the client sends.
#pragma once
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "server/http/HttpConnectionBase.h"
#include "server/http/PiecesBody.h"
#include "server/http/Reply.h"

namespace agente::server {

class HttpListener;

using PlainStream = boost::beast::tcp_stream;
using TlsStream = boost::beast::ssl_stream<boost::beast::tcp_stream>;

template <class Stream>
class HttpConnection : public HttpConnectionBase,
                       public std::enable_shared_from_this<HttpConnection<Stream>> {
public:
    // `light`: see HttpLimits::kLightConnections.
    HttpConnection(HttpListener& listener, Stream stream, uint64_t id, std::string address,
                   bool light);
    ~HttpConnection() override;

    // Begins serving (the TLS handshake first); call once, right after construction.
    void Start();
    void Drain() override;
    void ForceClose() override;
    void CloseIfIdle() override;

private:
    enum class State { Idle, Reading, Serving, Closing };

    void WaitForRequest();
    // The wait for a request's first bytes, under the idle time-out.
    void ReadNext();
    void BeginRequest();
    void OnHead(boost::beast::error_code ec);
    // A head that HTTP allows but that frames its body ambiguously (or names no host): the
    // status to refuse it with, or 0.
    int FramingRefusal() const;
    // Takes the declared body's bytes from the body budget, waiting a moment for them when the
    // budget is spent; then `next`, or a 503 when they never came.
    void TakeBudget(size_t bytes, std::function<void()> next, int waitedMs = 0);
    void GiveBudget();
    void ReadBodySome();
    void OnBodySome(boost::beast::error_code ec);
    // A request that could not be read: answered with `status` when the stream still works.
    void Refuse(int status);
    void Dispatch();
    void Respond(Reply reply, bool keepAlive);
    void OnWritten(boost::beast::error_code ec);
    // Ends the connection: TLS says goodbye, plain TCP half-closes and reads what the client
    // still sends for a moment, so that it reads the last answer instead of a reset.
    void Close();
    void Discard();
    boost::beast::tcp_stream& Tcp() { return boost::beast::get_lowest_layer(stream_); }
    void Log(int status);

    HttpListener& listener_;
    Stream stream_;
    uint64_t id_;
    std::string address_;
    bool light_;
    boost::beast::flat_buffer buffer_;
    std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
    bool chunked_ = false;
    // Bytes of the body budget this request holds, given back once it is answered.
    size_t budgetHeld_ = 0;
    boost::asio::steady_timer budgetTimer_;
    boost::beast::http::response<PiecesBody> response_;
    std::string method_, target_;
    bool head_ = false;
    State state_ = State::Idle;
    bool draining_ = false;
    size_t discarded_ = 0;
    std::chrono::steady_clock::time_point requestStart_{};
};

extern template class HttpConnection<PlainStream>;
extern template class HttpConnection<TlsStream>;

}  // namespace agente::server
