// IniciarMissaoApi's frame options and the start call (an older recorded session cancelled first).
#include "game/play/IniciarMissaoApi.h"

#include "engine/core/Platform.h"
#include "engine/util/Text.h"
#include "game/missions/PedidoInicio.h"
#include "game/net/ApiResultHolder.h"
#include "game/net/Capacidades.h"
#include "game/play/CancelarMissaoApi.h"
#include "game/play/MissionSessionRuntime.h"
#include "game/session/SessionStore.h"

namespace agente {

// Filled in field by field: GCC 12's optimiser loses track of the nested texts' strings in the
// equivalent designated initialiser and warns that they may be used uninitialised.
const ApiClientOptions& IniciarMissaoApi::Options() {
    // The lambda runs once, on the first call, because the local is static; later calls return a
    // reference to the same object, so the settings are shared and cannot vary by instance.
    static const ApiClientOptions options = [] {
        ApiClientOptions o;
        o.instance = InstanceKind::OnDemand;
        o.outcome = OutcomeStyle::GatedWithRecord;
        o.guard = true;
        o.redactAnswer = true;
        o.texts.emptyBodyIsParseFailure = true;
        o.texts.httpStatusSuffix = true;
        o.texts.httpErrorLogPrefix = "[IniciarMissaoApi] Erro HTTP: ";
        o.texts.jsonErrorLogPrefix = "[IniciarMissaoApi] Erro JSON: ";
        o.createdLog = "[IniciarMissaoApi] Instância criada automaticamente.";
        return o;
    }();
    return options;
}

// The platform kind is decided before the operating system: a phone is "Mobile" and a development
// preview "Editor" whatever system lies beneath. Only Desktop reaches the second switch, where
// None shares the Linux path, so the result is never empty.
std::string IniciarMissaoApi::OrigemInicio(const engine::Settings& settings) {
    switch (engine::Platform::Kind(settings)) {
        case engine::PlatformKind::Phone:
            return "Mobile";
        case engine::PlatformKind::DevelopmentPreview:
            return "Editor";
        case engine::PlatformKind::Desktop:
            break;
    }
    switch (engine::Platform::System(settings)) {
        case engine::DesktopSystem::Windows:
            return "Windows";
        case engine::DesktopSystem::MacOS:
            return "MacOS";
        case engine::DesktopSystem::Linux:
        case engine::DesktopSystem::None:
            break;
    }
    return "Linux";
}

engine::Routine IniciarMissaoApi::IniciarMissao(int idUsuario, int idPremio,
                                                ApiDone<IniciarMissaoResponse> onDone) {
    engine::Preferences& prefs = Services().preferences;
    MissionSessionRuntime::Of(Services()).EnsureLoaded(prefs);
    if (MissionSessionRuntime::Of(Services()).HasActiveSession(prefs)) {
        ApiResultHolder<CancelarMissaoResponse> cancel;
        if (CancelarMissaoApi* api = CancelarMissaoApi::GetOrCreateInstance(GetWorld())) {
            engine::Routine pedido =
                api->CancelarMissao(MissionSessionRuntime::Of(Services()).TokenSessao,
                                    std::string(kMotivoSessaoAntiga), cancel.Callback());
            co_await pedido;
        } else {
            cancel.finished = true;
            cancel.message = "CancelarMissaoApi indisponível.";
        }
        if (cancel.finished && cancel.ok) {
            engine::Log::Info("[IniciarMissaoApi] Sessão antiga cancelada automaticamente: " +
                              cancel.message);
            MissionSessionRuntime::Of(Services()).Clear(prefs);
        } else {
            // The new session overwrites the old values when the caller stores it.
            engine::Log::Warning(
                "[IniciarMissaoApi] Não foi possível cancelar sessão pendente antes de iniciar "
                "nova missão: " +
                cancel.message);
        }
    }

    const bool comPedido = Capacidades::Tem(GetWorld(), Capacidades::kIdPedido);
    const std::string idPedido =
        comPedido ? PedidoInicio::ObterOuCriar(prefs, idUsuario, idPremio) : std::string();
    ApiResultHolder<IniciarMissaoResponse> r;
    for (int envios = 1;; ++envios) {
        ApiRequest request = ApiRequest::Post(iniciarMissaoUrl);
        request.Auth(AuthStyle::FormField)
            .Field("id_premio", std::to_string(idPremio))
            .Field("origem_inicio", OrigemInicio(Services().settings));
        if (comPedido) request.Field("id_pedido", idPedido);
        request.Timeout(kTempoLimiteSegundos)
            .LogUrl("[IniciarMissaoApi] URL -> ")
            .LogLine("[IniciarMissaoApi] id_premio=" + std::to_string(idPremio) + " | auth_token=" +
                     (SessionStore(prefs).HasAuthToken() ? "[enviado]" : "(vazio)"))
            .LogAnswer("[IniciarMissaoApi] Resposta iniciar_missao.php -> ");
        r = {};
        engine::Routine envio = Request<IniciarMissaoResponse>(std::move(request), r.Callback());
        co_await envio;
        // An expired login: the guard has taken the player to the login scene.
        if (!r.finished) co_return;
        if (r.answer || !comPedido || envios == 2) break;
        // No answer read: the server may have opened the session all the same. The same id
        // makes the second start that one.
        engine::Log::Warning("[IniciarMissaoApi] Início sem resposta; enviado de novo: " +
                             r.message);
    }
    if (r.answer) PedidoInicio::Esquecer(prefs);
    if (onDone) onDone(r.ok, std::move(r.answer), r.message);
}

}  // namespace agente
