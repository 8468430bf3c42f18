// Playing for a prize: sign-up (debits the cost once), the player's state in a mission, the
// day's free attempts, opening a mission session, cancelling it, and the finish call that
// records the result (recounted, bounded, idempotent).
#pragma once
#include "server/http/Router.h"

namespace agente::server {

class MissionApi {
public:
    static constexpr int kSlots = 8;
    // The scoring model's absolute maxima: 180,000 starting points plus 30,000 per right
    // answer; 180 s plus 30 s per right answer.
    static constexpr int64_t kMaxPoints = 180000 + kSlots * 30000;
    static constexpr int64_t kMaxTimeCs = (180 + kSlots * 30) * 100;
    // A start answer can be lost on the way; a start of the same paid mission within this many
    // seconds of the first gets that session again, with a new token. It is the game's
    // countdown: nothing of the mission (UFO, arrows, questions) shows before "GO", so a device
    // that did get the first answer has learnt nothing to replay. Later, a session left open
    // counts as played.
    static constexpr long long kRestartGraceSeconds = 5;

    static void Register(Router& router);
    // The finish's answer for a recorded result (also the fair routes' `resultado`).
    static Json FinishReply(Connection& db, int64_t resultId, std::string_view msg);
};

}  // namespace agente::server
