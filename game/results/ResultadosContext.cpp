// The results hand-over and its keys.
#include "game/results/ResultadosContext.h"

#include "engine/core/WallClock.h"
#include "engine/scene/World.h"
#include "engine/storage/Preferences.h"
#include "engine/util/DateParse.h"

namespace agente {

bool ResultadosContext::IsProvisorio = true;
int ResultadosContext::SelectedPremioId = -1;
int ResultadosContext::HighlightUserId = -1;

void ResultadosContext::Definir(int premioId, int highlightUserId, bool provisorio) {
    SelectedPremioId = premioId;
    HighlightUserId = highlightUserId;
    IsProvisorio = provisorio;
    auto& prefs = engine::Preferences::Instance();
    prefs.SetInt(kChavePremioId, premioId);
    prefs.SetInt(kChaveHighlightUserId, highlightUserId);
    prefs.SetInt(kChaveIsProvisorio, provisorio ? 1 : 0);
    prefs.Save();
}

void ResultadosContext::AbrirRanking(int premioId, int highlightUserId, bool provisorio) {
    Definir(premioId, highlightUserId, provisorio);
    if (auto* world = engine::World::Current()) world->LoadScene(kRankingScene);
}

void ResultadosContext::CarregarDasPreferencias() {
    auto& prefs = engine::Preferences::Instance();
    SelectedPremioId = prefs.GetInt(kChavePremioId, -1);
    HighlightUserId = prefs.GetInt(kChaveHighlightUserId, -1);
    IsProvisorio = prefs.GetInt(kChaveIsProvisorio, 1) == 1;
}

bool ResultadosContext::AindaProvisorio(std::string_view dataTermino) {
    auto end = engine::ParseLocalDateTime(dataTermino);
    return end && engine::WallClock::Current().LocalNow() < *end;
}

}  // namespace agente
