// Window, GL context, ImGui back ends, the frame's drawing, and the display wishes applied.
#include "engine/render/WindowService.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/input/Input.h"
#include "engine/render/EventPump.h"
#include "engine/render/FontMeasurer.h"
#include "engine/render/FontSet.h"
#include "engine/render/PngFile.h"
#include "engine/render/SdlAudioBackend.h"
#include "engine/render/TextureCache.h"
#include "engine/render/Theme.h"
#include "engine/render/UiRenderer.h"
#include "engine/render/UiSolidPass.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiHitList.h"
#include "engine/ui/UiInteraction.h"

namespace engine {

// Holds what the window owns or borrows, and doubles as the undo for a half-finished start. Create
// fills it step by step, and an early failure simply drops it, so the destructor tests what was
// really started before taking it down. After that, BeginFrame feeds events to the pump and the
// UI, Draw and Render refresh the hit list and the picture, and the next BeginFrame judges the
// pointer against those hits. Screenshot draws the remembered world again.
struct WindowService::Impl {
    WindowOptions options;
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    bool videoStarted = false;
    std::unique_ptr<FontSet> fonts;
    std::unique_ptr<FontMeasurer> measurer;
    std::unique_ptr<TextureCache> textures;
    std::unique_ptr<UiSolidPass> solid;
    std::unique_ptr<UiRenderer> renderer;
    UiHitList hits;  // what the pointer reaches in the frame last drawn
    UiInteraction ui;
    std::unique_ptr<EventPump> pump;
    std::unique_ptr<SdlAudioBackend> audio;
    Clipboard* clipboard = nullptr;  // the system's while the window lives
    ImGuiContext* imgui = nullptr;
    // Set from the back ends' own init results, so the destructor shuts down just the ones that
    // started.
    bool imguiSdl = false;
    bool imguiGl = false;
    int landscape = -1;  // not applied yet
    // -1 matches neither 0 nor 1, so the first Draw sets the interval whatever the platform's wish
    // is.
    int swapInterval = -1;
    int sceneLoads = -1;
    int64_t frames = 0;
    // Not owned. Detached clears it when that world leaves, because Screenshot would otherwise
    // draw through a dangling pointer.
    World* drawn = nullptr;  // the world of the last frame shown
    bool drawnGone = false;  // that world let go of the window since

