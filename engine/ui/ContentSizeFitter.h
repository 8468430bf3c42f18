// Resizes its own rectangle to what its content prefers (its layout's children or its text), on
// the axes asked, whenever the layout is rebuilt.
#pragma once
#include "engine/scene/Component.h"

namespace engine {

class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

}  // namespace engine
