// One delivery of a mission's result: the pending record handed to the server by the finish
// call, tried again (with a growing wait) while no answer comes back, and settled by what the
// server said. Every place that hands a result over (the summary, the in-game retry, the login,
// the start of another mission) goes through it; the record it is given is all it sends.
//
// A fair mission's record first sends the answers the server has not acknowledged (each one
// leaves the stored record once the server has answered it), then the finish with the session
// alone: the server closes the session, or answers the result it already recorded.
#pragma once
#include <coroutine>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/async/Routine.h"
#include "game/play/FinalizarMissaoResponse.h"
#include "game/play/MissionPendingData.h"

namespace engine {
class World;
}

namespace agente {

class MissionDelivery {
public:
    enum class Outcome {
        Delivered,  // the server holds the result (ok:true, also "Resultado já registado.")
        Refused,    // refused for good (a final `erro` code): sending it again cannot help
        Kept,       // not settled: the record stays on the device for a later delivery
    };
    // Why a result was kept.
    enum class Kept {
        None,
        Offline,          // no network: nothing was sent
        NoClient,         // no finish client could be had
        TokenUnreadable,  // the protected store did not give the session token back
        NoAnswer,         // transport failures or unreadable answers, every try of the policy
        NotAccepted,      // a refusal that is not final (or a server that names none)
        LoginLost,        // the login was refused: the guard has ended it and left the scene
    };
    struct Result {
        Outcome outcome = Outcome::Kept;
        Kept kept = Kept::None;
        // The server's message, or the failure's text for the player.
        std::string message;
        // Delivered: the ranking to open (the record's prize, its player or, for a record kept
        // as player 0, the logged-in one) and whether it is still provisional.
        int idPremio = 0;
        int idUsuario = 0;
        bool provisorio = false;
        int tentativas = 0;
        // Delivered: the result as the server recorded it (a fair mission's summary shows it).
        std::optional<FinalizarMissaoResponse> servidor;
    };
    // How often one delivery sends the finish while no answer comes back. The finish is
    // idempotent per session on the server, so a try whose answer was lost costs nothing.
    struct RetryPolicy {
        int tentativas = 3;
        double primeiraEsperaSegundos = 1;
        double fatorEspera = 2;
        // No further try starts once this much game time has gone since the first one (a try
        // that ran into the request's time-out is not repeated).
        double orcamentoSegundos = 15;
    };

    static constexpr const char* kTokenIlegivel =
        "O token da sessão deste resultado não pôde ser lido da área protegida do dispositivo. "
        "O resultado fica guardado.";

    explicit MissionDelivery(engine::World& world);
    MissionDelivery(engine::World& world, RetryPolicy policy);

    // A delivery under way; awaiting it (through a named local, as every routine) gives its
    // Result: `auto envio = delivery.Deliver(record); Result r = co_await envio;`.
    class [[nodiscard]] Delivery {
    public:
        Delivery(std::unique_ptr<Result> result, engine::Routine routine)
            : result_(std::move(result)), routine_(std::move(routine)) {}
        bool await_ready() const noexcept { return routine_.await_ready(); }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
            return routine_.await_suspend(parent);
        }
        Result await_resume() {
            routine_.await_resume();
            return *result_;
        }

    private:
        std::unique_ptr<Result> result_;  // outlives the routine that fills it
        engine::Routine routine_;
    };

    // Sends `record`. Delivered and Refused forget the mission on the device (pending record,
    // mission session, answer log); Kept changes nothing.
    Delivery Deliver(MissionPendingData record);

    // Whether `record` may be sent for the player `idUsuario`: a record kept as player 0 belongs
    // to whoever is logged in.
    static bool PertenceA(const MissionPendingData& record, int idUsuario);
    // The finish's refusal codes after which the result is dropped.
    static bool IsFinalRefusal(std::string_view erro);
    // The results hand-over of a delivered result, then the ranking.
    void AbrirResultados(const Result& result, std::string_view aviso = {}) const;

private:
    engine::Routine Send(MissionPendingData record, Result& result);
    // The fair record's unacknowledged answers, oldest first; `seguir` stays true when every
    // one was answered by the server (acknowledged, or refused for good) and the finish may go.
    engine::Routine ConfirmarRespostas(MissionPendingData& record, Result& result, bool& seguir);
    // After try `tentativa` without an answer (the first started at `inicio`): whether the policy
    // allows another after `espera` seconds; logs either way (`oQue`: what stays on the device).
    bool OutraTentativa(int tentativa, double inicio, double espera, const std::string& motivo,
                        std::string_view oQue) const;

    engine::World& world_;
    RetryPolicy policy_;
};

}  // namespace agente