    // Takes things down in reverse order of dependence: first what other code can still call, then
    // what uses the GL context, then the context, the window and SDL's subsystems.
    ~Impl() {
        // The installed functions call SDL's clipboard, so they are replaced by an empty back end
        // before SDL's video is shut down.
        if (clipboard) clipboard->SetBackend({});
        // The global pointer is withdrawn before the object behind it is destroyed.
        if (audio) {
            AudioBackend::Install(nullptr);
            audio.reset();
        }
        if (measurer) TextMeasurer::Install(nullptr);
        // The renderer was built on the fonts, the textures and the solid pass, so it goes before
        // all three.
        renderer.reset();
        // GL objects are deleted in whichever context is current, so this window's context is made
        // current before the releases that follow.
        if (gl) SDL_GL_MakeCurrent(window, gl);
        solid.reset();
        textures.reset();
        if (imguiGl) ImGui_ImplOpenGL3_Shutdown();
        if (imguiSdl) ImGui_ImplSDL2_Shutdown();
        // The context was created on the atlas that the font set owns, so it must be gone before
        // the fonts are.
        if (imgui) ImGui::DestroyContext(imgui);
        fonts.reset();
        if (gl) SDL_GL_DeleteContext(gl);
        if (window) SDL_DestroyWindow(window);
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
};

namespace {

Result<std::unique_ptr<WindowService>> Fail(std::string message) {
    return Result<std::unique_ptr<WindowService>>::Fail(std::move(message));
}

// A variable that exists but is empty counts as not set: with "DISPLAY=" in the environment this
// returns false.
bool Set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// Scales a window size down (keeping its shape) until it fits the screen's usable area.
void FitToScreen(SDL_Window* window, int& width, int& height) {
    // With no window yet, the first display is measured. SDL returns a negative index on failure,
    // which also falls back to display 0.
    int display = window ? std::max(0, SDL_GetWindowDisplayIndex(window)) : 0;
    SDL_Rect r;
    // When the usable area cannot be read, the size is left as it was asked for.
    if (SDL_GetDisplayUsableBounds(display, &r) != 0 || r.w <= 0 || r.h <= 0) return;
    float s = std::min({1.0f, float(r.w) / float(width), float(r.h) / float(height)});
    // The factor is worked out again with 40 pixels of height held back. For 720x1280 on a usable
    // area of 1920x1040, the first factor is 0.8125; the second is 1000/1280 = 0.78125, which
    // gives 562x1000. The floor of 1 keeps the size valid on a tiny area.
    if (s < 1) {
        s = std::min(float(r.w) / float(width), float(r.h - 40) / float(height));  // title bar
        width = std::max(1, int(float(width) * s));
        height = std::max(1, int(float(height) * s));
    }
}

// Builds the space-separated list that SDL's orientation hint takes: portrait and landscapeLeft
// together give "Portrait LandscapeLeft". With nothing allowed the result is empty.
std::string OrientationHint(const AllowedOrientations& a) {
    std::string hint;
    auto add = [&hint](bool on, const char* name) {
        if (!on) return;
        if (!hint.empty()) hint += ' ';
        hint += name;
    };
    add(a.portrait, "Portrait");
    add(a.portraitUpsideDown, "PortraitUpsideDown");
    add(a.landscapeLeft, "LandscapeLeft");
    add(a.landscapeRight, "LandscapeRight");
    return hint;
}

// The area of triangle abc inside the clip rectangle (x0, y0, x1, y1).
double ClippedArea(ImVec2 a, ImVec2 b, ImVec2 c, const ImVec4& clip) {
    // Two buffers swap roles at each edge, one read while the other is written. Cutting a convex
    // shape by a line adds at most one corner, so three corners grow to seven at most and nine
    // places are enough.
    ImVec2 poly[2][9] = {{a, b, c}};
    int n = 3, from = 0;
    // Each edge of the clip in turn: which side of it a point is on, and where a segment meets it.
    for (int edge = 0; edge < 4 && n > 0; ++edge) {
        auto inside = [&](ImVec2 p) {
            switch (edge) {
                case 0:
                    return p.x >= clip.x;
                case 1:
                    return p.x <= clip.z;
                case 2:
                    return p.y >= clip.y;
                default:
                    return p.y <= clip.w;
            }
        };
        // Called only for a segment whose ends lie on different sides of the edge, so the two
        // coordinates differ and the division is not by zero.
        auto cross = [&](ImVec2 p, ImVec2 q) {
            float t = edge < 2 ? ((edge == 0 ? clip.x : clip.z) - p.x) / (q.x - p.x)
                               : ((edge == 2 ? clip.y : clip.w) - p.y) / (q.y - p.y);
            return ImVec2(p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t);
        };
        const ImVec2* in = poly[from];
        ImVec2* out = poly[1 - from];
        int m = 0;
        for (int i = 0; i < n; ++i) {
            ImVec2 p = in[i], q = in[(i + 1) % n];
            // A corner that is kept goes out before the crossing point that follows it, which
            // keeps the outline in order for the area sum.
            if (inside(p)) out[m++] = p;
            if (inside(p) != inside(q)) out[m++] = cross(p, q);
        }
        n = m;
        from = 1 - from;
    }
    // The cross products of neighbouring corners add up to twice the signed area. The sign depends
    // on the winding, so it is dropped at the end; an outline clipped away entirely gives 0.
    double twice = 0;
    for (int i = 0; i < n; ++i) {
        ImVec2 p = poly[from][i], q = poly[from][(i + 1) % n];
        twice += double(p.x) * q.y - double(q.x) * p.y;
    }
    return std::fabs(twice) * 0.5;
}

}  // namespace

// The order matters: SDL's video first, then the window, the GL context, the fonts, ImGui and its
// back ends, and last what is built on them. Each failed step returns a message, and the partly
// filled Impl cleans up after itself.
Result<std::unique_ptr<WindowService>> WindowService::Create(const WindowOptions& options,
                                                             Input& input) {
    if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY") && !Set("SDL_VIDEODRIVER"))
        return Fail(
            "no display: DISPLAY is not set (run under xvfb-run for a virtual one, or use "
            "--headless)");
    auto m = std::make_unique<Impl>();
    m->options = options;
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The close button asks the game first (World::RequestClose): closing the last window must
    // not turn into a quit of its own.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The mouse also acts as a finger, so the on-screen joysticks can be used with it.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
    // With an X display named, X11 it is (no probing of other systems). A display server that
    // is resetting (a virtual one whose last client just left) refuses connections for a moment,
    // so the connection is tried for up to two seconds.
    if (Set("DISPLAY") && !Set("WAYLAND_DISPLAY") && !Set("SDL_VIDEODRIVER"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    std::string error;
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (attempt > 0) SDL_Delay(100);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
            m->videoStarted = true;
            break;
        }
        // Kept from the latest attempt, so the message tells why the last try failed.
        error = SDL_GetError();
    }
    if (!m->videoStarted)
        return Fail("cannot open the display " +
                    std::string(Set("DISPLAY") ? std::getenv("DISPLAY") : "") + ": " + error);
    const char* driver = SDL_GetCurrentVideoDriver();
    // These drivers show nothing on a screen, so they are refused unless SDL_VIDEODRIVER was set,
    // which counts as asking for one.
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !Set("SDL_VIDEODRIVER"))
        return Fail("no display: SDL found none (run under xvfb-run, or use --headless)");

    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    // Starts in portrait whichever way round the options give the two sides: 1280x720 also opens
    // as 720x1280. Draw turns it once the wanted orientation is known; a fixed size is taken as
    // given.
    int w = std::min(options.width, options.height), h = std::max(options.width, options.height);
    if (options.fixedSize) w = options.width, h = options.height;
    FitToScreen(nullptr, w, h);
    m->window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                         h, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!m->window) return Fail(std::string("cannot create the window: ") + SDL_GetError());
    m->gl = SDL_GL_CreateContext(m->window);
    if (!m->gl)
        return Fail(std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError());
    SDL_GL_MakeCurrent(m->window, m->gl);
    // epoxy reports ten times the major version plus the minor, so 3.3 is 33. It asks the current
    // context, which is why the context is made current first.
    if (epoxy_gl_version() < 33) return Fail("the OpenGL context is older than 3.3");
    // This just records the wish; the swap interval itself is set in Draw.
    Platform::SetVSync(options.vsync);

