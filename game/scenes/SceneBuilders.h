// One builder per scene; each lives in the file named after its scene.
#pragma once

namespace engine {
// Declaring the class by name is enough, since every builder takes the world by reference; code
// that uses the world's members needs its full definition.
class World;
}

namespace agente {

// Builders return nothing, so a caller gets no status back; whatever one makes has to be reached
// through the world it was given.
void BuildBootScene(engine::World& world);
void BuildLoginScene(engine::World& world);
void BuildRegistarScene(engine::World& world);
void BuildTermosScene(engine::World& world);
void BuildForgotPasswordScene(engine::World& world);
void BuildMainMenuScene(engine::World& world);
void BuildPerfilScene(engine::World& world);
void BuildComprarTokensScene(engine::World& world);
void BuildJogarScene(engine::World& world);
void BuildRegrasScene(engine::World& world);
void BuildDetalhesPremioScene(engine::World& world);
void BuildSampleScene(engine::World& world);
void BuildResultadosScene(engine::World& world);
void BuildResultadosScene2(engine::World& world);
void BuildDetalheResultadoScene(engine::World& world);
void BuildConfiguracoesScene(engine::World& world);

}  // namespace agente
