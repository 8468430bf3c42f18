// Widget tree to JSON, and the readable texts.
#include "engine/ui/UiDump.h"

#include <nlohmann/json.hpp>

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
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
namespace {

// Keys in the order written: name and path first, children last.
using json = nlohmann::ordered_json;

// Alpha appears in the string only when it is below 1; otherwise the RGB form is used alone.
std::string Hex(Color c) {
    return std::string(1, '#').append(c.a >= 1.0f ? c.ToHexRgb() : c.ToHexRgba());
}

// The casts accept subclasses, so a Slider counts as a Selectable and a Text as a Graphic.
// Components no longer alive are passed over, but disabled ones still count.
bool HasUi(const GameObject& o) {
    for (const auto& c : o.Components())
        if (c->IsAlive() &&
            (dynamic_cast<const RectTransform*>(c.get()) || dynamic_cast<const Graphic*>(c.get()) ||
             dynamic_cast<const Selectable*>(c.get()) || dynamic_cast<const Canvas*>(c.get()) ||
             dynamic_cast<const ScrollView*>(c.get()) || dynamic_cast<const ToggleGroup*>(c.get())))
            return true;
    return false;
}

// The key is written only for a disabled component, so its absence means enabled. This is the
// component's own flag; whether the object is shown is told by the node.
void Common(json& j, const Component& c) {
    if (!c.Enabled()) j["enabled"] = false;
}

// A widget without a label gives an empty string, so callers can pass the result of Label()
// unchecked.
std::string LabelText(const Text* t) {
    return t ? t->PlainText() : std::string();
}

json Label(const Text& t) {
    json j{{"text", t.PlainText()},
           {"color", Hex(t.DrawColor())},
           {"fontSize", t.fontSize},
           {"bold", t.bold}};
    if (t.HasMarkup()) {
        json spans = json::array();
        // Fallbacks are resolved here: a span without its own colour takes the label's
        // DrawColor(), and it is bold when either it or the whole label is.
        for (const auto& s : t.Spans())
            spans.push_back({{"text", s.text},
                             {"color", Hex(s.color ? *s.color : t.DrawColor())},
                             {"bold", s.bold || t.bold}});
        j["spans"] = std::move(spans);
    }
    Common(j, t);
    return j;
}

// These checks are independent, not a chain, since one object may carry several widgets. A button
// made by UiBuilder has an Image beside it, so its node gets both a "button" and an "image" key.
void Widgets(json& node, const GameObject& o) {
    if (auto* t = o.GetComponent<Text>()) node["label"] = Label(*t);
    if (auto* b = o.GetComponent<Button>()) {
        json j{{"interactable", b->interactable}, {"text", LabelText(b->Label())}};
        Common(j, *b);
        node["button"] = std::move(j);
    }
    if (auto* in = o.GetComponent<InputField>()) {
        json j{{"text", in->DisplayText()},        {"masked", in->IsMasked()},
               {"interactable", in->interactable}, {"readOnly", in->readOnly},
               {"placeholder", in->placeholder},   {"color", Hex(in->textColor)}};
        // A limit of zero or less leaves the key out.
        if (in->characterLimit > 0) j["characterLimit"] = in->characterLimit;
        Common(j, *in);
        node["input"] = std::move(j);
    }
    if (auto* t = o.GetComponent<Toggle>()) {
        json j{{"isOn", t->IsOn()},
               {"interactable", t->interactable},
               {"text", LabelText(t->Label())}};
        // The path matches the "path" of the node that holds the "toggleGroup" key; a toggle
        // without a group has no "group" key.
        if (auto* g = t->Group()) j["group"] = g->GetGameObject().Path();
        Common(j, *t);
        node["toggle"] = std::move(j);
    }
    if (auto* g = o.GetComponent<ToggleGroup>()) {
        json j{{"allowSwitchOff", g->allowSwitchOff}};
        Common(j, *g);
        node["toggleGroup"] = std::move(j);
    }
    if (auto* d = o.GetComponent<Dropdown>()) {
        json options = json::array();
        for (const auto& opt : d->Options()) options.push_back(opt.text);
        json j{{"options", std::move(options)},
               {"value", d->Value()},
               {"text", d->CaptionText()},
               {"interactable", d->interactable}};
        Common(j, *d);
        node["dropdown"] = std::move(j);
    }
    if (auto* s = o.GetComponent<Slider>()) {
        json j{{"value", s->Value()},
               {"min", s->MinValue()},
               {"max", s->MaxValue()},
               {"interactable", s->interactable}};
        Common(j, *s);
        node["slider"] = std::move(j);
    }
    if (auto* v = o.GetComponent<ScrollView>()) {
        // Both axes are written whether or not scrolling is enabled on them.
        Vector2f p = v->NormalizedPosition();
        json j{{"horizontal", p.x}, {"vertical", p.y}};
        Common(j, *v);
        node["scrollView"] = std::move(j);
    }
    if (auto* im = o.GetComponent<Image>()) {
        // The key is present even without a picture, with null as its value.
        json j{{"picture", im->picture ? json(im->picture->name) : json(nullptr)},
               {"color", Hex(im->DrawColor())},
               {"preserveAspect", im->preserveAspect}};
        Common(j, *im);
        node["image"] = std::move(j);
    }
    if (auto* p = o.GetComponent<Panel>()) {
        json j{{"color", Hex(p->DrawColor())}};
        Common(j, *p);
        node["panel"] = std::move(j);
    }
}

// The node of `o`, or null when neither it nor anything below it carries UI.
json Node(const GameObject& o) {
    // Children are visited first because they decide whether this object is kept: one without UI
    // of its own still gets a node when something below it has some, so the tree keeps its
    // nesting. Null results are not added, which prunes whole branches without UI.
    json children = json::array();
    for (auto* child : o.Children()) {
        if (!child->IsAlive()) continue;
        json c = Node(*child);
        if (!c.is_null()) children.push_back(std::move(c));
    }
    if (!HasUi(o) && children.empty()) return nullptr;
    json node{{"name", o.Name()},
              {"path", o.Path()},
              {"shown", o.ActiveInHierarchy()},
              {"active", o.ActiveSelf()}};
    // An object kept only for its children may have no RectTransform, and its node then has no
    // "rect".
    if (auto* rt = RectTransform::Of(o)) {
        UiRect r = rt->CanvasRect();
        node["rect"] = {{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}};
    }
    Widgets(node, o);
    node["children"] = std::move(children);
    return node;
}

}  // namespace

