// Mixer set-up, clip conversion and channel bookkeeping.
#include "engine/render/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {
namespace {

// ALSA prints its own errors when there is no card, so without any sign of a sound server or
// device the dummy driver is chosen from the start.
bool LooksSilentMachine() {
    // A driver named in the environment is an explicit choice, so the dummy hint must not be set
    // over it.
    if (std::getenv("SDL_AUDIODRIVER")) return false;
    if (std::filesystem::exists("/dev/snd")) return false;
    if (std::getenv("PULSE_SERVER")) return false;
    // The sockets of PulseAudio and PipeWire live in the runtime directory; either one means sound
    // may work without a local card.
    if (const char* run = std::getenv("XDG_RUNTIME_DIR")) {
        std::filesystem::path dir(run);
        std::error_code ec;
        if (std::filesystem::exists(dir / "pulse" / "native", ec) ||
            std::filesystem::exists(dir / "pipewire-0", ec))
            return false;
    }
    return true;
}

// Starts SDL audio and the mixer together or leaves neither running, so Open can call it a second
// time with another driver.
bool OpenMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        // SDL counts subsystem starts. Without this the audio subsystem would stay up on the
        // failed driver and the next attempt would not choose again.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open() {
    if (LooksSilentMachine()) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (!OpenMixer()) {
        Log::Warning(std::string("[Audio] no sound device (") + SDL_GetError() +
                     "): playing silently");
        // SDL reads the hint while the audio subsystem starts, so it has to be set before the
        // second attempt.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (!OpenMixer()) {
            Log::Warning(std::string("[Audio] the mixer did not open: ") + SDL_GetError());
            return nullptr;
        }
    }
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    const char* driver = SDL_GetCurrentAudioDriver();
    backend->driver_ = driver ? driver : "";
    // MakeChunk converts samples to these values, so they are read back from the open mixer, not
    // assumed from the request.
    Mix_QuerySpec(&backend->frequency_, &backend->format_, &backend->channels_);
    // At most 32 sounds play at once; when all channels are busy, Play and PlayOneShot drop the
    // new sound.
    Mix_AllocateChannels(32);
    Log::Info("[Audio] mixer open on '" + backend->driver_ + "', " +
              std::to_string(backend->frequency_) + " Hz");
    return backend;
}

// Channels are halted before their chunks are freed, and chunks are freed while the mixer is still
// open. The last two calls undo OpenMixer.
SdlAudioBackend::~SdlAudioBackend() {
    Mix_HaltChannel(-1);
    for (auto& [clip, cached] : chunks_)
        if (cached.chunk) Mix_FreeChunk(cached.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Returns the cached chunk or makes one. The cache owns the chunk, so callers must not free it;
// null means there is nothing to play.
Mix_Chunk* SdlAudioBackend::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    if (!clip) return nullptr;
    if (auto it = chunks_.find(clip.get()); it != chunks_.end()) {
        // An equal address is not enough: the weak pointer must still lead to this same clip.
        // Otherwise the entry belongs to a dead clip, and its chunk is freed and replaced.
        if (it->second.clip.lock() == clip) return it->second.chunk;
        if (it->second.chunk) Mix_FreeChunk(it->second.chunk);
        chunks_.erase(it);
    }
    Mix_Chunk* chunk = MakeChunk(*clip);
    // A clip that cannot be made is remembered too, so it is not retried every play.
    chunks_.emplace(clip.get(), Cached{clip, chunk});
    return chunk;
}

// A file path wins over samples when a clip has both. A clip with neither gives null without a
// warning.
Mix_Chunk* SdlAudioBackend::MakeChunk(const AudioClip& clip) const {
    Mix_Chunk* chunk = nullptr;
    if (!clip.path.empty()) {
        chunk = Mix_LoadWAV(clip.path.c_str());
        if (!chunk) Log::Warning("[Audio] cannot load " + clip.path + ": " + Mix_GetError());
    } else if (!clip.samples.empty()) {
        // Mono float samples at the clip rate, converted to the device's format.
        SDL_AudioCVT cvt;
        // SDL returns 0 when no conversion is needed and 1 when one is, so only a negative result
        // is a failure.
        if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, AudioClip::kSampleRate, format_,
                              Uint8(channels_), frequency_) >= 0) {
            size_t bytes = clip.samples.size() * sizeof(float);
            cvt.len = int(bytes);
            // SDL converts in place, so the buffer must hold the largest intermediate size, which
            // is the source length times len_mult.
            cvt.buf = static_cast<Uint8*>(SDL_malloc(bytes * size_t(std::max(1, cvt.len_mult))));
            if (cvt.buf) {
                std::memcpy(cvt.buf, clip.samples.data(), bytes);
                if (cvt.needed) SDL_ConvertAudio(&cvt);
                // Mix_FreeChunk releases the chunk and its samples with SDL's own free, so both
                // come from SDL_malloc.
                chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
                if (chunk) {
                    chunk->allocated = 1;  // Mix_FreeChunk frees the samples too
                    chunk->abuf = cvt.buf;
                    chunk->alen = Uint32(cvt.len_cvt);
                    chunk->volume = MIX_MAX_VOLUME;
                } else {
                    // Without a chunk nobody owns the samples, so they are freed here.
                    SDL_free(cvt.buf);
                }
            }
        }
        if (!chunk) Log::Warning("[Audio] cannot convert the clip '" + clip.name + "'");
    }
    return chunk;
}

