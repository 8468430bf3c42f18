// Small icons drawn in code for the menus: the eye of a password field (show, hide) and the
// speaker of the music button (on, off). White on transparent, so a tint colours them.
#pragma once
#include <memory>

#include "engine/ui/Picture.h"

namespace agente {

class IconesMenu {
public:
    static std::shared_ptr<const engine::Picture> OlhoVer();
    static std::shared_ptr<const engine::Picture> OlhoOcultar();
    static std::shared_ptr<const engine::Picture> SomLigado();
    static std::shared_ptr<const engine::Picture> SomDesligado();
};

}  // namespace agente
