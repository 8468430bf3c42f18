// Widget objects with their rectangles and defaults.
#include "engine/ui/UiBuilder.h"

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/VerticalLayout.h"

namespace engine {
namespace {

// Builds ready-made widget objects. Apart from AddCanvas, which creates a top-level object, the
// builders start from Make, which creates a child with a RectTransform of a default size; they
// then attach components and set starting values. Compound widgets reuse these steps, so a
// button's text comes from AddLabel and a scroll view's inner objects from Make. The parent must
// not be null, as its world is read at once.
GameObject* Make(GameObject* parent, std::string name, Vector2f size) {
    GameObject* o = parent->GetWorld().CreateObject(std::move(name), parent);
    o->AddComponent<RectTransform>()->sizeDelta = size;
    return o;
}

}  // namespace

Canvas* UiBuilder::AddCanvas(World& world, std::string name, int sortingOrder) {
    GameObject* o = world.CreateObject(std::move(name));
    o->AddComponent<RectTransform>();
    auto* canvas = o->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    o->AddComponent<CanvasScaler>();
    return canvas;
}

RectTransform* UiBuilder::AddRect(GameObject* parent, std::string name) {
    return RectTransform::Of(*Make(parent, std::move(name), {100, 100}));
}

Text* UiBuilder::AddLabel(GameObject* parent, std::string name, std::string text, int fontSize,
                          Color color) {
    auto* t = Make(parent, std::move(name), {400, 60})->AddComponent<Text>();
    // SetText also builds the parsed and raw spans that PlainText() and Spans() hand out.
    t->SetText(std::move(text));
    t->fontSize = fontSize;
    t->color = color;
    return t;
}

Panel* UiBuilder::AddPanel(GameObject* parent, std::string name, Color color) {
    GameObject* o = Make(parent, std::move(name), {});
    RectTransform::Of(*o)->Stretch();
    auto* p = o->AddComponent<Panel>();
    p->color = color;
    return p;
}

Image* UiBuilder::AddImage(GameObject* parent, std::string name,
                           std::shared_ptr<const Picture> picture) {
    auto* image = Make(parent, std::move(name), {200, 200})->AddComponent<Image>();
    image->picture = std::move(picture);
    return image;
}

Button* UiBuilder::AddButton(GameObject* parent, std::string name, std::string label) {
    GameObject* o = Make(parent, std::move(name), {300, 80});
    auto* background = o->AddComponent<Image>();
    auto* button = o->AddComponent<Button>();
    // The state tint falls on the background picture, not on the child label.
    button->targetGraphic = Handle<Graphic>(background);
    auto* text = AddLabel(o, "Text", std::move(label), 28, Color{0.2f, 0.2f, 0.2f, 1});
    text->alignment = Alignment::MiddleCenter;
    RectTransform::Of(text->GetGameObject())->Stretch();
    return button;
}

InputField* UiBuilder::AddInput(GameObject* parent, std::string name, std::string placeholder,
                                InputField::ContentType type) {
    GameObject* o = Make(parent, std::move(name), {400, 80});
    auto* background = o->AddComponent<Image>();
    auto* input = o->AddComponent<InputField>();
    input->targetGraphic = Handle<Graphic>(background);
    input->placeholder = std::move(placeholder);
    input->contentType = type;
    return input;
}

Toggle* UiBuilder::AddToggle(GameObject* parent, std::string name, std::string label, bool on,
                             ToggleGroup* group) {
    GameObject* o = Make(parent, std::move(name), {300, 60});
    auto* toggle = o->AddComponent<Toggle>();
    // Toggle::Label() finds this child by its Text component, not by its name.
    auto* text = AddLabel(o, "Label", std::move(label));
    text->alignment = Alignment::MiddleLeft;
    RectTransform::Of(text->GetGameObject())->Stretch(60, 0, 0, 0);  // room for the box
    // The starting state is set before joining, so there is no group to consult yet. SetGroup then
    // registers the toggle and, if it is on, switches the group's others off with their events:
    // two active toggles added with `on` true leave only the second on.
    toggle->SetIsOnWithoutNotify(on);
    if (group) toggle->SetGroup(group);
    return toggle;
}

Dropdown* UiBuilder::AddDropdown(GameObject* parent, std::string name,
                                 const std::vector<std::string>& options) {
    GameObject* o = Make(parent, std::move(name), {300, 70});
    auto* background = o->AddComponent<Image>();
    auto* dropdown = o->AddComponent<Dropdown>();
    dropdown->targetGraphic = Handle<Graphic>(background);
    dropdown->SetOptions(options);
    return dropdown;
}

Slider* UiBuilder::AddSlider(GameObject* parent, std::string name, float minValue, float maxValue,
                             float value) {
    auto* slider = Make(parent, std::move(name), {400, 40})->AddComponent<Slider>();
    // The range must come first, because the value is clamped to it. With a range of 10 to 20,
    // setting 15 first would cut it to the default maximum of 1, and SetRange would then raise
    // that to 10.
    slider->SetRange(minValue, maxValue);
    slider->SetValueWithoutNotify(value);
    return slider;
}

ScrollView* UiBuilder::AddScrollView(GameObject* parent, std::string name) {
    GameObject* o = Make(parent, std::move(name), {600, 800});
    auto* view = o->AddComponent<ScrollView>();
    GameObject* viewport = Make(o, "Viewport", {});
    RectTransform::Of(*viewport)->Stretch();
    GameObject* content = Make(viewport, "Content", {});
    RectTransform::Of(*content)->StretchTop(0);
    content->AddComponent<VerticalLayout>();
    // Only the vertical fit is changed, in line with the view's defaults of vertical scrolling on
    // and horizontal off.
    content->AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    view->viewport = Handle<RectTransform>(RectTransform::Of(*viewport));
    view->content = Handle<RectTransform>(RectTransform::Of(*content));
    return view;
}

}  // namespace engine
