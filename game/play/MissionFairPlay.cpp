// The fair mission's requests and its pending record.
#include "game/play/MissionFairPlay.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/scene/World.h"
#include "engine/storage/Preferences.h"
#include "engine/util/IsoStamp.h"
#include "game/missions/PremioAtualRuntime.h"
#include "game/net/ApiResultHolder.h"
#include "game/play/JogoJustoApi.h"
#include "game/play/JogoJustoEstado.h"
#include "game/play/MissionPersistence.h"
#include "game/play/MissionSessionRuntime.h"
#include "game/play/MissionState.h"
#include "game/play/PerguntaPopupController.h"

namespace agente {

namespace {

// The server's refusals after which asking again cannot help the mission on.
bool SessaoPerdida(const std::string& erro) {
    // TERMINADA is left out on purpose: it can bring a result with it, so the callers treat it as
    // an end of the mission and not as a lost session.
    return erro == "SESSAO_JOGO";
}

}  // namespace

bool MissionFairPlay::Ativa() const {
    return JogoJustoEstado::Of(Services()).ativa;
}

// An instant on the server's clock: compare it with AgoraServidorMs, not with the device's own
// time.
std::optional<int64_t> MissionFairPlay::InstanteGo() const {
    return JogoJustoEstado::Of(Services()).goMs;
}

// The device's clock plus the offset PedirGo measured: with desvioMs at 250, a device time of
// 10000 reads as 10250.
int64_t MissionFairPlay::AgoraServidorMs() const {
    auto& services = Services();
    return services.clock.UtcMillis() + JogoJustoEstado::Of(services).desvioMs;
}

// The condition of every request loop here; they also test it again after a wait, since the
// mission can end while a routine is suspended.
bool MissionFairPlay::EmJogo() {
    return !MissionState::Of(Services()).MissaoTerminada;
}

// Loads the stored session first, so it also works when nothing has read it yet. The routines take
// a copy once and use it for all their tries.
std::string MissionFairPlay::Token() {
    MissionSessionRuntime& sessao = MissionSessionRuntime::Of(Services());
    sessao.EnsureLoaded(Services().preferences);
    return sessao.TokenSessao;
}

// Returns the wait to use now and leaves the next one in the argument, doubled up to the limit.
// Starting at 1 with a limit of 5 it gives 1, 2, 4, 5, 5.
double MissionFairPlay::ProximaEspera(double& espera) const {
    double agora = espera;
    espera = std::min(espera * 2, esperaMaximaSegundos);
    return agora;
}

void MissionFairPlay::Iniciar() {
    JogoJustoEstado& estado = JogoJustoEstado::Of(Services());
    // Clears the GO, the offset and the result of an earlier mission. The flag has to be set after
    // this, or the reset would wipe it.
    estado = {};
    estado.ativa = true;
    engine::Log::Info(
        "[MissionFairPlay] Missão em jogo justo: o servidor conta o tempo e as "
        "respostas.");
    StartRoutine(PedirGo(false));
}

// Stores the record a later delivery works from. It is built new, with no answers waiting, so it
// belongs before the first Responder: PorConfirmar only adds to a stored record already marked as
// fair.
void MissionFairPlay::GuardarRegisto() {
    auto& prefs = Services().preferences;
    MissionSessionRuntime& sessao = MissionSessionRuntime::Of(Services());
    sessao.EnsureLoaded(prefs);
    MissionPendingData record;
    record.existeResultadoPendente = true;
    // This mark makes MissionDelivery send the waiting answers before the finish.
    record.jogoJusto = true;
    record.tokenSessao = sessao.TokenSessao;
    record.idUsuario = sessao.IdUsuario;
    record.idPremio = sessao.IdPremio;
    // Kept with the record because the delivery may run much later, when it needs this date to
    // tell whether the ranking is still provisional.
    record.dataTerminoRaw = prefs.GetString(PremioAtualRuntime::kChaveDataTermino, "");
    record.ultimoTimestampUtc = engine::FormatIsoUtc(Services().clock.UtcMillis());
    MissionPersistence::GuardarDonoAtual(prefs);
    MissionPersistence::Save(prefs, record);
}

// Loads, changes and saves the stored record in one go, without suspending in between, so two
// answers under way cannot overwrite each other's entry.
void MissionFairPlay::PorConfirmar(int k, const std::string& escolha, bool guardar) {
    auto& prefs = Services().preferences;
    MissionPendingData record = MissionPersistence::Load(prefs);
    if (!record.jogoJusto) return;
    auto& lista = record.respostasPorConfirmar;
    // Removes the slot's old entry in both cases, so a slot is never listed twice. With 1 and 2
    // waiting, storing 2 again leaves 1 and the new 2; confirming 2 leaves 1.
    lista.erase(std::remove_if(lista.begin(), lista.end(),
                               [k](const RespostaPorConfirmar& r) { return r.indice == k; }),
                lista.end());
    if (guardar) lista.push_back({k, escolha});
    MissionPersistence::Save(prefs, record);
}

void MissionFairPlay::TerminadaNoServidor(const std::optional<FinalizarMissaoResponse>& resultado) {
    // An answer without a result does not erase one that came earlier.
    if (resultado) JogoJustoEstado::Of(Services()).resultado = resultado;
    engine::Log::Info("[MissionFairPlay] O servidor terminou a missão.");
    if (auto* p = popup.Get()) p->TerminadaPeloServidor();
}

// Only tells the popup; the caller must end its own routine afterwards, or it would go on asking
// with a refused token.
void MissionFairPlay::SessaoRecusada(const std::string& mensagem) {
    engine::Log::Warning("[MissionFairPlay] Sessão de jogo recusada: " + mensagem);
    if (auto* p = popup.Get()) p->RecusadaPeloServidor(mensagem);
}

// Asks for the start instant until the server gives it, ends the mission or refuses the session.
// There is no limit of tries: as long as the mission is on, silence only makes the waits longer.
engine::Routine MissionFairPlay::PedirGo(bool adiada) {
    // The repeated ask starts from inside the popup's callback; one frame later that call has
    // returned, before an answer here can close the same screen.
    if (adiada) co_await engine::NextFrame();
    const std::string token = Token();
    double espera = primeiraEsperaSegundos;
    while (EmJogo()) {
        JogoJustoApi* api = JogoJustoApi::GetOrCreateInstance(GetWorld());
        if (!api) co_return;
        ApiResultHolder<JogoJustoGoResponse> holder;
        const int64_t enviado = Services().clock.UtcMillis();
        engine::Routine pedido = api->PedirGo(token, holder.Callback());
        co_await pedido;
        if (!holder.finished) co_return;  // the login was refused: the guard took over
        // An answer without the UFO's data does not count as a GO, even if marked ok; it falls
        // through to another try.
        if (holder.ok && holder.answer && holder.answer->ufo) {
            const JogoJustoGoResponse& go = *holder.answer;
            JogoJustoEstado& estado = JogoJustoEstado::Of(Services());
            // The server's "now" fell between the request's going and its answer's coming: its
            // middle, as clocks are compared over a network.
            const int64_t recebido = Services().clock.UtcMillis();
            // Sent at 1000 and received at 1200 on the device, with the server saying 5100: the
            // middle is 1100 and the offset 4000. The error is at most half the round trip.
            estado.desvioMs = go.agora_ms - (enviado + recebido) / 2;
            estado.ufo = go.ufo;
            estado.goMs = go.go_ms;
            // A "no question" screen from an earlier ask goes: the countdown follows.
            if (auto* p = popup.Get()) p->FecharSemPerguntas();
            engine::Log::Info("[MissionFairPlay] GO dentro de " +
                              std::to_string(go.go_ms - go.agora_ms) + " ms (relógio do servidor)");
            co_return;
        }
        // The codes below end the routine; any other refusal is handled like silence and asked
        // again after the wait.
        if (holder.answer) {
            const std::string& erro = holder.answer->erro;
            if (erro == "TERMINADA") {
                TerminadaNoServidor(holder.answer->resultado);
                co_return;
            }
            if (SessaoPerdida(erro)) {
                SessaoRecusada(holder.message);
                co_return;
            }
            if (erro == "PERGUNTAS") {
                // Nothing to play: the countdown holds, the player reads why and may ask again.
                if (auto* p = popup.Get())
                    p->MostrarSemPerguntas(holder.message, [this] { StartRoutine(PedirGo(true)); });
                co_return;
            }
        }
        double s = ProximaEspera(espera);
        engine::Log::Warning("[MissionFairPlay] GO sem resposta (" + holder.message +
                             "); nova tentativa dentro de " + std::to_string(s) + " s.");
        // The offset is on both sides of the comparison, so this waits s seconds of the device's
        // clock even before a GO has set it.
        const int64_t ate = AgoraServidorMs() + int64_t(s * 1000);
        // On the wall clock: a window out of focus stops game time, not the server's.
        engine::WaitUntil tempo([this, ate] { return AgoraServidorMs() >= ate; });
        co_await tempo;
    }
}

// Returns at once; pronta is called later, at most once, and not at all if the mission ends, the
// session is refused or the login is lost first.
void MissionFairPlay::ReceberPergunta(int k, std::function<void(const PerguntaDTO&)> pronta) {
    StartRoutine(PedirPergunta(k, std::move(pronta)));
}

engine::Routine MissionFairPlay::PedirPergunta(int k,
                                               std::function<void(const PerguntaDTO&)> pronta) {
    const std::string token = Token();
    double espera = primeiraEsperaSegundos;
    // The counter serves only the log; what ends the loop is an answer or the end of the mission.
    for (int tentativa = 1; EmJogo(); ++tentativa) {
        JogoJustoApi* api = JogoJustoApi::GetOrCreateInstance(GetWorld());
        if (!api) co_return;
        ApiResultHolder<JogoJustoPerguntaResponse> holder;
        engine::Routine pedido = api->PedirPergunta(token, k, holder.Callback());
        co_await pedido;
        // The mission may have ended while the request travelled; a question arriving then is
        // dropped, so it does not open over the end screen.
        if (!holder.finished || !EmJogo()) co_return;
        // Zero means that the server named no wait, and the growing one is used instead.
        int64_t esperaMs = 0;
        if (holder.ok && holder.answer) {
            const JogoJustoPerguntaResponse& r = *holder.answer;
            PerguntaDTO p;
            p.id_pergunta = r.id_pergunta;
            p.localizacao = r.localizacao;
            p.pergunta = r.pergunta;
            p.hipotese1 = r.hipotese1;
            p.hipotese2 = r.hipotese2;
            p.hipotese3 = r.hipotese3;
            engine::Log::Info("[MissionFairPlay] Pergunta " + std::to_string(k) + " recebida (" +
                              std::to_string(tentativa) + " pedido(s)).");
            if (pronta) pronta(p);
            co_return;
        }
        if (holder.answer) {
            const JogoJustoPerguntaResponse& r = *holder.answer;
            if (r.erro == "TERMINADA") {
                TerminadaNoServidor(r.resultado);
                co_return;
            }
            if (SessaoPerdida(r.erro)) {
                SessaoRecusada(holder.message);
                co_return;
            }
            // Too early for the ship's top speed: asked again when the server says it may be.
            if (r.erro == "CEDO" || r.erro == "ANTES_GO")
                esperaMs = std::max<int64_t>(0, r.espera_ms);
        }
        // A wait named by the server shows that it is answering, so the growing wait goes back to
        // its start. A named wait of 300 ms becomes 320; one of zero or less takes the other
        // branch, which keeps the loop from asking without pause.
        if (esperaMs > 0) {
            espera = primeiraEsperaSegundos;
            esperaMs += 20;  // the server's "no earlier than" is inclusive; a frame's margin
        } else {
            esperaMs = int64_t(ProximaEspera(espera) * 1000);
            engine::Log::Warning("[MissionFairPlay] Pergunta " + std::to_string(k) +
                                 " não recebida (" + holder.message + "); nova tentativa.");
        }
        const int64_t ate = AgoraServidorMs() + esperaMs;
        // The end of the mission also wakes it, so the routine finishes then and does not sit out
        // a long wait.
        engine::WaitUntil tempo([this, ate] { return AgoraServidorMs() >= ate || !EmJogo(); });
        co_await tempo;
    }
}

// respondida is called only for an answer the server counted; refusals reach the player through
// the popup instead.
void MissionFairPlay::Responder(int k, const std::string& escolha,
                                std::function<void(const JogoJustoRespostaResponse&)> respondida) {
    // Kept before it goes: a game killed while it travels sends it again at the next login.
    PorConfirmar(k, escolha, true);
    StartRoutine(EnviarResposta(k, escolha, std::move(respondida)));
}

// The choice is taken by value because the routine outlives the call that started it, and a
// reference could be gone by the second try.
engine::Routine MissionFairPlay::EnviarResposta(
    int k, std::string escolha, std::function<void(const JogoJustoRespostaResponse&)> respondida) {
    const std::string token = Token();
    double espera = primeiraEsperaSegundos;
    // If the mission ends first, the entry stays in the stored record, and MissionDelivery sends
    // it before the finish.
    while (EmJogo()) {
        JogoJustoApi* api = JogoJustoApi::GetOrCreateInstance(GetWorld());
        if (!api) co_return;
        ApiResultHolder<JogoJustoRespostaResponse> holder;
        engine::Routine pedido = api->Responder(token, k, escolha, holder.Callback());
        co_await pedido;
        if (!holder.finished || !EmJogo()) co_return;
        // "ERRO" is treated like silence: the entry stays stored and the same answer is sent
        // again.
        if (holder.answer && holder.answer->erro != "ERRO") {
            const JogoJustoRespostaResponse& r = *holder.answer;
            // The server has had its say on it: counted, or refused for good.
            PorConfirmar(k, escolha, false);
            if (holder.ok) {
                // The result and the next UFO are stored before the callback runs, so respondida
                // already finds the new state.
                if (r.resultado) JogoJustoEstado::Of(Services()).resultado = r.resultado;
                JogoJustoEstado::Of(Services()).ufo = r.ufo;
                if (respondida) respondida(r);
                co_return;
            }
            // Tested before the general case below, because a lost session is shown to the player
            // as a refusal and not as a finished mission.
            if (SessaoPerdida(r.erro)) {
                SessaoRecusada(holder.message);
                co_return;
            }
            // Over on the server (TERMINADA), or an answer it will never count: the mission has
            // ended for this device, and the summary asks the server for its result.
            engine::Log::Warning("[MissionFairPlay] Resposta " + std::to_string(k) + " recusada (" +
                                 r.erro + "): " + holder.message);
            TerminadaNoServidor(r.resultado);
            co_return;
        }
        double s = ProximaEspera(espera);
        engine::Log::Warning("[MissionFairPlay] Resposta " + std::to_string(k) +
                             " sem resposta do servidor (" + holder.message +
                             "); enviada de novo dentro de " + std::to_string(s) + " s.");
        const int64_t ate = AgoraServidorMs() + int64_t(s * 1000);
        // Sending the same answer again adds no second entry: the one stored by Responder stays as
        // it is until the server settles it.
        engine::WaitUntil tempo([this, ate] { return AgoraServidorMs() >= ate || !EmJogo(); });
        co_await tempo;
    }
}

}  // namespace agente
