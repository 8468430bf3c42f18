// A window on a display for each render test: a world with the window and input services, frame
// stepping, screenshots read back as pictures, pixels counted in boxes, and a person's mouse and
// keys sent as SDL events.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/app/ServiceSet.h"
#include "engine/input/InputService.h"
#include "engine/render/WindowService.h"
#include "engine/scene/World.h"
#include "engine/ui/Picture.h"
#include "engine/ui/RectTransform.h"

namespace agente::test {

// A box of a screenshot, pixels, origin top left.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int Width() const { return x1 - x0; }
    int Height() const { return y1 - y0; }
};

struct Rgb {
    int r, g, b;
};

class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The window's options before it opens (a fixture of another kind of window changes them).
    virtual void AdjustWindow(engine::WindowOptions&) {}

    engine::World& World() { return *world_; }
    engine::WindowService& Window() { return *window_; }
    void Frames(int count);
    // The window's picture now (also kept under $AGENTE_SHOTS_DIR when set, for a person).
    std::shared_ptr<const engine::Picture> Shot(const std::string& name);

    // Where a widget's rectangle lies in the window, in pixels.
    PixelBox BoxOf(const engine::RectTransform& rect) const;
    static Rgb At(const engine::Picture& p, int x, int y);
    // Pixels of the box for which `keep` is true.
    static int Count(const engine::Picture& p, PixelBox box, const std::function<bool(Rgb)>& keep);
    // Pixels clearly brighter than the background (text ink on a dark panel).
    static int Ink(const engine::Picture& p, PixelBox box);

    // A person's mouse and keyboard, as the window receives them.
    void MouseMove(float x, float y);
    void MouseDown(float x, float y);
    void MouseUp(float x, float y);
    void Click(float x, float y);
    void ClickCentreOf(const engine::RectTransform& rect);
    void Wheel(float x, float y, float steps);
    void TypeText(const std::string& utf8);
    void PressKey(int sdlKeycode, int sdlScancode);

    engine::Input& Input() { return services_->GetInput(); }

    std::unique_ptr<engine::ServiceSet> services_;  // outlives the world and the window
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::WindowService> window_;
    std::unique_ptr<engine::InputService> input_;
};

}  // namespace agente::test
