// Fair play's rules.
#include "server/domain/FairPlay.h"

#include <sodium.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "server/domain/FlightData.h"
#include "server/domain/RegionGrid.h"
#include "server/domain/Scoring.h"

namespace agente::server {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

struct Direction {
    double x, y, z;
};

// The game's mapping (data/flight.txt): lon 0 lat 0 is +z, the north pole +y, east toward -x.
Direction DirectionOf(GeoPoint p) {
    double lat = p.latitude * kDeg, lon = p.longitude * kDeg;
    return {-std::sin(lon) * std::cos(lat), std::sin(lat), std::cos(lon) * std::cos(lat)};
}

GeoPoint PointOf(Direction d) {
    return {std::asin(std::clamp(d.y, -1.0, 1.0)) / kDeg, std::atan2(-d.x, d.z) / kDeg};
}

// Positions are kept to the micro-degree, as stored: the rules read them as stored.
GeoPoint Rounded(GeoPoint p) {
    return {std::round(p.latitude * 1e6) / 1e6, std::round(p.longitude * 1e6) / 1e6};
}

double Uniform() {
    return randombytes_random() / 4294967296.0;
}

Direction RandomDirection() {
    double z = 2.0 * Uniform() - 1.0, phi = 2.0 * kPi * Uniform();
    double r = std::sqrt(std::max(0.0, 1.0 - z * z));
    return {r * std::cos(phi), z, r * std::sin(phi)};
}

// The game's placement limits: away from both poles, and not north of the Arctic's edge.
constexpr double kLimitePoloY = 0.92;
constexpr double kLimiteNorteY = 0.65;
constexpr int kTentativas = 4000;

}  // namespace

const FairUfo* FairSession::Current() const {
    for (const FairUfo& u : ufos)
        if (!u.answeredMs) return &u;
    return nullptr;
}

GeoPoint FairPlay::Start() {
    return {voo::inicioLatitude, voo::inicioLongitude};
}

double FairPlay::Angle(GeoPoint a, GeoPoint b) {
    Direction p = DirectionOf(a), q = DirectionOf(b);
    return std::acos(std::clamp(p.x * q.x + p.y * q.y + p.z * q.z, -1.0, 1.0));
}

long long FairPlay::FlightMs(GeoPoint from, GeoPoint to) {
    double path = (voo::raioPlaneta + voo::altura) * Angle(from, to) - 2.0 * voo::distanciaTrigger;
    double ms = std::max(0.0, path) / voo::velocidade * 1000.0 - kFlightAllowanceMs;
    return std::max(0LL, static_cast<long long>(std::floor(ms)));
}

long long FairPlay::GoFor(long long startMs, long long askedMs) {
    return std::min(askedMs, startMs + kGoAllowanceMs) + kCountdownMs;
}

std::vector<FairUfo> FairPlay::Draw(const std::vector<Question>& bank) {
    std::map<std::string, std::vector<const Question*>> byRegion;
    for (const Question& q : bank) byRegion[q.localizacao].push_back(&q);
    if (bank.empty()) return {};
    // The game's effective minimum: the wanted spacing, or 95% of half the circumference on a
    // planet too small for it.
    const double dmin = std::min<double>(voo::minDistSuperficie, voo::raioPlaneta * kPi * 0.95);
    std::vector<FairUfo> out;
    GeoPoint from = Start();
    for (int k = 1; k <= kUfos; ++k) {
        FairUfo ufo;
        ufo.indice = k;
        bool placed = false;
        for (int attempt = 0; attempt < kTentativas && !placed; ++attempt) {
            Direction d = RandomDirection();
            if (std::abs(d.y) > kLimitePoloY || d.y > kLimiteNorteY) continue;
            GeoPoint p = Rounded(PointOf(d));
            if (voo::raioPlaneta * Angle(from, p) < dmin) continue;
            std::string region(RegionGrid::RegionAt(p.latitude, p.longitude));
            auto& left = byRegion[region];
            // A region whose questions this session has used up is skipped; the bank has
            // others.
            if (left.empty()) continue;
            size_t pick = randombytes_uniform(static_cast<uint32_t>(left.size()));
            ufo.lugar = p;
            ufo.regiao = region;
            ufo.question = left[pick]->id;
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(pick));
            placed = true;
        }
        if (!placed) {
            // A bank with too few questions where the UFOs can go: the spacing still holds
            // (the point opposite the last one), the question is any unused one.
            GeoPoint p = Rounded({-from.latitude * 0.5, from.longitude + 180.0});
            if (p.longitude > 180) p.longitude -= 360;
            const Question* any = nullptr;
            for (auto& [region, left] : byRegion)
                if (!left.empty()) {
                    any = left.back();
                    left.pop_back();
                    break;
                }
            if (!any) break;  // fewer questions than UFOs: the mission ends with the last
            ufo.lugar = p;
            ufo.regiao = any->localizacao;
            ufo.question = any->id;
        }
        out.push_back(ufo);
        from = ufo.lugar;
    }
    return out;
}

FairReplay FairPlay::Replay(const FairSession& s, long long nowMs) {
    FairReplay r;
    // In milli-points: the stock at time t is `bonus` − (t − GO).
    long long bonus = Scoring::kStartPoints;
    bool exhausted = false;
    auto finish = [&](long long at) {
        r.ended = true;
        r.endMs = at;
    };
    for (const FairUfo& u : s.ufos) {
        if (!u.answeredMs) break;
        long long at = *u.answeredMs;
        if (at > nowMs || at >= s.goMs + bonus)
            break;  // the stock ran out before this answer arrived
        bonus += u.right ? Scoring::kPointsPerAnswer : -Scoring::kPointsPerAnswer;
        ++r.answers;
        (u.right ? r.right : r.wrong) += 1;
        // Shown and recorded as the points formula gives them, in whole hundredths of a
        // second; 0 once the stock is out, to the millisecond.
        bool out = bonus - (at - s.goMs) <= 0;
        r.stockAfter.push_back(out ? 0
                                   : Scoring::Compute(r.right, r.wrong, (at - s.goMs) / 10).points);
        if (out || r.answers == static_cast<int>(s.ufos.size())) {
            exhausted = out;
            finish(at);
            break;
        }
    }
    if (!r.ended && nowMs >= s.goMs + bonus) {
        exhausted = true;
        finish(s.goMs + bonus);
    }
    long long end = r.ended ? r.endMs : std::max(nowMs, s.goMs);
    r.timeCs = (end - s.goMs) / 10;
    r.points = exhausted ? 0 : Scoring::Compute(r.right, r.wrong, r.timeCs).points;
    return r;
}

}  // namespace agente::server
