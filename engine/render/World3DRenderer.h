// Draws the world's 3D scene with OpenGL: every shown MeshRenderer seen by the main camera, lit
// by the main light, under the window's UI. Shaders stay inside the GLES 3.0 subset (they are
// compiled for "330 core" on desktop GL and "300 es" on GLES).
//
// Order each frame: the sky (background materials, centred on the camera, behind everything),
// opaque meshes front to back, then blended meshes back to front without writing depth (volumes
// the camera can enter draw their far side first). Meshes outside the view are skipped. A mesh
// is uploaded when a shown renderer first holds it (in view or not), a picture on first use;
// both are freed once nothing holds them.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Result.h"
#include "engine/render/PixelRect.h"

namespace engine {

class World;
class WindowService;

class World3DRenderer {
public:
    struct FrameStats {
        int drawCalls = 0;
        int triangles = 0;
        int culled = 0;  // renderers outside the view
    };

    // Needs the window's GL context to be current, and is destroyed before the window (its GL
    // objects go with that context); fails with the compiler's log when a shader does not build.
    static Result<std::unique_ptr<World3DRenderer>> Create();
    ~World3DRenderer();
    World3DRenderer(const World3DRenderer&) = delete;
    World3DRenderer& operator=(const World3DRenderer&) = delete;

    // Draws `world` into the current framebuffer of `width` × `height` pixels. Without a camera
    // it draws nothing (the window's own background shows). Nothing is shaded in the `hidden`
    // rectangles (what the UI covers opaquely): they are marked nearer than anything first.
    void Draw(World& world, int width, int height, const std::vector<PixelRect>& hidden = {});
    // Makes this renderer the window's 3D hook (it must outlive the window's use of it), drawing
    // nothing under what the window's UI covers.
    void AttachTo(WindowService& window);

    const FrameStats& LastFrame() const;

private:
    struct Impl;
    explicit World3DRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
