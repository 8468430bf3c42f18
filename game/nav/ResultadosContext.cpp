// The results hand-over and its keys.
#include "game/nav/ResultadosContext.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/scene/RunState.h"
#include "engine/scene/World.h"
#include "engine/storage/Preferences.h"
#include "engine/util/DateParse.h"

namespace agente {

// Carries the choice of ranking from whoever opens it to the ranking scene, in the run's memory
// and in preferences. AbrirRanking stores the choice through Definir and then loads the scene;
// Resolver later fills the ids that memory lacks from the keys and writes the result back.
ResultadosContext& ResultadosContext::Of(engine::EngineServices& services) {
    return services.run.Get<ResultadosContext>();
}

void ResultadosContext::Definir(engine::Preferences& prefs, int premioId, int highlightUserId,
                                bool provisorio) {
    SelectedPremioId = premioId;
    HighlightUserId = highlightUserId;
    IsProvisorio = provisorio;
    prefs.SetInt(kChavePremioId, premioId);
    prefs.SetInt(kChaveHighlightUserId, highlightUserId);
    prefs.SetInt(kChaveIsProvisorio, provisorio ? 1 : 0);
    // The values in memory still open the ranking in this run; only a restart would lose them.
    if (engine::Status saved = prefs.Save(); !saved)
        engine::Log::Warning("[ResultadosContext] preferências não gravadas: " + saved.message);
}

void ResultadosContext::AbrirRanking(engine::World& world, engine::Preferences& prefs, int premioId,
                                     int highlightUserId, bool provisorio, std::string_view aviso) {
    // Done before Definir, whose Save then covers this key along with the other three. An empty
    // notice deletes the key, so one left by an earlier opening is not shown with this ranking.
    if (aviso.empty())
        prefs.DeleteKey(kChaveAviso);
    else
        prefs.SetString(kChaveAviso, std::string(aviso));
    Of(world.Services()).Definir(prefs, premioId, highlightUserId, provisorio);
    world.LoadScene(kRankingScene);
}

void ResultadosContext::Resolver(const engine::Preferences& prefs) {
    // An id counts as set only above 0: with -1 in memory and 7 under the key, premio becomes 7;
    // with neither it is -1.
    int premio = SelectedPremioId > 0 ? SelectedPremioId : prefs.GetInt(kChavePremioId, -1);
    int jogador = HighlightUserId > 0 ? HighlightUserId : prefs.GetInt(kChaveHighlightUserId, -1);
    bool provisorio = IsProvisorio;
    if (premio <= 0) provisorio = prefs.GetInt(kChaveIsProvisorio, 0) == 1;
    SelectedPremioId = premio;
    HighlightUserId = jogador;
    IsProvisorio = provisorio;
}

void ResultadosContext::Reset() {
    IsProvisorio = true;
    SelectedPremioId = -1;
    HighlightUserId = -1;
}

bool ResultadosContext::AindaProvisorio(const engine::WallClock& clock,
                                        std::string_view dataTermino) {
    // An unreadable date gives false, and so does the exact end moment, since the comparison is
    // strict.
    auto end = engine::ParseLocalDateTime(dataTermino);
    return end && clock.LocalNow() < *end;
}

}  // namespace agente
