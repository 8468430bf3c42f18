// Opaque UI fills without blending or a picture lookup: between Begin and End in a draw list,
// what is drawn writes its vertex colour as it is. A software rasteriser pays for every blended,
// textured pixel, and a large panel costs more than the rest of its screen that way.
//
// Begin and End add callbacks to the list; the UI back end runs them in order while it draws
// (the program is built on first use, in the window's GL context, against the attribute slots
// of the back end's own program). Without a program (it failed to build) the fills draw as
// before, blended over what lies under them.
#pragma once
#include <epoxy/gl.h>
#include <imgui.h>

namespace engine {

class UiSolidPass {
public:
    UiSolidPass() = default;
    ~UiSolidPass();  // needs the window's GL context current
    UiSolidPass(const UiSolidPass&) = delete;
    UiSolidPass& operator=(const UiSolidPass&) = delete;

    void Begin(ImDrawList& list);
    // Gives the back end its own state again, blending on.
    void End(ImDrawList& list);

    // Whether its program failed to build (the fills then draw blended).
    bool Failed() const { return failed_; }

private:
    static void Start(const ImDrawList* list, const ImDrawCmd* cmd);
    bool Ready();

    GLuint program_ = 0;
    GLuint builtFor_ = 0;  // the back end's program whose attribute slots this one shares
    GLint projection_ = -1;
    bool failed_ = false;
};

}  // namespace engine
