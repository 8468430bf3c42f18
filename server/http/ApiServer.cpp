// The HTTP front of the server.
#include "server/http/ApiServer.h"

#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "server/core/Redactor.h"
#include "server/core/ServerLog.h"
#include "server/domain/ImageStore.h"
#include "server/domain/PrizeRules.h"

namespace agente::server {

namespace {

// The library listens with a backlog of 5, which drops connections under a burst of clients;
// the listening socket is reopened with the system's maximum once bound.
template <class Base>
class WideBacklog : public Base {
public:
    using Base::Base;
    void Widen() { ::listen(this->svr_sock_, SOMAXCONN); }
};
using PlainServer = WideBacklog<httplib::Server>;
using TlsServer = WideBacklog<httplib::SSLServer>;

void WidenBacklog(httplib::Server* s, bool tls) {
    if (tls)
        static_cast<TlsServer*>(s)->Widen();
    else
        static_cast<PlainServer*>(s)->Widen();
}

constexpr const char* kInternalError = "Erro interno do servidor. Tente novamente mais tarde.";
constexpr const char* kBusy = "O servidor está ocupado. Tente novamente.";
// A short random pause, growing with the attempt, so the racing requests do not meet again.
void ConflictPause(int attempt) {
    thread_local std::minstd_rand random(std::random_device{}());
    int ceilingMs = 1 << std::min(attempt, 6);
    std::this_thread::sleep_for(std::chrono::microseconds(random() % (ceilingMs * 1000)));
}

thread_local std::chrono::steady_clock::time_point requestStart{};

void SetJson(httplib::Response& res, int status, std::string_view msg) {
    res.status = status;
    res.set_content(Reply::FromJson(Reply::Envelope(false, msg)).body,
                    "application/json; charset=utf-8");
}

std::string StatusText(int status) {
    switch (status) {
        case 400:
            return "Pedido inválido.";
        case 404:
            return "Endereço desconhecido.";
        case 405:
            return "Método não permitido para este endereço.";
        case 408:
            return "O pedido demorou demasiado a chegar.";
        case 413:
            return "Pedido demasiado grande (máximo 1 MB).";
        case 414:
            return "Endereço demasiado longo.";
        case 416:
            return "Intervalo pedido inválido.";
        default:
            return status >= 500 ? kInternalError : "Pedido recusado.";
    }
}

}  // namespace

ApiServer::ApiServer(ServerContext& ctx, Router router) : ctx_(ctx), router_(std::move(router)) {}

ApiServer::~ApiServer() = default;

bool ApiServer::Bind(const std::string& host, int port, const std::string& tlsCert,
                     const std::string& tlsKey, std::string& error) {
    if (!tlsCert.empty() || !tlsKey.empty()) {
        auto ssl = std::make_unique<TlsServer>(tlsCert.c_str(), tlsKey.c_str());
        if (!ssl->is_valid()) {
            error = "não foi possível carregar o certificado TLS (" + tlsCert + ") ou a chave (" +
                    tlsKey + ")";
            return false;
        }
        http_ = std::move(ssl);
        tls_ = true;
    } else {
        http_ = std::make_unique<PlainServer>();
    }
    // A worker serves one connection for as long as the client keeps it open, so there are
    // more workers than cores: idle keep-alive connections must not starve new ones.
    unsigned threads = std::max(64u, 4 * std::thread::hardware_concurrency());
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    http_->set_payload_max_length(kMaxBodyBytes);
    // Headers and body go out in separate writes; without this, delayed ACKs stall each answer.
    http_->set_tcp_nodelay(true);
    http_->set_keep_alive_max_count(1000);
    http_->set_read_timeout(15);
    http_->set_write_timeout(15);
    http_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        requestStart = std::chrono::steady_clock::now();
        // A POST that declares neither a length nor chunks carries no body (valid HTTP/1.1):
        // answered at once as an empty form, instead of the library reading for a body until
        // its time-out and refusing the request.
        bool noBody =
            !req.has_header("Transfer-Encoding") &&
            (!req.has_header("Content-Length") || req.get_header_value("Content-Length") == "0");
        if (req.method == "POST" && !req.has_header("Content-Length") &&
            !req.has_header("Transfer-Encoding")) {
            Dispatch(req, res);
            return httplib::Server::HandlerResponse::Handled;
        }
        // A GET without a body has nothing more to read: served here, it skips the library's
        // pattern routing (a regular expression matched on every request).
        if (req.method == "GET" && noBody) {
            Dispatch(req, res);
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    auto dispatch = [this](const httplib::Request& req, httplib::Response& res) {
        Dispatch(req, res);
    };
    http_->Get("(.*)", dispatch);
    http_->Post("(.*)", dispatch);
    httplib::Server::HandlerWithResponse onError = [](const httplib::Request&,
                                                      httplib::Response& res) {
        // Every error status still carries a JSON body with a clear message.
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        SetJson(res, res.status, StatusText(res.status));
        return httplib::Server::HandlerResponse::Handled;
    };
    http_->set_error_handler(onError);
    http_->set_exception_handler(
        [](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
            std::string what = "?";
            try {
                if (ep) std::rethrow_exception(ep);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            ServerLog::Error("[ApiServer] falha em " + req.path + ": " + what);
            SetJson(res, 500, kInternalError);
        });
    http_->set_logger([](const httplib::Request& req, const httplib::Response& res) {
        if (ServerLog::Quiet()) return;
        std::string line = "[http] " + req.method + " " + Redactor::MaskTarget(req.target) + " " +
                           std::to_string(res.status);
        if (requestStart.time_since_epoch().count() != 0) {
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                  requestStart)
                            .count();
            char buf[32];
            std::snprintf(buf, sizeof buf, " %.1fms", ms);
            line += buf;
            requestStart = {};
        }
        ServerLog::Info(line);
    });
    if (port == 0) {
        port_ = http_->bind_to_any_port(host);
        if (port_ <= 0) {
            error = "não foi possível escutar em " + host;
            return false;
        }
    } else {
        if (!http_->bind_to_port(host, port)) {
            error = "não foi possível escutar em " + host + ":" + std::to_string(port) +
                    " (porta ocupada?)";
            return false;
        }
        port_ = port;
    }
    WidenBacklog(http_.get(), tls_);
    return true;
}

bool ApiServer::Run() {
    return http_->listen_after_bind();
}

void ApiServer::Stop() {
    if (http_) http_->stop();
}

void ApiServer::Dispatch(const httplib::Request& req, httplib::Response& res) {
    if (req.path.rfind(ImageStore::kPathPrefix, 0) == 0 && req.method != "POST") {
        ServeImage(req, res);
        return;
    }
    bool pathKnown = false;
    const Route* route = router_.Find(req.method, req.path, pathKnown);
    if (!route) {
        SetJson(res, pathKnown ? 405 : 404, StatusText(pathKnown ? 405 : 404));
        return;
    }
    auto lease = ctx_.pool.Acquire();
    Reply reply;
    for (int attempt = 1;; ++attempt) {
        std::string now = ctx_.clock.NowText();
        if (route->settlesPrizes) PrizeRules::SettleDuePrizes(*lease, now);
        ApiRequest api(req, *lease, ctx_, now);
        reply = route->handler(api);
        if (!lease->HasError() || !lease->Conflicted() || attempt == ApiServer::kConflictAttempts)
            break;
        // A concurrent transaction (another process, on PostgreSQL) won the race and this one
        // was rolled back whole, or the connection was lost: run the request again (on the
        // connection opened again), and it sees the winner's outcome.
        lease->Recycle();
        lease->ClearError();
        ConflictPause(attempt);
    }
    if (lease->HasError() && lease->Conflicted()) {
        ServerLog::Error("[ApiServer] conflitos repetidos em " + req.path + ": " +
                         lease->ErrorText());
        // Nothing was committed; the route's own refusal stands when it gave one.
        Json answer = Json::parse(reply.body, nullptr, false);
        bool refusal = answer.is_object() && answer.value("ok", true) == false;
        if (!refusal) {
            if (reply.contentType.rfind("application/json", 0) == 0)
                reply = Reply::FromJson(Reply::Envelope(false, kBusy));
            else
                reply = Reply::Html("<p>" + std::string(kBusy) + "</p>", 503);
        }
    } else if (lease->HasError()) {
        // Nothing was committed after the failure; the player is told to try again.
        ServerLog::Error("[ApiServer] erro de armazenamento em " + req.path + ": " +
                         lease->ErrorText());
        if (reply.contentType.rfind("application/json", 0) == 0)
            reply = Reply::FromJson(Reply::Envelope(false, kInternalError));
        else
            reply = Reply::Html("<p>" + std::string(kInternalError) + "</p>", 500);
    }
    res.status = reply.status;
    for (const auto& [k, v] : reply.headers) res.set_header(k, v);
    if (!res.has_header("Cache-Control")) res.set_header("Cache-Control", "no-store");
    res.set_content(reply.body, reply.contentType);
}

void ApiServer::ServeImage(const httplib::Request& req, httplib::Response& res) {
    std::string name = req.path.substr(std::string_view(ImageStore::kPathPrefix).size());
    auto lease = ctx_.pool.Acquire();
    auto img = ImageStore::Get(*lease, name);
    if (!img) {
        SetJson(res, 404, "Imagem não encontrada.");
        return;
    }
    res.status = 200;
    res.set_header("Cache-Control", "public, max-age=3600");
    res.set_content(reinterpret_cast<const char*>(img->bytes.data()), img->bytes.size(),
                    img->contentType);
}

}  // namespace agente::server
