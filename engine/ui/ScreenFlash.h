// A brief wash of colour over the whole view that fades out: the flash of a right or a wrong
// answer. A panel stretched over its parent, shown only while it fades; it takes no clicks.
#pragma once
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {

class Panel;

class ScreenFlash : public Component {
public:
    float seconds = 0.45f;
    // The opacity the flash starts at.
    float alpha = 0.35f;

    // The panel it fades (made over the owner when none is set).
    Handle<Panel> panel;

    void Flash(Color color);
    bool Flashing() const { return left_ > 0; }

protected:
    void Awake() override;
    void Update() override;

private:
    float left_ = 0;
    Color color_;
};

}  // namespace engine
