// The mission's score as the server ranks it, from its own count of right and wrong answers and
// the time the player reports: the points are never taken from the client. The model is the
// game's: 180,000 points draining 1,000 a second, a right answer adding 30,000 points and 30 s,
// a wrong one taking 30,000 away.
#pragma once
#include <cstdint>

namespace agente::server {

struct Score {
    int64_t points = 0;
    // The time ranked, in hundredths of a second: the reported one, or the longest the mission
    // could last when more was reported.
    int64_t timeCs = 0;
};

class Scoring {
public:
    static constexpr int64_t kStartPoints = 180000;
    static constexpr int64_t kPointsPerAnswer = 30000;
    static constexpr int64_t kDrainPerSecond = 1000;
    static constexpr int64_t kBaseSeconds = 180;
    static constexpr int64_t kSecondsPerRightAnswer = 30;

    // The longest a mission with `right` right answers can last: by then its points are gone.
    static int64_t MaxTimeCs(int64_t right);
    // max(0, 180000 + 30000·(right − wrong) − 1000·t), t the reported time bounded by MaxTimeCs.
    static Score Compute(int64_t right, int64_t wrong, int64_t reportedTimeCs);
};

}  // namespace agente::server
