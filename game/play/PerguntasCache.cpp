// The question bank by region and by id.
#include "game/play/PerguntasCache.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/util/Text.h"
#include "game/play/MissionPlay.h"

namespace agente {

// Keeps the bank by region for draws and by id for lookups, each filled by its own call. Loading
// fixes a random order per region; a draw then picks among the ids that region has not used yet
// and marks the pick. Without a list for the region, the draw covers the whole bank and marks
// nothing.
PerguntasCache& PerguntasCache::Of(engine::EngineServices& services) {
    return MissionPlay::Of(services).perguntas;
}

engine::Random& PerguntasCache::Rng() {
    return random_ ? *random_ : engine::Random::Shared();
}

void PerguntasCache::Carregar5PorLocalizacao(const std::vector<PerguntaDTO>& perguntas) {
    perguntasPorLocal.clear();
    usadosPorLocal.clear();
    std::map<std::string, std::vector<std::pair<float, PerguntaDTO>>, std::less<>> grupos;
    for (const PerguntaDTO& p : perguntas) {
        if (engine::IsBlank(p.localizacao)) continue;
        // Each question gets its random key once, and sorting by the keys shuffles the region.
        // Drawing inside the comparison instead would give the sort an inconsistent order.
        grupos[std::string(engine::Trim(p.localizacao))].emplace_back(Rng().Value(), p);
    }
    for (auto& [local, lista] : grupos) {
        std::stable_sort(lista.begin(), lista.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<PerguntaDTO>& filed = perguntasPorLocal[local];
        filed.reserve(lista.size());
        for (auto& entry : lista) filed.push_back(std::move(entry.second));
        // The indexing alone creates the region's empty used set.
        usadosPorLocal[local];
    }
    engine::Log::Info("[PerguntasCache] Carregadas perguntas por localização: " +
                      std::to_string(perguntasPorLocal.size()));
}

void PerguntasCache::IndexarPorId(const std::vector<PerguntaDTO>& perguntas) {
    porId.clear();
    // Of questions sharing an id, the last one in the list stays.
    for (const PerguntaDTO& p : perguntas) porId[p.id_pergunta] = p;
}

std::optional<PerguntaDTO> PerguntasCache::TryGetById(int32_t id) const {
    auto it = porId.find(id);
    if (it == porId.end()) return std::nullopt;
    return it->second;
}

std::optional<PerguntaDTO> PerguntasCache::SorteioGlobal() {
    size_t total = 0;
    for (const auto& [local, lista] : perguntasPorLocal) total += lista.size();
    if (total == 0) return std::nullopt;
    size_t pick = size_t(Rng().Range(0, int(total)));
    // Walks the lists as if joined end to end: with lists of 3 and 4 questions, a pick of 5 skips
    // the first, becomes 2 and takes the second list's third question.
    for (const auto& [local, lista] : perguntasPorLocal) {
        if (pick < lista.size()) return lista[pick];
        pick -= lista.size();
    }
    return std::nullopt;
}

std::optional<PerguntaDTO> PerguntasCache::SorteiaNaoRepetida(std::string_view localizacao) {
    if (engine::IsBlank(localizacao)) return SorteioGlobal();
    std::string_view key = engine::Trim(localizacao);
    auto it = perguntasPorLocal.find(key);
    if (it == perguntasPorLocal.end() || it->second.empty()) return SorteioGlobal();
    const std::vector<PerguntaDTO>& lista = it->second;
    std::set<int32_t>& usados = usadosPorLocal[std::string(key)];
    std::vector<const PerguntaDTO*> candidatos;
    for (const PerguntaDTO& p : lista)
        if (!usados.count(p.id_pergunta)) candidatos.push_back(&p);
    // The region is used up, so its round starts again with every question, including the one
    // drawn last.
    if (candidatos.empty()) {
        usados.clear();
        for (const PerguntaDTO& p : lista) candidatos.push_back(&p);
    }
    const PerguntaDTO* escolhida = candidatos[size_t(Rng().Range(0, int(candidatos.size())))];
    usados.insert(escolhida->id_pergunta);
    return *escolhida;
}

}  // namespace agente