    auto fonts = FontSet::Load();
    if (!fonts) return Fail(fonts.message);
    m->fonts = std::move(*fonts);
    m->imgui = ImGui::CreateContext(&m->fonts->Atlas());
    ImGuiIO& io = ImGui::GetIO();
    // With null names ImGui keeps no settings file and has no default log file.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    m->imguiSdl = ImGui_ImplSDL2_InitForOpenGL(m->window, m->gl);
    m->imguiGl = ImGui_ImplOpenGL3_Init("#version 330 core");
    if (!m->imguiSdl || !m->imguiGl) return Fail("cannot start the UI's SDL2/OpenGL3 back ends");
    if (!ImGui_ImplOpenGL3_CreateFontsTexture()) return Fail("cannot upload the font atlas");
    m->fonts->Atlas().ClearTexData();  // the GPU has it now

    m->measurer = std::make_unique<FontMeasurer>(*m->fonts);
    // Installed as a bare pointer while Impl keeps ownership, so the destructor has to withdraw
    // it.
    TextMeasurer::Install(m->measurer.get());
    m->textures = std::make_unique<TextureCache>();
    // Without solid fills this stays null, and both the renderer and LastUiFrame work with a null
    // pass.
    if (options.solidFills) m->solid = std::make_unique<UiSolidPass>();
    m->renderer = std::make_unique<UiRenderer>(*m->fonts, *m->textures, m->solid.get());
    m->pump = std::make_unique<EventPump>(input, m->ui);
    m->clipboard = &input.GetClipboard();
    m->clipboard->SetBackend(
        {[](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; },
         [] {
             std::string out;
             // SDL hands over a buffer that the caller must release with SDL_free, so the text is
             // copied out first.
             if (char* text = SDL_GetClipboardText()) {
                 out = text;
                 SDL_free(text);
             }
             return out;
         }});
    if (options.audio) {
        m->audio = SdlAudioBackend::Open();
        // Sound is optional: when no device opens, the window is still created and no back end is
        // installed.
        if (m->audio) AudioBackend::Install(m->audio.get());
    }
    // Asked again because the drawable can differ in pixels from the size requested, for instance
    // on a high-density display.
    SDL_GL_GetDrawableSize(m->window, &w, &h);
    Platform::SetScreenSize(w, h);
    Log::Info("[WindowService] " + std::to_string(w) + "x" + std::to_string(h) + ", " + driver +
              ", OpenGL " + reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    return Result<std::unique_ptr<WindowService>>::Ok(
        std::unique_ptr<WindowService>(new WindowService(std::move(m))));
}

WindowService::WindowService(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is a complete type; unique_ptr could not delete it from the header.
WindowService::~WindowService() = default;

int WindowService::Width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return w;
}

int WindowService::Height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return h;
}

// glGetString answers for the current context, and a null answer becomes "?" instead of being made
// into a string.
std::string WindowService::GlDescription() const {
    auto text = [](GLenum what) {
        const GLubyte* s = glGetString(what);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_VERSION) + ", " + text(GL_RENDERER);
}

const std::vector<UiHit>& WindowService::Hits() const {
    return impl_->hits.Hits();
}

