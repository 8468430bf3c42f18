// The server's score.
#include "server/domain/Scoring.h"

#include <algorithm>

namespace agente::server {

int64_t Scoring::MaxTimeCs(int64_t right) {
    return (kBaseSeconds + kSecondsPerRightAnswer * std::max<int64_t>(0, right)) * 100;
}

Score Scoring::Compute(int64_t right, int64_t wrong, int64_t reportedTimeCs) {
    Score s;
    s.timeCs = std::clamp<int64_t>(reportedTimeCs, 0, MaxTimeCs(right));
    // 1,000 points a second is 10 a hundredth: the figure is exact in whole points.
    int64_t drained = s.timeCs * kDrainPerSecond / 100;
    s.points = std::max<int64_t>(0, kStartPoints + kPointsPerAnswer * (right - wrong) - drained);
    return s;
}

}  // namespace agente::server
