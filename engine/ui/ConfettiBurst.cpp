// The confetti shower.
#include "engine/ui/ConfettiBurst.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UiBuilder.h"

namespace engine {
namespace {

constexpr float kGravity = -900;
constexpr Color kColors[] = {{1.0f, 0.83f, 0.0f}, {0.3f, 0.95f, 0.45f},
                             {0.35f, 0.7f, 1.0f}, {1.0f, 0.4f, 0.55f},
                             {1, 1, 1},           {0.75f, 0.5f, 1.0f}};

// A fixed spread in [0, 1) for piece i and stream k: the same shower every time.
float Spread(int i, int k) {
    unsigned h = unsigned(i) * 2654435761u + unsigned(k) * 40503u + 12345u;
    h ^= h >> 13;
    h *= 1274126177u;
    h ^= h >> 16;
    return float(h % 10000u) / 10000.0f;
}

}  // namespace

void ConfettiBurst::Prepare(int count) {
    pieces_.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        Panel* p = UiBuilder::AddPanel(&GetGameObject(), "Confete" + std::to_string(i),
                                       kColors[size_t(i) % std::size(kColors)]);
        p->raycastTarget = false;
        RectTransform* r = RectTransform::Of(p->GetGameObject());
        r->Place({0.5f, 0}, {0, 0}, {10 + 8 * Spread(i, 0), 16 + 10 * Spread(i, 1)});
        p->GetGameObject().SetActive(false);
        pieces_.push_back({r, {}});
    }
}

void ConfettiBurst::Burst() {
    left_ = seconds;
    for (size_t i = 0; i < pieces_.size(); ++i) {
        RectTransform* r = pieces_[i].rect.Get();
        if (!r) continue;
        int n = int(i);
        r->anchoredPosition = {(Spread(n, 2) - 0.5f) * 600, -20};
        pieces_[i].velocity = {(Spread(n, 3) - 0.5f) * 840, 700 + 420 * Spread(n, 4)};
        r->GetGameObject().SetActive(true);
    }
}

void ConfettiBurst::Hide() {
    for (Piece& p : pieces_)
        if (RectTransform* r = p.rect.Get()) r->GetGameObject().SetActive(false);
}

void ConfettiBurst::Update() {
    if (left_ <= 0) return;
    float dt = float(Time().deltaTime);
    left_ -= dt;
    if (left_ <= 0) {
        Hide();
        return;
    }
    for (Piece& p : pieces_) {
        RectTransform* r = p.rect.Get();
        if (!r) continue;
        p.velocity.y += kGravity * dt;
        r->anchoredPosition = {r->anchoredPosition.x + p.velocity.x * dt,
                               r->anchoredPosition.y + p.velocity.y * dt};
    }
}

}  // namespace engine
