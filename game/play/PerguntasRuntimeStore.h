// Every question of the last loaded bank by id. Process-wide plain state.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "game/play/PerguntaDTO.h"

namespace agente {

class PerguntasRuntimeStore {
public:
    PerguntasRuntimeStore() = delete;

    static std::map<int32_t, PerguntaDTO> porId;

    // A later question with the same id replaces the earlier one.
    static void SetAll(const std::vector<PerguntaDTO>& perguntas);
    static std::optional<PerguntaDTO> TryGet(int32_t id);
    static void Clear();
};

}  // namespace agente
