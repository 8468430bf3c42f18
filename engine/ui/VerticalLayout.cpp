// Vertical stacking of a container's children.
#include "engine/ui/VerticalLayout.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// At least one column, since the result is used as a divisor and as the step of the row loops,
// which would never advance on 0.
int Colunas(int columns) {
    return std::max(1, columns);
}

}  // namespace

// The rows' heights (each its tallest child's) and the spacing between them.
float VerticalLayout::StackedHeight(const std::vector<GameObject*>& children) const {
    const size_t n = size_t(Colunas(columns));
    float total = 0;
    size_t rows = 0;
    for (size_t i = 0; i < children.size(); i += n, ++rows) {
        float row = 0;
        for (size_t j = i; j < std::min(children.size(), i + n); ++j)
            row = std::max(row, ChildHeight(*children[j]));
        total += row;
    }
    // Gaps lie only between rows: 5 children in 2 columns make 3 rows and 2 gaps. No children
    // gives 0.
    if (rows > 1) total += spacing * float(rows - 1);
    return total;
}

float VerticalLayout::ChildHeight(GameObject& child) const {
    return controlChildHeight ? LayoutRebuilder::LayoutHeight(child)
                              : RectTransform::Of(child)->Size().y;
}

float VerticalLayout::PreferredHeight() const {
    return padding.top + padding.bottom +
           StackedHeight(LayoutRebuilder::LayoutChildren(GetGameObject()));
}

float VerticalLayout::PreferredWidth() const {
    float widest = 0;
    for (auto* c : LayoutRebuilder::LayoutChildren(GetGameObject()))
        widest = std::max(widest, LayoutRebuilder::LayoutWidth(*c));
    const int n = Colunas(columns);
    // Every column is given the widest child's width: a widest child of 100 in 3 columns with
    // spacing 10 needs 320 plus the padding.
    return padding.left + padding.right + widest * float(n) + spacing * float(n - 1);
}

void VerticalLayout::ApplyWidths() {
    if (!controlChildWidth) return;
    auto* own = RectTransform::Of(GetGameObject());
    if (!own) return;
    const int n = Colunas(columns);
    // The share left for one column: width 320, padding 10 on each side, spacing 20 and 2 columns
    // give (320 - 20 - 20) / 2 = 140.
    float inner =
        (own->Size().x - padding.left - padding.right - spacing * float(n - 1)) / float(n);
    for (auto* c : LayoutRebuilder::LayoutChildren(GetGameObject())) {
        float w = childForceExpandWidth ? inner : LayoutRebuilder::LayoutWidth(*c);
        auto* rt = RectTransform::Of(*c);
        // With both x anchors at the same point the parent's width no longer adds to the child's,
        // so sizeDelta.x is the width itself.
        rt->anchorMin.x = rt->anchorMax.x = 0;
        rt->sizeDelta.x = std::max(0.0f, w);
    }
}

// Reads the children's current widths, so ApplyWidths has to run first when the layout controls
// them.
void VerticalLayout::ApplyHeightsAndPlaces() {
    auto* own = RectTransform::Of(GetGameObject());
    if (!own) return;
    auto children = LayoutRebuilder::LayoutChildren(GetGameObject());
    Vector2f size = own->Size();
    float innerW = size.x - padding.left - padding.right;
    float innerH = size.y - padding.top - padding.bottom;

    const size_t n = size_t(Colunas(columns));
    const float columnW = (innerW - spacing * float(n - 1)) / float(n);
    float total = StackedHeight(children);
    float extra = std::max(0.0f, innerH - total);

    // The room left goes to the rows with flexible children, in proportion.
    float flexTotal = 0;
    // When nothing is left over flexTotal stays 0, which also keeps the division by it further
    // down from being reached.
    if (controlChildHeight && extra > 0)
        for (size_t i = 0; i < children.size(); i += n) {
            float rowFlex = 0;
            for (size_t j = i; j < std::min(children.size(), i + n); ++j)
                rowFlex = std::max(rowFlex, LayoutRebuilder::FlexibleHeight(*children[j]));
            flexTotal += rowFlex;
        }
    // Flexible rows use up all the spare height, so stacking then starts at the top padding.
    // Otherwise the alignment shifts the whole stack: 100 spare at a vertical fraction of 0.5
    // starts it 50 lower.
    float y = padding.top + (flexTotal > 0 ? 0 : extra * (1 - VerticalFraction(childAlignment)));

    for (size_t i = 0; i < children.size(); i += n) {
        float rowH = 0, rowFlex = 0;
        const size_t end = std::min(children.size(), i + n);
        for (size_t j = i; j < end; ++j) {
            rowH = std::max(rowH, ChildHeight(*children[j]));
            if (flexTotal > 0)
                rowFlex = std::max(rowFlex, LayoutRebuilder::FlexibleHeight(*children[j]));
        }
        // A row's share follows its largest flexible value: 90 spare between rows of 1 and 2 adds
        // 30 and 60.
        if (rowFlex > 0) rowH += extra * rowFlex / flexTotal;
        for (size_t j = i; j < end; ++j) {
            auto* rt = RectTransform::Of(*children[j]);
            Vector2f current = rt->Size();
            // A child that is not stretched keeps its own height and sits at the top of its row,
            // even beside a taller one.
            float h = ChildHeight(*children[j]);
            const bool stretched = rowFlex > 0 && LayoutRebuilder::FlexibleHeight(*children[j]) > 0;
            if (stretched) h = rowH;
            float w = current.x;
            float cellX = padding.left + float(j - i) * (columnW + spacing);
            float cellW = n == 1 ? innerW : columnW;
            float x = cellX + (cellW - w) * HorizontalFraction(childAlignment);
            rt->anchorMin = rt->anchorMax = {0, 1};
            rt->sizeDelta = {w, h};
            // Turns the top left corner, measured downwards, into the pivot's position with y
            // upwards: x 10, y 20, size 100 by 40 and a centred pivot give (60, -40).
            rt->anchoredPosition = {x + w * rt->pivot.x, -(y + h * (1 - rt->pivot.y))};
            // Its own children were placed for its height before it was stretched.
            if (stretched && h != current.y)
                if (auto* inner = children[j]->GetComponent<VerticalLayout>();
                    inner && inner->Enabled())
                    inner->ApplyHeightsAndPlaces();
        }
        y += rowH + spacing;
    }
}

}  // namespace engine
