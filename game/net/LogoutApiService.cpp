// LogoutApiService's frame options and its endpoint.
#include "game/net/LogoutApiService.h"

#include "game/session/SessionStore.h"

namespace agente {

// Posts the logout and relays the envelope as a flag and a message; if the world's guard takes a
// refusal for an authentication error, the frame forces the logout itself and onDone is not
// called.
const ApiClientOptions& LogoutApiService::Options() {
    static const ApiClientOptions options{.instance = InstanceKind::OnDemand,
                                          .outcome = OutcomeStyle::Gated,
                                          .guard = true,
                                          .redactAnswer = true};
    return options;
}

engine::Routine LogoutApiService::Logout(ApiStatusDone onDone) const {
    // Only a marker for whether a token is stored goes into the log line, never its value.
    std::string sent =
        SessionStore(Services().preferences).HasAuthToken() ? "[header enviado]" : "(vazio)";
    return RequestStatus<LogoutResponse>(
        ApiRequest::Post(logoutUrl)
            .Auth(AuthStyle::BearerHeader)
            .LogUrl("[LogoutApiService] URL logout.php -> ")
            .LogLine("[LogoutApiService] auth_token=" + sent)
            .LogAnswer("[LogoutApiService] Resposta logout.php -> "),
        std::move(onDone));
}

}  // namespace agente
