// Window set-up, screenshots and synthetic SDL events.
#include "tests/engine/render/RenderFixture.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/Platform.h"
#include "engine/image/ImageDecoder.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "tests/engine/render/VirtualDisplay.h"

namespace agente::test {

// Each step feeds the next: the world takes the address of the services, and the window and the
// input service both take the services' input. Without a display the skip leaves every member
// null, and a window that fails to open leaves a world without one, so TearDown has to cope with
// both.
void RenderFixture::SetUp() {
    if (auto s = VirtualDisplay::Ensure(); !s) GTEST_SKIP() << s.message;
    engine::Platform::ResetDisplayState();
    services_ = std::make_unique<engine::ServiceSet>();
    world_ = std::make_unique<engine::World>();
    world_->SetServices(&services_->Services());
    engine::WindowOptions options;
    options.vsync = false;
    options.audio = false;
    // Called after the defaults and before the window opens, so a derived fixture's choices win.
    AdjustWindow(options);
    auto window = engine::WindowService::Create(options, services_->GetInput());
    ASSERT_TRUE(window.ok()) << window.message;
    window_ = std::move(*window);
    input_ = std::make_unique<engine::InputService>(services_->GetInput());
    world_->AddService(window_.get());
    world_->AddService(input_.get());
}

void RenderFixture::TearDown() {
    if (world_) {
        // The world was given bare pointers, so both services leave it while they still exist.
        if (window_) world_->RemoveService(window_.get());
        if (input_) world_->RemoveService(input_.get());
    }
    // The reverse of what each was built on: the world goes first and the services last, since the
    // others were handed references into them.
    world_.reset();
    window_.reset();
    input_.reset();
    services_.reset();
    engine::Platform::ResetDisplayState();
}

void RenderFixture::Frames(int count) {
    // Fixed steps of simulated time: Frames(3) advances the world by 0.1 s however long it really
    // takes.
    for (int i = 0; i < count; ++i) world_->Step(1.0 / 30.0);
}

std::shared_ptr<const engine::Picture> RenderFixture::Shot(const std::string& name) {
    std::string dir = ::testing::TempDir();
    if (const char* keep = std::getenv("AGENTE_SHOTS_DIR"); keep && *keep) {
        dir = keep;
        std::filesystem::create_directories(dir);
    }
    std::string path = (std::filesystem::path(dir) / (name + ".png")).string();
    auto s = window_->Screenshot(path);
    EXPECT_TRUE(s.ok) << s.message;
    auto decoded = engine::ImageDecoder::DecodeFile(path);
    EXPECT_TRUE(decoded.ok()) << decoded.message;
    // A failed decode is already recorded above; a 1 × 1 picture comes back rather than null
    // because tests dereference the result.
    return decoded.ok() ? *decoded : engine::Picture::Solid("none", 1, 1, 0, 0, 0);
}

PixelBox RenderFixture::BoxOf(const engine::RectTransform& rect) const {
    engine::UiRect r = rect.CanvasRect();
    float s = rect.RootCanvas() ? rect.RootCanvas()->ScaleFactor() : 1.0f;
    // The canvas has y up and the screenshot y down, so the rectangle's upper edge gives y0. At
    // scale 1 in a window 1280 high, y 1000 and height 200 give rows 80 to 280. Adding 0.5 before
    // the cut to int rounds to the nearest pixel.
    float h = float(window_->Height());
    return {int(r.x * s + 0.5f), int(h - (r.y + r.height) * s + 0.5f),
            int((r.x + r.width) * s + 0.5f), int(h - r.y * s + 0.5f)};
}

Rgb RenderFixture::At(const engine::Picture& p, int x, int y) {
    // Rows run from the top, four bytes a pixel, alpha dropped: at width 720, pixel (5, 2) starts
    // at byte 5780. The caller keeps x and y inside the picture.
    const uint8_t* px = &p.rgba[(size_t(y) * size_t(p.width) + size_t(x)) * 4];
    return {px[0], px[1], px[2]};
}

int RenderFixture::Count(const engine::Picture& p, PixelBox box,
                         const std::function<bool(Rgb)>& keep) {
    int n = 0;
    // Clipped to the picture, with x1 and y1 exclusive; an empty or inverted box counts 0.
    for (int y = std::max(0, box.y0); y < std::min(p.height, box.y1); ++y)
        for (int x = std::max(0, box.x0); x < std::min(p.width, box.x1); ++x)
            if (keep(At(p, x, y))) ++n;
    return n;
}

int RenderFixture::Ink(const engine::Picture& p, PixelBox box) {
    // The sum must pass 420, so white (765) is ink but pure red (255) is not.
    return Count(p, box, [](Rgb c) { return c.r + c.g + c.b > 3 * 140; });
}

namespace {
void Push(SDL_Event& e) {
    // SDL copies the event into its queue, so the caller's local may die or be reused. A failed
    // assert leaves only this function. Nothing here steps the world: a test runs Frames
    // afterwards.
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}
}  // namespace

void RenderFixture::MouseMove(float x, float y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = int(x);
    e.motion.y = int(y);
    Push(e);
}

void RenderFixture::MouseDown(float x, float y) {
    MouseMove(x, y);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.clicks = 1;
    e.button.x = int(x);
    e.button.y = int(y);
    Push(e);
}

void RenderFixture::MouseUp(float x, float y) {
    MouseMove(x, y);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_RELEASED;
    e.button.x = int(x);
    e.button.y = int(y);
    Push(e);
}

void RenderFixture::Click(float x, float y) {
    // Press and release are queued with no frame between them; a held press needs MouseDown,
    // Frames, then MouseUp.
    MouseDown(x, y);
    MouseUp(x, y);
}

void RenderFixture::ClickCentreOf(const engine::RectTransform& rect) {
    PixelBox b = BoxOf(rect);
    Click(float(b.x0 + b.x1) / 2, float(b.y0 + b.y1) / 2);
}

void RenderFixture::Wheel(float x, float y, float steps) {
    MouseMove(x, y);
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    // The whole steps lose any fraction: 0.5 gives 0 here and survives only in preciseY.
    e.wheel.y = int(steps);
    e.wheel.preciseY = steps;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    Push(e);
}

void RenderFixture::TypeText(const std::string& utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The zeroed event supplies the terminator; text beyond the buffer is cut, counted in bytes,
    // not letters.
    std::strncpy(e.text.text, utf8.c_str(), sizeof(e.text.text) - 1);
    Push(e);
}

void RenderFixture::PressKey(int keycode, int scancode) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = keycode;
    e.key.keysym.scancode = SDL_Scancode(scancode);
    Push(e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    Push(e);
}

}  // namespace agente::test
