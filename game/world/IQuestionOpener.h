// What the UFO proximity trigger needs from the question popup: open a question of a region.
// The popup component implements it; the trigger finds it among the scene's components.
#pragma once
#include <string>

namespace agente {

class IQuestionOpener {
public:
    virtual ~IQuestionOpener() = default;
    // `localizacao`: the UFO's region key, "Aleatorio" when it stands at no anchor, or "" when
    // there is no spawn manager.
    virtual void AbrirPergunta(const std::string& localizacao) = 0;
};

}  // namespace agente
