// The planet's regions: for every 1° × 1° cell of latitude and longitude, the region of the
// question bank it lies in (data/regions/region_grid.txt, built in). Rows run from 90°N to 90°S,
// columns from 180°W eastwards, as the planet's picture maps them (u = (lon + 180) / 360).
#pragma once
#include <string_view>

namespace agente::server {

class RegionGrid {
public:
    static constexpr int kRowCount = 180;
    static constexpr int kColumnCount = 360;
    // One letter a cell (the legend is the file's header and `RegionOfLetter`).
    static const char* const kRows[kRowCount];

    // The letter of the cell holding the point (degrees; latitude clamped to the poles,
    // longitude taken round the globe).
    static char LetterAt(double latitude, double longitude);
    // The bank's region name of a letter ("África"); empty for a letter of no region.
    static std::string_view RegionOfLetter(char letter);
    static std::string_view RegionAt(double latitude, double longitude) {
        return RegionOfLetter(LetterAt(latitude, longitude));
    }
};

}  // namespace agente::server
