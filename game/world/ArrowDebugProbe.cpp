// The arrow's visibility report, one log line per fact.
#include "game/world/ArrowDebugProbe.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Camera.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/ui/ColorOverride.h"

namespace agente {
namespace {
// Logs a one-time snapshot of an object and its mesh parts when the component starts. Start picks
// the object, writes its active state, position and scale, then gathers the renderers below it and
// writes one line for each, using the small helpers here to turn values into text. Later changes
// to the arrow do not appear.
std::string Texto(engine::Vector3 v) {
    // Very large coordinates can exceed this buffer; snprintf then cuts the text at 95 characters
    // instead of writing past the end.
    char s[96];
    std::snprintf(s, sizeof s, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return s;
}
const char* SimNao(bool b) {
    return b ? "sim" : "não";
}
const char* Sombra(engine::MeshRenderer::ShadowCastingMode mode) {
    switch (mode) {
        case engine::MeshRenderer::ShadowCastingMode::Off:
            return "desligada";
        case engine::MeshRenderer::ShadowCastingMode::On:
            return "ligada";
        case engine::MeshRenderer::ShadowCastingMode::TwoSided:
            return "dois-lados";
        case engine::MeshRenderer::ShadowCastingMode::ShadowsOnly:
            return "so-sombra";
    }
    return "?";
}
std::string Material(const engine::MeshMaterial& m) {
    std::string s = m.shading == engine::MeshMaterial::Shading::Lit ? "iluminado" : "sem-luz";
    switch (m.blend) {
        case engine::MeshMaterial::Blend::Opaque:
            return s + "/opaco";
        case engine::MeshMaterial::Blend::Alpha:
            return s + "/transparente";
        case engine::MeshMaterial::Blend::Additive:
            return s + "/aditivo";
    }
    // Reached just for a blend value outside the enum, leaving the shading word alone; a lit alpha
    // material gives "iluminado/transparente".
    return s;
}
}  // namespace

void ArrowDebugProbe::Start() {
    engine::GameObject* arrow = alvo ? alvo.Get() : &GetGameObject();
    const engine::Transform& t = arrow->GetTransform();
    engine::Log::Info("[ArrowDebugProbe] " + arrow->Path() +
                      " ativo=" + SimNao(arrow->ActiveSelf()) +
                      " ativoNaCena=" + SimNao(arrow->ActiveInHierarchy()) +
                      " pos=" + Texto(t.Position()) + " escala=" + Texto(t.LossyScale()));
    // The drawable parts are the renderers the arrow shows and hides, hidden ones included.
    std::vector<engine::MeshRenderer*> renderers;
    arrow->GetComponentsInChildren(renderers, true);
    if (renderers.empty())
        engine::Log::Warning("[ArrowDebugProbe] a seta não tem partes desenháveis.");
    const engine::Camera* camera = engine::Camera::Main(GetWorld());
    for (auto* r : renderers) {
        const engine::GameObject& part = r->GetGameObject();
        engine::Color cor = r->material.color;
        // The override is applied to a copy, so the material stays unchanged. With a Replace
        // override of alpha 0, the log shows 0.00 even if the material's alpha is 1.
        if (auto* tint = part.GetComponent<engine::ColorOverride>()) cor = tint->Apply(cor);
        char alpha[32];
        std::snprintf(alpha, sizeof alpha, "%.2f", cor.a);
        // "visivel" covers the active state and the enabled renderer, not opacity or camera layer,
        // so a part can read visivel=sim with opacidade=0.00 or camara=não.
        engine::Log::Info(
            "[ArrowDebugProbe] parte " + part.Name() + " visivel=" +
            SimNao(part.ActiveInHierarchy() && r->Enabled()) + " ligado=" + SimNao(r->Enabled()) +
            " sombra=" + Sombra(r->shadowCastingMode) + " material=" + Material(r->material) +
            " opacidade=" + alpha + " camada=" + std::to_string(r->layer) +
            " camara=" + (camera ? SimNao(camera->DrawsLayer(r->layer)) : "sem câmara"));
    }
}

}  // namespace agente
