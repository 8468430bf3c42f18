// The audio back end of the windowed program: SDL2_mixer channels for the players' clips and
// one-shots. Without a sound device it opens SDL's dummy driver, so the game goes on silent and
// without errors.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class SdlAudioBackend : public AudioBackend {
public:
    // Opens the mixer (the dummy driver when no device answers); nullptr when even that fails.
    static std::unique_ptr<SdlAudioBackend> Open();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    void Play(const AudioSource& source) override;
    void Stop(const AudioSource& source) override;
    void Pause(const AudioSource& source) override;
    void UnPause(const AudioSource& source) override;
    void PlayOneShot(const AudioSource& source, const AudioClip& clip, float volumeScale) override;
    void SourceGone(const AudioSource& source) override;

    // Follows each sounding player's volume and mute; once a frame.
    void Update();

    const std::string& DriverName() const { return driver_; }
    // The driver that plays nothing (no sound device).
    bool Silent() const { return driver_ == "dummy"; }
    // Clips turned into mixer chunks so far (tests).
    size_t ChunkCount() const { return chunks_.size(); }

private:
    SdlAudioBackend() = default;
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
    Mix_Chunk* MakeChunk(const AudioClip& clip) const;
    // The channel still playing this player's clip, or -1.
    int ChannelOf(const AudioSource& source) const;
    static int Volume(const AudioSource& source, float scale = 1);

    struct Sounding {
        int channel;
        Mix_Chunk* chunk;
    };
    struct Cached {
        std::weak_ptr<const AudioClip> clip;  // a new clip can come to live at a dead one's address
        Mix_Chunk* chunk;
    };
    std::unordered_map<const AudioClip*, Cached> chunks_;
    std::unordered_map<const AudioSource*, Sounding> sounding_;
    std::string driver_;
    int frequency_ = 44100;
    unsigned short format_ = 0;
    int channels_ = 2;
};

}  // namespace engine
