// Half-to-even rounding computed directly, independent of the floating-point rounding mode.
#include "engine/util/Rounding.h"

#include <climits>
#include <cmath>

namespace engine {

double RoundHalfEven(double value) {
    if (!std::isfinite(value)) return value;
    double floor = std::floor(value);
    double fraction = value - floor;  // exact for every double
    if (fraction > 0.5) return floor + 1;
    if (fraction < 0.5) return floor;
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

int RoundToIntHalfEven(double value) {
    if (std::isnan(value)) return 0;
    double r = RoundHalfEven(value);
    if (r <= double(INT_MIN)) return INT_MIN;
    if (r >= double(INT_MAX)) return INT_MAX;
    return int(r);
}

}  // namespace engine
