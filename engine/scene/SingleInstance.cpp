// The shared instances' one warning, written out of line so it is not expanded in every type.
#include "engine/scene/SingleInstance.h"

namespace engine {

void WarnSingleInstanceNested(const std::string& typeName) {
    std::string text(1, '[');
    text.append(typeName).append("] under another object it lives only as long as its scene");
    Log::Warning(text);
}

}  // namespace engine
