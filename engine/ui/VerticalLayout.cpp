// Vertical stacking of a container's children.
#include "engine/ui/VerticalLayout.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float VerticalLayout::PreferredHeight() const {
    auto children = LayoutRebuilder::LayoutChildren(GetGameObject());
    float h = padding.top + padding.bottom;
    for (auto* c : children)
        h += controlChildHeight ? LayoutRebuilder::LayoutHeight(*c)
                                : RectTransform::Of(*c)->Size().y;
    // The guard matters for an empty container: size() is unsigned, so size() - 1 would wrap to a
    // huge gap count.
    if (children.size() > 1) h += spacing * float(children.size() - 1);
    return h;
}

float VerticalLayout::PreferredWidth() const {
    float widest = 0;
    for (auto* c : LayoutRebuilder::LayoutChildren(GetGameObject()))
        widest = std::max(widest, LayoutRebuilder::LayoutWidth(*c));
    return padding.left + padding.right + widest;
}

void VerticalLayout::ApplyWidths() {
    if (!controlChildWidth) return;
    auto* own = RectTransform::Of(GetGameObject());
    if (!own) return;
    float inner = own->Size().x - padding.left - padding.right;
    for (auto* c : LayoutRebuilder::LayoutChildren(GetGameObject())) {
        float w = childForceExpandWidth ? inner : LayoutRebuilder::LayoutWidth(*c);
        auto* rt = RectTransform::Of(*c);
        // With both x anchors equal, sizeDelta.x is the width itself and not a difference from the
        // container's width. The x position is left for ApplyHeightsAndPlaces.
        rt->anchorMin.x = rt->anchorMax.x = 0;
        // Padding wider than the container makes the inner width negative, so the width stops at
        // zero.
        rt->sizeDelta.x = std::max(0.0f, w);
    }
}

void VerticalLayout::ApplyHeightsAndPlaces() {
    auto* own = RectTransform::Of(GetGameObject());
    if (!own) return;
    auto children = LayoutRebuilder::LayoutChildren(GetGameObject());
    Vector2f size = own->Size();
    float innerW = size.x - padding.left - padding.right;
    float innerH = size.y - padding.top - padding.bottom;

    float total = 0;
    for (auto* c : children)
        total += controlChildHeight ? LayoutRebuilder::LayoutHeight(*c)
                                    : RectTransform::Of(*c)->Size().y;
    if (children.size() > 1) total += spacing * float(children.size() - 1);
    // Children taller than the inner height leave no extra, so the stack starts at the top padding
    // and runs past the bottom.
    float extra = std::max(0.0f, innerH - total);
    // y is the distance down from the container's top edge. With 40 units to spare, a fraction of
    // 1 adds nothing and 0.5 adds 20.
    float y = padding.top + extra * (1 - VerticalFraction(childAlignment));

    for (auto* c : children) {
        auto* rt = RectTransform::Of(*c);
        // Read before the anchors change, because a stretched child's size depends on them.
        Vector2f current = rt->Size();
        float h = controlChildHeight ? LayoutRebuilder::LayoutHeight(*c) : current.y;
        float w = current.x;
        float x = padding.left + (innerW - w) * HorizontalFraction(childAlignment);
        rt->anchorMin = rt->anchorMax = {0, 1};
        rt->sizeDelta = {w, h};
        // The anchored position is that of the pivot, and y is negated because canvas y points up.
        // A 100 by 40 child at x 10, y 20 with a centred pivot gets (60, -40).
        rt->anchoredPosition = {x + w * rt->pivot.x, -(y + h * (1 - rt->pivot.y))};
        y += h + spacing;
    }
}

}  // namespace engine
