// The game's scene table: every scene name with its builder, and the kept objects the boot scene
// carries (the placed server clients and the components that live across scenes).
#pragma once
#include "game/nav/SceneNames.h"

namespace engine {
class Settings;
class World;
}  // namespace engine

namespace agente {

inline constexpr const char* kBootSceneName = SceneNames::kBootScene;

// Declares every setting of the game and of the engine parts it uses, before a settings file is
// read (the program and the test harness both call it).
void DeclareGameSettings(engine::Settings& settings);

// Registers every scene of the game by name.
void RegisterGameScenes(engine::World& world);
// Creates the objects the boot scene carries and keeps across scenes (idempotent: the single
// instances see to it). --scene NAME calls it before opening NAME.
void CreateBootKeptObjects(engine::World& world);
// Places the session guard that the request frame ends lost sessions with, kept across scenes
// (idempotent). CreateBootKeptObjects places it; the test harness places it alone.
void PlaceSessionGuard(engine::World& world);

}  // namespace agente
