// Beep rate and volume from the ship's distance to the UFO.
#include "game/world/ProximityBeep.h"

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "game/play/MissionState.h"

namespace agente {

void ProximityBeep::Update() {
    if (!MissionState::Of(Services()).MissaoAtiva || MissionState::Of(Services()).PerguntaAberta)
        return;
    auto* naveObj = nave.Get();
    auto* ufoObj = ufo.Get();
    auto* source = audioSource.Get();
    if (!naveObj || !ufoObj || !source) return;

    float d =
        engine::Distance(naveObj->GetTransform().Position(), ufoObj->GetTransform().Position());
    float t = engine::Mathf::InverseLerp(distanciaPerto, distanciaLonge, d);
    source->volume = volumePerto + t * (volumeLonge - volumePerto);

    timer -= float(Time().deltaTime);
    if (timer <= 0) {
        // The interval is fixed at the moment of each beep.
        if (source->clip) source->PlayOneShot(source->clip);
        timer = intervaloRapido + t * (intervaloLento - intervaloRapido);
    }
}

}  // namespace agente
