// Application events that reach every component.
#pragma once

namespace engine {

// Names the app-wide events and gives each a fixed lowercase name.
enum class AppEvent { Background, Foreground, FocusLost, FocusGained, Quit };

inline const char* AppEventName(AppEvent e) {
    switch (e) {
        case AppEvent::Background:
            return "background";
        case AppEvent::Foreground:
            return "foreground";
        case AppEvent::FocusLost:
            return "focus-lost";
        case AppEvent::FocusGained:
            return "focus-gained";
        case AppEvent::Quit:
            return "quit";
    }
    // Reached only by a value outside the enumerators, such as a cast integer, so callers still
    // get printable text.
    return "?";
}

}  // namespace engine
