// The background music: one player kept across scenes (the first wins; later copies remove
// themselves), silent in the gameplay scene, and the player's on/off choice remembered under
// "MusicaAtivada".
#pragma once
#include <future>
#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SingleInstance.h"
#include "game/nav/SceneNames.h"

namespace agente {

class BackgroundMusicManager : public engine::Component,
                               public engine::SingleInstance<BackgroundMusicManager> {
public:
    // Plays the music; its own object's player when not set.
    engine::Handle<engine::AudioSource> audioSource;
    std::string sceneSemMusica = SceneNames::kSampleScene;
    bool musicaAtivada = true;
    // The track while it is still being made: the player gets it once it is ready, and plays it
    // then if this scene has music.
    std::shared_future<std::shared_ptr<const engine::AudioClip>> faixa;

    static constexpr const char* kPreferencia = "MusicaAtivada";

    // Switches the music on or off, remembers the choice and applies it to the current scene.
    void AlternarMusica();
    bool MusicaEstaAtivada() const { return musicaAtivada; }
    // Plays in every scene but sceneSemMusica while the music is on (a playing track goes on
    // without restarting); stops otherwise.
    void AtualizarMusicaPorScene(const std::string& nome);

protected:
    void Awake() override;
    void Start() override;
    void OnSceneLoaded(const std::string& sceneName) override;

private:
    engine::AudioSource* Player();
    engine::Routine EsperarFaixa();
};

}  // namespace agente