// Walks the draw lists left by the last Render and adds up clipped triangle areas. Before the
// first frame there is no draw data, and the zeroed figures are returned.
WindowService::UiFrameStats WindowService::LastUiFrame() const {
    UiFrameStats stats;
    ImGui::SetCurrentContext(impl_->imgui);
    const ImDrawData* data = ImGui::GetDrawData();
    if (!data) return stats;
    for (int l = 0; l < data->CmdListsCount; ++l) {
        const ImDrawList& list = *data->CmdLists[l];
        bool solid = false;
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.UserCallback) {
                // The solid pass starts with a callback that carries it, and ends with a reset.
                if (cmd.UserCallback == ImDrawCallback_ResetRenderState)
                    solid = false;
                else if (impl_->solid && cmd.UserCallbackData == impl_->solid.get())
                    solid = !impl_->solid->Failed();
                continue;
            }
            if (cmd.ElemCount == 0) continue;
            ++stats.drawCommands;
            double area = 0;
            for (unsigned i = 0; i + 2 < cmd.ElemCount; i += 3) {
                const ImDrawIdx* idx = &list.IdxBuffer[int(cmd.IdxOffset + i)];
                const ImDrawVert* v = &list.VtxBuffer[int(cmd.VtxOffset)];
                // Indices are relative to the command's own vertex offset, so the vertex pointer
                // starts there and not at the beginning of the list.
                area += ClippedArea(v[idx[0]].pos, v[idx[1]].pos, v[idx[2]].pos, cmd.ClipRect);
            }
            (solid ? stats.solidPixels : stats.blendedPixels) += area;
        }
    }
    return stats;
}

const std::vector<PixelRect>& WindowService::CoveredByUi() const {
    return impl_->renderer->Covered();
}

// Handles events against the hits of the previous Draw, which are what the player was looking at
// when pressing.
void WindowService::BeginFrame(World& world) {
    Impl& m = *impl_;
    // The count starts at -1, so the first frame of a window clears these as well.
    if (world.SceneLoadCount() != m.sceneLoads) {
        // What the last frame showed belongs to the scene that was left.
        m.sceneLoads = world.SceneLoadCount();
        m.ui.Reset();
        m.hits.Clear();
    }
    ImGui::SetCurrentContext(m.imgui);
    m.pump->BeginFrame();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        ImGui_ImplSDL2_ProcessEvent(&e);
        m.pump->Handle(e, world, m.hits.Hits(), m.window);
    }
    m.pump->EndFrame();
}

void WindowService::Draw(World& world) {
    Impl& m = *impl_;
    ImGui::SetCurrentContext(m.imgui);
    SDL_GL_MakeCurrent(m.window, m.gl);

    // Portrait or landscape: the window takes the shape, keeping its centre on the screen.
    bool landscape = Platform::WantsLandscape();
    // The first shape is applied even when turning with the scene is off, because nothing has been
    // applied yet; after that the option decides.
    bool turns = m.landscape < 0 || m.options.turnWithScene;
    if (int(landscape) != m.landscape && !m.options.fixedSize && turns) {
        m.landscape = int(landscape);
        int longSide = std::max(m.options.width, m.options.height);
        int shortSide = std::min(m.options.width, m.options.height);
        int w = landscape ? longSide : shortSide, h = landscape ? shortSide : longSide;
        FitToScreen(m.window, w, h);
        int x = 0, y = 0, ow = 0, oh = 0;
        SDL_GetWindowPosition(m.window, &x, &y);
        SDL_GetWindowSize(m.window, &ow, &oh);
        // Preset to the new size at the origin, so the limits below still have usable values if
        // the display's bounds cannot be read and r is left untouched.
        SDL_Rect r{0, 0, w, h};
        SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(m.window)), &r);
        // Keeps the old centre, then pushes the window back onto the screen: x = 100 and 720 wide,
        // turned to 1280 wide, gives 100 + 360 - 640 = -180, which becomes 0 on a screen starting
        // at 0. The inner max keeps the upper limit from falling below the lower one, which
        // std::clamp requires.
        int nx = std::clamp(x + ow / 2 - w / 2, r.x, std::max(r.x, r.x + r.w - w));
        int ny = std::clamp(y + oh / 2 - h / 2, r.y, std::max(r.y, r.y + r.h - h));
        SDL_SetWindowSize(m.window, w, h);
        SDL_SetWindowPosition(m.window, nx, ny);
        SDL_SetHint(SDL_HINT_ORIENTATIONS, OrientationHint(Platform::Allowed()).c_str());
        Log::Info(std::string("[WindowService] ") + (landscape ? "landscape " : "portrait ") +
                  std::to_string(w) + "x" + std::to_string(h));
    }
    int interval = Platform::VSync() ? 1 : 0;
    if (interval != m.swapInterval) {
        SDL_GL_SetSwapInterval(interval);
        m.swapInterval = interval;
    }

    Render(world);
    SDL_GL_SwapWindow(m.window);
    // Remembered once the frame is shown, so that Screenshot can draw the same world again.
    m.drawn = &world;
    m.drawnGone = false;

    if (m.audio) m.audio->Update();
    // Unused textures are looked for once in 120 frames, not on each one.
    if (++m.frames % 120 == 0) m.textures->Collect();
}

