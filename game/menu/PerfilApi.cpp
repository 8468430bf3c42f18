// PerfilApi's frame options and its three endpoints.
#include "game/menu/PerfilApi.h"

#include "game/menu/PerfilResponse.h"
#include "game/net/GenericApiResponse.h"
#include "game/session/SessionStore.h"

namespace agente {
namespace {

// Whether a token goes out, never its value.
std::string TokenLine(engine::Preferences& prefs, const char* sent) {
    // The store is asked each time, so the line tells what is stored when the request is built;
    // the caller's text is used only when a token exists.
    bool blank = !SessionStore(prefs).HasAuthToken();
    return std::string("[PerfilApi] auth_token=") + (blank ? "(vazio)" : sent);
}

}  // namespace

// Built once, on the first call, and handed out by reference from then on.
const ApiClientOptions& PerfilApi::Options() {
    static const ApiClientOptions options{.instance = InstanceKind::Placed,
                                          .outcome = OutcomeStyle::Gated,
                                          .guard = true,
                                          .redactAnswer = true};
    return options;
}

// The server wraps the profile in a PerfilResponse, so the request is made for that type, and the
// lambda in between unwraps it and calls onDone with the profile alone.
engine::Routine PerfilApi::GetPerfil(ApiDone<PerfilDTO> onDone) const {
    ApiRequest request = ApiRequest::Get(getPerfilUrl)
                             .Auth(AuthStyle::BearerHeader)
                             .LogUrl("[PerfilApi] URL get_perfil -> ")
                             .LogLine(TokenLine(Services().preferences, "[header enviado]"))
                             .LogAnswer("[PerfilApi] Resposta get_perfil -> ");
    return Request<PerfilResponse>(
        std::move(request),
        [onDone = std::move(onDone)](bool ok, std::optional<PerfilResponse> answer,
                                     const std::string& msg) {
            // A caller may pass no callback; the answer is then dropped.
            if (!onDone) return;
            std::optional<PerfilDTO> perfil;
            // ok and the profile are passed on separately: with ok true but no answer, onDone gets
            // (true, absent, msg), so a caller has to test both, as PerfilManager does.
            if (ok && answer) perfil = std::move(answer->perfil);
            onDone(ok, std::move(perfil), msg);
        });
}

// id_usuario and numero_tokens are left out, so changing them in the DTO has no effect on what a
// save sends. An absent subscrito goes as "S", while an empty one goes as it is.
engine::Routine PerfilApi::UpdatePerfil(const PerfilDTO& perfil, ApiStatusDone onDone) const {
    ApiRequest request = ApiRequest::Post(updatePerfilUrl)
                             .Auth(AuthStyle::FormField)
                             .Field("nome", perfil.nome)
                             .Field("nickname", perfil.nickname)
                             .Field("email", perfil.email)
                             .Field("numero_contacto", perfil.numero_contacto)
                             .Field("data_nascimento", perfil.data_nascimento)
                             .Field("sexo", perfil.sexo)
                             .Field("morada", perfil.morada)
                             .Field("codigo_postal", perfil.codigo_postal)
                             .Field("pais", perfil.pais)
                             .Field("cidade", perfil.cidade)
                             .Field("subscrito", perfil.subscrito.value_or("S"))
                             .LogUrl("[PerfilApi] URL update_perfil -> ")
                             .LogLine(TokenLine(Services().preferences, "[enviado]"))
                             .LogAnswer("[PerfilApi] Resposta update_perfil -> ");
    return RequestStatus<GenericApiResponse>(std::move(request), std::move(onDone));
}

// Both passwords travel as form fields, not in the address that LogUrl writes. The answer is
// logged through LogAnswerLength here, where the other two requests use LogAnswer.
engine::Routine PerfilApi::UpdatePassword(const std::string& passwordAtual,
                                          const std::string& novaPassword,
                                          ApiStatusDone onDone) const {
    ApiRequest request = ApiRequest::Post(updatePasswordUrl)
                             .Auth(AuthStyle::FormField)
                             .Field("password_atual", passwordAtual)
                             .Field("nova_password", novaPassword)
                             .LogUrl("[PerfilApi] URL update_password -> ")
                             .LogLine(TokenLine(Services().preferences, "[enviado]"))
                             .LogAnswerLength("[PerfilApi] Resposta update_password -> ");
    return RequestStatus<GenericApiResponse>(std::move(request), std::move(onDone));
}

}  // namespace agente
