// The UI's float colours as the draw lists' packed colours.
#pragma once
#include <imgui.h>

#include <algorithm>

#include "engine/math/Color.h"

namespace engine {

inline ImU32 ToImU32(const Color& c, float alpha = 1) {
    return ImGui::ColorConvertFloat4ToU32(
        ImVec4(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
               std::clamp(c.b, 0.0f, 1.0f), std::clamp(c.a * alpha, 0.0f, 1.0f)));
}

}  // namespace engine
