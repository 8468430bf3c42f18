// Region names of the question bank to region keys.
#include "game/play/LocalizacaoMapper.h"

#include <utility>

#include "engine/util/Text.h"

namespace agente {
namespace {

// Turns a region name into a key in two steps: a linear search of this table with the trimmed
// name, then a plain removal of spaces. The table carries the names whose key also drops accents
// or the word "do", which removing spaces cannot do.
constexpr std::pair<std::string_view, std::string_view> kNomes[] = {
    {"África", "Africa"},
    {"Ásia", "Asia"},
    {"América do Norte", "AmericaNorte"},
    {"América do Sul", "AmericaSul"},
    {"Oceânia", "Oceania"},
    {"Antártida", "Antartida"},
    {"Oceano Atlântico", "OceanoAtlantico"},
    {"Oceano Pacífico", "OceanoPacifico"},
    {"Oceano Índico", "OceanoIndico"},
    {"Oceano Ártico", "OceanoArtico"},
    {"Oceano Antártico", "OceanoAntartico"},
};

}  // namespace

std::string LocalizacaoMapper::NormalizarLocalizacaoBD(std::string_view loc) {
    if (engine::IsBlank(loc)) return "";
    std::string_view trimmed = engine::Trim(loc);
    for (auto [nome, chave] : kNomes)
        if (trimmed == nome) return std::string(chave);
    // " Nova Zelândia" becomes "NovaZelândia": accents stay, and the last trim takes off other
    // white space at the ends.
    std::string semEspacos;
    for (char c : loc)
        if (c != ' ') semEspacos += c;
    return std::string(engine::Trim(semEspacos));
}

}  // namespace agente
