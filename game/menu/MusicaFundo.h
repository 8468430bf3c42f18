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
    // The track, made once and shared: the first call starts making it on a worker (a sixth of a
    // second of sines that the first frame must not wait for) and every call returns at once.
    static Faixa Pedido();
    // The track, waiting for it if it is still being made.
    static std::shared_ptr<const engine::AudioClip> Clip();
};

}  // namespace agente
