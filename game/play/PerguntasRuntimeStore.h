// Every question of the last loaded bank by id, kept for the run.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "game/play/PerguntaDTO.h"

namespace engine {
struct EngineServices;
}

namespace agente {

class PerguntasRuntimeStore {
public:
    // The run's store.
    static PerguntasRuntimeStore& Of(engine::EngineServices& services);

    std::map<int32_t, PerguntaDTO> porId;

    // A later question with the same id replaces the earlier one.
    void SetAll(const std::vector<PerguntaDTO>& perguntas);
    std::optional<PerguntaDTO> TryGet(int32_t id) const;
    void Clear();
};

}  // namespace agente
