// The scenes the mission opens when it ends or is left.
#pragma once
#include "game/nav/SceneNames.h"

namespace agente {

inline constexpr const char* kCenaJogo = SceneNames::kSampleScene;
inline constexpr const char* kCenaLogin = SceneNames::kLoginScene;
inline constexpr const char* kCenaMenuPrincipal = SceneNames::kMainMenuScene;
inline constexpr const char* kCenaListaMissoes = SceneNames::kJogarScene;

}  // namespace agente