// Rounds to the mixer's 0 to 128 scale: volume 0.7 at scale 0.5 gives 44.8, plus 0.5 is 45.3, so
// 45. A volume of 2 is clamped to 128.
int SdlAudioBackend::Volume(const AudioSource& source, float scale) {
    if (source.mute) return 0;
    return std::clamp(int(source.volume * scale * float(MIX_MAX_VOLUME) + 0.5f), 0, MIX_MAX_VOLUME);
}

int SdlAudioBackend::ChannelOf(const AudioSource& source) const {
    auto it = sounding_.find(&source);
    if (it == sounding_.end()) return -1;
    const Sounding& s = it->second;
    // A finished channel can have been taken by another sound since.
    if (!Mix_Playing(s.channel) || Mix_GetChunk(s.channel) != s.chunk) return -1;
    return s.channel;
}

// Stopping first means a player has at most one tracked channel and a repeated Play starts the
// clip over. A player whose clip is gone just falls silent.
void SdlAudioBackend::Play(const AudioSource& source) {
    Stop(source);
    if (!source.clip) return;
    Mix_Chunk* chunk = ChunkFor(source.clip);
    if (!chunk) return;
    int channel = Mix_PlayChannel(-1, chunk, source.loop ? -1 : 0);
    if (channel < 0) return;
    Mix_Volume(channel, Volume(source));
    sounding_[&source] = {channel, chunk};
}

// Going through ChannelOf keeps this from halting a channel that another sound has taken over. The
// entry is erased even when the clip had already finished.
void SdlAudioBackend::Stop(const AudioSource& source) {
    if (int channel = ChannelOf(source); channel >= 0) Mix_HaltChannel(channel);
    sounding_.erase(&source);
}

// The mixer still reports a paused channel as playing, so the entry survives Update and UnPause
// can find it.
void SdlAudioBackend::Pause(const AudioSource& source) {
    if (int channel = ChannelOf(source); channel >= 0) Mix_Pause(channel);
}

void SdlAudioBackend::UnPause(const AudioSource& source) {
    if (int channel = ChannelOf(source); channel >= 0) Mix_Resume(channel);
}

// A one-shot is not entered in sounding_, so shots can overlap, Stop and Pause do not reach them,
// and their volume stays as set at the start.
void SdlAudioBackend::PlayOneShot(const AudioSource& source, const AudioClip& clip,
                                  float volumeScale) {
    // The player holds the shot it was given; the cache keys chunks by that holder.
    std::shared_ptr<const AudioClip> shot = source.LastOneShot();
    // The cache needs a shared pointer to watch the clip's life, so a clip other than the one the
    // player holds is not played.
    if (shot.get() != &clip) return;
    Mix_Chunk* chunk = ChunkFor(shot);
    if (!chunk) return;
    int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel >= 0) Mix_Volume(channel, Volume(source, volumeScale));
}

// The map is keyed by the player's address and Update reads through it, so the entry must go
// before the player does.
void SdlAudioBackend::SourceGone(const AudioSource& source) {
    Stop(source);
}

// Chunks of dead clips go first. Mix_FreeChunk halts channels still playing them, so the second
// loop then finds those players silent and drops their entries.
void SdlAudioBackend::Update() {
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        if (it->second.clip.expired()) {
            if (it->second.chunk) Mix_FreeChunk(it->second.chunk);
            it = chunks_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = sounding_.begin(); it != sounding_.end();) {
        int channel = ChannelOf(*it->first);
        if (channel < 0) {
            it = sounding_.erase(it);
            continue;
        }
        Mix_Volume(channel, Volume(*it->first));
        ++it;
    }
}

}  // namespace engine