// Runs Node on each root object and writes those that carry UI under the scene's name, indented by
// two spaces. Hidden objects are included and marked by "shown" and "active", whereas ShownUiTexts
// leaves them out.
std::string DumpUiJson(const World& world) {
    json objects = json::array();
    for (auto* root : world.RootObjects()) {
        json n = Node(*root);
        if (!n.is_null()) objects.push_back(std::move(n));
    }
    json out{{"scene", world.CurrentSceneName()}, {"objects", std::move(objects)}};
    // Replaces bytes that are not UTF-8 instead of throwing.
    return out.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

// Texts come grouped by kind: labels, then inputs, then dropdown captions, so their order says
// nothing about their place on the screen. Labels lose their markup when richText is on.
std::vector<std::string> ShownUiTexts(const World& world) {
    std::vector<std::string> out;
    for (auto* t : world.FindObjectsOfType<Text>())
        if (t->IsActiveAndEnabled()) out.push_back(t->PlainText());
    // An empty field contributes its placeholder, which may itself be an empty string in the
    // result.
    for (auto* in : world.FindObjectsOfType<InputField>())
        if (in->IsActiveAndEnabled())
            out.push_back(in->GetText().empty() ? in->placeholder : in->DisplayText());
    for (auto* d : world.FindObjectsOfType<Dropdown>())
        if (d->IsActiveAndEnabled()) out.push_back(d->CaptionText());
    return out;
}

}  // namespace engine
