// The platform identity (desktop, phone, development preview) and the display wishes the app
// applies: frame-rate cap, vertical sync, screen size and orientation. Plain state: components
// set it, the window (or the headless loop) reads it.
#pragma once
#include <string_view>

namespace engine {

class Settings;

enum class PlatformKind { Desktop, Phone, DevelopmentPreview };
// The desktop system a desktop build runs on; None off the desktop.
enum class DesktopSystem { None, Linux, Windows, MacOS };
enum class ScreenOrientation {
    Portrait,
    PortraitUpsideDown,
    LandscapeLeft,
    LandscapeRight,
    AutoRotation
};

struct AllowedOrientations {
    bool portrait = true;
    bool portraitUpsideDown = false;
    bool landscapeLeft = false;
    bool landscapeRight = false;
    bool operator==(const AllowedOrientations&) const = default;
};

class Platform {
public:
    // Declares the "platform" setting ("desktop", "phone" or "editor") in `settings`; the run's
    // services do it before the settings file and the command line are read.
    static void DeclareSettings(Settings& settings);

    // Read from the run's "platform" setting each time; an unknown value reads as desktop.
    static PlatformKind Kind(const Settings& settings);
    static bool IsPhone(const Settings& s) { return Kind(s) == PlatformKind::Phone; }
    static bool IsDesktop(const Settings& s) { return Kind(s) == PlatformKind::Desktop; }
    static bool IsDevelopmentPreview(const Settings& s) {
        return Kind(s) == PlatformKind::DevelopmentPreview;
    }
    // The system this desktop build was compiled for; None on a phone or in the preview.
    static DesktopSystem System(const Settings& settings);
    static std::string_view KindName(PlatformKind kind);

    // Frames a second the loop aims at (default 30); 0 or less means no cap.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    static bool VSync();
    static void SetVSync(bool on);

    // The drawable size in pixels (default 720 × 1280, portrait).
    static int ScreenWidth();
    static int ScreenHeight();
    static void SetScreenSize(int width, int height);

    static ScreenOrientation Orientation();
    static void SetOrientation(ScreenOrientation orientation);
    static AllowedOrientations Allowed();
    static void SetAllowed(AllowedOrientations allowed);
    // True when the orientation asked for is a landscape one (AutoRotation counts as landscape
    // when only landscapes are allowed).
    static bool WantsLandscape();

    // Back to the defaults above (tests).
    static void ResetDisplayState();
};

}  // namespace engine
