// Pictures the planet scene makes in code: the cloud layer (equirectangular, white with the
// cloud cover in its opacity) and the swirl of a storm. Both are drawn from noise sampled on the
// sphere itself, so they have no seam at the date line and no pinch at the poles. Each is made
// once per process and shared.
#pragma once
#include <memory>

#include "engine/ui/Picture.h"

namespace agente {

class NuvemTextureFactory {
public:
    static constexpr int kLarguraNuvens = 1024;
    static constexpr int kAlturaNuvens = 512;

    static std::shared_ptr<const engine::Picture> CamadaDeNuvens();
    static std::shared_ptr<const engine::Picture> Tempestade();
};

}  // namespace agente
