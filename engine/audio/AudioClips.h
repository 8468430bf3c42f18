// Sounds made in code, for beeps and cues that need no file.
#pragma once
#include <initializer_list>
#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"

namespace engine {

class AudioClips {
public:
    // A sine tone of `frequencyHz` lasting `seconds` at `amplitude` (0..1), with 5 ms ramps at
    // both ends so it starts and stops without a click. A length of 0 or less gives no samples.
    static std::shared_ptr<const AudioClip> SineBeep(std::string name, float frequencyHz,
                                                     float seconds, float amplitude = 0.5f);
    // The tones of `frequenciesHz` one after the other, `secondsEach` long, each ramped as
    // SineBeep's: a short cue (a rising pair for a right answer, a little fanfare).
    static std::shared_ptr<const AudioClip> Tones(std::string name,
                                                  std::initializer_list<float> frequenciesHz,
                                                  float secondsEach, float amplitude = 0.5f);
};

}  // namespace engine
