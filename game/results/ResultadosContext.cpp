// The results hand-over and its keys.
#include "game/results/ResultadosContext.h"

#include "engine/core/WallClock.h"
#include "engine/scene/World.h"
#include "engine/storage/Preferences.h"
#include "engine/util/DateParse.h"

namespace agente {

// Carries the choice of a ranking from one scene to the next, in static values backed by stored
// preferences. Definir writes both, and AbrirRanking does so before it loads the scene, so the new
// scene finds the choice in place. CarregarDasPreferencias goes the other way and overwrites the
// static values from the store.
bool ResultadosContext::IsProvisorio = true;
int ResultadosContext::SelectedPremioId = -1;
int ResultadosContext::HighlightUserId = -1;

void ResultadosContext::Definir(engine::Preferences& prefs, int premioId, int highlightUserId,
                                bool provisorio) {
    SelectedPremioId = premioId;
    HighlightUserId = highlightUserId;
    IsProvisorio = provisorio;
    prefs.SetInt(kChavePremioId, premioId);
    prefs.SetInt(kChaveHighlightUserId, highlightUserId);
    prefs.SetInt(kChaveIsProvisorio, provisorio ? 1 : 0);
    prefs.Save();
}

void ResultadosContext::AbrirRanking(engine::World& world, int premioId, int highlightUserId,
                                     bool provisorio) {
    Definir(world.Services().preferences, premioId, highlightUserId, provisorio);
    world.LoadScene(kRankingScene);
}

void ResultadosContext::CarregarDasPreferencias(const engine::Preferences& prefs) {
    SelectedPremioId = prefs.GetInt(kChavePremioId, -1);
    HighlightUserId = prefs.GetInt(kChaveHighlightUserId, -1);
    // Only a stored 1 reads as provisional; an absent key falls back to 1, which matches the
    // initial true.
    IsProvisorio = prefs.GetInt(kChaveIsProvisorio, 1) == 1;
}

bool ResultadosContext::AindaProvisorio(const engine::WallClock& clock,
                                        std::string_view dataTermino) {
    auto end = engine::ParseLocalDateTime(dataTermino);
    // An unreadable date gives false, and so does the exact end moment, since the comparison is
    // strict.
    return end && clock.LocalNow() < *end;
}

}  // namespace agente
