// The background music player.
#include "game/menu/BackgroundMusicManager.h"

#include <chrono>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/storage/Preferences.h"

namespace agente {

// Keeps one music player in step with the saved choice and the current scene. Awake claims the
// single instance before reading the choice, which is on by default; Start then waits for a track
// still being made, and scene loads, the toggle and the track's arrival all end in
// AtualizarMusicaPorScene.
void BackgroundMusicManager::Awake() {
    if (!Claim(this)) return;
    Player();
    musicaAtivada = Services().preferences.GetInt(kPreferencia, 1) == 1;
}

// Looked up on first use and again while unset; callers must handle null.
engine::AudioSource* BackgroundMusicManager::Player() {
    if (!audioSource) audioSource = GetGameObject().GetComponent<engine::AudioSource>();
    return audioSource.Get();
}

void BackgroundMusicManager::Start() {
    // The player may have started by itself with the first scene.
    engine::AudioSource* player = Player();
    if (!musicaAtivada && player && player->IsPlaying()) player->Stop();
    if (player && !player->clip && faixa.valid()) StartRoutine(EsperarFaixa());
}

engine::Routine BackgroundMusicManager::EsperarFaixa() {
    // A zero wait only polls, so the frame is not blocked.
    engine::WaitUntil pronta(
        [this] { return faixa.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    co_await pronta;
    engine::AudioSource* player = Player();
    // A clip set during the wait is kept.
    if (!player || player->clip) co_return;
    player->clip = faixa.get();
    // Uses the scene current now, which may differ from the one at Start.
    if (Enabled()) AtualizarMusicaPorScene(GetWorld().CurrentSceneName());
}

void BackgroundMusicManager::OnSceneLoaded(const std::string& sceneName) {
    if (Enabled()) AtualizarMusicaPorScene(sceneName);
}

void BackgroundMusicManager::AtualizarMusicaPorScene(const std::string& nome) {
    engine::AudioSource* player = Player();
    if (!player) return;
    if (musicaAtivada && nome != sceneSemMusica) {
        if (!player->IsPlaying()) player->Play();
    } else if (player->IsPlaying()) {
        player->Stop();
    }
}

void BackgroundMusicManager::AlternarMusica() {
    musicaAtivada = !musicaAtivada;
    auto& prefs = Services().preferences;
    prefs.SetInt(kPreferencia, musicaAtivada ? 1 : 0);
    prefs.SaveOrLog();
    AtualizarMusicaPorScene(GetWorld().CurrentSceneName());
}

}  // namespace agente
