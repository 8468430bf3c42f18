// The menus' background track, made in code: a calm loop of pad chords and a soft arpeggio
// (A minor, F, C, G), about 21 seconds, that joins its end to its start without a click.
#pragma once
#include <future>
#include <memory>

#include "engine/audio/AudioSource.h"

namespace agente {

class MusicaFundo {
public:
    using Faixa = std::shared_future<std::shared_ptr<const engine::AudioClip>>;
    // The track, made once on a worker (the first call starts it) and shared: the first frame
    // does not wait for the synthesis.
    static Faixa Preparar();
    // The track, waiting for the synthesis when it has not ended yet.
    static std::shared_ptr<const engine::AudioClip> Clip() { return Preparar().get(); }
};

}  // namespace agente
