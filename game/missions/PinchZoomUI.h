// Zoom for a UI panel: the mouse wheel on desktops, two fingers pinching and one finger moving an
// enlarged panel on touch screens. The zoom is shared by every panel of the run and kept across
// scenes (and, when asked, in the preference store under "global_ui_zoom").
#pragma once
#include <string>

#include "engine/input/Vector2f.h"
#include "engine/scene/Component.h"

namespace agente {

class PinchZoomUI : public engine::Component {
public:
    static constexpr const char* kChavePreferencia = "global_ui_zoom";

    float minZoom = 1;
    float maxZoom = 2;
    float pinchSensitivity = 0.005f;
    bool usarRodaNoDesktop = true;
    bool usarRodaNoEditor = true;
    float wheelSensitivity = 0.1f;
    bool memorizarEntreScenes = true;
    bool guardarTambemNasPreferencias = false;
    std::string chavePreferencia = kChavePreferencia;
    bool permitirPanTouch = true;
    float touchPanSensitivity = 1;
    bool recentrarQuandoVoltaAoMinZoom = true;
    float zoomAtual = 1;
    engine::Vector2f posicaoAtual;

    // The zoom shared by all panels, for the whole run.
    struct ZoomGlobal {
        float zoomGlobalMemorizado = 1;
        bool zoomGlobalInicializado = false;
    };
    static ZoomGlobal& Global(engine::EngineServices& services);

    // Clamps `novoZoom`, scales the panel, recentres it at the smallest zoom, clamps the offset;
    // with `memorizar`, remembers it for every panel (and in the store when asked).
    void AplicarZoom(float novoZoom, bool memorizar);
    // Sets the offset, clamped so the enlarged panel still covers its place.
    void AplicarPan(float x, float y);
    // Back to the smallest zoom, remembered.
    void ResetZoom();

protected:
    // The starting zoom: the remembered one (read from the store first when asked), else the
    // smallest. Runs in Start, once the scene has set the fields.
    void Start() override;
    void Update() override;

private:
    void ClampEAplicarOffset();

    // The pointer's place last frame while its button was held (a mouse drag pans).
    engine::Vector2f ratoAnterior_;
    bool ratoAnteriorValido_ = false;
};

}  // namespace agente
