// Wheel, pinch and pan on a UI panel, and the zoom remembered across scenes.
#include "game/missions/PinchZoomUI.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RunState.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/RectTransform.h"

namespace agente {

// Turns wheel, pinch and drag input into a uniform scale and an anchored offset for the panel.
// Update works out a new zoom or offset and hands it to AplicarZoom or AplicarPan, which both end
// in ClampEAplicarOffset, where the current zoom bounds the offset. A remembered zoom goes to a
// record in the run state that only Start reads back, so a panel already started does not follow a
// change made on another one.
PinchZoomUI::ZoomGlobal& PinchZoomUI::Global(engine::EngineServices& services) {
    return services.run.Get<ZoomGlobal>();
}

void PinchZoomUI::Start() {
    engine::Preferences& prefs = Services().preferences;
    ZoomGlobal& global = Global(Services());
    // A value in the store wins over the one in the run state and replaces it for the panels that
    // start later.
    if (memorizarEntreScenes && guardarTambemNasPreferencias && prefs.HasKey(chavePreferencia)) {
        global.zoomGlobalMemorizado = prefs.GetFloat(chavePreferencia, minZoom);
        global.zoomGlobalInicializado = true;
    }
    float inicial = memorizarEntreScenes && global.zoomGlobalInicializado
                        ? global.zoomGlobalMemorizado
                        : minZoom;
    // Nothing is remembered here, because the clamp uses this panel's own limits: a shared zoom of
    // 3 shows as 2 under a maxZoom of 2, and the record still holds 3.
    AplicarZoom(inicial, false);
}

void PinchZoomUI::AplicarZoom(float novoZoom, bool memorizar) {
    zoomAtual = std::clamp(novoZoom, minZoom, maxZoom);
    GetTransform().localScale = {zoomAtual, zoomAtual, 1};
    // With a minZoom above 1 the offset limits are not zero at the smallest zoom, so the clamp
    // alone would not centre the panel.
    if (recentrarQuandoVoltaAoMinZoom && zoomAtual <= minZoom + 0.001f) posicaoAtual = {0, 0};
    // Runs after zoomAtual is set, since a smaller zoom narrows the limits and may pull the offset
    // in.
    ClampEAplicarOffset();
    if (memorizar && memorizarEntreScenes) {
        ZoomGlobal& global = Global(Services());
        global.zoomGlobalMemorizado = zoomAtual;
        global.zoomGlobalInicializado = true;
        if (guardarTambemNasPreferencias) {
            engine::Preferences& prefs = Services().preferences;
            prefs.SetFloat(chavePreferencia, zoomAtual);
            if (engine::Status saved = prefs.Save(); !saved)
                engine::Log::Warning("[PinchZoomUI] " + saved.message);
        }
    }
}

void PinchZoomUI::AplicarPan(float x, float y) {
    posicaoAtual = {x, y};
    ClampEAplicarOffset();
}

void PinchZoomUI::ResetZoom() {
    AplicarZoom(minZoom, true);
}

void PinchZoomUI::ClampEAplicarOffset() {
    auto* rect = engine::RectTransform::Of(GetGameObject());
    if (!rect) return;
    engine::Vector2f size = rect->Size();
    // Half of the extra size lies on each side: a width of 400 at zoom 1.5 may move 400 * 0.5 *
    // 0.5 = 100 either way.
    float limX = size.x * 0.5f * (zoomAtual - 1);
    float limY = size.y * 0.5f * (zoomAtual - 1);
    // Below zoom 1 the limit is negative, and std::clamp needs its low bound not above the high
    // one; the floor of zero pins the offset to the centre instead.
    posicaoAtual.x = std::clamp(posicaoAtual.x, -std::max(0.0f, limX), std::max(0.0f, limX));
    posicaoAtual.y = std::clamp(posicaoAtual.y, -std::max(0.0f, limY), std::max(0.0f, limY));
    rect->anchoredPosition = posicaoAtual;
}

void PinchZoomUI::Update() {
    const engine::Input& input = Services().input;
    const engine::Settings& settings = Services().settings;
    // The preview is tested first, so there usarRodaNoEditor decides even on a desktop.
    bool roda = engine::Platform::IsDevelopmentPreview(settings) ? usarRodaNoEditor
                : engine::Platform::IsDesktop(settings)          ? usarRodaNoDesktop
                                                                 : false;
    if (roda) {
        float d = input.MouseScrollDelta().y;
        if (std::fabs(d) > 0.01f) AplicarZoom(zoomAtual + d * wheelSensitivity, true);
    }
    const auto& touches = input.Touches();
    if (touches.size() >= 2) {
        const engine::Touch& a = touches[0];
        const engine::Touch& b = touches[1];
        auto dist = [](engine::Vector2f p, engine::Vector2f q) {
            return std::hypot(p.x - q.x, p.y - q.y);
        };
        float agora = dist(a.position, b.position);
        // Last frame's finger places are rebuilt from the deltas, so no gesture state is kept.
        // Fingers going from 200 to 240 apart add 40 * 0.005 = 0.2 to the zoom at the default
        // sensitivity.
        float antes = dist({a.position.x - a.deltaPosition.x, a.position.y - a.deltaPosition.y},
                           {b.position.x - b.deltaPosition.x, b.position.y - b.deltaPosition.y});
        if (std::fabs(agora - antes) >= 0.01f)
            AplicarZoom(zoomAtual + (agora - antes) * pinchSensitivity, true);
        // Two fingers end the frame even when their distance held still, so they never pan.
        return;
    }
    const bool ampliado = zoomAtual > minZoom + 0.001f;
    if (permitirPanTouch && ampliado && touches.size() == 1 &&
        touches[0].phase == engine::Touch::Phase::Moved) {
        // Window pixels run downwards; the panel's offset runs upwards.
        AplicarPan(posicaoAtual.x + touches[0].deltaPosition.x * touchPanSensitivity,
                   posicaoAtual.y - touches[0].deltaPosition.y * touchPanSensitivity);
        return;
    }
    // A mouse dragging an enlarged picture moves it as a finger does.
    engine::Vector2f rato = input.MousePosition();
    // The frame of the press is left out: it only records where the drag begins, and movement
    // counts from the next frame.
    bool arrasta = touches.empty() && input.GetMouseButton(0) && !input.GetMouseButtonDown(0);
    if (permitirPanTouch && ampliado && arrasta && ratoAnteriorValido_)
        AplicarPan(posicaoAtual.x + (rato.x - ratoAnterior_.x) * touchPanSensitivity,
                   posicaoAtual.y - (rato.y - ratoAnterior_.y) * touchPanSensitivity);
    ratoAnterior_ = rato;
    ratoAnteriorValido_ = input.GetMouseButton(0);
}

}  // namespace agente
