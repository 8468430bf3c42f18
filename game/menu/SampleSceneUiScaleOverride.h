// Scales an interface root by a factor that is larger on phones than on desktops, so the whole
// tree under it is drawn that much bigger.
#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/RectTransform.h"

namespace agente {

class SampleSceneUiScaleOverride : public engine::Component {
public:
    engine::Handle<engine::RectTransform> uiRoot;
    float desktopScale = 1.1f;
    float mobileScale = 1.3f;

    // The scale for this platform: mobileScale on phones, desktopScale elsewhere.
    float Escala() const;
    // Sets uiRoot's scale to (s, s, 1).
    void Aplicar();

protected:
    void Awake() override { Aplicar(); }
    void OnEnable() override { Aplicar(); }
    // Again on the first frame, for settings given after creation.
    void Start() override { Aplicar(); }
};

}  // namespace agente
