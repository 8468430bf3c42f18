// Builds a GL program from its two shader texts, with the driver's log as the failure's message.
#pragma once
#include <epoxy/gl.h>

#include <functional>
#include <string>

#include "engine/core/Result.h"

namespace engine {

class GlProgram {
public:
    // `beforeLink` runs on the program before it is linked (to bind attribute slots); the shaders
    // are released whatever the outcome, and a program that fails to link is deleted.
    static Result<GLuint> Build(const std::string& vertex, const std::string& fragment,
                                const std::function<void(GLuint)>& beforeLink = {});
};

}  // namespace engine
