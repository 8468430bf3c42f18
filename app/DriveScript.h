// The --drive script: steps, one a line, run against the live game through the calls a person's
// input makes (typing into inputs, clicking, toggling, choosing, keys, axes, app events), with
// waits on wall-clock time, scenes and shown texts. The app calls Tick once a frame after the
// world's step; a failing step stops the script with a message that prints the step (text typed
// into a masked input masked).
//
// Lines: blank ones and those starting with '#' are skipped; a trailing CR is dropped. In the
// steps that end in TEXT (type, wait-text, expect-text) or FILE (screenshot), it is the rest of
// the line after the single space that follows the other words, kept exactly (wait-text-in
// too); the other steps' words are separated by spaces. Steps:
//   type NAME TEXT        focus the input (a click, as click does, unless it is being edited),
//                         select all, delete, type TEXT, leave the input
//   click NAME            button, toggle, input (focus) or dropdown (open): the pointer pressed
//                         at the centre of NAME's visible rectangle and released the next frame,
//                         through the pointer's hit test (PointerClick); it fails where a
//                         person's click would not reach NAME (covered, outside its viewport,
//                         disabled, not hit-testable)
//   toggle NAME on|off    click the toggle (as click does) when it is not in that state already
//   select NAME INDEX     choose option INDEX (from 0) of the dropdown: a click opens its list,
//                         the wheel over the list brings the row into view, a click picks it
//   key KEY down|up       axis AXIS VALUE (AXIS may contain spaces: "Mouse X")
//   app background|foreground|focus-lost|focus-gained|close (the window's close button)
//   wait SECONDS          wait-scene SCENE TIMEOUT          wait-text TIMEOUT TEXT
//   wait-text-in NAME TIMEOUT TEXT  (a text shown on NAME or below it)
//   wait-usable NAME TIMEOUT        (NAME shown, and interactable when it is a control)
//   scroll-to NAME TIMEOUT          (wheel steps on NAME's scroll view until NAME is in view)
//   expect-text TEXT      quit (delivers the quit event)    screenshot FILE (needs the window)
//   steer-to-ufo TIMEOUT  steers the ship toward the UFO through the "Horizontal" and "Vertical"
//                         axes, as a player's stick does, until the question popup opens (after
//                         a fair mission's last answer has had the server's reply)
//   answer A|B|C          clicks that answer's toggle on and then "btnValidar", as click does;
//                         a fair mission's question still on its way is waited for (up to 60 s)
//   answer right|wrong    the same with the open question's right (or a wrong) answer; in fair
//                         play the device does not know it, and the step fails saying so
// NAME is an object name or a path A/B/C: an object named A, then one named B anywhere below it,
// then C anywhere below that ("Card_7/btnAcao"). Acting on a hidden widget, or on one that is
// not interactable, fails as it would for a person.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/input/Input.h"
#include "engine/scene/AppEvent.h"
#include "engine/scene/World.h"
#include "engine/ui/PointerClick.h"

namespace agente {

class DriveScript {
public:
    struct Step {
        enum class Kind {
            Type,
            Click,
            Toggle,
            Select,
            Key,
            Axis,
            App,
            Wait,
            WaitScene,
            WaitText,
            WaitTextIn,
            WaitUsable,
            ScrollTo,
            ExpectText,
            Quit,
            Screenshot,
            SteerToUfo,
            Answer
        };
        Kind kind = Kind::Quit;
        int line = 0;
        std::string source;  // the line as written
        std::string name;    // NAME, SCENE, AXIS or FILE
        std::string text;    // TEXT
        double number = 0;   // SECONDS, TIMEOUT, VALUE, INDEX or an answer's letter (1 to 3)
        bool on = false;     // on / down / right
        engine::Key key = engine::Key::Unknown;
        engine::AppEvent event = engine::AppEvent::Background;
    };

    static engine::Result<DriveScript> Parse(std::string_view text);
    // Reads and parses a file; failures name the file.
    static engine::Result<DriveScript> Load(const std::string& path);

    enum class State { Running, Finished, Failed, Quit };
    // Called once a frame by the app after World::Step; runs steps until one has to wait.
    // wallSeconds: a monotonic wall clock in seconds. After the script ends it keeps returning
    // the state it ended in.
    State Tick(engine::World& world, double wallSeconds);
    State CurrentState() const { return state_; }
    // The failing step printed (text for masked inputs masked) and why.
    const std::string& FailureMessage() const { return failure_; }
    const std::vector<Step>& Steps() const { return steps_; }

    // Writes what the window shows to a file; the windowed program sets it.
    std::function<engine::Status(const std::string& file)> screenshotHook;

    // What a step's action reports: done, or to be run again next frame.
    enum class Outcome { Done, Wait };

private:
    // Runs `step` (its entry in the step table), `elapsed` wall seconds after it began; fails
    // saying why it could not.
    engine::Result<Outcome> Run(const Step& step, engine::World& world, double elapsed);
    std::string Printed(const Step& step, const engine::World& world) const;

    std::vector<Step> steps_;
    engine::PointerClick pointer_;  // the click in progress
    size_t next_ = 0;
    bool stepStarted_ = false;
    double stepStart_ = 0;
    State state_ = State::Running;
    std::string failure_;
};

}  // namespace agente
