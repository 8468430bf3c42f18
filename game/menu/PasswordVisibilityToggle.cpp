// The password eye.
#include "game/menu/PasswordVisibilityToggle.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiBuilder.h"
#include "game/menu/IconesMenu.h"

namespace agente {

// Masks or shows a field's text by switching its content type. Start takes the first state from
// startHidden, overriding isHidden, and each press flips isHidden; both end in Aplicar, which
// brings the field and the icon into line with it. AttachTo builds the eye and fills in the
// component's members, which Start needs to find set.
void PasswordVisibilityToggle::Start() {
    if (!targetInput) {
        engine::Log::Warning("[PasswordVisibilityToggle] targetInput não atribuído.");
        return;
    }
    isHidden = startHidden;
    Aplicar();
}

void PasswordVisibilityToggle::ToggleVisibility() {
    isHidden = !isHidden;
    Aplicar();
}

void PasswordVisibilityToggle::Aplicar() {
    engine::InputField* field = targetInput.Get();
    if (!field) return;
    field->contentType = isHidden ? engine::InputField::ContentType::Password
                                  : engine::InputField::ContentType::Standard;
    // The label has to be refreshed by hand here: the text itself has not changed, only its
    // masking.
    field->ForceLabelUpdate();
    if (auto* icon = iconImage.Get()) {
        icon->picture = isHidden ? verSprite : ocultarSprite;
        icon->preserveAspect = true;
    }
}

PasswordVisibilityToggle* PasswordVisibilityToggle::AttachTo(engine::InputField* field) {
    if (!field) return nullptr;
    engine::GameObject* holder = &field->GetGameObject();
    engine::Image* icon =
        engine::UiBuilder::AddImage(holder, "btnVerPassword", IconesMenu::OlhoVer());
    icon->color = engine::Color{0.35f, 0.38f, 0.5f};
    icon->preserveAspect = true;
    engine::GameObject* eye = &icon->GetGameObject();
    engine::RectTransform::Of(*eye)->Place({1, 0.5f}, {-12, 0}, {56, 56}, {1, 0.5f});
    auto* button = eye->AddComponent<engine::Button>();
    button->targetGraphic = icon;
    auto* toggle = eye->AddComponent<PasswordVisibilityToggle>();
    toggle->targetInput = field;
    toggle->iconImage = icon;
    toggle->verSprite = IconesMenu::OlhoVer();
    toggle->ocultarSprite = IconesMenu::OlhoOcultar();
    engine::Handle<PasswordVisibilityToggle> self(toggle);
    // Captures a handle, not the bare pointer: nothing here removes this listener, and a press
    // after the component is gone finds an empty handle and does nothing.
    button->onClick.AddListener([self] {
        if (auto* t = self.Get()) t->ToggleVisibility();
    });
    return toggle;
}

}  // namespace agente
