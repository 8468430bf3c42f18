// The mini radar: a flat world map with a marker for the ship and one for the UFO, placed by
// longitude and latitude (equirectangular), the map repeating sideways. Missing references are
// searched for by tag and name once a second.
#pragma once
#include <string>

#include "engine/input/Vector2f.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/RectTransform.h"

namespace agente {

class MiniRadarWorldMap : public engine::Component {
public:
    engine::Handle<engine::GameObject> planetaCentro;
    engine::Handle<engine::GameObject> nave;
    engine::Handle<engine::GameObject> ufo;
    bool procurarAutomaticamente = true;
    std::string nomePlaneta = "Planeta";
    std::string nomeNave = "Nave";
    std::string nomeUfo = "UFO";
    std::string tagNave = "Player";
    std::string tagUfo = "UFO";
    // The map area; markers are placed relative to its centre (their anchors at its middle).
    engine::Handle<engine::RectTransform> mapaRect;
    engine::Handle<engine::RectTransform> blipNave;
    engine::Handle<engine::RectTransform> blipUfo;
    bool inverterY = true;
    bool inverterX = false;
    float offsetGlobalX = -100;
    float offsetGlobalY = 0;
    float margemExtra = 0;
    bool mostrarLogs = false;
    float proximaTentativaProcura = 0;

    void TentarEncontrarReferencias(bool logInicial);
    void AtualizarBlip(engine::GameObject* alvo, engine::RectTransform* blip);
    void AtualizarVisibilidadeBlips();
    // x (relative to the map's centre) wrapped into [-width/2, width/2].
    static float WrapHorizontal(float x, float width);
    // The position with y held inside the map's top and bottom edges for this marker.
    engine::Vector2f ClampVertical(const engine::RectTransform* blip, engine::Vector2f pos) const;

protected:
    void Start() override;
    void Update() override;

private:
    engine::GameObject* Procurar(const std::string& tag, const std::string& nome) const;
};

}  // namespace agente
