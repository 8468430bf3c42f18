// MissaoEstadoApi's frame options and the mission-state request.
#include "game/missions/MissaoEstadoApi.h"

#include "game/session/SessionStore.h"

namespace agente {

// Asks the server for the player's state in one mission and passes the parsed record to onDone.
// Options fixes how the request frame treats the outcome and what it keeps out of the log; it is
// built once and then shared by reference. GetEstado assembles the request, with its log lines,
// and gives it to that frame.
const ApiClientOptions& MissaoEstadoApi::Options() {
    static const ApiClientOptions options{.instance = InstanceKind::Placed,
                                          .outcome = OutcomeStyle::GatedWithRecord,
                                          .guard = true,
                                          .redactUrl = true,
                                          .redactAnswer = true};
    return options;
}

engine::Routine MissaoEstadoApi::GetEstado(int /*idUsuario*/, int idPremio,
                                           ApiDone<MissaoEstadoResponse> onDone) const {
    // Converted once because the query and the log line both need the same text.
    std::string id = std::to_string(idPremio);
    // Whether a token goes out, never its value.
    std::string tokenWord =
        SessionStore(Services().preferences).HasAuthToken() ? "[header enviado]" : "(vazio)";
    ApiRequest request =
        ApiRequest::Get(estadoUrl)
            .Query("id_premio", id)
            .Auth(AuthStyle::BearerHeader)
            .LogUrl("[MissaoEstadoApi] URL -> ")
            .LogLine("[MissaoEstadoApi] id_premio=" + id + " | auth_token=" + tokenWord)
            .LogAnswer("[MissaoEstadoApi] Resposta -> ");
    return Request<MissaoEstadoResponse>(std::move(request), std::move(onDone));
}

}  // namespace agente
