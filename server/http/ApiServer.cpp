// The HTTP front of the server.
#include "server/http/ApiServer.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "server/core/ServerLog.h"
#include "server/domain/ImageStore.h"
#include "server/http/HttpListener.h"

namespace agente::server {

namespace {

// A short random pause, growing with the attempt, so the racing requests do not meet again.
void ConflictPause(int attempt) {
    thread_local std::minstd_rand random(std::random_device{}());
    int ceilingMs = 1 << std::min(attempt, 6);
    std::this_thread::sleep_for(std::chrono::microseconds(random() % (ceilingMs * 1000)));
}

// A storage failure's error status, in the route's kind of answer (JSON or a page): 503 for
// repeated conflicts (busy), 500 for any other failure.
Reply StorageFailureReply(const Reply& route, int status) {
    if (route.contentType.rfind("application/json", 0) == 0) return Reply::ForStatus(status);
    return Reply::Html("<p>" + Reply::StatusText(status) + "</p>", status);
}

// The reply for what the route came to. A storage failure decided nothing: an error status, so
// that a client keeps what it sent (a finished mission's result) and sends it again, where an
// `ok:false` would read as a final refusal; the player is told to try again.
Reply ReplyFor(RouteOutcome&& outcome, const std::string& path) {
    if (outcome.kind != RouteOutcome::Kind::StorageFailure) return std::move(outcome.reply);
    if (!outcome.conflict) {
        ServerLog::Error("[ApiServer] erro de armazenamento em " + path + ": " +
                         outcome.storageError);
        return StorageFailureReply(outcome.reply, 500);
    }
    ServerLog::Error("[ApiServer] conflitos repetidos em " + path + ": " + outcome.storageError);
    // The route's own message stays when it gave one.
    if (!outcome.refused) return StorageFailureReply(outcome.reply, 503);
    outcome.reply.status = 503;
    return std::move(outcome.reply);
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
            ApiRequest api(req, *lease, ctx_, ctx_.clock.NowText());
            RouteOutcome outcome = route->Run(api);
            if (!outcome.MayRunAgain() || attempt == ApiServer::kConflictAttempts) {
                reply = ReplyFor(std::move(outcome), req.path);
                break;
            }
            // A concurrent transaction (another process, on PostgreSQL) won the race and this
            // one was rolled back whole, or the connection was lost: run the request again (on
            // the connection opened again), and it sees the winner's outcome.
            lease->Recycle();
            lease->ClearError();
            ConflictPause(attempt);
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
