// The scenes the mission opens when it ends or is left.
#pragma once

namespace agente {

inline constexpr const char* kCenaJogo = "SampleScene";
inline constexpr const char* kCenaLogin = "LoginScene";
inline constexpr const char* kCenaMenuPrincipal = "MainMenuScene";
inline constexpr const char* kCenaListaMissoes = "JogarScene";

}  // namespace agente
