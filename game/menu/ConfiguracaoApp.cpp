// The app configuration request.
#include "game/menu/ConfiguracaoApp.h"

#include "engine/core/Log.h"
#include "engine/util/Text.h"
#include "game/net/BackendRequest.h"

namespace agente {

// Fetches the app configuration with one GET and passes the record to onOk only after these gates:
// a response arrived, it was ok, its body parsed, and the record says ok true. Any other outcome
// ends the routine without calling onOk, so a caller sets its default before waiting.
std::string ConfiguracaoApp::UrlPadrao() {
    return "/api/get_configuracao_app.php";
}

std::string ConfiguracaoApp::Manutencao(const ConfiguracaoAppResponse& config) {
    std::string value = engine::ToUpperInvariant(engine::Trim(config.manutencao));
    // " s " becomes "S", while spaces alone trim to nothing and count as "N".
    return value.empty() ? "N" : value;
}

engine::Routine ConfiguracaoApp::Carregar(
    engine::World& world, std::string url, LogTexts textos,
    std::function<void(const ConfiguracaoAppResponse&)> onOk) {
    engine::HttpResponse response;
    bool received = false;
    // The configuration holds no secret: the body is logged as it came.
    ApiRequest request = ApiRequest::Get(std::move(url))
                             .LogAnswer(textos.prefixo + "Resposta get_configuracao_app.php -> ");
    // Awaited as a named routine: no temporary of the call lives across the wait.
    engine::Routine envio =
        BackendRequest::Send(world, std::move(request), {}, [&](const engine::HttpResponse& r) {
            // The captured locals live in this coroutine's frame, which stays alive while it
            // awaits envio.
            response = r;
            received = true;
        });
    co_await envio;
    if (!received) co_return;
    if (!response.ok) {
        engine::Log::Warning(textos.prefixo + "Erro ao carregar configuração: " + response.error);
        co_return;
    }
    engine::JsonResult<ConfiguracaoAppResponse> parsed =
        engine::FromJson<ConfiguracaoAppResponse>(response.body);
    if (parsed.IsFailed()) {
        engine::Log::Warning(textos.prefixo + textos.erroJson + parsed.message);
        co_return;
    }
    // Emptiness is tested first because reading ok needs a record.
    if (parsed.IsEmpty() || !parsed->ok) {
        engine::Log::Warning(textos.prefixo + "Configuração inválida ou não OK.");
        co_return;
    }
    if (onOk) onOk(*parsed);
}

}  // namespace agente
