// The HTTP front of the server.
#include "server/http/ApiServer.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "server/core/ServerLog.h"
#include "server/domain/ImageStore.h"
#include "server/domain/PrizeRules.h"
#include "server/http/HttpListener.h"

namespace agente::server {

namespace {

constexpr const char* kInternalError = "Erro interno do servidor. Tente novamente mais tarde.";
constexpr const char* kBusy = "O servidor está ocupado. Tente novamente.";
// A short random pause, growing with the attempt, so the racing requests do not meet again.
void ConflictPause(int attempt) {
    thread_local std::minstd_rand random(std::random_device{}());
    int ceilingMs = 1 << std::min(attempt, 6);
    std::this_thread::sleep_for(std::chrono::microseconds(random() % (ceilingMs * 1000)));
}

}  // namespace

ApiServer::ApiServer(ServerContext& ctx, Router router, HttpLimits limits)
    : ctx_(ctx), router_(std::move(router)), limits_(limits) {}

ApiServer::~ApiServer() = default;

Status ApiServer::Bind(const std::string& host, int port, const std::string& tlsCert,
                       const std::string& tlsKey) {
    listener_ = std::make_unique<HttpListener>(
        limits_, [this](const HttpRequest& req) { return Answer(req); },
        [this] { return ctx_.clock.Now(); });
    if (Status bound = listener_->Bind(host, port, tlsCert, tlsKey); !bound) {
        listener_.reset();
        return bound;
    }
    port_ = listener_->Port();
    tls_ = listener_->Tls();
    return Status::Ok();
}

bool ApiServer::Run() {
    if (!listener_) return false;
    listener_->Run();
    return true;
}

void ApiServer::Stop() {
    if (listener_) listener_->Stop();
}

bool ApiServer::IsRunning() const {
    return listener_ && listener_->IsRunning();
}

Reply ApiServer::Answer(const HttpRequest& req) {
    Reply reply;
    if (req.path.rfind(ImageStore::kPathPrefix, 0) == 0 && req.method != "POST") {
        reply = ServeImage(req);
    } else if (bool pathKnown = false;
               const Route* route = router_.Find(req.method, req.path, pathKnown)) {
        auto lease = ctx_.pool.Acquire();
        uint64_t statementsBefore = lease->StatementsRun();
        for (int attempt = 1;; ++attempt) {
            std::string now = ctx_.clock.NowText();
            if (route->settlesPrizes) PrizeRules::SettleDuePrizes(*lease, now);
            ApiRequest api(req, *lease, ctx_, now);
            reply = route->handler(api);
            if (!lease->HasError() || !lease->Conflicted() ||
                attempt == ApiServer::kConflictAttempts)
                break;
            // A concurrent transaction (another process, on PostgreSQL) won the race and this
            // one was rolled back whole, or the connection was lost: run the request again (on
            // the connection opened again), and it sees the winner's outcome.
            lease->Recycle();
            lease->ClearError();
            ConflictPause(attempt);
        }
        if (lease->HasError() && lease->Conflicted()) {
            ServerLog::Error("[ApiServer] conflitos repetidos em " + req.path + ": " +
                             lease->ErrorText());
            // Nothing was committed, and nothing was decided: an error status, so that a client
            // keeps what it sent (a finished mission's result) and sends it again, where an
            // `ok:false` would read as a final refusal. The route's own message stays when it
            // gave one.
            Json answer = Json::parse(reply.body, nullptr, false);
            bool refusal = answer.is_object() && answer.value("ok", true) == false;
            if (refusal)
                reply.status = 503;
            else if (reply.contentType.rfind("application/json", 0) == 0)
                reply = Reply::FromJson(Reply::Envelope(false, kBusy), 503);
            else
                reply = Reply::Html("<p>" + std::string(kBusy) + "</p>", 503);
        } else if (lease->HasError()) {
            // Nothing was committed after the failure: an error status for the same reason, and
            // the player is told to try again.
            ServerLog::Error("[ApiServer] erro de armazenamento em " + req.path + ": " +
                             lease->ErrorText());
            if (reply.contentType.rfind("application/json", 0) == 0)
                reply = Reply::FromJson(Reply::Envelope(false, kInternalError), 500);
            else
                reply = Reply::Html("<p>" + std::string(kInternalError) + "</p>", 500);
        }
        if (ServerLog::Debugging())
            ServerLog::Debug("[ApiServer] " + req.path + ": " +
                             std::to_string(lease->StatementsRun() - statementsBefore) +
                             " instruções SQL");
        bool cacheSet = std::any_of(reply.headers.begin(), reply.headers.end(),
                                    [](const auto& h) { return h.first == "Cache-Control"; });
        if (!cacheSet) reply.headers.emplace_back("Cache-Control", "no-store");
    } else {
        reply = Reply::ForStatus(pathKnown ? 405 : 404);
    }
    return reply;
}

Reply ApiServer::ServeImage(const HttpRequest& req) {
    std::string name = req.path.substr(std::string_view(ImageStore::kPathPrefix).size());
    auto lease = ctx_.pool.Acquire();
    auto img = ImageStore::Get(*lease, name);
    if (!img) return Reply::ForStatus(404, "Imagem não encontrada.");
    Reply reply;
    reply.contentType = img->contentType;
    reply.body.assign(reinterpret_cast<const char*>(img->bytes.data()), img->bytes.size());
    reply.headers.emplace_back("Cache-Control", "public, max-age=3600");
    return reply;
}

}  // namespace agente::server
