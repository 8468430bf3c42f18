// The game's window: an SDL2 window with an OpenGL 3.3 core context, the widget model drawn
// with Dear ImGui's draw lists, the window's events turned into the engine's input and
// application events, the mixer as the audio back end, and screenshots.
//
// Add it to the world before the InputService, so that what arrives in a frame's events is read
// by that same frame. Each frame it applies the platform's display wishes: portrait or landscape
// (the window changes shape, scaled to fit the screen), vertical sync, pointer lock.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Product.h"
#include "engine/core/Result.h"
#include "engine/render/PixelRect.h"
#include "engine/scene/FrameService.h"

namespace engine {

class Input;
struct UiHit;

struct WindowOptions {
    int width = 720, height = 1280;  // the portrait shape; landscape swaps them
    std::string title = Product::Get().title;
    bool vsync = true;
    bool audio = true;  // open the mixer and install it as the audio back end
    // Keep width × height as given instead of turning the window with the scene's orientation.
    bool fixedSize = false;
    // Turn the window whenever a scene asks for the other orientation (a phone's screen). Off,
    // it takes the first scene's shape and then keeps whatever shape it has, the one a desktop
    // player gave it by resizing it included.
    bool turnWithScene = true;
    // Large opaque UI fills drawn unblended, and no 3D world drawn under them; off, every fill
    // is blended over what lies under it (the same picture, slower: a reference for the look).
    bool solidFills = true;
};

class WindowService : public FrameService {
public:
    // Fails with a clear message when there is no display, no GL 3.3 core context or no fonts.
    // The window's events feed `input` (the run's input, which must outlive the window).
    static Result<std::unique_ptr<WindowService>> Create(const WindowOptions& options,
                                                         Input& input);
    ~WindowService() override;
    WindowService(const WindowService&) = delete;
    WindowService& operator=(const WindowService&) = delete;

    // Pumps the window's events into the input, the UI and the world's application events.
    void BeginFrame(World& world) override;
    // Applies orientation and vertical sync, draws the 3D hook, then the UI, and shows it.
    void Draw(World& world) override;
    void Detached(World& world) override;
    // Writes what the window shows as a PNG file (call it while the world last drawn lives).
    Status Screenshot(const std::string& pngPath);

    // Draws the 3D world: called inside Draw, on a cleared frame, before the UI (and not at all
    // when the UI starts with an opaque background over the whole screen).
    std::function<void(World&, int width, int height)> draw3D;
    // The pixels this frame's UI fills opaquely, known when draw3D is called: what is drawn
    // there is hidden.
    const std::vector<PixelRect>& CoveredByUi() const;

    // The drawable size in pixels.
    int Width() const;
    int Height() const;
    // "4.5 (Core Profile) Mesa …" and the renderer's name, for logs and figures.
    std::string GlDescription() const;
    // What the last frame's UI drew: its draw commands, and the pixels their triangles cover
    // inside their clips, blended or in the solid pass (a pixel drawn twice counts twice).
    struct UiFrameStats {
        int drawCommands = 0;
        double blendedPixels = 0, solidPixels = 0;
    };
    UiFrameStats LastUiFrame() const;
    // What the pointer could reach in the last frame drawn (tests aim presses with it).
    const std::vector<UiHit>& Hits() const;

private:
    struct Impl;
    explicit WindowService(std::unique_ptr<Impl> impl);
    // Draws one frame of `world` into the back buffer, without showing it.
    void Render(World& world);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
