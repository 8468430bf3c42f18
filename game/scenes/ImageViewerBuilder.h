// The image viewer's look, for every scene that shows prize pictures: a dark backdrop over the
// whole screen, the picture in the middle (zoomable), round arrows at the sides, a close button.
#pragma once
#include "engine/scene/GameObject.h"
#include "game/missions/ImageViewerPopup.h"

namespace agente {

class ImageViewerBuilder {
public:
    // Adds the viewer last under `root` (so it lies over the rest), hidden, wired.
    static ImageViewerPopup* Add(engine::GameObject* root);
};

}  // namespace agente
