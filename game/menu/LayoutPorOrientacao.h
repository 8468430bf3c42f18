// Lays a menu out for the window's shape: `aplicar(paisagem)` runs when the scene starts and
// again whenever the window turns between portrait and landscape, so a wide window gets a wide
// layout (larger type, the width used) instead of a phone's column in the middle.
#pragma once
#include <functional>

#include "engine/scene/Component.h"

namespace agente {

class LayoutPorOrientacao : public engine::Component {
public:
    std::function<void(bool paisagem)> aplicar;

    // Wider than tall.
    static bool EmPaisagem();
    bool Paisagem() const { return paisagem_; }

protected:
    void Start() override;
    void Update() override;

private:
    void Aplicar(bool paisagem);

    bool paisagem_ = false;
    bool aplicado_ = false;
};

}  // namespace agente
