// LogoutApiService's frame options and its endpoint.
#include "game/account/LogoutApiService.h"

#include "game/account/SessionStore.h"

namespace agente {

// Posts the end of the session with the token in a bearer header and reports a status through
// onDone. A lambda fills the options once, on the first call.
const ApiClientOptions& LogoutApiService::Options() {
    static const ApiClientOptions options = [] {
        ApiClientOptions o;
        o.instance = InstanceKind::OnDemand;
        o.outcome = OutcomeStyle::Gated;
        o.guard = true;
        o.redactUrl = false;
        o.redactAnswer = true;
        return o;
    }();
    return options;
}

engine::Routine LogoutApiService::Logout(ApiStatusDone onDone) const {
    // Records only whether a token is stored, so the token itself stays out of the log line.
    std::string sent = SessionStore::HasAuthToken() ? "[header enviado]" : "(vazio)";
    return RequestStatus<LogoutResponse>(
        ApiRequest::Post(logoutUrl)
            .Auth(AuthStyle::BearerHeader)
            .LogUrl("[LogoutApiService] URL logout.php -> ")
            .LogLine("[LogoutApiService] auth_token=" + sent)
            .LogAnswer("[LogoutApiService] Resposta logout.php -> "),
        std::move(onDone));
}

}  // namespace agente
