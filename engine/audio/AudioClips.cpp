// Generated clips.
#include "engine/audio/AudioClips.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

// Synthesizes mono clips sample by sample, with no file involved. SineBeep shapes a sine wave with
// a linear fade at both ends, and Tones joins several such beeps into one clip. Neither keeps
// state between calls.
std::shared_ptr<const AudioClip> AudioClips::SineBeep(std::string name, float frequencyHz,
                                                      float seconds, float amplitude) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    if (seconds <= 0) return clip;
    const int rate = AudioClip::kSampleRate;
    const size_t count = size_t(std::lround(double(seconds) * rate));
    // Integer division gives 220 samples at 44100 Hz. Half the clip caps it so the fades never
    // overlap: a 100-sample beep ramps over 50.
    const size_t ramp = std::min(count / 2, size_t(rate / 200));
    amplitude = std::clamp(amplitude, 0.0f, 1.0f);
    clip->samples.resize(count);
    const double step = 2.0 * std::numbers::pi * double(frequencyHz) / rate;
    for (size_t i = 0; i < count; ++i) {
        double envelope = 1.0;
        if (ramp > 0) {
            // Distance to the nearer end, so the first and last samples get envelope 0 whenever
            // there is a ramp.
            size_t edge = std::min(i, count - 1 - i);
            if (edge < ramp) envelope = double(edge) / double(ramp);
        }
        clip->samples[i] = float(amplitude * envelope * std::sin(step * double(i)));
    }
    return clip;
}

std::shared_ptr<const AudioClip> AudioClips::Tones(std::string name,
                                                   std::initializer_list<float> frequenciesHz,
                                                   float secondsEach, float amplitude) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    for (float f : frequenciesHz) {
        // Each tone restarts at phase zero.
        auto tone = SineBeep(name, f, secondsEach, amplitude);
        clip->samples.insert(clip->samples.end(), tone->samples.begin(), tone->samples.end());
    }
    return clip;
}

}  // namespace engine
