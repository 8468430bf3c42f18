// The region of a point on the planet.
#include "server/domain/RegionGrid.h"

#include <algorithm>
#include <cmath>

namespace agente::server {

char RegionGrid::LetterAt(double latitude, double longitude) {
    int row = std::clamp(static_cast<int>(std::floor(90.0 - latitude)), 0, kRowCount - 1);
    double east = std::fmod(longitude + 180.0, 360.0);
    if (east < 0) east += 360.0;
    int column = std::clamp(static_cast<int>(std::floor(east)), 0, kColumnCount - 1);
    return kRows[row][column];
}

std::string_view RegionGrid::RegionOfLetter(char letter) {
    // The grid's legend (its header names the game's keys: E=Europa F=Africa ...), in the bank's
    // names.
    switch (letter) {
        case 'E':
            return "Europa";
        case 'F':
            return "África";
        case 'A':
            return "Ásia";
        case 'N':
            return "América do Norte";
        case 'S':
            return "América do Sul";
        case 'O':
            return "Oceânia";
        case 'T':
            return "Antártida";
        case 'a':
            return "Oceano Atlântico";
        case 'p':
            return "Oceano Pacífico";
        case 'i':
            return "Oceano Índico";
        case 'r':
            return "Oceano Ártico";
        case 't':
            return "Oceano Antártico";
        default:
            return {};
    }
}

}  // namespace agente::server
