// The list of live mesh renderers.
#include "engine/scene/MeshRenderer.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<MeshRenderer*>& Registry() {
    static std::vector<MeshRenderer*> all;
    return all;
}
}  // namespace

MeshRenderer::MeshRenderer() {
    Registry().push_back(this);
}

MeshRenderer::~MeshRenderer() {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

const std::vector<MeshRenderer*>& MeshRenderer::All() {
    return Registry();
}

}  // namespace engine
