// A beep that quickens and grows louder as the ship nears the UFO, while the mission runs and no
// question is open.
#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace agente {

class ProximityBeep : public engine::Component {
public:
    engine::Handle<engine::GameObject> nave;
    engine::Handle<engine::GameObject> ufo;
    engine::Handle<engine::AudioSource> audioSource;
    float distanciaLonge = 800;
    float distanciaPerto = 60;
    float intervaloLento = 1.2f;
    float intervaloRapido = 0.15f;
    float volumeLonge = 0.2f;
    float volumePerto = 0.7f;
    float timer = 0;

protected:
    void Update() override;
};

}  // namespace agente
