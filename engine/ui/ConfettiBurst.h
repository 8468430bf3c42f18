// A short shower of coloured pieces over its parent: a celebration. The pieces are made once
// (Prepare) and hidden; Burst throws them up from the bottom and lets them fall for `seconds`,
// moving them without allocating.
#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class ConfettiBurst : public Component {
public:
    float seconds = 2.4f;

    // Makes `count` pieces as children of the owner, which should stretch over the view.
    void Prepare(int count);
    void Burst();
    bool Bursting() const { return left_ > 0; }

protected:
    void Update() override;

private:
    struct Piece {
        Handle<RectTransform> rect;
        Vector2f velocity;
    };
    void Hide();

    std::vector<Piece> pieces_;
    float left_ = 0;
};

}  // namespace engine
