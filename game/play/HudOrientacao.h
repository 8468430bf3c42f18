// The mission's HUD in a tall window: the interface is laid out for a landscape screen and a
// portrait one draws it about half as big, so the pieces a player reads while flying (the points,
// the answer's line, the question) grow by their own factor there, each at a place of its own
// when it needs one. Follows the window's shape as it changes.
#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/RectTransform.h"

namespace agente {

class HudOrientacao : public engine::Component {
public:
    struct Peca {
        engine::Handle<engine::RectTransform> rect;
        float escalaRetrato = 1;
        engine::Vector2f posicaoPaisagem;
        engine::Vector2f posicaoRetrato;
    };
    std::vector<Peca> pecas;

    // Adds a piece at its current place, which it keeps in landscape.
    void Adicionar(engine::RectTransform* rect, float escalaRetrato,
                   engine::Vector2f posicaoRetrato);
    void Adicionar(engine::RectTransform* rect, float escalaRetrato);
    bool Retrato() const { return retrato_ == 1; }

protected:
    void Start() override;
    void Update() override;

private:
    void Aplicar(bool retrato);
    int retrato_ = -1;  // unknown until the first frame
};

}  // namespace agente
