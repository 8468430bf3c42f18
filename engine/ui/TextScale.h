// The player's text size: one factor that every label, field and list of a run applies to its
// font size wherever the text is measured or drawn (1 draws the sizes the screens were designed
// at). Kept in the run's state, so it holds across scenes; a world without services reads 1.
#pragma once

namespace engine {

class Component;
struct EngineServices;

class TextScale {
public:
    // The factors a player can choose are 1 to 2; anything else is held inside them.
    static constexpr float kMin = 1.0f, kMax = 2.0f;

    static float Of(const Component& widget);
    static float Of(EngineServices& services);
    static void Set(EngineServices& services, float factor);
    // `fontSize` at the factor in force for `widget`, to the nearest whole size.
    static int Apply(const Component& widget, int fontSize);

    float factor = 1.0f;
};

}  // namespace engine
