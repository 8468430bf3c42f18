// The eye button of a password field: shows the typed password while the player asks for it and
// masks it again, with an icon that says what a press will do.
#pragma once
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"

namespace agente {

class PasswordVisibilityToggle : public engine::Component {
public:
    engine::Handle<engine::InputField> targetInput;
    engine::Handle<engine::Image> iconImage;
    std::shared_ptr<const engine::Picture> verSprite;
    std::shared_ptr<const engine::Picture> ocultarSprite;
    bool startHidden = true;
    bool isHidden = true;

    // The eye button's action.
    void ToggleVisibility();

    // Puts an eye button at the right end of `field` with this component bound to it, the
    // field starting masked. Returns the component (nullptr without a field).
    static PasswordVisibilityToggle* AttachTo(engine::InputField* field);

protected:
    void Start() override;

private:
    void Aplicar();
};

}  // namespace agente
