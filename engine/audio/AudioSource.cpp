// Audio player state and its reports to the back end.
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioBackend.h"

namespace engine {

// Keeps the play state of a source and tells the back end of each change after the fields are
// updated. Update moves time_ forward and ends a clip that does not loop, while OnEnable and Start
// share playedSinceEnable_ so that only one of them starts a play-on-awake clip.
void AudioSource::Play() {
    if (!clip) return;
    playing_ = true;
    paused_ = false;
    playedSinceEnable_ = true;
    time_ = 0;
    ++plays_;
    AudioBackend::Current().Play(*this);
}

void AudioSource::Stop() {
    // A paused source still has playing_ set, so it can be stopped; an idle one returns without a
    // call to the back end.
    if (!playing_) return;
    playing_ = false;
    paused_ = false;
    time_ = 0;
    AudioBackend::Current().Stop(*this);
}

void AudioSource::Pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    AudioBackend::Current().Pause(*this);
}

void AudioSource::UnPause() {
    if (!playing_ || !paused_) return;
    paused_ = false;
    AudioBackend::Current().UnPause(*this);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> shot, float volumeScale) {
    if (!shot) return;
    ++oneShots_;
    lastOneShot_ = shot;
    lastOneShotVolume_ = volumeScale;
    AudioBackend::Current().PlayOneShot(*this, *shot, volumeScale);
}

void AudioSource::OnEnable() {
    playedSinceEnable_ = false;
    if (playOnAwake && clip) Play();
}

void AudioSource::Start() {
    // Fields set right after AddComponent were not there yet when OnEnable ran.
    if (playOnAwake && clip && !playedSinceEnable_) Play();
}

void AudioSource::Update() {
    if (!playing_ || paused_ || !clip) return;
    float length = clip->LengthSeconds();
    time_ += float(Time().deltaTime);
    if (length <= 0 || time_ < length) return;
    // Subtracting keeps the overshoot: with a length of 2 s, a time of 2.1 goes on from 0.1.
    if (loop) {
        while (time_ >= length) time_ -= length;
        return;
    }
    playing_ = false;
    time_ = 0;
    AudioBackend::Current().Stop(*this);
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    AudioBackend::Current().SourceGone(*this);
}

}  // namespace engine
