// The distance to the UFO beside the guidance arrow, in kilometres of the Earth the planet
// stands for ("OVNI a 1 240 km"), shown while the player flies to it. Rewritten only when the
// shown figure changes, from a reused buffer: a flying frame allocates nothing.
#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Text.h"

namespace agente {

class DistanciaUfoLabel : public engine::Component {
public:
    engine::Handle<engine::GameObject> nave;
    engine::Handle<engine::GameObject> ufo;
    engine::Handle<engine::Text> txtDistancia;
    // Kilometres per scene unit: the Earth's mean radius over the planet's.
    float kmPorUnidade = 6371.0f / 200.0f;

    // "OVNI a 1 240 km" for `km`, rounded to ten kilometres (a space between thousands).
    static int Escrever(float km, char* out, int capacidade);

protected:
    void Update() override;

private:
    void Mostrar(bool mostrar);
    int mostrado_ = -1;
    std::string buf_;
};

}  // namespace agente
