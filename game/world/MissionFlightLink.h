// Where the mission meets the flight world: it carries out what the countdown and the popup ask
// of the ship, the pointer, the UFO, its proximity check and beep and the guidance arrow, and
// hands the proximity check's question on to the popup.
#pragma once
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/play/IMissionFlight.h"
#include "game/play/PerguntaPopupController.h"
#include "game/world/ArrowFadeGate.h"
#include "game/world/ArrowToUfo3D.h"
#include "game/world/IQuestionOpener.h"
#include "game/world/MouseCapture.h"
#include "game/world/NaveSphereController.h"
#include "game/world/ProximityBeep.h"
#include "game/world/UfoProximityTrigger.h"
#include "game/world/UfoSpawnManager.h"

namespace agente {

class MissionFlightLink : public engine::Component, public IMissionFlight, public IQuestionOpener {
public:
    engine::Handle<NaveSphereController> naveController;
    engine::Handle<engine::Rigidbody> naveRb;
    engine::Handle<MouseCapture> mouseCapture;
    engine::Handle<UfoSpawnManager> spawnManager;
    engine::Handle<UfoProximityTrigger> proximityTrigger;
    engine::Handle<ProximityBeep> bipProximidade;
    engine::Handle<ArrowFadeGate> arrowGate;
    engine::Handle<ArrowToUfo3D> seta;
    engine::Handle<PerguntaPopupController> popup;

    void AbrirPergunta(const std::string& localizacao) override;

    void SetControloNave(bool ligado) override;
    void CongelarNave() override;
    void LibertarNave() override;
    void CapturarPonteiro() override;
    void LibertarPonteiro() override;
    bool TemCapturaPonteiro() const override { return Alive(mouseCapture); }
    void SetProximidade(bool ligada) override;
    void SetBipProximidade(bool ligado) override;
    void RearmarProximidade() override;
    void MoverUfo() override;
    void SetSpawn(bool ligado) override;
    void SetUfoVisivel(bool visivel) override;
    void SetSetaVisivel(bool visivel) override;

private:
    struct Guardado {
        bool valido = false;
        engine::Vector3 posicao;
        engine::Quaternion rotacao;
        bool kinematic = false;
        bool gravidade = true;
        engine::RigidbodyConstraints restricoes = engine::RigidbodyConstraints::None;
    } guardado_;
};

}  // namespace agente
