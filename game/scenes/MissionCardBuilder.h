// The mission card's look: a rounded panel with the prize's picture, the title in the mission's
// colour, the lines, a prominent action button, the detail and provisional-results buttons, and
// the confirmation panel over the card. The free training card stands out in its own colours.
#pragma once
#include "engine/scene/GameObject.h"
#include "game/missions/MissionCardUI.h"
#include "game/missions/PremioModelDTO.h"

namespace agente {

class MissionCardBuilder {
public:
    // The card's height at the design's text size; a larger text size makes it taller.
    static constexpr float kAltura = 500;
    // A card for `premio` under `container`, named "Card_<id_premio>".
    static MissionCardUI* Add(engine::GameObject* container, const PremioModelDTO& premio);
};

}  // namespace agente
