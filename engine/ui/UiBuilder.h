// Shortcuts for scene builders: each call creates a named object under `parent` with its
// RectTransform and widget set up with plain defaults, and returns the widget. Place it
// afterwards through RectTransform::Of(*widget->GetGameObject()) (Place, Stretch, SetSize).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

class UiBuilder {
public:
    // A top-level canvas with a scaler for the 720 × 1280 portrait reference.
    static Canvas* AddCanvas(World& world, std::string name, int sortingOrder = 0);
    // A bare rectangle (100 × 100 at the parent's centre): containers, rows, groups.
    static RectTransform* AddRect(GameObject* parent, std::string name);
    static Text* AddLabel(GameObject* parent, std::string name, std::string text, int fontSize = 24,
                          Color color = Color::White());
    // A filled rectangle over the whole parent.
    static Panel* AddPanel(GameObject* parent, std::string name, Color color);
    static Image* AddImage(GameObject* parent, std::string name,
                           std::shared_ptr<const Picture> picture = nullptr);
    // A button with a white background image (its tint target) and a child label "Text".
    static Button* AddButton(GameObject* parent, std::string name, std::string label);
    static InputField* AddInput(GameObject* parent, std::string name, std::string placeholder = "",
                                InputField::ContentType type = InputField::ContentType::Standard);
    // A toggle with a child label "Label", in `group` when given.
    static Toggle* AddToggle(GameObject* parent, std::string name, std::string label,
                             bool on = false, ToggleGroup* group = nullptr);
    static Dropdown* AddDropdown(GameObject* parent, std::string name,
                                 const std::vector<std::string>& options);
    static Slider* AddSlider(GameObject* parent, std::string name, float minValue = 0,
                             float maxValue = 1, float value = 0);
    // A vertical scroll view: a child "Viewport" over the whole view, and inside it "Content",
    // across the top, stacking its children (VerticalLayout) and growing with them
    // (ContentSizeFitter). Add rows under view->content->GetGameObject().
    static ScrollView* AddScrollView(GameObject* parent, std::string name);
};

}  // namespace engine
