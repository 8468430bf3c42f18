// Fair play's rules.
#include "server/domain/FairPlay.h"

#include <sodium.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// Positions are kept to the micro-degree, as stored: the rules read them as stored.
GeoPoint Rounded(GeoPoint p) {
    return {std::round(p.latitude * 1e6) / 1e6, std::round(p.longitude * 1e6) / 1e6};
}

double Uniform() {
    return randombytes_random() / 4294967296.0;
}

// The game's placement limits: away from both poles, and not north of the Arctic's edge (as
// the heights of a unit direction).
constexpr double kLimitePoloY = 0.92;
constexpr double kLimiteNorteY = 0.65;
constexpr int kTentativas = 4000;

// The grid's cells of one region inside the placement limits, each weighed by its area.
struct RegionCells {
    std::string_view region;
    std::vector<int> cells;          // row * columns + column
    std::vector<double> cumulative;  // running sum of the cells' areas
};

// The height range of a grid row inside the placement limits; empty when none of it is.
std::pair<double, double> PlaceableHeights(int row) {
    const double north = 90.0 - row, south = north - 1.0;
    return {std::max(std::sin(south * kDeg), -kLimitePoloY),
            std::min({std::sin(north * kDeg), kLimitePoloY, kLimiteNorteY})};
}

// Every region the game can place a UFO in, with its cells: built once from the grid.
const std::vector<RegionCells>& PlaceableRegions() {
    static const std::vector<RegionCells> regions = [] {
        std::map<char, RegionCells> byLetter;
        for (int row = 0; row < RegionGrid::kRowCount; ++row) {
            auto [low, high] = PlaceableHeights(row);
            if (high <= low) continue;
            for (int col = 0; col < RegionGrid::kColumnCount; ++col) {
                const char letter = RegionGrid::kRows[row][col];
                if (RegionGrid::RegionOfLetter(letter).empty()) continue;
                RegionCells& r = byLetter[letter];
                r.region = RegionGrid::RegionOfLetter(letter);
                r.cells.push_back(row * RegionGrid::kColumnCount + col);
                // A cell's area on the sphere is its width times its range of heights.
                r.cumulative.push_back((r.cumulative.empty() ? 0.0 : r.cumulative.back()) +
                                       (high - low));
            }
        }
        std::vector<RegionCells> out;
        for (auto& [letter, r] : byLetter) out.push_back(std::move(r));
        return out;
    }();
    return regions;
}

// A place in the region spread evenly over its area: a cell by its area, then a point in it.
GeoPoint PlaceIn(const RegionCells& r) {
    const double at = Uniform() * r.cumulative.back();
    const size_t i = std::min<size_t>(
        std::upper_bound(r.cumulative.begin(), r.cumulative.end(), at) - r.cumulative.begin(),
        r.cells.size() - 1);
    const int row = r.cells[i] / RegionGrid::kColumnCount,
              col = r.cells[i] % RegionGrid::kColumnCount;
    auto [low, high] = PlaceableHeights(row);
    const double height = low + (high - low) * Uniform();
    return {std::asin(height) / kDeg, -180.0 + col + Uniform()};
}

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
        // Each region with questions left is as likely as any other, whatever its size: drawn
        // over the whole sphere, two UFOs in three would fly over the oceans.
        std::vector<const RegionCells*> open;
        for (const RegionCells& r : PlaceableRegions()) {
            auto it = byRegion.find(std::string(r.region));
            if (it != byRegion.end() && !it->second.empty()) open.push_back(&r);
        }
        bool placed = false;
        for (int attempt = 0; attempt < kTentativas && !placed && !open.empty(); ++attempt) {
            const RegionCells& r = *open[randombytes_uniform(static_cast<uint32_t>(open.size()))];
            GeoPoint p = Rounded(PlaceIn(r));
            // Kept to the micro-degree, a point on a cell's edge may fall in its neighbour.
            if (RegionGrid::RegionAt(p.latitude, p.longitude) != r.region) continue;
            const double y = std::sin(p.latitude * kDeg);
            if (std::abs(y) > kLimitePoloY || y > kLimiteNorteY) continue;
            if (voo::raioPlaneta * Angle(from, p) < dmin) continue;
            std::string region(r.region);
            auto& left = byRegion[region];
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
