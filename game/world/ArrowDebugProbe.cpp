// The arrow's visibility report, one log line per fact.
#include "game/world/ArrowDebugProbe.h"

#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/ColorOverride.h"

namespace agente {
namespace {
std::string Texto(engine::Vector3 v) {
    char s[96];
    std::snprintf(s, sizeof s, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return s;
}
const char* SimNao(bool b) {
    return b ? "sim" : "não";
}
}  // namespace

void ArrowDebugProbe::Start() {
    engine::GameObject* arrow = alvo ? alvo.Get() : &GetGameObject();
    const engine::Transform& t = arrow->GetTransform();
    engine::Log::Info("[ArrowDebugProbe] " + arrow->Path() +
                      " ativo=" + SimNao(arrow->ActiveSelf()) +
                      " ativoNaCena=" + SimNao(arrow->ActiveInHierarchy()) +
                      " pos=" + Texto(t.Position()) + " escala=" + Texto(t.LossyScale()));
    std::vector<engine::GameObject*> parts;
    for (auto* child : arrow->Children()) parts.push_back(child);
    for (size_t i = 0; i < parts.size(); ++i)
        for (auto* child : parts[i]->Children()) parts.push_back(child);
    if (parts.empty()) engine::Log::Warning("[ArrowDebugProbe] a seta não tem partes desenháveis.");
    for (auto* part : parts) {
        auto* tint = part->GetComponent<engine::ColorOverride>();
        char alpha[32] = "-";
        if (tint && tint->Enabled()) std::snprintf(alpha, sizeof alpha, "%.2f", tint->color.a);
        engine::Log::Info("[ArrowDebugProbe] parte " + part->Name() +
                          " visivel=" + SimNao(part->ActiveInHierarchy()) + " opacidade=" + alpha);
    }
}

}  // namespace agente
