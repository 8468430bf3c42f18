// The platform identity setting and the display state.
#include "engine/core/Platform.h"

#include "engine/core/Settings.h"

namespace engine {
namespace {

// Answers which platform the run presents itself as, and holds the display wishes. The identity is
// looked up in the settings table on each call, so a change there takes effect at once; the
// display values live in one static struct that the setters write and the getters copy out.
// DeclareSettings has to run before "platform" can be set, because the table refuses undeclared
// names.
constexpr const char* kSetting = "platform";

// These initializers are the defaults that ResetDisplayState restores, so a new field needs one
// here.
struct DisplayState {
    int targetFrameRate = 30;
    bool vsync = false;
    int screenWidth = 720;
    int screenHeight = 1280;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    AllowedOrientations allowed;
};

DisplayState& State() {
    static DisplayState state;
    return state;
}

}  // namespace

void Platform::DeclareSettings(Settings& settings) {
    settings.Declare(kSetting, "desktop",
                     "platform identity: desktop, phone, or editor (development preview)");
}

PlatformKind Platform::Kind(const Settings& settings) {
    // Undeclared (a table that is not the run's): the default, without the undeclared error.
    if (!settings.IsDeclared(kSetting)) return PlatformKind::Desktop;
    std::string v = settings.Get(kSetting);
    if (v == "phone") return PlatformKind::Phone;
    if (v == "editor") return PlatformKind::DevelopmentPreview;
    return PlatformKind::Desktop;
}

DesktopSystem Platform::System(const Settings& settings) {
    // The setting is weighed before the build target: a Linux build set to "phone" gives None.
    if (!IsDesktop(settings)) return DesktopSystem::None;
#if defined(_WIN32)
    return DesktopSystem::Windows;
#elif defined(__APPLE__)
    return DesktopSystem::MacOS;
#else
    return DesktopSystem::Linux;
#endif
}

std::string_view Platform::KindName(PlatformKind kind) {
    switch (kind) {
        case PlatformKind::Desktop:
            return "desktop";
        case PlatformKind::Phone:
            return "phone";
        case PlatformKind::DevelopmentPreview:
            // The same word that Kind reads, so a name from here can be written back as the
            // setting's value.
            return "editor";
    }
    return "desktop";
}

int Platform::TargetFrameRate() {
    return State().targetFrameRate;
}
void Platform::SetTargetFrameRate(int fps) {
    State().targetFrameRate = fps;
}
bool Platform::VSync() {
    return State().vsync;
}
void Platform::SetVSync(bool on) {
    State().vsync = on;
}

int Platform::ScreenWidth() {
    return State().screenWidth;
}
int Platform::ScreenHeight() {
    return State().screenHeight;
}
void Platform::SetScreenSize(int width, int height) {
    // Sizes stay at 1 or more: 0 × 600 is stored as 1 × 600, so a ratio of the two does not divide
    // by zero.
    State().screenWidth = width > 0 ? width : 1;
    State().screenHeight = height > 0 ? height : 1;
}

ScreenOrientation Platform::Orientation() {
    return State().orientation;
}
void Platform::SetOrientation(ScreenOrientation o) {
    State().orientation = o;
}
AllowedOrientations Platform::Allowed() {
    return State().allowed;
}
void Platform::SetAllowed(AllowedOrientations allowed) {
    State().allowed = allowed;
}

bool Platform::WantsLandscape() {
    const DisplayState& s = State();
    switch (s.orientation) {
        case ScreenOrientation::LandscapeLeft:
        case ScreenOrientation::LandscapeRight:
            return true;
        case ScreenOrientation::AutoRotation:
            // Needs at least one landscape and neither portrait. With the default set, which
            // allows portrait, AutoRotation gives false, and so does a set that allows nothing.
            return (s.allowed.landscapeLeft || s.allowed.landscapeRight) && !s.allowed.portrait &&
                   !s.allowed.portraitUpsideDown;
        default:
            return false;
    }
}

void Platform::ResetDisplayState() {
    State() = DisplayState{};
}

}  // namespace engine
