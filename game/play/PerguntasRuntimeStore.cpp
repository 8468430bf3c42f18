// The loaded questions by id.
#include "game/play/PerguntasRuntimeStore.h"

#include <string>

#include "engine/core/Log.h"
#include "game/play/MissionPlay.h"

namespace agente {

// Keeps the last loaded bank in a map by id; SetAll replaces the whole content, and TryGet gives a
// copy or nothing.
PerguntasRuntimeStore& PerguntasRuntimeStore::Of(engine::EngineServices& services) {
    return MissionPlay::Of(services).perguntasPorId;
}

void PerguntasRuntimeStore::SetAll(const std::vector<PerguntaDTO>& perguntas) {
    porId.clear();
    for (const PerguntaDTO& p : perguntas) porId[p.id_pergunta] = p;
    // Counts the map, not the list: ten questions of which two share an id are logged as 9.
    engine::Log::Info("[PerguntasRuntimeStore] Guardadas " + std::to_string(porId.size()) +
                      " perguntas por ID.");
}

std::optional<PerguntaDTO> PerguntasRuntimeStore::TryGet(int32_t id) const {
    auto it = porId.find(id);
    if (it == porId.end()) return std::nullopt;
    return it->second;
}

void PerguntasRuntimeStore::Clear() {
    porId.clear();
}

}  // namespace agente
