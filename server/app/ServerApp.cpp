// One running server.
#include "server/app/ServerApp.h"
#include "server/core/CpuQuota.h"

#include <sched.h>
#include <sodium.h>

#include <algorithm>
#include <chrono>

#include "server/api/AccountApi.h"
#include "server/api/CatalogueApi.h"
#include "server/api/FairPlayApi.h"
#include "server/api/MissionApi.h"
#include "server/api/PaymentApi.h"
#include "server/api/ProfileApi.h"
#include "server/api/ResultsApi.h"
#include "server/core/ServerLog.h"
#include "server/domain/SimulatedPaymentProvider.h"
#include "server/seed/DemoSeed.h"
#include "server/storage/DatabaseTarget.h"
#include "server/storage/Schema.h"

#ifndef AGENTE_VERSION
#define AGENTE_VERSION "0.0.0"
#endif

namespace agente::server {

namespace {
// The cores this process may run on (a server pinned with taskset or a container's CPU set
// counts only those), fewer when a cgroup quota gives it less CPU time than that, at least two.
int Cores() {
    static const int cores = [] {
        cpu_set_t set;
        CPU_ZERO(&set);
        int usable = sched_getaffinity(0, sizeof set, &set) == 0
                         ? CPU_COUNT(&set)
                         : static_cast<int>(std::thread::hardware_concurrency());
        int quota = CpuQuota::ProcessCores();
        if (quota > 0) usable = std::min(usable, quota);
        return std::max(2, usable);
    }();
    return cores;
}
// argon2id is bound by memory bandwidth: past a few at once, more in parallel only makes each
// one slower (measured here: 37 verifications/s at 8, 32/s at 15).
int HashParallel() {
    return std::clamp(Cores() / 2, 2, 8);
}
}  // namespace

ServerApp::ServerApp(ServerOptions options) : options_(std::move(options)) {}

ServerApp::~ServerApp() {
    Stop();
}

Status ServerApp::OpenDatabase(ServerContext& ctx, const std::string& db, int connections) {
    auto target = DatabaseTarget::Parse(db);
    TRY(target);
    if (Status opened = ctx.pool.Open(*target, connections); !opened)
        return Status::Fail(db + ": " + opened.message);
    auto lease = ctx.pool.Acquire();
    if (Status migrated = Schema::Migrate(*lease); !migrated)
        return Status::Fail(db + ": " + migrated.message);
    return Status::Ok();
}

Status ServerApp::Start() {
    if (sodium_init() < 0) return Status::Fail("libsodium não inicializou");
    ServerLog::SetQuiet(options_.quiet);
    ServerLog::SetDebug(options_.debug);
    if (!options_.logFile.empty()) TRY(ServerLog::OpenFile(options_.logFile));
    ctx_ = std::make_unique<ServerContext>(HashParallel());
    ctx_->autoConfirm = options_.autoConfirm;
    ctx_->proxies = options_.trustedProxies;
    ctx_->fairPlay = !options_.clientScoring;
    if (options_.clockOffsetSeconds != 0) {
        // Before the seed: the demo prizes are laid out around the shifted "now".
        ctx_->clock.Advance(options_.clockOffsetSeconds);
        ServerLog::Warn("[ServerApp] relógio desviado " +
                        std::to_string(options_.clockOffsetSeconds) + " s: agora é " +
                        ctx_->clock.NowText());
    }
    ctx_->buildVersion = AGENTE_VERSION;
    ctx_->payments = std::make_unique<SimulatedPaymentProvider>();
    ctx_->outbox.SetDirectory(options_.outbox);
    if (Status prepared = ctx_->outbox.Prepare(); !prepared)
        return Status::Fail("pasta de saída: " + prepared.message);
    int connections = options_.dbConnections > 0 ? options_.dbConnections : Cores() + 4;
    TRY(OpenDatabase(*ctx_, options_.db, connections));
    if (options_.seed == "demo") {
        auto lease = ctx_->pool.Acquire();
        // Processes starting together on one database take turns, so the seed is written once.
        if (!lease->LockMigrations()) return Status::Fail("semente demo: " + lease->ErrorText());
        Status s = DemoSeed::Apply(*lease, ctx_->hasher, ctx_->clock.NowText(),
                                   {options_.demoEmail, options_.demoPassword});
        lease->UnlockMigrations();
        if (!s) return Status::Fail("semente demo: " + s.message);
    }
    Router router;
    AccountApi::Register(router);
    ProfileApi::Register(router);
    CatalogueApi::Register(router);
    MissionApi::Register(router);
    ResultsApi::Register(router);
    PaymentApi::Register(router);
    if (ctx_->fairPlay) FairPlayApi::Register(router);
    HttpLimits limits = options_.http;
    // Measured on 2, 4 and 8 cores with small routes: as many threads moving bytes as cores,
    // and on SQLite as many running routes, served three to four times the requests of a
    // quarter of the cores moving bytes for cores + 4 routes (server/README.md has the
    // figures). On PostgreSQL a route also waits for the network, so it keeps a worker per
    // database connection. A worker never needs more than one connection.
    if (limits.workers <= 0) {
        bool postgres = DatabaseTarget::Parse(options_.db)->IsPostgres();
        limits.workers = postgres ? connections : std::min(connections, Cores());
    }
    if (limits.ioThreads <= 0) limits.ioThreads = std::clamp(Cores(), 1, 8);
    server_ = std::make_unique<ApiServer>(*ctx_, std::move(router), limits);
    TRY(server_->Bind(options_.host, options_.port, options_.tlsCert, options_.tlsKey));
    ctx_->publicUrl = options_.publicUrl.empty() ? BaseUrl() : options_.publicUrl;
    while (!ctx_->publicUrl.empty() && ctx_->publicUrl.back() == '/') ctx_->publicUrl.pop_back();
    return Status::Ok();
}

int ServerApp::Port() const {
    return server_ ? server_->Port() : 0;
}

std::string ServerApp::BaseUrl() const {
    std::string host = options_.host == "0.0.0.0" ? "127.0.0.1" : options_.host;
    return std::string(server_ && server_->Tls() ? "https" : "http") + "://" + host + ":" +
           std::to_string(Port());
}

void ServerApp::Serve() {
    if (server_) server_->Run();
}

void ServerApp::ServeInBackground() {
    thread_ = std::thread([this] { Serve(); });
    // Stop() before the loop runs would be lost, so wait until it listens.
    while (server_ && !server_->IsRunning())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void ServerApp::Stop() {
    if (server_) server_->Stop();
    if (thread_.joinable()) thread_.join();
}

}  // namespace agente::server
