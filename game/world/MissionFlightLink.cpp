// The mission's hold on the flight world.
#include "game/world/MissionFlightLink.h"

namespace agente {

// Each call is passed to the component that carries it out, and is skipped when that handle is
// empty, so a scene may leave out parts. The exception is the ship's freeze, which keeps state
// here: CongelarNave stores the body's pose and settings, and LibertarNave puts them back.
void MissionFlightLink::AbrirPergunta(const std::string& localizacao) {
    if (auto* p = popup.Get()) p->AbrirPergunta(localizacao);
}

void MissionFlightLink::SetControloNave(bool ligado) {
    if (auto* c = naveController.Get()) c->SetEnabled(ligado);
}

void MissionFlightLink::CongelarNave() {
    auto* rb = naveRb.Get();
    if (!rb) return;
    // The snapshot must come before the lines below, which overwrite the very settings it stores.
    guardado_ = {true,           rb->Position(), rb->Rotation(), rb->isKinematic,
                 rb->useGravity, rb->constraints};
    rb->velocity = {};
    rb->angularVelocity = {};
    rb->isKinematic = true;
    rb->useGravity = false;
    rb->constraints = engine::RigidbodyConstraints::FreezeRotation;
}

void MissionFlightLink::LibertarNave() {
    auto* rb = naveRb.Get();
    // Without an earlier freeze the snapshot holds only defaults, which would replace the ship's
    // real pose and settings.
    if (!rb || !guardado_.valido) return;
    rb->SetPosition(guardado_.posicao);
    rb->SetRotation(guardado_.rotacao);
    rb->isKinematic = guardado_.kinematic;
    rb->useGravity = guardado_.gravidade;
    rb->constraints = guardado_.restricoes;
    // The speed held before the freeze is not stored, so the ship resumes from rest.
    rb->velocity = {};
    rb->angularVelocity = {};
}

void MissionFlightLink::CapturarPonteiro() {
    if (auto* m = mouseCapture.Get()) m->CapturarMouse();
}

void MissionFlightLink::LibertarPonteiro() {
    if (auto* m = mouseCapture.Get()) m->LibertarMouse();
}

void MissionFlightLink::SetProximidade(bool ligada) {
    if (auto* t = proximityTrigger.Get()) t->SetEnabled(ligada);
}

void MissionFlightLink::SetBipProximidade(bool ligado) {
    if (auto* b = bipProximidade.Get()) b->SetEnabled(ligado);
}

void MissionFlightLink::RearmarProximidade() {
    if (auto* t = proximityTrigger.Get()) t->ResetTrigger();
}

void MissionFlightLink::MoverUfo() {
    if (auto* s = spawnManager.Get()) s->RespawnUfo();
}

void MissionFlightLink::SetSpawn(bool ligado) {
    if (auto* s = spawnManager.Get()) s->SetEnabled(ligado);
}

void MissionFlightLink::SetUfoVisivel(bool visivel) {
    // The UFO is asked of the spawn manager on each call, so the current one is switched even
    // after a respawn.
    if (auto* s = spawnManager.Get())
        if (auto* ufo = s->CurrentUfo()) ufo->SetActive(visivel);
}

void MissionFlightLink::SetSetaVisivel(bool visivel) {
    if (auto* s = seta.Get()) s->SetVisible(visivel);
    if (auto* g = arrowGate.Get()) {
        if (visivel)
            g->Mostrar();
        else
            g->Esconder();
    }
}

}  // namespace agente
