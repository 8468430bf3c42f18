// The start countdown: the ship held still and the UFO hidden while 5 … 1 count down with beeps,
// then "GO" releases everything and starts the points clock. "GO" also waits for the question
// bank, so the first UFO never opens a question the device does not have.
//
// In a fair mission the server fixes GO: the countdown waits for that instant, then counts down
// to it on the server's clock (a number a second, as many as are left), with the line that says
// the mission needs the connection, and starts the points clock from it.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/async/Routine.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Text.h"

namespace agente {

class HudTimerAndPoints;
class IMissionFlight;

class MissionCountdownStart : public engine::Component {
public:
    static constexpr const char* kTextoCarregar = "A carregar perguntas...";
    static constexpr const char* kTextoLigar = "A ligar ao servidor...";

    engine::Handle<engine::Text> txtCountdown;
    engine::Handle<engine::GameObject> countdownRoot;
    float alphaNumeros = 0.75f;
    float alphaGo = 1;
    engine::Handle<engine::AudioSource> audioSource;
    std::shared_ptr<const engine::AudioClip> beepNormal;
    std::shared_ptr<const engine::AudioClip> beepFinal;
    engine::Handle<HudTimerAndPoints> hud;
    engine::Handle<engine::Component> flight;
    int startFrom = 5;
    float tempoEntreNumeros = 1;
    // What "GO" waits for (the question bank loaded or given up); none: no wait.
    std::function<bool()> prontoParaComecar;
    // A fair mission: GO on the server's clock once the server has fixed it, and the server's
    // clock now (ms since the epoch). Set, they replace the fixed count and its wait.
    std::function<std::optional<int64_t>()> instanteGo;
    std::function<int64_t()> agoraServidor;
    // Called when "GO" falls, before anything is released.
    std::function<void()> aoGo;
    // The line shown under a fair mission's countdown (each optional).
    engine::Handle<engine::Text> txtAviso;
    std::string aviso;

    // The countdown's first step and its routine; the gameplay bootstrap calls it on the first
    // frame when a mission is to be played.
    void Iniciar();
    bool EmContagem() const { return emContagem_; }
    bool Terminou() const { return terminou_; }

private:
    engine::Routine Contagem();
    // A fair mission's numbers, down to the server's GO; how long ago GO fell when they end.
    engine::Routine ContagemAteGo(double& segundosDesdeGo);
    void MostrarAviso(bool mostrar);
    void Mostrar(const std::string& texto, float alpha);
    void Tocar(const std::shared_ptr<const engine::AudioClip>& clip);
    IMissionFlight* Flight();

    bool emContagem_ = false;
    bool terminou_ = false;
};

}  // namespace agente
