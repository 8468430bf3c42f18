// The back end in force, silent by default.
#include "engine/audio/AudioBackend.h"

namespace engine {
namespace {
AudioBackend silent;
AudioBackend* installed = nullptr;
}  // namespace

AudioBackend& AudioBackend::Current() {
    return installed ? *installed : silent;
}
void AudioBackend::Install(AudioBackend* backend) {
    installed = backend;
}

}  // namespace engine