// Shared by Draw and Screenshot, and leaves the swap to them. Prepare comes first because the
// backdrop is asked for after it, and the hits are built before the UI is drawn because drawing
// takes them.
void WindowService::Render(World& world) {
    Impl& m = *impl_;
    int w = 0, h = 0;
    // Read anew each frame, since the player may have resized the window.
    SDL_GL_GetDrawableSize(m.window, &w, &h);
    Platform::SetScreenSize(w, h);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();

    ImVec2 screen{float(w), float(h)};
    m.renderer->Prepare(world, screen);
    m.hits.Build(world, {screen.x, screen.y});
    // A screen with an opaque background is cleared to it: its fill then costs nothing.
    const Graphic* backdrop = m.renderer->Backdrop();
    Color clear = backdrop ? backdrop->DrawColor() : theme::kSkyTop;
    glViewport(0, 0, w, h);
    glClearColor(clear.r, clear.g, clear.b, 1);
    // Clearing depth needs depth writes switched on; World3DRenderer turns them back on at the end
    // of its frame for this reason among others.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    ImDrawList& back = *ImGui::GetBackgroundDrawList();
    if (!draw3D && !backdrop) UiRenderer::DrawSky(back, screen);
    // The UI's lists are made before the 3D world is drawn, so that it knows which pixels the
    // UI covers; they are drawn over it afterwards. Under a backdrop no 3D world shows.
    int mx = 0, my = 0;
    SDL_GetMouseState(&mx, &my);
    m.renderer->Draw(world, m.hits, back, *ImGui::GetForegroundDrawList(), screen,
                     {float(mx), float(my)}, world.Time().realTime);
    // The UI is only recorded in lists so far, so the 3D renderer can clear colour and depth
    // itself without wiping out any of it.
    if (draw3D && !backdrop) draw3D(world, w, h);
    // Closes the lists and makes the draw data valid; LastUiFrame reads that same data later.
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// The UI lets go of its world in any case, but the remembered frame is given up only if it
// belonged to the world that is leaving.
void WindowService::Detached(World& world) {
    impl_->ui.SetWorld(nullptr);
    if (impl_->drawn != &world) return;
    impl_->drawn = nullptr;
    impl_->drawnGone = true;
}

Status WindowService::Screenshot(const std::string& pngPath) {
    Impl& m = *impl_;
    // Tested before the null check, because a world that left also sets drawn to null and would
    // otherwise be reported as no frame drawn yet.
    if (m.drawnGone)
        return Status::Fail("the world last drawn is gone: nothing to write to " + pngPath);
    if (!m.drawn) return Status::Fail("no frame drawn yet: nothing to write to " + pngPath);
    ImGui::SetCurrentContext(m.imgui);
    SDL_GL_MakeCurrent(m.window, m.gl);
    // The front buffer cannot be read back everywhere (it reads black under Xvfb), so the last
    // frame is drawn again, read before it is shown, and then shown: the file holds exactly
    // what the window shows.
    Render(*m.drawn);
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m.window, &w, &h);
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Read before the swap, after which the back buffer's contents are undefined.
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    SDL_GL_SwapWindow(m.window);
    // Checked after the swap, so the redrawn frame is shown even when the reading fails. GL holds
    // an error until it is asked for, so one raised while drawing is reported here too.
    if (GLenum err = glGetError(); err != GL_NO_ERROR)
        return Status::Fail("cannot read the window's pixels (GL error " + std::to_string(err) +
                            ")");
    // GL rows run bottom up; the file's top down. The window has no transparency.
    std::vector<uint8_t> flipped(pixels.size());
    size_t row = size_t(w) * 4;
    // With three rows, file row 0 comes from GL row 2, row 1 from row 1, and row 2 from row 0.
    for (int y = 0; y < h; ++y)
        std::memcpy(&flipped[size_t(y) * row], &pixels[size_t(h - 1 - y) * row], row);
    for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    return PngFile::Write(pngPath, w, h, flipped.data());
}

}  // namespace engine
