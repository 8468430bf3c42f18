// Layout passes over a tree of rectangles.
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>

#include "engine/scene/World.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayout.h"

namespace engine {
namespace {

// Sizes a tree of rectangles in two walks. WidthPass settles each parent's width before visiting
// its children, then HeightPass climbs back from the children, so each container measures heights
// that are already final. Both walks get an object's natural size from LayoutWidth and
// LayoutHeight, which also serve as the measure for size fitters. Disabled components count as
// absent throughout, because lookups go through Enabled.
template <class T>
T* Enabled(const GameObject& o) {
    auto* c = o.GetComponent<T>();
    return c && c->Enabled() ? c : nullptr;
}

void WidthPass(GameObject& o) {
    if (!o.ActiveInHierarchy()) return;
    if (auto* rt = RectTransform::Of(o)) {
        auto* fitter = Enabled<ContentSizeFitter>(o);
        // The fitter runs before the layout, so ApplyWidths works from the container's new width.
        if (fitter && fitter->horizontalFit == ContentSizeFitter::FitMode::PreferredSize)
            rt->SetWidth(LayoutRebuilder::LayoutWidth(o));
        if (auto* layout = Enabled<VerticalLayout>(o)) layout->ApplyWidths();
    }
    // An object without a rectangle still passes the walk on to its children.
    for (auto* child : o.Children()) WidthPass(*child);
}

void HeightPass(GameObject& o) {
    if (!o.ActiveInHierarchy()) return;
    // Children come first: a fitted height read below may be derived from theirs.
    for (auto* child : o.Children()) HeightPass(*child);
    auto* rt = RectTransform::Of(o);
    if (!rt) return;
    auto* fitter = Enabled<ContentSizeFitter>(o);
    if (fitter && fitter->verticalFit == ContentSizeFitter::FitMode::PreferredSize)
        rt->SetHeight(LayoutRebuilder::LayoutHeight(o));
    if (auto* layout = Enabled<VerticalLayout>(o)) layout->ApplyHeightsAndPlaces();
}

}  // namespace

void LayoutRebuilder::ForceRebuild(GameObject& root) {
    WidthPass(root);
    HeightPass(root);
}

void LayoutRebuilder::RebuildAll(const World& world) {
    world.ForEachRootObject([](GameObject& root) { ForceRebuild(root); });
}

float LayoutRebuilder::LayoutHeight(const GameObject& o) {
    auto* le = Enabled<LayoutElement>(o);
    float h;
    // Zero counts as a set size; only a negative value falls through to the next source.
    if (le && le->preferredHeight >= 0)
        h = le->preferredHeight;
    else if (auto* layout = Enabled<VerticalLayout>(o))
        h = layout->PreferredHeight();
    else if (auto* text = Enabled<Text>(o))
        h = text->PreferredHeight();
    else if (auto* rt = RectTransform::Of(o))
        h = rt->Size().y;
    else
        h = 0;
    // The minimum is applied whatever the source: a preferred height of 20 with a minimum of 30
    // gives 30.
    if (le && le->minHeight >= 0) h = std::max(h, le->minHeight);
    return h;
}

float LayoutRebuilder::LayoutWidth(const GameObject& o) {
    auto* le = Enabled<LayoutElement>(o);
    float w;
    if (le && le->preferredWidth >= 0)
        w = le->preferredWidth;
    else if (auto* layout = Enabled<VerticalLayout>(o))
        w = layout->PreferredWidth();
    else if (auto* text = Enabled<Text>(o))
        w = text->PreferredWidth();
    else if (auto* rt = RectTransform::Of(o))
        w = rt->Size().x;
    else
        w = 0;
    if (le && le->minWidth >= 0) w = std::max(w, le->minWidth);
    return w;
}

float LayoutRebuilder::FlexibleHeight(const GameObject& o) {
    auto* le = Enabled<LayoutElement>(o);
    if (le && le->flexibleHeight >= 0) return le->flexibleHeight;
    float most = 0;
    if (Enabled<VerticalLayout>(o))
        for (auto* c : LayoutChildren(o)) most = std::max(most, FlexibleHeight(*c));
    return most;
}

std::vector<GameObject*> LayoutRebuilder::LayoutChildren(const GameObject& o) {
    std::vector<GameObject*> out;
    for (auto* child : o.Children()) {
        // Only the child's own active flag is tested, so the children of a hidden container can
        // still be listed.
        if (!child->ActiveSelf() || !RectTransform::Of(*child)) continue;
        auto* le = Enabled<LayoutElement>(*child);
        if (le && le->ignoreLayout) continue;
        out.push_back(child);
    }
    return out;
}

}  // namespace engine
