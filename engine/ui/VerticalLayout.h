// Stacks the shown children top to bottom inside the padding, `spacing` apart, their tops and
// left edges anchored to the container's top left. Widths: the inner width when the layout
// controls and expands them, else their preferred widths. Heights: their layout heights when it
// controls them, else their current heights. Children a LayoutElement marks ignoreLayout, and
// children without a rectangle, keep their place. LayoutRebuilder runs it.
//
// With `columns` above 1 the children fill rows of that many, left to right, `spacing` apart
// both ways; each column is an equal share of the inner width and each row as tall as its
// tallest child (a list of cards on a wide screen).
//
// When the children take less than the inner height and some are flexible (LayoutRebuilder::
// FlexibleHeight, with controlChildHeight), the room left goes to the rows holding them, in
// proportion, and their flexible children stretch to their row's height (a list that fills the
// screen below a header).
#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Alignment.h"

namespace engine {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class VerticalLayout : public Component {
public:
    Padding padding;
    float spacing = 0;
    Alignment childAlignment = Alignment::UpperLeft;
    bool controlChildWidth = true;
    bool childForceExpandWidth = true;
    bool controlChildHeight = false;
    int columns = 1;

    // Padding, the children's heights as stacked, and the spacing between them.
    float PreferredHeight() const;
    // Padding and the widest child's preferred width.
    float PreferredWidth() const;

    // The two steps LayoutRebuilder runs: children's widths (top down), then their heights and
    // places (once the children's own content is sized).
    void ApplyWidths();
    void ApplyHeightsAndPlaces();

private:
    float ChildHeight(GameObject& child) const;
    float StackedHeight(const std::vector<GameObject*>& children) const;
};

}  // namespace engine
