// The results hand-over: which prize's ranking to show, which player the opener points out and
// whether the ranking is provisional. The run's values, written together with three
// preference keys so the choice survives a restart of the app.
#pragma once
#include <string_view>

#include "game/nav/SceneNames.h"

namespace engine {
class Preferences;
class WallClock;
class World;
struct EngineServices;
}  // namespace engine

namespace agente {

class ResultadosContext {
public:
    static constexpr std::string_view kChavePremioId = "resultado_selected_premio_id";
    static constexpr std::string_view kChaveHighlightUserId = "resultado_highlight_user_id";
    static constexpr std::string_view kChaveIsProvisorio = "resultado_is_provisorio";
    // A word for the player the ranking shows once when it opens ("O resultado pendente foi
    // enviado."); removed once shown.
    static constexpr std::string_view kChaveAviso = "resultado_aviso";
    static constexpr const char* kRankingScene = SceneNames::kResultadosScene2;

    bool IsProvisorio = true;
    int SelectedPremioId = -1;  // 0 or less: none
    int HighlightUserId = -1;

    // The run's hand-over.
    static ResultadosContext& Of(engine::EngineServices& services);

    // The hand-over: sets the three values, writes the three keys and saves.
    void Definir(engine::Preferences& prefs, int premioId, int highlightUserId, bool provisorio);
    // The hand-over (the world's run's), then the ranking scene, which says `aviso` when it is
    // not empty.
    static void AbrirRanking(engine::World& world, engine::Preferences& prefs, int premioId,
                             int highlightUserId, bool provisorio, std::string_view aviso = {});
    // What the ranking shows when it opens: each value from the context, or from its key when
    // the context's is 0 or less (a restart lost it). The flag comes from its key only when no
    // prize was found either way; otherwise the context's flag stands. The results are written
    // back into the context.
    void Resolver(const engine::Preferences& prefs);
    // The initial values (tests, a new run).
    void Reset();

    // Whether a ranking that ends at `dataTermino` (the prize's "yyyy-MM-dd HH:mm:ss" text, read
    // as the device's local time) is still provisional: a readable date still ahead.
    static bool AindaProvisorio(const engine::WallClock& clock, std::string_view dataTermino);
};

}  // namespace agente
