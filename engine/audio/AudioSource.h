// Audio players whose state (clip, playing, volume, loop) can be read headless. The audio back
// end (SDL2_mixer in the windowed program, silent otherwise) plays what they say.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

// A sound: a name, and samples generated in code or loaded from a file by the back end.
struct AudioClip {
    std::string name;
    std::string path;               // a file, or empty for generated samples
    std::vector<float> samples;     // mono, 44.1 kHz, [-1, 1]
    float LengthSeconds() const { return float(samples.size()) / 44100.0f; }
};

class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays a one-shot sound at `volumeScale` over whatever plays.
    void PlayOneShot(std::shared_ptr<const AudioClip> shot, float volumeScale = 1.0f);
    bool IsPlaying() const { return playing_; }
    // One-shots started since the last call to TakeOneShots (the back end and tests read them).
    int OneShotCount() const { return oneShots_; }
    std::shared_ptr<const AudioClip> LastOneShot() const { return lastOneShot_; }
    float LastOneShotVolume() const { return lastOneShotVolume_; }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    bool playing_ = false;
    bool paused_ = false;
    int oneShots_ = 0;
    std::shared_ptr<const AudioClip> lastOneShot_;
    float lastOneShotVolume_ = 0;
};

}  // namespace engine
