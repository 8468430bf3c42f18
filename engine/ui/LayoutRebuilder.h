// Layout passes: sizes and places every rectangle under a root now. Widths go first, from the
// top down (a label's height depends on its width); heights and positions then, from the bottom
// up (a container's height depends on its children's). Controllers call it where a screen asks
// for an immediate layout pass; the renderer runs RebuildAll before it draws.
#pragma once
#include <vector>

#include "engine/scene/GameObject.h"

namespace engine {

class World;

class LayoutRebuilder {
public:
    static void ForceRebuild(GameObject& root);
    // Every canvas of the world (hidden ones skipped).
    static void RebuildAll(const World& world);

    // The height a layout gives `object` when it controls heights: the LayoutElement's preferred
    // height, else its own layout's, else its label's text's, else its current height; never
    // below the LayoutElement's minimum. LayoutWidth likewise (a label's unwrapped width).
    static float LayoutHeight(const GameObject& object);
    static float LayoutWidth(const GameObject& object);
    // How much of a layout's room to spare `object` takes, against its siblings: the
    // LayoutElement's flexible height when it sets one, else the most flexible child's of its
    // own layout (a pane holding a list that fills the screen), else 0.
    static float FlexibleHeight(const GameObject& object);
    // The children a layout on `object` arranges, in order.
    static std::vector<GameObject*> LayoutChildren(const GameObject& object);
};

}  // namespace engine
