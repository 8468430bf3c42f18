// What the screen's draw and the pointer's reach both read of an object on their walk down a
// canvas, so that a control takes hits exactly where and when it is drawn.
#pragma once

namespace engine {

class GameObject;
class RectTransform;
class ScrollView;
class Selectable;

namespace uiwalk {

// False for an object the walk passes over: inactive, or a nested canvas (a root of its own).
bool Enters(const GameObject& object, bool isRoot);
// The object's first enabled control: its graphics and its children's belong to it.
Selectable* FirstEnabledControl(const GameObject& object);
// The object's own scroll view when it is enabled.
ScrollView* EnabledScrollView(const GameObject& object);
// True when the children of `rect` are cut to it: it is the viewport of the scroll view above
// it, or, with no viewport named, it carries that scroll view itself (`own`).
bool ClipsChildren(const RectTransform* rect, const ScrollView* scroll, const ScrollView* own);
// A control with a graphic of its own is drawn and hit through that graphic.
bool HasOwnGraphic(const Selectable& control);
// A control the UI draws as a widget of its own look: an input field, a toggle, a dropdown, a
// slider, or a button without a graphic of its own.
bool DrawnAsWidget(const Selectable& control);

}  // namespace uiwalk
}  // namespace engine
