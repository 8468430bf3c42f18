// A player's records in a mission: sign-ups, mission sessions and their results. Everything runs
// on the caller's connection, inside its transaction where the route opened one, so a check and
// the write that depends on it see the same state.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/storage/Connection.h"

namespace agente::server {

// Where a player stands in a paid mission. It counts as played once its session finished,
// was abandoned, or was left open past the restart grace; a session opened moments ago may be
// one whose answer never reached the device.
struct PaidMission {
    enum State { NotStarted, JustOpened, Played, LeftOpen } state = NotStarted;
    int64_t openSession = 0;

    bool CountsAsPlayed() const { return state == Played || state == LeftOpen; }
};

struct GameSession {
    int64_t id = 0;
    int64_t user = 0;
    int64_t prize = 0;
    std::string estado;
    int64_t attempt = 0;
};

// One question of a finished mission: its id (-1 when the region had none) and the answer
// given ("1", "2", "3", or empty).
struct AnswerSlot {
    int64_t question = -1;
    std::string answer;
};

struct RecordedResult {
    int64_t id = 0;
    int64_t sessionId = 0;
    int64_t certas = 0;
    int64_t pontos = 0;
    int64_t tempoCs = 0;
    int64_t attempt = 0;
};

class MissionRecords {
public:
    static bool SignedUp(Connection& db, int64_t user, int64_t prize);
    // Records the sign-up; false when the player was already signed up (or on a storage
    // error). It reads nothing first: a check before the insert would make concurrent
    // sign-ups of different players to one prize clash on PostgreSQL.
    static bool AddSignUp(Connection& db, int64_t user, int64_t prize, int64_t paid,
                          const std::string& now);

    // Mission sessions the player opened for the prize (a free prize's attempts).
    static int64_t SessionCount(Connection& db, int64_t user, int64_t prize);
    // Sessions opened after `graceStart` count as just opened.
    static PaidMission PaidMissionOf(Connection& db, int64_t user, int64_t prize,
                                     const std::string& graceStart);
    // The player's open session of the prize that the start with request id `idPedido` opened
    // (not empty); 0 when there is none.
    static int64_t OpenSessionOfRequest(Connection& db, int64_t user, int64_t prize,
                                        std::string_view idPedido);
    // A new open session, under the start's request id (empty when it sent none); answers its id.
    static int64_t OpenSession(Connection& db, int64_t user, int64_t prize,
                               std::string_view tokenDigest, std::string_view origem,
                               int64_t attempt, std::string_view idPedido, const std::string& now);
    // The same session under a new token (the old one stops working).
    static void RenewSession(Connection& db, int64_t sessionId, std::string_view tokenDigest,
                             std::string_view origem);
    // The player's session of that session token.
    static std::optional<GameSession> FindSession(Connection& db, std::string_view token,
                                                  int64_t user);
    // Ends the session as abandoned, when it is still open.
    static void CancelSession(Connection& db, int64_t sessionId, std::string_view motivo,
                              const std::string& now);

    // Ends the open session with its result and answers; answers the result's id, or 0 when
    // the session was no longer open (another request closed it first) and nothing was written.
    static int64_t RecordResult(Connection& db, const GameSession& session, int64_t certas,
                                int64_t certasCliente, int64_t pontos, int64_t tempoCs,
                                bool countsForRanking, const std::vector<AnswerSlot>& slots,
                                const std::string& now);
    static std::optional<RecordedResult> Result(Connection& db, int64_t resultId);
    // The result recorded for a session, 0 when none.
    static int64_t ResultOfSession(Connection& db, int64_t sessionId);
};

}  // namespace agente::server
