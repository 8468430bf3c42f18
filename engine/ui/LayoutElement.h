// Sizes an object asks of the layout it sits in; a negative value leaves that size to the object
// (its label's text, its own layout, its picture, else its current rectangle).
#pragma once
#include "engine/scene/Component.h"

namespace engine {

class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
};

}  // namespace engine
