// The delivery of a pending result: the checks that keep it, the tries, the settling.
#include "game/play/MissionDelivery.h"

#include <array>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/net/Reachability.h"
#include "engine/scene/World.h"
#include "engine/storage/Preferences.h"
#include "engine/util/Text.h"
#include "game/nav/ResultadosContext.h"
#include "game/net/ApiResultHolder.h"
#include "game/net/NetworkFailureText.h"
#include "game/play/FinalizarMissaoApi.h"
#include "game/play/JogoJustoApi.h"
#include "game/play/MissionEnd.h"
#include "game/play/MissionPersistence.h"
#include "game/session/SessionStore.h"

namespace agente {
namespace {

// Being listed here costs a result its stored record: Send erases the record on these codes and
// keeps it on any other refusal.
constexpr std::array<std::string_view, 3> kRecusasFinais = {"SESSAO_JOGO", "SESSAO_CANCELADA",
                                                            "RESULTADO_INVALIDO"};

// One decimal for the log, so a wait of 2 reads "2.0"; snprintf cuts anything longer than the
// buffer instead of overrunning it.
std::string Segundos(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", s);
    return text;
}

}  // namespace

MissionDelivery::MissionDelivery(engine::World& world) : MissionDelivery(world, RetryPolicy{}) {}

MissionDelivery::MissionDelivery(engine::World& world, RetryPolicy policy)
    : world_(world), policy_(policy) {}

// An id of 0 or below matches whichever player is asked about, while a record of player 7 matches
// only 7. Send follows the same rule when it picks the player of the result.
bool MissionDelivery::PertenceA(const MissionPendingData& record, int idUsuario) {
    return record.idUsuario <= 0 || record.idUsuario == idUsuario;
}

// The comparison is exact, and a code that is not found counts as not final, so an unknown refusal
// keeps the result on the device.
bool MissionDelivery::IsFinalRefusal(std::string_view erro) {
    for (std::string_view code : kRecusasFinais)
        if (erro == code) return true;
    return false;
}

// Uses the ids and the provisional flag that Send filled in. The flag is worked out only for a
// delivered result; in the others it is still false.
void MissionDelivery::AbrirResultados(const Result& result, std::string_view aviso) const {
    ResultadosContext::AbrirRanking(world_, world_.Services().preferences, result.idPremio,
                                    result.idUsuario, result.provisorio, aviso);
}

MissionDelivery::Delivery MissionDelivery::Deliver(MissionPendingData record) {
    // On the heap because Send's coroutine holds a reference to it: the Delivery can be moved
    // about while the Result itself stays at the same address.
    auto result = std::make_unique<Result>();
    engine::Routine send = Send(std::move(record), *result);
    return Delivery(std::move(result), std::move(send));
}

// Checks first what needs no request (token, network), then sends a fair record's answers, then
// repeats the finish until an answer comes or the policy runs out. The record is taken by value,
// so it lives in the coroutine's frame and can be shortened there without touching the caller's
// copy.
engine::Routine MissionDelivery::Send(MissionPendingData record, Result& result) {
    engine::Preferences& prefs = world_.Services().preferences;
    // The defaults already say Outcome::Kept, so the early exits below only have to name their
    // reason.
    result = {};
    result.idPremio = record.idPremio;
    result.idUsuario =
        record.idUsuario > 0 ? record.idUsuario : prefs.GetInt(SessionStore::kIdUsuario, 0);
    // Tested before the network, so an unreadable token is reported as such even when the device
    // is offline.
    if (!record.tokenSessao || engine::IsBlank(*record.tokenSessao)) {
        // Sent without it, the server could only refuse it, and the result would be lost.
        engine::Log::Warning(
            "[MissionDelivery] O token da sessão do resultado pendente não pôde ser lido da área "
            "protegida: o resultado fica guardado e não é enviado.");
        result.kept = Kept::TokenUnreadable;
        result.message = kTokenIlegivel;
        co_return;
    }
    // Leaves before the first try: tentativas stays 0 and no time of the policy is spent.
    if (!world_.Services().reachability.IsReachable()) {
        result.kept = Kept::Offline;
        result.message = NetworkFailureText::kSemRede;
        co_return;
    }
    if (record.jogoJusto) {
        bool seguir = false;
        // The record goes by reference: each answer the server settles is taken out of this very
        // copy, so the finish below is sent with what remains. When seguir comes back false, the
        // outcome or the reason is already in the result.
        engine::Routine confirmar = ConfirmarRespostas(record, result, seguir);
        co_await confirmar;
        if (!seguir) co_return;
    }
    // Taken after the answers have gone, so the finish has the whole time budget to itself however
    // long they took.
    const double inicio = world_.Time().realTime;
    double espera = policy_.primeiraEsperaSegundos;
    // The loop has no condition of its own; it ends only through the co_return lines inside.
    for (int tentativa = 1;; ++tentativa) {
        FinalizarMissaoApi* api = FinalizarMissaoApi::GetOrCreateInstance(world_);
        if (!api) {
            result.kept = Kept::NoClient;
            co_return;
        }
        // Replaces the count ConfirmarRespostas may have left, so after a finish was sent this
        // holds the finish's tries alone.
        result.tentativas = tentativa;
        // A new holder for each try, so an answer or a message of an earlier one cannot be taken
        // for this one's.
        ApiResultHolder<FinalizarMissaoResponse> holder;
        engine::Routine envio = api->FinalizarMissao(record, holder.Callback());
        co_await envio;
        if (!holder.finished) {
            // The login token was refused: the guard ended the session and the login scene is
            // on its way. The record waits for the next login.
            result.kept = Kept::LoginLost;
            co_return;
        }
        result.message = holder.message;
        if (holder.answer) {
            // Both flags must hold, the call's and the one inside the answer; an answer with only
            // one of them set is judged as a refusal.
            if (holder.ok && holder.answer->ok) {
                result.outcome = Outcome::Delivered;
                result.servidor = holder.answer;
                // Judged at the moment of delivery, against the end date kept in the record and
                // not that of the mission now selected.
                result.provisorio = ResultadosContext::AindaProvisorio(
                    world_.Services().clock, record.dataTerminoRaw.value_or(""));
                MissionEnd::Forget(world_.Services(), MissionEnd::Pending::Clear);
                engine::Log::Info("[MissionDelivery] Resultado entregue: " + holder.message);
            } else if (IsFinalRefusal(holder.answer->erro)) {
                result.outcome = Outcome::Refused;
                MissionEnd::Forget(world_.Services(), MissionEnd::Pending::Clear);
                engine::Log::Warning("[MissionDelivery] Resultado recusado pelo servidor (" +
                                     holder.answer->erro + "): " + holder.message);
            } else {
                // The server did answer, so this delivery does not try again; waiting and
                // repeating is only for silence.
                result.kept = Kept::NotAccepted;
                engine::Log::Warning(
                    "[MissionDelivery] Resultado não aceite agora; fica guardado: " +
                    holder.message);
            }
            co_return;
        }
        // With the default policy: try 1 fails, wait 1 s; try 2 fails, wait 2 s; try 3 fails and
        // the delivery gives up with the record still stored.
        if (!OutraTentativa(tentativa, inicio, espera, holder.message,
                            "o resultado fica guardado")) {
            result.kept = Kept::NoAnswer;
            co_return;
        }
        co_await engine::WaitSeconds(espera);
        // Grown only after the wait, so the time checked and logged by OutraTentativa is the time
        // really waited.
        espera *= policy_.fatorEspera;
    }
}

bool MissionDelivery::OutraTentativa(int tentativa, double inicio, double espera,
                                     const std::string& motivo, std::string_view oQue) const {
    // The coming wait counts as spent. With the default budget of 15 s, a second try that fails at
    // 12.5 s may still wait its 2 s (14.5), but one that fails at 13.5 s may not (15.5).
    double gasto = world_.Time().realTime - inicio;
    if (tentativa >= policy_.tentativas || gasto + espera > policy_.orcamentoSegundos) {
        engine::Log::Warning("[MissionDelivery] Sem resposta do servidor após " +
                             std::to_string(tentativa) + " tentativa(s): " + std::string(oQue) +
                             ". " + motivo);
        return false;
    }
    engine::Log::Warning("[MissionDelivery] Tentativa " + std::to_string(tentativa) + " de " +
                         std::to_string(policy_.tentativas) + " sem resposta (" + motivo +
                         "); nova tentativa dentro de " + Segundos(espera) + " s.");
    return true;
}

// Takes the answers from the front of the list, one at a time, and goes to the next only when the
// server has settled the current one. An early exit leaves seguir false, which stops Send before
// the finish.
engine::Routine MissionDelivery::ConfirmarRespostas(MissionPendingData& record, Result& result,
                                                    bool& seguir) {
    engine::Preferences& prefs = world_.Services().preferences;
    const std::string token = record.tokenSessao.value_or("");
    seguir = false;
    while (!record.respostasPorConfirmar.empty()) {
        const RespostaPorConfirmar resposta = record.respostasPorConfirmar.front();
        // Start and first wait are set anew for each answer, so a slow one does not use up the
        // tries or the time of those behind it.
        const double inicio = world_.Time().realTime;
        double espera = policy_.primeiraEsperaSegundos;
        for (int tentativa = 1;; ++tentativa) {
            JogoJustoApi* api = JogoJustoApi::GetOrCreateInstance(world_);
            if (!api) {
                result.kept = Kept::NoClient;
                co_return;
            }
            result.tentativas = tentativa;
            ApiResultHolder<JogoJustoRespostaResponse> holder;
            engine::Routine envio =
                api->Responder(token, resposta.indice, resposta.resposta, holder.Callback());
            co_await envio;
            if (!holder.finished) {
                result.kept = Kept::LoginLost;
                co_return;
            }
            result.message = holder.message;
            // The storage's own trouble ("ERRO") is no answer: it is tried again.
            if (holder.answer && holder.answer->erro != "ERRO") {
                // Without the session neither the remaining answers nor the finish can be
                // accepted, so the whole mission is forgotten here and not just this answer.
                if (holder.answer->erro == "SESSAO_JOGO") {
                    result.outcome = Outcome::Refused;
                    MissionEnd::Forget(world_.Services(), MissionEnd::Pending::Clear);
                    engine::Log::Warning("[MissionDelivery] Sessão de jogo recusada: " +
                                         holder.message);
                    co_return;
                }
                // Counted, or refused for good (late, or for a slot the server closed): either
                // way the server has had its say on it.
                engine::Log::Info("[MissionDelivery] Resposta " + std::to_string(resposta.indice) +
                                  (holder.ok ? " confirmada pelo servidor."
                                             : " recusada pelo servidor (" + holder.answer->erro +
                                                   "): " + holder.message));
                // Leaves only the loop of tries; the answer is then removed below, whether it was
                // counted or refused.
                break;
            }
            if (!OutraTentativa(tentativa, inicio, espera, holder.message,
                                "a resposta fica guardada")) {
                result.kept = Kept::NoAnswer;
                co_return;
            }
            co_await engine::WaitSeconds(espera);
            espera *= policy_.fatorEspera;
        }
        // Removed and saved after every single answer, so a delivery cut short resumes where it
        // stopped: with 1, 2 and 3 waiting, 1 settled and 2 without reply, the device keeps 2 and
        // 3.
        record.respostasPorConfirmar.erase(record.respostasPorConfirmar.begin());
        MissionPersistence::Save(prefs, record);
    }
    // Reached only with the list empty, which is what allows the finish to go.
    seguir = true;
}

}  // namespace agente
