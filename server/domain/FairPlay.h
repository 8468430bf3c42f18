// Fair play's rules, apart from storage: where the UFOs go and which question each carries, how
// soon the ship can reach one, when GO falls, and the score replayed from the answers as the
// server's clock saw them arrive. Every length, speed and the start come from data/flight.txt,
// the file the game's scene is built from.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/domain/QuestionBank.h"

namespace agente::server {

// A point on the planet in degrees (north and east positive), as the planet's picture maps it.
struct GeoPoint {
    double latitude = 0;
    double longitude = 0;
};

// One UFO of a fair session, with what the server saw of it.
struct FairUfo {
    int indice = 0;  // 1 to 8
    GeoPoint lugar;
    std::string regiao;  // the bank's region of the grid cell under it
    int64_t question = 0;
    // The earliest the ship could reach it (server clock, ms since the epoch); fixed when the
    // event before it (GO, or the previous answer) happened.
    std::optional<long long> earliestMs;
    std::optional<long long> servedMs;
    std::optional<long long> answeredMs;
    std::string answer;  // "1", "2" or "3" once answered
    bool right = false;
};

struct FairSession {
    int64_t sessionId = 0;
    long long startMs = 0;  // the mission session's start
    long long askedMs = 0;  // when GO was asked
    long long goMs = 0;
    std::vector<FairUfo> ufos;  // in order, all eight drawn at GO

    // The UFO the player flies to now: the first unanswered one (none after the eighth).
    const FairUfo* Current() const;
};

// The score replayed from the answers: the stock starts at 180,000 at GO, drains 1,000 a second
// (one a millisecond), and each answer adds or takes 30,000 at its arrival.
struct FairReplay {
    bool ended = false;
    long long endMs = 0;  // when it ended (the eighth answer, or the stock reaching 0)
    int answers = 0;      // answers counted (those that arrived before the end)
    int64_t right = 0;
    int64_t wrong = 0;
    int64_t timeCs = 0;  // GO to the end, or to `nowMs` while it runs
    int64_t points = 0;
    // The stock just after each counted answer.
    std::vector<int64_t> stockAfter;
};

class FairPlay {
public:
    static constexpr int kUfos = 8;
    // GO is the arrival of the GO request plus the game's countdown.
    static constexpr long long kCountdownMs = 5000;
    // A GO asked later than this after the start counts from the start plus this: the time a
    // device may take to open the gameplay scene and ask.
    static constexpr long long kGoAllowanceMs = 30000;
    // What the earliest arrival forgives: the network's jitter and the device's frame.
    static constexpr long long kFlightAllowanceMs = 1000;

    static GeoPoint Start();
    // The angle in radians between two points seen from the planet's centre.
    static double Angle(GeoPoint a, GeoPoint b);
    // The least time the ship needs from triggering at `from` to triggering at `to`: the great
    // circle on the flight sphere (radius + height), less the two trigger radii, at top speed,
    // less the allowance; never below zero.
    static long long FlightMs(GeoPoint from, GeoPoint to);
    static long long GoFor(long long startMs, long long askedMs);

    // Eight UFOs from `start`: each one on the grid where its question's region is, at least the
    // minimum spacing along the surface from the one before (the first from the start), away
    // from the poles and not north of the Arctic's edge as the game places them, with no
    // question twice. Each UFO's region is drawn first, every region the game can place one in
    // and that has questions left as likely as another, then its place spread over the
    // region's area. Empty when the bank has no question. Drawn with the system's secure random
    // source.
    static std::vector<FairUfo> Draw(const std::vector<Question>& bank);

    // The replay as it stands at `nowMs` (ended or still running).
    static FairReplay Replay(const FairSession& s, long long nowMs);
};

}  // namespace agente::server
