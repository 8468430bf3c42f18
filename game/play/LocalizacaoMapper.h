// The question bank's region names ("América do Norte") turned into the game's region keys
// ("AmericaNorte"), which also name the UFO's spawn anchors.
#pragma once
#include <array>
#include <string>
#include <string_view>

namespace agente {

class LocalizacaoMapper {
public:
    LocalizacaoMapper() = delete;

    // The region vocabulary, in order.
    static constexpr std::array<std::string_view, 12> kRegioes = {
        "Europa",         "Africa",       "Asia",         "AmericaNorte",
        "AmericaSul",     "Oceania",      "Antartida",    "OceanoAtlantico",
        "OceanoPacifico", "OceanoIndico", "OceanoArtico", "OceanoAntartico"};

    // "" for a blank name; the key of a listed name (exact, after trimming); otherwise the name
    // with its spaces removed ("Europa" stays "Europa").
    static std::string NormalizarLocalizacaoBD(std::string_view loc);
};

}  // namespace agente
