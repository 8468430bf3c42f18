// The server-client base: the single shared instance (by instance kind) and the request frame
// (BackendRequest for the wire, DecideApiOutcome for the outcome, the guard for lost sessions).
// A client declares its options and URL fields and builds one ApiRequest per endpoint.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/async/Routine.h"
#include "engine/core/Log.h"
#include "engine/net/Reachability.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SingleInstance.h"
#include "engine/scene/World.h"
#include "game/net/ApiFrameOptions.h"
#include "game/net/ApiOutcome.h"
#include "game/net/ApiRequest.h"
#include "game/net/AuthGuard.h"
#include "game/net/BackendRequest.h"

namespace agente {

// Completion callbacks: (outcome, answer, message), or (outcome, message) for envelope-only
// answers and raw bodies.
template <class T>
using ApiDone = std::function<void(bool, std::optional<T>, const std::string&)>;
using ApiStatusDone = std::function<void(bool, const std::string&)>;

// The request frame for one request of a client with `opts`, in the client's `world` (its
// services send it; its guard ends a lost session). The routine owns the transfer; it runs on the
// caller's component, so leaving the caller's scene abandons it without a callback.
template <class T>
engine::Routine RunApiRequest(engine::World& world, ApiRequest request, ApiClientOptions opts,
                              ApiDone<T> done) {
    if (request.outcome) opts.outcome = *request.outcome;
    engine::HttpResponse response;
    bool received = false;
    // A named routine: no temporary of the call lives across the wait (g++ 12 mishandles them).
    engine::Routine send =
        BackendRequest::Send(world, std::move(request), {opts.redactUrl, opts.redactAnswer},
                             [&](const engine::HttpResponse& r) {
                                 response = r;
                                 received = true;
                             });
    co_await send;
    if (!received) co_return;
    AuthGuard* guard = opts.guard ? AuthGuard::In(world) : nullptr;
    if (opts.guard && !guard)
        engine::Log::Warning(
            "[ApiClient] nenhuma guarda de sessão neste mundo: a recusa segue para quem pediu");
    ApiOutcome<T> outcome =
        DecideApiOutcome<T>(response, opts, guard, world.Services().reachability);
    if (outcome.forcedLogout) {
        guard->ForceLogoutToLogin(kSessaoExpiradaMsg);
        co_return;
    }
    if (done) done(outcome.ok, std::move(outcome.answer), outcome.message);
}

// A request whose body is not parsed: (true, body) on an HTTP success, (false, error) otherwise.
engine::Routine RunRawRequest(engine::World& world, ApiRequest request, ApiClientOptions opts,
                              ApiStatusDone done);

// A routine that reports at once without any request (checks that refuse before sending).
template <class T>
engine::Routine ReportWithoutRequest(ApiDone<T> done, std::string message) {
    if (done) done(false, std::nullopt, message);
    co_return;
}
engine::Routine ReportWithoutRequest(ApiStatusDone done, std::string message);

template <class Derived>
class ApiClient : public engine::Component, public engine::SingleInstance<Derived> {
    using Single = engine::SingleInstance<Derived>;

public:
    using Single::Instance;

    // On-demand clients: the instance, found in the loaded scenes of `world` (unless the client
    // skips the search) or made there as a kept object named after the class.
    static Derived* GetOrCreateInstance(engine::World& world) {
        if (auto* live = Instance(world)) return live;
        const ApiClientOptions& opts = Derived::Options();
        if (opts.instance != InstanceKind::OnDemandNoSearch) {
            if (auto* found = world.FindObjectOfType<Derived>(true)) {
                Single::Adopt(found);
                return found;
            }
        }
        engine::GameObject* holder = world.CreateObject(Derived::kName);
        Derived* made = holder->AddComponent<Derived>();
        if (!made->IsAlive()) return Instance(world);
        if (!opts.createdLog.empty()) engine::Log::Info(opts.createdLog);
        return made;
    }

    // The frame for one request with this client's options, sent with `world`'s services.
    template <class T>
    static engine::Routine Request(engine::World& world, ApiRequest request, ApiDone<T> done) {
        return RunApiRequest<T>(world, std::move(request), Derived::Options(), std::move(done));
    }
    // The frame for an envelope-only answer: the callback gets (ok, msg).
    template <class T>
    static engine::Routine RequestStatus(engine::World& world, ApiRequest request,
                                         ApiStatusDone done) {
        return RunApiRequest<T>(
            world, std::move(request), Derived::Options(),
            [done = std::move(done)](bool ok, std::optional<T>, const std::string& m) {
                if (done) done(ok, m);
            });
    }
    static engine::Routine RequestRaw(engine::World& world, ApiRequest request,
                                      ApiStatusDone done) {
        return RunRawRequest(world, std::move(request), Derived::Options(), std::move(done));
    }
    // The same, in this client's world.
    template <class T>
    engine::Routine Request(ApiRequest request, ApiDone<T> done) const {
        return Request<T>(GetWorld(), std::move(request), std::move(done));
    }
    template <class T>
    engine::Routine RequestStatus(ApiRequest request, ApiStatusDone done) const {
        return RequestStatus<T>(GetWorld(), std::move(request), std::move(done));
    }
    engine::Routine RequestRaw(ApiRequest request, ApiStatusDone done) const {
        return RequestRaw(GetWorld(), std::move(request), std::move(done));
    }

protected:
    void Awake() override {
        Single::Claim(static_cast<Derived*>(this),
                      Derived::Options().instance == InstanceKind::PlacedTopLevelOnly
                          ? Single::Keep::OnlyAtTopLevel
                          : Single::Keep::AtTopLevel);
    }

    // An endpoint as a client keeps it: its path, which the frame resolves with the run's
    // settings (the endpoint's own setting, or "server_url" + the path) when it sends.
    static std::string Url(std::string_view path) { return std::string(path); }
};

}  // namespace agente
