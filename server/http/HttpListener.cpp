// The network side of the HTTP front.
#include "server/http/HttpListener.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "server/core/DateTime.h"
#include "server/core/ServerLog.h"
#include "server/http/HttpConnection.h"

namespace agente::server {

namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

// Connections taken from the backlog at once after each accepted one.
constexpr int kAcceptBurst = 256;

int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

namespace {
std::vector<std::unique_ptr<net::io_context>> MakeContexts(int count) {
    std::vector<std::unique_ptr<net::io_context>> ios;
    // Each context is run by one thread (others only post to it).
    for (int i = 0; i < std::max(1, count); ++i)
        ios.push_back(std::make_unique<net::io_context>(1));
    return ios;
}
}  // namespace

HttpListener::HttpListener(HttpLimits limits, Handler handler, Now now)
    : limits_(limits),
      handler_(std::move(handler)),
      now_(now ? std::move(now) : [] { return std::time(nullptr); }),
      budget_(limits.bodyBudgetBytes, limits.bodyBudgetPerAddressBytes),
      ios_(MakeContexts(limits.ioThreads)),
      io_(*ios_.front()),
      acceptor_(io_),
      retryTimer_(io_),
      drainTimer_(io_) {
    for (auto& io : ios_) guards_.push_back(net::make_work_guard(*io));
    homeLoad_.assign(ios_.size(), 0);
    limits_.workers = std::max(1, limits_.workers);
    limits_.ioThreads = static_cast<int>(ios_.size());
    if (limits_.maxConnectionsPerAddress <= 0)
        limits_.maxConnectionsPerAddress =
            std::max(1, limits_.maxConnections / HttpLimits::kAddressShare);
    workers_ = std::make_unique<WorkerPool>(limits_.workers);
}

std::string HttpListener::DateHeader() const {
    return DateTime::HttpDate(now_());
}

HttpListener::~HttpListener() {
    Stop();
    workers_->Shutdown();
    destroying_ = true;
}

Status HttpListener::Bind(const std::string& host, int port, const std::string& tlsCert,
                          const std::string& tlsKey) {
    boost::system::error_code ec;
    if (!tlsCert.empty() || !tlsKey.empty()) {
        ssl_.emplace(net::ssl::context::tls_server);
        ssl_->set_options(net::ssl::context::default_workarounds | net::ssl::context::no_sslv2 |
                          net::ssl::context::no_sslv3 | net::ssl::context::no_tlsv1 |
                          net::ssl::context::no_tlsv1_1);
        ssl_->use_certificate_chain_file(tlsCert, ec);
        if (!ec) ssl_->use_private_key_file(tlsKey, net::ssl::context::pem, ec);
        if (ec) {
            ssl_.reset();
            return Status::Fail("não foi possível carregar o certificado TLS (" + tlsCert +
                                ") ou a chave (" + tlsKey + ")");
        }
    }
    tcp::endpoint endpoint;
    auto address = net::ip::make_address(host, ec);
    if (!ec) {
        endpoint = tcp::endpoint(address, static_cast<unsigned short>(port));
    } else {
        tcp::resolver resolver(io_);
        auto found = resolver.resolve(host, std::to_string(port), ec);
        if (ec || found.empty())
            return Status::Fail("não foi possível escutar em " + host + " (endereço desconhecido)");
        endpoint = found.begin()->endpoint();
    }
    auto fail = [&] {
        acceptor_.close(ec);
        return Status::Fail(port == 0 ? "não foi possível escutar em " + host
                                      : "não foi possível escutar em " + host + ":" +
                                            std::to_string(port) + " (porta ocupada?)");
    };
    // Address reuse only: port reuse would let a second server take part of this one's
    // requests to another database.
    acceptor_.open(endpoint.protocol(), ec);
    if (ec) return fail();
    acceptor_.set_option(tcp::acceptor::reuse_address(true), ec);
    acceptor_.bind(endpoint, ec);
    if (ec) return fail();
    acceptor_.listen(net::socket_base::max_listen_connections, ec);
    if (ec) return fail();
    // Accepting in bursts must never block the thread.
    acceptor_.non_blocking(true, ec);
    if (ec) return fail();
    port_ = acceptor_.local_endpoint(ec).port();
    protocol_ = endpoint.protocol();
    return Status::Ok();
}

void HttpListener::Run() {
    Accept();
    running_ = true;
    std::vector<std::thread> extra;
    for (size_t i = 1; i < ios_.size(); ++i) extra.emplace_back([this, i] { ios_[i]->run(); });
    io_.run();
    for (auto& t : extra) t.join();
    // A route still running (the drain's last resort closed its connection) ends before the
    // database it uses is closed.
    workers_->Shutdown();
}

void HttpListener::Stop() {
    if (stopping_.exchange(true)) return;
    net::post(io_, [this] { BeginDrain(); });
}

void HttpListener::Accept() {
    acceptor_.async_wait(tcp::acceptor::wait_read, [this](boost::system::error_code ec) {
        if (ec == net::error::operation_aborted || !acceptor_.is_open()) return;
        // Everything already waiting is taken now (up to a burst, then the wait again): a
        // burst of clients taken one per turn of this thread would wait in the backlog.
        for (int i = 0; i < kAcceptBurst && !ec; ++i) {
            sockaddr_storage peer{};
            socklen_t length = sizeof peer;
            int fd = ::accept4(acceptor_.native_handle(), reinterpret_cast<sockaddr*>(&peer),
                               &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd >= 0) {
                OnAccept(fd, peer, length);
                continue;
            }
            if (errno == EAGAIN || errno == EWOULDBLOCK) break;  // the backlog is empty
            // A client that gave up before it was taken: the next one is still there.
            if (errno == EINTR || errno == ECONNABORTED || errno == EPROTO) continue;
            ec = boost::system::error_code(errno, boost::system::system_category());
        }
        if (!ec) {
            Accept();
            return;
        }
        // Out of descriptors, most likely: held connections end soon, so try again shortly
        // instead of spinning.
        ServerLog::Warn("[http] accept: " + ec.message());
        retryTimer_.expires_after(std::chrono::milliseconds(100));
        retryTimer_.async_wait([this](boost::system::error_code e) {
            if (!e && !stopping_) Accept();
        });
    });
}

void HttpListener::OnAccept(int fd, const sockaddr_storage& peer, socklen_t length) {
    tcp::endpoint remote;
    size_t size = std::min<size_t>(length, remote.capacity());
    std::memcpy(remote.data(), &peer, size);
    remote.resize(size);
    std::string address = remote.address().to_string();
    std::shared_ptr<HttpConnectionBase> held, evicted;
    std::function<void()> start;
    {
        std::lock_guard lock(mutex_);
        int& fromThere = perAddress_[address];
        if (stopping_ || fromThere >= limits_.maxConnectionsPerAddress ||
            !Admit(fromThere, evicted)) {
            if (fromThere == 0) perAddress_.erase(address);
            if (!stopping_) Note(refusedConnections_, "ligações recusadas por excesso", address);
            ::close(fd);  // an over-the-cap client costs nothing more
            return;
        }
        bool light = fromThere < HttpLimits::kLightConnections;
        size_t home = HomeFor(light);
        tcp::socket socket(*ios_[home]);
        boost::system::error_code ec;
        socket.assign(protocol_, fd, ec);
        if (ec) {
            if (fromThere == 0) perAddress_.erase(address);
            ::close(fd);
            return;
        }
        // Answers go out in separate writes of head and body; without this, delayed ACKs stall
        // them.
        socket.set_option(tcp::no_delay(true), ec);
        ++fromThere;
        ++homeLoad_[home];
        uint64_t id = nextId_++;
        if (ssl_) {
            auto c = std::make_shared<HttpConnection<TlsStream>>(
                *this, TlsStream(std::move(socket), *ssl_), id, address, light);
            start = [c] { c->Start(); };
            held = std::move(c);
        } else {
            auto c = std::make_shared<HttpConnection<PlainStream>>(
                *this, PlainStream(std::move(socket)), id, address, light);
            start = [c] { c->Start(); };
            held = std::move(c);
        }
        connections_[id] = Held{held, held.get(), address, home};
    }
    start();
}

size_t HttpListener::HomeFor(bool light) {
    // The first context, which also accepts, is kept for light connections; the others take
    // every connection. Among those allowed, the one holding fewest connections, the turn
    // breaking ties.
    size_t first = light || ios_.size() == 1 ? 0 : 1;
    size_t count = ios_.size() - first;
    size_t best = first + nextContext_++ % count;
    for (size_t i = 0; i < count; ++i) {
        size_t k = first + (nextContext_ + i) % count;
        if (homeLoad_[k] < homeLoad_[best]) best = k;
    }
    return best;
}

bool HttpListener::Admit(int fromThere, std::shared_ptr<HttpConnectionBase>& evicted) {
    // A share of the connections is kept for addresses that hold none, so that a few addresses
    // holding their caps still leave a new client room.
    int reserve = limits_.maxConnections / HttpLimits::kAddressShare;
    int limit = fromThere == 0 ? limits_.maxConnections : limits_.maxConnections - reserve;
    if (static_cast<int>(connections_.size()) < limit) return true;
    // Full: the connection that has waited longest for a request makes room. It leaves the
    // count now; it closes on its own thread, unless a request began there meanwhile. A scan
    // that found nobody idle is not repeated for a moment, so a flood of connections against a
    // full server costs one scan per interval, not one per connection.
    int64_t now = HttpConnectionBase::SteadyMs();
    if (now < noIdleUntilMs_) return false;
    auto oldest = connections_.end();
    for (auto it = connections_.begin(); it != connections_.end(); ++it) {
        int64_t since = it->second.raw->IdleSince();
        if (since != 0 && (oldest == connections_.end() || since < oldest->second.raw->IdleSince()))
            oldest = it;
    }
    if (oldest == connections_.end()) {
        noIdleUntilMs_ = now + 10;
        return false;
    }
    // Held by the caller until the lock is let go: this may become the last reference, and the
    // connection's destructor takes the lock.
    evicted = oldest->second.connection.lock();
    if (evicted) evicted->CloseIfIdle();
    auto a = perAddress_.find(oldest->second.address);
    if (a != perAddress_.end() && --a->second <= 0) perAddress_.erase(a);
    --homeLoad_[oldest->second.home];
    connections_.erase(oldest);
    return static_cast<int>(connections_.size()) < limit;
}

void HttpListener::Note(RefusalLog& log, const std::string& what, const std::string& address) {
    ++log.sinceLog;
    int64_t now = NowSeconds();
    if (now - log.lastLog < 10) return;
    ServerLog::Warn("[http] " + what + " (" + std::to_string(log.sinceLog) + ", a última de " +
                    address + ")");
    log.sinceLog = 0;
    log.lastLog = now;
}

void HttpListener::NoteBodyRefused(const std::string& address) {
    std::lock_guard lock(bodyLogMutex_);
    Note(refusedBodies_, "pedidos recusados (503): memória para corpos esgotada", address);
}

void HttpListener::Submit(HttpRequest request, std::function<void(Reply)> done, bool light) {
    workers_->Post(
        light ? WorkerPool::Lane::First : WorkerPool::Lane::Rest,
        [this, request = std::move(request), done = std::move(done)]() mutable {
            Reply reply;
            try {
                reply = handler_(request);
            } catch (const std::exception& e) {
                ServerLog::Error("[ApiServer] falha em " + request.path + ": " + e.what());
                reply = Reply::ForStatus(500);
            } catch (...) {
                ServerLog::Error("[ApiServer] falha em " + request.path);
                reply = Reply::ForStatus(500);
            }
            done(std::move(reply));
        });
}

void HttpListener::Release(uint64_t id, const std::string& address) {
    std::lock_guard lock(mutex_);
    auto held = connections_.find(id);
    if (held == connections_.end()) return;
    --homeLoad_[held->second.home];
    connections_.erase(held);
    auto it = perAddress_.find(address);
    if (it != perAddress_.end() && --it->second <= 0) perAddress_.erase(it);
    if (stopping_ && connections_.empty() && !destroying_)
        net::post(io_, [this] { FinishDrain(); });
}

void HttpListener::BeginDrain() {
    boost::system::error_code ec;
    acceptor_.close(ec);
    retryTimer_.cancel();
    ServerLog::Info("[http] já não aceita ligações novas");
    std::vector<std::shared_ptr<HttpConnectionBase>> held;
    {
        std::lock_guard lock(mutex_);
        for (auto& [id, entry] : connections_)
            if (auto c = entry.connection.lock()) held.push_back(std::move(c));
        if (connections_.empty()) {
            net::post(io_, [this] { FinishDrain(); });
            return;
        }
    }
    for (auto& c : held) c->Drain();
    // Every request under way has its deadline; past it and a margin, what is left is cut.
    drainTimer_.expires_after(std::chrono::seconds(limits_.requestTimeoutSeconds + 5));
    drainTimer_.async_wait([this](boost::system::error_code e) {
        if (e) return;
        ServerLog::Warn("[http] ligações ainda abertas ao terminar: fechadas");
        std::vector<std::shared_ptr<HttpConnectionBase>> left;
        {
            std::lock_guard lock(mutex_);
            for (auto& [id, entry] : connections_)
                if (auto c = entry.connection.lock()) left.push_back(std::move(c));
        }
        for (auto& c : left) c->ForceClose();
        drainTimer_.expires_after(std::chrono::seconds(2));
        drainTimer_.async_wait([this](boost::system::error_code e2) {
            if (e2) return;
            for (auto& io : ios_) io->stop();
        });
    });
}

void HttpListener::FinishDrain() {
    {
        std::lock_guard lock(mutex_);
        if (drainFinished_) return;
        drainFinished_ = true;
    }
    drainTimer_.cancel();
    retryTimer_.cancel();
    for (auto& g : guards_) g.reset();
}

}  // namespace agente::server
