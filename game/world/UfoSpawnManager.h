// Places the single UFO on the planet, far enough from the ship along the surface, near one of
// the named region anchors, and records that region's name (the key the question popup draws
// from). Polar and Arctic/Antarctic regions are avoided; a last resort opposite the ship always
// yields a place. Where the place was decided elsewhere (a fair mission's server drew it), the
// UFO goes there instead, with no region name: the server chose its question.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/MeshShapes.h"
#include "game/world/IPremioAtual.h"
#include "game/world/NaveSphereController.h"

namespace agente {

class UfoSpawnManager : public engine::Component {
public:
    using OuvinteLocalizacao = std::function<void(const std::string&)>;

    // The region name when no anchor was chosen.
    static constexpr const char* kAleatorio = "Aleatorio";

    engine::Handle<engine::GameObject> planetaCentro;
    engine::Handle<engine::SphereCollider> planetaCollider;
    engine::Handle<engine::GameObject> nave;
    engine::Handle<engine::GameObject> ufo;
    engine::Handle<engine::GameObject> spawnAnchorsParent;
    float ufoAltura = 3;
    float minDistSuperficie = 350;
    float raioZonaGraus = 25;
    float limitePoloY = 0.92f;
    int tentativasMax = 80;
    engine::Handle<NaveSphereController> naveController;
    bool usarAlturaDaNave = true;
    bool mostrarDebug = false;
    std::string LocalizacaoAtual;
    // Listeners called with the new region name after each placement.
    std::vector<OuvinteLocalizacao> OnLocalizacaoMudou;
    std::vector<engine::Handle<engine::GameObject>> anchors;
    // Where the current prize comes from (the missions' store); none: a prize of 0.
    std::shared_ptr<IPremioAtual> premioAtual;
    // The random source; the process-wide one unless a test or scene sets its own.
    engine::Random* aleatorio = &engine::Random::Shared();
    // Where the next UFO stands when it was decided elsewhere; none (or no function): the
    // spawner's own draw.
    std::function<std::optional<engine::LatLon>()> lugarDado;

    void RespawnUfo();
    void CarregarAnchors();
    float RaioPlaneta() const;
    engine::Vector3 NormalDaPosicao(engine::Vector3 pos) const;
    static float DistanciaAoLongoDaSuperficie(engine::Vector3 normalA, engine::Vector3 normalB,
                                              float raio);
    engine::Vector3 RandomNormalPerto(engine::Vector3 normalBase, float maxAngleDeg);
    engine::GameObject* CurrentUfo() const { return ufo.Get(); }

    // True when an anchor's name marks an Arctic or Antarctic region, which is never chosen.
    static bool NomeExcluido(const std::string& nome);

protected:
    void Awake() override;
    void Start() override;

private:
    // Whether every scene link is set; the failure names the missing ones, comma separated.
    engine::Status Ligacoes() const;
    // Stands the UFO over the direction `c` from the planet's centre and tells the listeners.
    void Colocar(engine::Vector3 c, std::string localizacao);
};

}  // namespace agente
