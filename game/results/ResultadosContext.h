// The results hand-over: which prize's ranking to show, which player the opener points out and
// whether the ranking is provisional. Process-wide values, written together with three
// preference keys so the choice survives a restart of the app.
#pragma once
#include <string_view>

#include "game/nav/SceneNames.h"

namespace engine {
class Preferences;
class WallClock;
class World;
}  // namespace engine

namespace agente {

class ResultadosContext {
public:
    ResultadosContext() = delete;

    static constexpr std::string_view kChavePremioId = "resultado_selected_premio_id";
    static constexpr std::string_view kChaveHighlightUserId = "resultado_highlight_user_id";
    static constexpr std::string_view kChaveIsProvisorio = "resultado_is_provisorio";
    static constexpr const char* kRankingScene = SceneNames::kResultadosScene2;

    static bool IsProvisorio;     // starts true
    static int SelectedPremioId;  // starts -1; 0 or less: none
    static int HighlightUserId;   // starts -1

    // The hand-over: sets the three values, writes the three keys and saves.
    static void Definir(engine::Preferences& prefs, int premioId, int highlightUserId,
                        bool provisorio);
    // The hand-over in the world's preference store, then the ranking scene in `world`.
    static void AbrirRanking(engine::World& world, int premioId, int highlightUserId,
                             bool provisorio);
    // Reads the three values back from their keys (the initial values when absent).
    static void CarregarDasPreferencias(const engine::Preferences& prefs);

    // Whether a ranking that ends at `dataTermino` (the prize's "yyyy-MM-dd HH:mm:ss" text, read
    // as the device's local time) is still provisional: a readable date still ahead.
    static bool AindaProvisorio(const engine::WallClock& clock, std::string_view dataTermino);
};

}  // namespace agente
