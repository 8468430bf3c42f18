// Audio players whose state (clip, playing, volume, loop) can be read headless. The audio back
// end (SDL2_mixer in the windowed program, silent otherwise) plays what they say: it hears of
// every play, stop, pause and one-shot through AudioBackend and reads volume, mute and loop from
// the player while it sounds.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

// A sound: a name, and samples generated in code or loaded from a file by the back end.
struct AudioClip {
    static constexpr int kSampleRate = 44100;
    std::string name;
    std::string path;            // a file, or empty for generated samples
    std::vector<float> samples;  // mono, 44.1 kHz, [-1, 1]
    // 0 for a file the back end has not measured (such a clip plays until stopped).
    float LengthSeconds() const { return float(samples.size()) / float(kSampleRate); }
};

class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;
    bool loop = false;
    // Plays the clip whenever the player becomes enabled (created active, activated, enabled
    // again). Set right after AddComponent, it still takes effect on the first frame.
    bool playOnAwake = false;
    bool mute = false;

    // Plays the clip from its start (nothing without a clip).
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays a one-shot sound at `volumeScale` over whatever plays.
    void PlayOneShot(std::shared_ptr<const AudioClip> shot, float volumeScale = 1.0f);
    // Playing and not paused. A clip of known length that does not loop stops at its end.
    bool IsPlaying() const { return playing_ && !paused_; }
    bool IsPaused() const { return playing_ && paused_; }
    // Seconds into the clip (game time; it stands still while the app is away).
    float PlaybackTime() const { return time_; }
    // One-shots started since the last call to TakeOneShots (tests read them).
    int OneShotCount() const { return oneShots_; }
    int TakeOneShots() { return std::exchange(oneShots_, 0); }
    std::shared_ptr<const AudioClip> LastOneShot() const { return lastOneShot_; }
    float LastOneShotVolume() const { return lastOneShotVolume_; }
    // Times Play started the clip (tests).
    int PlayCount() const { return plays_; }

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool playing_ = false;
    bool paused_ = false;
    bool playedSinceEnable_ = false;
    float time_ = 0;
    int plays_ = 0;
    int oneShots_ = 0;
    std::shared_ptr<const AudioClip> lastOneShot_;
    float lastOneShotVolume_ = 0;
};

}  // namespace engine
