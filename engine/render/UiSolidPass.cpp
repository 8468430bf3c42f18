// The solid program and the callbacks that switch it in and out of the UI back end's drawing.
#include "engine/render/UiSolidPass.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/render/GlProgram.h"

namespace engine {
namespace {

// Switches a draw list to a small unblended GL program for part of its commands and back again.
// Begin and End only queue callbacks; Start runs later, while the back end replays the list, and
// asks Ready for a program before it changes any GL state. Ready builds that program from the
// attribute slots of whichever program is current, and keeps it until the back end draws with
// another.
const char* kVertex = R"(
uniform mat4 ProjMtx;
in vec2 Position;
in vec4 Color;
out vec4 Frag_Color;
void main() {
    Frag_Color = Color;
    gl_Position = ProjMtx * vec4(Position, 0.0, 1.0);
}
)";

const char* kFragment = R"(
in vec4 Frag_Color;
out vec4 Out_Color;
void main() {
    Out_Color = Frag_Color;
}
)";

}  // namespace

UiSolidPass::~UiSolidPass() {
    if (program_) glDeleteProgram(program_);
}

// The list keeps a bare pointer to this object, so the object must outlive the drawing of that
// list.
void UiSolidPass::Begin(ImDrawList& list) {
    list.AddCallback(&UiSolidPass::Start, this);
}

void UiSolidPass::End(ImDrawList& list) {
    list.AddCallback(ImDrawCallback_ResetRenderState, nullptr);
}

void UiSolidPass::Start(const ImDrawList*, const ImDrawCmd* cmd) {
    auto* self = static_cast<UiSolidPass*>(cmd->UserCallbackData);
    if (!self->Ready()) return;
    // For an 800x600 display at the origin, x scales by 2/800 and shifts by -1, y scales by -2/600
    // and shifts by +1: pixel (0, 0) lands on (-1, 1) and (800, 600) on (1, -1).
    const ImDrawData* data = ImGui::GetDrawData();
    float l = data->DisplayPos.x, r = l + data->DisplaySize.x;
    float t = data->DisplayPos.y, b = t + data->DisplaySize.y;
    // The back end's projection: draw-list pixels, y down, to clip space.
    const float projection[16] = {2 / (r - l), 0, 0, 0,  0, 2 / (t - b),       0,
                                  0,           0, 0, -1, 0, (r + l) / (l - r), (t + b) / (b - t),
                                  0,           1};
    glUseProgram(self->program_);
    glUniformMatrix4fv(self->projection_, 1, GL_FALSE, projection);
    glDisable(GL_BLEND);
}

bool UiSolidPass::Ready() {
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    // Finding this pass's own program current means Start ran twice without a reset between, which
    // needs no rebuild.
    if (program_ && (GLuint(current) == builtFor_ || GLuint(current) == program_)) return true;
    if (failed_ || current == 0) return false;
    auto fail = [this](const std::string& why) {
        // Latched, so a failed build is logged once and not retried at each later fill.
        failed_ = true;
        Log::Error("[UiSolidPass] " + why + "; opaque fills are drawn blended");
        return false;
    };
    // The back end's vertex layout is bound to its program's slots: this program reads the
    // same slots.
    GLint position = glGetAttribLocation(GLuint(current), "Position");
    GLint color = glGetAttribLocation(GLuint(current), "Color");
    if (position < 0 || color < 0) return fail("the UI program has no Position or Color input");
    const std::string header = epoxy_is_desktop_gl()
                                   ? "#version 330 core\n"
                                   : "#version 300 es\nprecision mediump float;\n";
    auto built = GlProgram::Build(header + kVertex, header + kFragment, [&](GLuint program) {
        // Slot bindings take effect when a program is linked.
        glBindAttribLocation(program, GLuint(position), "Position");
        glBindAttribLocation(program, GLuint(color), "Color");
    });
    if (!built) return fail(built.message);
    GLuint program = *built;
    if (program_) glDeleteProgram(program_);
    program_ = program;
    builtFor_ = GLuint(current);
    projection_ = glGetUniformLocation(program, "ProjMtx");
    return true;
}

}  // namespace engine
