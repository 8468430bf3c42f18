// The raw variant of the request frame and the immediate refusal.
#include "game/net/ApiClient.h"

namespace agente {

// Sends one request and hands its body on unparsed, or a failure text on a transport or HTTP
// error; the other routine reports a refusal without sending. Both accept an empty callback. The
// response is copied into this routine's locals, which stay alive across the wait.
engine::Routine RunRawRequest(engine::World& world, ApiRequest request, ApiClientOptions opts,
                              ApiStatusDone done) {
    engine::HttpResponse response;
    bool received = false;
    engine::Routine send =
        BackendRequest::Send(world, std::move(request), {opts.redactUrl, opts.redactAnswer},
                             [&](const engine::HttpResponse& r) {
                                 response = r;
                                 received = true;
                             });
    co_await send;
    // When the send ends without delivering a response, the caller gets no callback.
    if (!received) co_return;
    if (!response.ok) {
        if (done)
            done(false,
                 TransportFailureMessage(response, opts.texts, world.Services().reachability));
        co_return;
    }
    if (done) done(true, response.body);
}

engine::Routine ReportWithoutRequest(ApiStatusDone done, std::string message) {
    if (done) done(false, message);
    co_return;
}

}  // namespace agente
