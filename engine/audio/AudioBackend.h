// Where audio players send their sounds. The engine's default back end is silent; the windowed
// program installs one that mixes (SDL2_mixer). Calls come on the main thread, from the players'
// operations, with the player still alive; SourceGone is the last call about a player.
#pragma once
#include "engine/audio/AudioSource.h"

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // The player started its clip from the beginning (source.clip is set).
    virtual void Play(const AudioSource&) {}
    virtual void Stop(const AudioSource&) {}
    virtual void Pause(const AudioSource&) {}
    virtual void UnPause(const AudioSource&) {}
    virtual void PlayOneShot(const AudioSource&, const AudioClip&, float /*volumeScale*/) {}
    virtual void SourceGone(const AudioSource&) {}

    // The back end in force: the silent one unless the program installed another.
    static AudioBackend& Current();
    // Installs `backend` (not owned); nullptr restores the silent one.
    static void Install(AudioBackend* backend);
};

}  // namespace engine
