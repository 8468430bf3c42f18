// The menus' background track, made in code: a calm loop of pad chords and a soft arpeggio
// (A minor, F, C, G), about 21 seconds, that joins its end to its start without a click.
#pragma once
#include <memory>

#include "engine/audio/AudioSource.h"

namespace agente {

class MusicaFundo {
public:
    // The track, made once and shared.
    static std::shared_ptr<const engine::AudioClip> Clip();
};

}  // namespace agente
