// The boot checks.
#include "game/account/BootSceneManager.h"

#include "engine/core/Log.h"
#include "engine/json/JsonMapper.h"
#include "engine/net/Reachability.h"
#include "engine/scene/World.h"
#include "engine/util/Text.h"
#include "game/account/PremioGratisDiarioApi.h"
#include "game/account/VersaoResponse.h"
#include "game/net/ApiResultHolder.h"
#include "game/net/BackendRequest.h"
#include "game/net/Capacidades.h"
#include "game/net/NetworkFailureText.h"
#include "game/net/ServerConfig.h"

namespace agente {

BootSceneManager::BootSceneManager() : urlGetVersao(Capacidades::kUrlVersao) {}

void BootSceneManager::Start() {
    // Read before the boot routine starts, because VerificarVersao compares the server's answer
    // with it.
    versaoInstalada = ServerConfig::InstalledVersion();
    if (txtVersao) txtVersao->SetText("Versão: " + versaoInstalada);
    if (popupErro) popupErro->SetActive(false);
    if (btnEntendi) btnEntendi->onClick.ReplaceListeners([this] { OnClickEntendi(); });
    if (btnTentarNovamente)
        btnTentarNovamente->onClick.ReplaceListeners([this] { OnClickTentarNovamente(); });
    StartRoutine(FluxoBoot());
}

// The step's text, with the seconds it has taken once it takes long enough to wonder.
void BootSceneManager::Update() {
    // `etapa_` is null when no step is running, which keeps the last text from being rewritten
    // after success or an error.
    if (!etapa_ || !txtProgresso) return;
    int segundos = int(GetWorld().Time().realTime - inicioEtapa_);
    // Seconds are truncated, so 1.9 s still shows the bare text and 2.0 s shows "(2 s)".
    int mostrar = segundos >= 2 ? segundos : 0;
    // The label is set only when the shown number changes, not on every frame.
    if (mostrar == segundosMostrados_) return;
    segundosMostrados_ = mostrar;
    txtProgresso->SetText(mostrar ? std::string(etapa_) + " (" + std::to_string(mostrar) + " s)"
                                  : std::string(etapa_));
}

// Only the pointer is kept, so `texto` must outlive the step; the callers pass string literals.
void BootSceneManager::Etapa(const char* texto) {
    etapa_ = texto;
    inicioEtapa_ = GetWorld().Time().realTime;
    // No count can equal -1, so the Update below writes the new text at once.
    segundosMostrados_ = -1;
    Update();
}

// Runs the checks in order and stops at the first that fails. Each failure has already gone
// through MostrarErro by the time this routine returns, so it adds no message of its own.
engine::Routine BootSceneManager::FluxoBoot() {
    bootEmCurso_ = true;
    if (popupErro) popupErro->SetActive(false);
    if (loader) loader->SetActive(true);
    Etapa("A verificar a ligação à internet...");
    co_await engine::WaitSeconds(0.5);
    if (!TemInternet()) {
        MostrarErro(kSemInternet);
        co_return;
    }
    Etapa("A contactar o servidor do jogo...");
    bool versaoOk = false;
    // The callback writes to a local of this routine, which stays alive because the routine waits
    // for the check. If the callback never ran, the flag would stay false and the boot would stop.
    engine::Routine versao = VerificarVersao([&](bool ok) { versaoOk = ok; });
    co_await versao;
    if (!versaoOk) co_return;
    Etapa("A preparar a missão grátis de hoje...");
    bool premioOk = false;
    engine::Routine premio = GarantirPremioGratisDiario([&](bool ok) { premioOk = ok; });
    co_await premio;
    if (!premioOk) co_return;
    if (loader) loader->SetActive(false);
    // `bootEmCurso_` is left true here, so a retry click cannot start a second boot while the
    // login scene is being opened.
    etapa_ = nullptr;
    GetWorld().LoadScene(nomeLoginScene);
}

bool BootSceneManager::TemInternet() const {
    return Services().reachability.IsReachable();
}

// `onDone` is taken by value so that the coroutine holds its own copy across the wait.
engine::Routine BootSceneManager::VerificarVersao(std::function<void(bool)> onDone) {
    engine::HttpResponse response;
    // Tells a request that never delivered a response from one that delivered a failed response;
    // the two get different messages below.
    bool received = false;
    engine::Routine send = BackendRequest::Send(
        GetWorld(), Capacidades::PedidoVersao(urlGetVersao, tempoLimitePedidoSegundos),
        {true, true}, [&](const engine::HttpResponse& r) {
            response = r;
            received = true;
        });
    co_await send;
    // The popup is shown before the caller hears the result, so the caller can simply return on
    // false.
    auto report = [&](bool ok, const char* erro) {
        if (!ok) MostrarErro(erro);
        if (onDone) onDone(ok);
    };
    if (!received || !response.ok) {
        engine::Log::Error("Erro get_versao.php: " + response.error);
        // What failed, not the internet whatever it was: no network, a silent server, a refusal.
        std::string motivo(received ? NetworkFailureText::For(response, Services().reachability)
                                    : NetworkFailureText::kSemLigacao);
        // `motivo` is a named string because the pointer passed here must stay valid until the
        // report is done.
        report(false, motivo.c_str());
        co_return;
    }
    engine::JsonResult<VersaoResponse> parsed = engine::FromJson<VersaoResponse>(response.body);
    // An unreadable body is reported with the same text as a version mismatch.
    if (!parsed.IsOk()) {
        report(false, kNovaVersao);
        co_return;
    }
    const VersaoResponse& versao = *parsed;
    // Either flag is enough to accept the answer; it is refused only when both are false.
    if (!versao.ok && !versao.success) {
        report(false, kNovaVersao);
        co_return;
    }
    // What the server adds to the protocol is known before anyone logs in.
    Capacidades::LerDaVersao(GetWorld(), response);
    engine::Log::Info("Versão instalada: " + versaoInstalada);
    engine::Log::Info("Versão servidor: " + versao.numero_versao.value_or(""));
    // Exactly the same characters: no trimming, no case folding, no numeric reading.
    bool igual = versao.numero_versao && *versao.numero_versao == versaoInstalada;
    // An answer without a version number also counts as different, and "1.2" does not match
    // "1.2.0".
    report(igual, kNovaVersao);
}

// Reports success only when the request finished and was accepted. Without the API object no
// request is made and the boot fails here.
engine::Routine BootSceneManager::GarantirPremioGratisDiario(std::function<void(bool)> onDone) {
    PremioGratisDiarioApi* api = PremioGratisDiarioApi::Instance(GetWorld());
    if (!api) {
        engine::Log::Error("PremioGratisDiarioApi.Instance está NULL.");
        MostrarErro(kErroPremioGratis);
        if (onDone) onDone(false);
        co_return;
    }
    ApiStatusHolder holder;
    engine::Routine pedido = api->GerarPremioGratisDiario(holder.Callback());
    co_await pedido;
    if (holder.finished && !holder.ok)
        engine::Log::Error("Falha ao gerar missão grátis diária: " + holder.message);
    // A request that ended without calling back leaves `finished` unset and counts as a failure,
    // shown with the general text alone.
    bool ok = holder.finished && holder.ok;
    if (!ok)
        MostrarErro(holder.finished && !engine::IsBlank(holder.message)
                        ? std::string(kErroPremioGratis) + " " + holder.message
                        : std::string(kErroPremioGratis));
    if (onDone) onDone(ok);
}

// The common end of every failed boot. Clearing `bootEmCurso_` is what lets the retry button work
// again, and clearing `etapa_` stops the progress text.
void BootSceneManager::MostrarErro(const std::string& mensagem) {
    bootEmCurso_ = false;
    etapa_ = nullptr;
    if (loader) loader->SetActive(false);
    if (popupErro) popupErro->SetActive(true);
    if (txtMensagemErro) txtMensagemErro->SetText(mensagem);
}

void BootSceneManager::OnClickEntendi() {
    GetWorld().RequestQuit();
}

void BootSceneManager::OnClickTentarNovamente() {
    // Ignores clicks while a boot is running, so two runs never share the step and popup state. A
    // retry repeats all the checks from the first.
    if (bootEmCurso_) return;
    StartRoutine(FluxoBoot());
}

}  // namespace agente
