// What a player does in the gameplay scene, for the tests that play it: the ship put over the UFO
// until the question opens, and an answer chosen and validated on the popup.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/World.h"
#include "engine/ui/Toggle.h"
#include "game/play/MissionState.h"
#include "game/play/PerguntaPopupController.h"
#include "game/world/NaveSphereController.h"
#include "tests/support/GameHarness.h"

namespace testsupport {

// Puts the ship over the UFO and runs until the popup asks (within `wallSeconds`).
inline void ReachUfo(GameHarness& harness, double wallSeconds) {
    auto* nave = harness.World().Find("Nave_Homem");
    auto* controller = nave->GetComponent<agente::NaveSphereController>();
    engine::Vector3 ufo = harness.World().Find("UFO")->GetTransform().Position();
    nave->GetTransform().SetPosition(ufo.Normalized() *
                                     (controller->GetRaioPlaneta() + controller->altura));
    controller->ForcarForaDoPlaneta();
    ASSERT_TRUE(harness.RunUntil(
        [&] { return agente::MissionState::Of(harness.Services()).PerguntaAberta; }, wallSeconds));
}

// Turns on the right (or a wrong) answer's toggle and validates, as a player does.
inline void AnswerPopup(GameHarness& harness, agente::PerguntaPopupController* popup, bool right) {
    ASSERT_TRUE(popup->perguntaAtual.has_value());
    int certa = std::stoi(popup->perguntaAtual->resposta_certa);
    int escolha = right ? certa : certa % 3 + 1;
    engine::Toggle* t[] = {popup->toggleA.Get(), popup->toggleB.Get(), popup->toggleC.Get()};
    ASSERT_TRUE(t[escolha - 1]->Click());
    ASSERT_TRUE(popup->btnValidar->Click());
    harness.Step();
}

}  // namespace testsupport
