// Parsing and running --drive scripts.
#include "app/DriveScript.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiDump.h"
#include "engine/ui/Utf8.h"
#include "game/play/MissionState.h"
#include "game/play/PerguntaPopupController.h"
#include "game/world/NaveSphereController.h"
#include "game/world/UfoSpawnManager.h"

namespace agente {
namespace {

using engine::Result;
using engine::Status;
using Kind = DriveScript::Step::Kind;

// The first word (up to the first space) and what follows that single space.
std::pair<std::string_view, std::string_view> Head(std::string_view s) {
    // Only the one space that separates the two parts is dropped, so Head("nome  ola") gives
    // "nome" and " ola" with its own space kept. With no space the whole string is the first part
    // and the rest is empty. A string that starts with a space gives an empty first part, which
    // the parsers built on this refuse.
    size_t sp = s.find(' ');
    if (sp == std::string_view::npos) return {s, {}};
    return {s.substr(0, sp), s.substr(sp + 1)};
}

// The views point into `s` and own nothing, so they are good only while the script's text lives.
// The step parsers copy into std::string whatever the step keeps.
std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        size_t b = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
        // Trailing blanks leave `b` at the end with nothing after it. The check keeps that empty
        // word out, so the word counts tested by the parsers are not thrown off by spaces at the
        // end of a line.
        if (i > b) out.push_back(s.substr(b, i - b));
    }
    return out;
}

// std::from_chars takes no leading '+', hence the removal. It stops at the first character it
// cannot use, so "1.5x" is refused by the end check, and it accepts "inf" and "nan", which
// isfinite refuses. `out` may already be written when this returns false: "5x" leaves 5 in it.
bool Number(std::string_view s, double& out) {
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

bool IsBlank(std::string_view s) {
    return s.find_first_not_of(" \t") == std::string_view::npos;
}

std::string Quoted(std::string_view s) {
    std::string quoted(1, '"');
    quoted.append(s).push_back('"');
    return quoted;
}

// %g drops needless zeros: 3 prints as "3 s" and 0.5 as "0.5 s".
std::string SecondsText(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", s);
    return std::string(buf) + " s";
}

// The nearest object named `name` below `root` (not `root` itself): breadth first, so a direct
// child wins over a deeper namesake.
engine::GameObject* FindBelow(const engine::GameObject& root, std::string_view name,
                              bool includeInactive) {
    // `level` holds all the objects of one depth and `next` gathers their children. A whole depth
    // is looked at before the one below it, which is what makes the nearest match win.
    std::vector<const engine::GameObject*> level{&root}, next;
    while (!level.empty()) {
        next.clear();
        for (const engine::GameObject* o : level)
            for (engine::GameObject* child : o->Children()) {
                // A child that is switched off is not queued either, so its whole subtree is left
                // out. Testing ActiveSelf is enough here: FindPath has checked that the starting
                // object is active in the hierarchy, and each one below is reached only through
                // active parents.
                if (!includeInactive && !child->ActiveSelf()) continue;
                if (child->Name() == name) return child;
                next.push_back(child);
            }
        level.swap(next);
    }
    return nullptr;
}

// NAME or a path A/B/C: an object named A anywhere, then B anywhere below it, then C anywhere
// below that (several cards carry the same control names; "Card_7/btnAcao" picks one).
engine::GameObject* FindPath(const engine::World& world, std::string_view path,
                             bool includeInactive) {
    // "Card_7/btnAcao" becomes two segments, and a plain name becomes one, so both forms go
    // through the same search below.
    std::vector<std::string_view> segments;
    for (size_t start = 0;;) {
        size_t slash = path.find('/', start);
        segments.push_back(
            path.substr(start, slash == std::string_view::npos ? slash : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    // A first object with the right name but without the rest of the path below it does not end
    // the search; the next namesake is tried. Below one such object the search goes through the
    // nearest match for each segment and does not come back to try a farther one.
    for (engine::GameObject* o : world.Objects()) {
        if (o->Name() != segments[0]) continue;
        if (!includeInactive && !o->ActiveInHierarchy()) continue;
        engine::GameObject* at = o;
        for (size_t i = 1; at && i < segments.size(); ++i)
            at = FindBelow(*at, segments[i], includeInactive);
        if (at) return at;
    }
    return nullptr;
}

// The object a person would act on: a shown one first; a hidden one only to say it is hidden.
Result<engine::GameObject*> Target(engine::World& world, const std::string& name) {
    if (auto* o = FindPath(world, name, false)) return Result<engine::GameObject*>::Ok(o);
    return Result<engine::GameObject*>::Fail(
        FindPath(world, name, true) ? name + " is hidden" : "no object named " + name);
}

// The texts shown on `root` and everything below it.
std::vector<std::string> ShownTextsIn(const engine::GameObject& root) {
    std::vector<std::string> out;
    // A hidden root shows nothing, whatever the components below it say of themselves.
    if (!root.ActiveInHierarchy()) return out;
    std::vector<engine::Text*> texts;
    root.GetComponentsInChildren<engine::Text>(texts);
    for (auto* t : texts)
        if (t->IsActiveAndEnabled()) out.push_back(t->PlainText());
    std::vector<engine::InputField*> inputs;
    root.GetComponentsInChildren<engine::InputField>(inputs);
    // An empty input counts as showing its placeholder, so a script can wait for the hint text of
    // a field as well as for its content.
    for (auto* in : inputs)
        if (in->IsActiveAndEnabled())
            out.push_back(in->GetText().empty() ? in->placeholder : in->DisplayText());
    return out;
}

// Whether a person could use `s` now, and why not.
Status Usable(const engine::Selectable& s, const std::string& name) {
    // The order decides the message. The control's own two flags are tested first, so when only
    // IsInteractable() refuses, the cause left to report is the scene being left.
    if (!s.Enabled()) return Status::Fail(name + " is disabled");
    if (!s.interactable) return Status::Fail(name + " is not interactable");
    if (!s.IsInteractable())
        return Status::Fail(name + " cannot be used now (its scene is being left)");
    return Status::Ok();
}

std::string ShownTextsList(const engine::World& world) {
    auto texts = engine::ShownUiTexts(world);
    std::string out;
    // Counts the non-empty texts written so far. After 20 of them an ellipsis ends the list, and
    // each text is cut at 80 bytes, so a failure on a crowded screen still gives a readable
    // message.
    size_t shown = 0;
    for (const auto& t : texts) {
        if (t.empty()) continue;
        if (shown == 20) {
            out += ", …";
            break;
        }
        out += (shown++ ? ", " : "") + Quoted(t.size() > 80 ? t.substr(0, 80) + "…" : t);
    }
    return shown ? "shown texts: " + out : "no text is shown";
}

// The match is a case-sensitive substring within a single text: a phrase split over two text
// objects is not found.
bool AnyShownTextContains(const engine::World& world, const std::string& text) {
    for (const auto& t : engine::ShownUiTexts(world))
        if (t.find(text) != std::string::npos) return true;
    return false;
}

// ---- The steps: each one's name, the arguments it takes and its action, in one table. ----

using Outcome = DriveScript::Outcome;

// One line's arguments as its step's parser sees them.
struct Args {
    // The views here point into the script text or into the step table. An Args lives for one call
    // of a parser, so nothing in a Step may keep a view taken from it.
    std::string_view command;
    std::string_view usage;  // what follows the step's name, "NAME TIMEOUT"
    std::string_view rest;   // the line after the step's name and its space
    std::vector<std::string_view> words;

    Status Expected() const {
        return Status::Fail("expected \"" + std::string(command) + " " + std::string(usage) + "\"");
    }
    Status Count(size_t n) const { return words.size() == n ? Status::Ok() : Expected(); }
    // The usage's last word names the number of seconds: SECONDS or TIMEOUT.
    Status Seconds(std::string_view w, double& out) const {
        std::string_view what = usage.substr(usage.rfind(' ') + 1);
        // Zero is accepted. A step with a time-out of 0 gets one look at the world: it passes if
        // the condition already holds and fails at once if not.
        if (!Number(w, out) || out < 0)
            return Status::Fail(std::string(what) + " must be a number of seconds, not " +
                                Quoted(w));
        return Status::Ok();
    }
    // One of two words, as a flag: the first sets it.
    Status Choice(std::string_view w, std::string_view yes, std::string_view no, bool& out) const {
        // Both words are checked before the flag is set, so a false `out` means the second word
        // was really given and not that the first was mistyped.
        if (w != yes && w != no)
            return Status::Fail("expected " + std::string(yes) + " or " + std::string(no) +
                                ", not " + Quoted(w));
        out = w == yes;
        return Status::Ok();
    }
};

using Step = DriveScript::Step;
using Parser = Status (*)(const Args&, Step&);

// Judged by words and not by the raw rest, so spaces left after the step's name do no harm.
Status NoArgs(const Args& a, Step&) {
    return a.words.empty() ? Status::Ok()
                           : Status::Fail(std::string(a.command) + " takes nothing after it");
}
// Exactly one word is taken, so an object whose name holds a space cannot be addressed by the
// steps that use this parser.
Status OneName(const Args& a, Step& s) {
    TRY(a.Count(1));
    s.name = std::string(a.words[0]);
    return Status::Ok();
}
// Works on the raw rest and not on the words, so the text keeps its spaces as written. The text
// may be empty: "type nome" is accepted, and TypeAction then only clears the field.
Status NameAndText(const Args& a, Step& s) {
    auto [name, text] = Head(a.rest);
    if (name.empty()) return a.Expected();
    s.name = std::string(name);
    s.text = std::string(text);
    return Status::Ok();
}
Status NameOnOff(const Args& a, Step& s) {
    TRY(a.Count(2));
    s.name = std::string(a.words[0]);
    return a.Choice(a.words[1], "on", "off", s.on);
}
// Reading into an int refuses fractions and values too large for it, and the end check refuses
// "2x". The upper limit depends on the dropdown's options, which are known only when the step
// runs, so SelectAction checks that.
Status NameIndex(const Args& a, Step& s) {
    TRY(a.Count(2));
    std::string_view w = a.words[1];
    int index = -1;
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), index);
    if (ec != std::errc() || end != w.data() + w.size() || index < 0)
        return Status::Fail("INDEX must be a whole number from 0, not " + Quoted(w));
    s.name = std::string(a.words[0]);
    s.number = index;
    return Status::Ok();
}
// The key name is resolved while the script is parsed, so a mistyped key stops the run before any
// step is played.
Status KeyDownUp(const Args& a, Step& s) {
    TRY(a.Count(2));
    s.key = engine::KeyFromName(a.words[0]);
    if (s.key == engine::Key::Unknown) return Status::Fail("unknown key " + Quoted(a.words[0]));
    s.name = std::string(a.words[0]);
    return a.Choice(a.words[1], "down", "up", s.on);
}
// AXIS may hold spaces ("Mouse X"); the value is the last word.
Status AxisValue(const Args& a, Step& s) {
    if (a.words.size() < 2) return a.Expected();
    if (!Number(a.words.back(), s.number))
        return Status::Fail("VALUE must be a number, not " + Quoted(a.words.back()));
    // The words before the value are joined again with single spaces: "Mouse   X 0.5" gives the
    // name "Mouse X" and the number 0.5.
    for (size_t i = 0; i + 1 < a.words.size(); ++i) {
        if (i) s.name += ' ';
        s.name += a.words[i];
    }
    return Status::Ok();
}
Status AppEventName(const Args& a, Step& s) {
    TRY(a.Count(1));
    for (auto ev : {engine::AppEvent::Background, engine::AppEvent::Foreground,
                    engine::AppEvent::FocusLost, engine::AppEvent::FocusGained})
        if (a.words[0] == engine::AppEventName(ev)) {
            s.event = ev;
            return Status::Ok();
        }
    // The window's close button; the quit step is the process's own end.
    if (a.words[0] == "close") {
        // Quit only marks the step here; AppAction recognises it and asks the world to close
        // instead of posting the event.
        s.event = engine::AppEvent::Quit;
        return Status::Ok();
    }
    return Status::Fail("unknown app event " + Quoted(a.words[0]));
}
Status SecondsOnly(const Args& a, Step& s) {
    TRY(a.Count(1));
    return a.Seconds(a.words[0], s.number);
}
Status NameAndSeconds(const Args& a, Step& s) {
    TRY(a.Count(2));
    s.name = std::string(a.words[0]);
    return a.Seconds(a.words[1], s.number);
}
// The time-out comes first so that the text can run to the end of the line: "5 Jogo novo" waits up
// to 5 seconds for "Jogo novo".
Status SecondsAndText(const Args& a, Step& s) {
    auto [timeout, text] = Head(a.rest);
    if (timeout.empty() || text.empty()) return a.Expected();
    s.text = std::string(text);
    return a.Seconds(timeout, s.number);
}
// Head is applied twice: "Card_7 5 Em curso" gives the name "Card_7", the time-out "5" and the
// text "Em curso". The name and the time-out therefore cannot hold spaces, while the text can.
Status NameSecondsAndText(const Args& a, Step& s) {
    auto [name, more] = Head(a.rest);
    auto [timeout, text] = Head(more);
    if (name.empty() || timeout.empty() || text.empty()) return a.Expected();
    s.name = std::string(name);
    s.text = std::string(text);
    return a.Seconds(timeout, s.number);
}
Status TextOnly(const Args& a, Step& s) {
    if (a.rest.empty()) return a.Expected();
    s.text = std::string(a.rest);
    return Status::Ok();
}
// The whole rest of the line is the path, so a file name may hold spaces. It is kept in `name`,
// where ScreenshotAction reads it.
Status FileName(const Args& a, Step& s) {
    if (IsBlank(a.rest)) return a.Expected();
    s.name = std::string(a.rest);
    return Status::Ok();
}
// A letter A, B or C (number 1 to 3), or right / wrong (number 0, `on` for right).
Status AnswerChoice(const Args& a, Step& s) {
    TRY(a.Count(1));
    std::string_view w = a.words[0];
    if (w == "A" || w == "B" || w == "C") {
        // "B" gives 'B' - 'A' + 1 = 2. Letters start at 1 because AnswerAction reads 0 as "right
        // or wrong, see `on`" and uses number - 1 as its index.
        s.number = w[0] - 'A' + 1;
        return Status::Ok();
    }
    if (w != "right" && w != "wrong")
        return Status::Fail("expected \"answer " + std::string(a.usage) + "\", not " + Quoted(w));
    s.on = w == "right";
    return Status::Ok();
}

// What a step's action is given: the step, the world and the wall seconds since it began.
struct Ctx {
    // Only references and the elapsed time: a Ctx is built afresh for each call of an action and
    // must not be kept after it. What has to last from one frame to the next lives in the script,
    // such as the pointer click.
    const Step& step;
    engine::World& world;
    double elapsed;
    const DriveScript& script;
    engine::PointerClick& pointer;  // the click in progress, kept across the step's frames

    static Result<Outcome> Fail(std::string reason) {
        return Result<Outcome>::Fail(std::move(reason));
    }
    static Result<Outcome> Done() { return Result<Outcome>::Ok(Outcome::Done); }
    static Result<Outcome> Wait() { return Result<Outcome>::Ok(Outcome::Wait); }
    // Done when `ready`; waiting until the step's time-out; then failed saying `why`.
    Result<Outcome> Until(bool ready, const std::function<std::string()>& why) const {
        // Readiness is tested before the time, so a condition met on the very frame the time-out
        // passes still counts. With a time-out of 5, a frame at 4.9 s waits and one at 5.0 s
        // fails. `why` is called only on failure, so callers can build long messages in it at no
        // cost to the waiting frames.
        if (ready) return Done();
        if (elapsed < step.number) return Wait();
        return Fail(why());
    }
};
using Action = Result<Outcome> (*)(const Ctx&);

// A pointer click's frame as a step's outcome: waiting for the release, or done.
Result<Outcome> Clicked(const Result<bool>& clicked) {
    // The click has three results: an error fails the step, true means it is complete, and false
    // means the action must be called again on a later frame to carry it on.
    if (!clicked) return Result<Outcome>::Fail(clicked.message);
    return Result<Outcome>::Ok(*clicked ? Outcome::Done : Outcome::Wait);
}

Result<Outcome> TypeAction(const Ctx& c) {
    // An action that waits starts again from its first line on the next frame. The object is
    // looked up and checked anew each time, so one that vanishes or is hidden during the click
    // gives a failure message and no stale pointer is used.
    Result<engine::GameObject*> found = Target(c.world, c.step.name);
    TRY(found);
    auto* input = (*found)->GetComponent<engine::InputField>();
    if (!input) return Ctx::Fail(c.step.name + " is not a text input");
    TRY(Usable(*input, c.step.name));
    if (input->readOnly) return Ctx::Fail(c.step.name + " is read-only");
    // Focused as a person focuses it: a click on it, unless it is being edited already.
    if (c.pointer.Pressing() || !input->IsEditing() || !input->IsFocused()) {
        // A press under way is always carried on to its release, even if the press itself has
        // already put the field into editing. Dropping the Pressing() test would leave that click
        // half done and the shared pointer still pressing.
        Result<bool> clicked = c.pointer.Step(c.world, **found, c.step.name);
        if (!clicked || !*clicked) return Clicked(clicked);
    }
    if (!input->IsEditing()) return Ctx::Fail(c.step.name + " would not take the focus");
    // The new text replaces the old one. An empty field has nothing to select, so Backspace is
    // called only when there is a selection.
    input->SelectAll();
    if (input->HasSelection()) input->Backspace();
    int typed = input->TypeText(c.step.text);
    // Counted in characters and not in bytes, to compare with what TypeText reports: "ação" is 4
    // characters but 6 bytes in UTF-8. Taking fewer than wanted is only a warning, so a script can
    // type more than a field accepts and go on.
    int wanted = int(engine::Utf8::Count(c.step.text));
    if (typed < wanted)
        engine::Log::Warning("[Drive] " + c.step.name + " took " + std::to_string(typed) + " of " +
                             std::to_string(wanted) + " characters");
    // The step ends the edit it worked in, so the field is not left active for the steps that
    // follow.
    input->Deactivate();
    return Ctx::Done();
}

Result<Outcome> ClickAction(const Ctx& c) {
    Result<engine::GameObject*> found = Target(c.world, c.step.name);
    TRY(found);
    // The checks on whether the object can be clicked are left to the pointer, whose message
    // becomes the step's failure.
    return Clicked(c.pointer.Step(c.world, **found, c.step.name));
}

Result<Outcome> ToggleAction(const Ctx& c) {
    Result<engine::GameObject*> found = Target(c.world, c.step.name);
    TRY(found);
    auto* toggle = (*found)->GetComponent<engine::Toggle>();
    if (!toggle) return Ctx::Fail(c.step.name + " is not a toggle");
    TRY(Usable(*toggle, c.step.name));
    // A toggle already in the wanted state is left alone and the step is done at once; a click
    // would turn it the wrong way.
    if (toggle->IsOn() != c.step.on) {
        Result<bool> clicked = c.pointer.Step(c.world, **found, c.step.name);
        if (!clicked || !*clicked) return Clicked(clicked);
    }
    // Reached after a complete click or when none was needed. The state is read again because a
    // click may not change it, and reporting success then would mislead the rest of the script.
    if (toggle->IsOn() != c.step.on)
        return Ctx::Fail(c.step.name + " stayed " + (toggle->IsOn() ? "on" : "off") +
                         " (its group keeps one toggle on)");
    return Ctx::Done();
}

Result<Outcome> SelectAction(const Ctx& c) {
    Result<engine::GameObject*> found = Target(c.world, c.step.name);
    TRY(found);
    auto* dropdown = (*found)->GetComponent<engine::Dropdown>();
    if (!dropdown) return Ctx::Fail(c.step.name + " is not a dropdown");
    TRY(Usable(*dropdown, c.step.name));
    // INDEX counts from 0: with 3 options, 0 to 2 are valid and 3 fails here, before the pointer
    // starts anything.
    int count = int(dropdown->Options().size());
    if (int(c.step.number) >= count)
        return Ctx::Fail(c.step.name + " has " + std::to_string(count) + " options");
    return Clicked(c.pointer.Choose(c.world, **found, int(c.step.number), c.step.name));
}

Result<Outcome> KeyAction(const Ctx& c) {
    // Sets the state once and is done, so a key press takes two steps, down and then up. A wait
    // between them decides how long the key is held.
    c.world.Services().input.SetKey(c.step.key, c.step.on);
    return Ctx::Done();
}

Result<Outcome> AxisAction(const Ctx& c) {
    // The override is set and not cleared afterwards: "axis Horizontal 0" holds the axis at 0 and
    // does not give it back to the real input.
    c.world.Services().input.SetAxisOverride(c.step.name, float(c.step.number));
    return Ctx::Done();
}

Result<Outcome> AppAction(const Ctx& c) {
    // Closing goes through RequestClose, while the quit step calls RequestQuit. The two are kept
    // apart so that a script can play the window's close button.
    if (c.step.event == engine::AppEvent::Quit)
        c.world.RequestClose();
    else
        c.world.PostAppEvent(c.step.event);
    return Ctx::Done();
}

Result<Outcome> WaitAction(const Ctx& c) {
    // `elapsed` is 0 on the step's first look, so "wait 0" is done at once and the next step runs
    // in the same frame.
    return c.elapsed >= c.step.number ? Ctx::Done() : Ctx::Wait();
}

Result<Outcome> WaitSceneAction(const Ctx& c) {
    // A person meets a scene once it is on screen: its components have started and its
    // first-frame work is done.
    return c.Until(c.world.CurrentSceneName() == c.step.name && c.world.FramesSinceSceneLoad() >= 2,
                   [&] {
                       return "the scene is still " + Quoted(c.world.CurrentSceneName()) +
                              " after " + SecondsText(c.step.number);
                   });
}

Result<Outcome> WaitTextAction(const Ctx& c) {
    return c.Until(AnyShownTextContains(c.world, c.step.text), [&] {
        return "no shown text contained " + Quoted(c.step.text) + " within " +
               SecondsText(c.step.number) + "; " + ShownTextsList(c.world);
    });
}

Result<Outcome> ScrollToAction(const Ctx& c) {
    // As a person swipes: a wheel step a frame towards NAME until it shows in its list,
    // on the screen laid out as it is shown (a headless run lays out only here).
    engine::LayoutRebuilder::RebuildAll(c.world);
    const Step& step = c.step;
    // Hidden objects are included so that a row that is switched off can still be scrolled
    // towards; the step is done only once it is also active.
    engine::GameObject* o = FindPath(c.world, step.name, true);
    engine::ScrollView* view = o ? o->GetComponentInParent<engine::ScrollView>() : nullptr;
    auto* rect = o ? engine::RectTransform::Of(*o) : nullptr;
    auto* viewRect = view ? engine::RectTransform::Of(view->GetGameObject()) : nullptr;
    if (o && rect && viewRect) {
        engine::UiRect r = rect->CanvasRect(), v = viewRect->CanvasRect();
        // Within a hair: a list scrolled to its end places its last row a rounding away from it.
        constexpr float e = 0.01f;
        // The whole row must be inside, top and bottom. In a view from 0 to 100, a row that ends
        // at 100.005 passes thanks to the margin, and one that ends at 101 does not.
        bool inside = r.y >= v.y - e && r.y + r.height <= v.y + v.height + e;
        if (inside && o->ActiveInHierarchy()) return Ctx::Done();
        if (c.elapsed < step.number) {
            // The centres give the direction: a row centred at 20 in a view centred at 50 gets -1,
            // and one at 80 gets +1. One wheel step is made per call, and the rectangles are
            // measured again on the next frame.
            float center = r.y + r.height / 2, viewCenter = v.y + v.height / 2;
            view->Scroll({0, center < viewCenter ? -1.0f : 1.0f});
            return Ctx::Wait();
        }
        return Ctx::Fail(step.name + " is still out of view after " + SecondsText(step.number));
    }
    // Passing false makes this a plain wait until the time-out: the object, or the list around it,
    // may still be created by then. The message tells which of the two was lacking.
    return c.Until(false, [&] {
        return o ? step.name + " is not inside a scroll view"
                 : "no object named " + step.name + " after " + SecondsText(step.number);
    });
}

Result<Outcome> WaitUsableAction(const Ctx& c) {
    // A control a person could use now: shown, and interactable when it is one.
    engine::GameObject* o = FindPath(c.world, c.step.name, false);
    // Being shown is enough for an object without a Selectable. When it has one, the loop below
    // replaces this verdict with that of the first one found.
    Status usable = o ? Status::Ok() : Status::Fail("no shown object named " + c.step.name);
    if (o)
        for (auto& component : o->Components())
            if (auto* sel = dynamic_cast<engine::Selectable*>(component.get())) {
                usable = Usable(*sel, c.step.name);
                break;
            }
    return c.Until(bool(usable),
                   [&] { return usable.message + " after " + SecondsText(c.step.number); });
}

Result<Outcome> WaitTextInAction(const Ctx& c) {
    const Step& step = c.step;
    engine::GameObject* scope = FindPath(c.world, step.name, false);
    // Kept outside the lambda so that the failure lists the very texts that were searched on this
    // frame. It stays empty when the object is not shown, and the step goes on waiting because the
    // object may still appear.
    std::vector<std::string> shown;
    if (scope) shown = ShownTextsIn(*scope);
    bool found = false;
    for (const auto& t : shown) found = found || t.find(step.text) != std::string::npos;
    return c.Until(found, [&] {
        std::string list;
        for (const auto& t : shown)
            if (!t.empty()) list += (list.empty() ? "" : ", ") + Quoted(t);
        return scope ? "no text shown in " + step.name + " contained " + Quoted(step.text) +
                           " within " + SecondsText(step.number) + "; it shows " +
                           (list.empty() ? "no text" : list)
                     : "no shown object named " + step.name + " within " + SecondsText(step.number);
    });
}

Result<Outcome> ExpectTextAction(const Ctx& c) {
    // One look, with no waiting: a text that needs time to appear calls for wait-text.
    if (AnyShownTextContains(c.world, c.step.text)) return Ctx::Done();
    return Ctx::Fail("no shown text contains " + Quoted(c.step.text) + "; " +
                     ShownTextsList(c.world));
}

Result<Outcome> QuitAction(const Ctx& c) {
    // Only asks for the end. Tick sees the step's kind and stops the script there, so steps
    // written after quit are not run.
    c.world.RequestQuit();
    return Ctx::Done();
}

Result<Outcome> ScreenshotAction(const Ctx& c) {
    // The hook is set by the program when it opens its window, so a headless run gets this
    // message.
    if (!c.script.screenshotHook)
        return Ctx::Fail("screenshots need the window (no screenshot hook is set)");
    engine::Status s = c.script.screenshotHook(c.step.name);
    return s.ok ? Ctx::Done() : Ctx::Fail(s.message);
}

Result<Outcome> SteerToUfoAction(const Ctx& c) {
    engine::Input& input = c.world.Services().input;
    const MissionState& missao = MissionState::Of(c.world.Services());
    // Hands both axes back to the real input. Each way out of this step other than Wait calls it;
    // without it the ship would keep flying in the last direction once the step had ended.
    auto release = [&] {
        input.ClearAxisOverride("Horizontal");
        input.ClearAxisOverride("Vertical");
    };
    auto* popup = c.world.FindObjectOfType<PerguntaPopupController>();
    // A fair mission's answer still on its way keeps the last question open: the stick stays
    // still until the server has answered and the next UFO is there.
    bool answering = popup && popup->AEnviarResposta();
    // The step's goal is an open question that is not just the last one awaiting its result. It is
    // tested before the time-out, so a question that opens on the last frame still counts.
    if (missao.PerguntaAberta && !missao.MissaoTerminada && !answering) {
        release();
        return Ctx::Done();
    }
    if (c.elapsed >= c.step.number) {
        release();
        return Ctx::Fail("the question popup did not open within " + SecondsText(c.step.number));
    }
    if (missao.MissaoTerminada) {
        release();
        return Ctx::Fail("the mission is over; there is no UFO to reach");
    }
    auto* nave = c.world.FindObjectOfType<NaveSphereController>();
    auto* spawn = c.world.FindObjectOfType<UfoSpawnManager>();
    engine::GameObject* ufo = spawn ? spawn->CurrentUfo() : nullptr;
    if (!nave || !ufo) {
        release();
        return Ctx::Fail(nave ? "there is no UFO in this scene" : "there is no ship in this scene");
    }
    // Before "GO" the UFO is hidden: the stick stays still until there is something to fly to.
    if (!ufo->ActiveInHierarchy() || !missao.MissaoAtiva || answering) {
        input.SetAxisOverride("Horizontal", 0);
        input.SetAxisOverride("Vertical", 0);
        return Ctx::Wait();
    }
    const engine::Transform& t = nave->GetTransform();
    // The ship flies over a sphere centred on the origin, so its position, normalised, is the
    // upward direction at the place where it is.
    engine::Vector3 p = t.Position();
    engine::Vector3 n = p.Normalized();
    engine::Vector3 frente = engine::ProjectOnPlane(t.Forward(), n).Normalized();
    engine::Vector3 lado = engine::Cross(n, frente).Normalized();
    // The line to the UFO cuts through the sphere; flattened onto the ground plane it becomes the
    // heading to fly. Right above or exactly opposite the UFO it is almost zero, and it is then
    // left unnormalised, so the stick stays close to the centre.
    engine::Vector3 rumo = engine::ProjectOnPlane(ufo->GetTransform().Position() - p, n);
    if (engine::Dot(rumo, rumo) > 1e-6f) rumo = rumo.Normalized();
    // With unit vectors the two products are the heading's sideways and forward parts, each from
    // -1 to 1. A UFO straight ahead gives 0 and 1, and one halfway between ahead and the side
    // gives about 0.71 on both.
    input.SetAxisOverride("Horizontal", engine::Dot(rumo, lado));
    input.SetAxisOverride("Vertical", engine::Dot(rumo, frente));
    // Steering alone does not finish the step: a later frame finds the question open and ends it
    // above.
    return Ctx::Wait();
}

// How long `answer` waits for a fair mission's question to arrive, as a person would.
constexpr double kAnswerWaitSeconds = 60;

Result<Outcome> AnswerAction(const Ctx& c) {
    auto* popup = c.world.FindObjectOfType<PerguntaPopupController>();
    if (!popup) return Ctx::Fail("there is no question popup in this scene");
    if (!MissionState::Of(c.world.Services()).PerguntaAberta || popup->mostrandoFim)
        return Ctx::Fail("no question is open");
    if (popup->AEnviarResposta()) return Ctx::Fail("the answer is already on its way");
    if (popup->AReceberPergunta()) {
        // A fixed limit is used because this step's `number` holds the chosen letter and not a
        // time-out.
        if (c.elapsed >= kAnswerWaitSeconds)
            return Ctx::Fail("the question did not arrive within " +
                             SecondsText(kAnswerWaitSeconds));
        return Ctx::Wait();
    }
    int escolha = int(c.step.number);
    if (escolha == 0) {
        // In fair play the key stays on the server until the question is answered.
        if (popup->JogoJustoAtivo())
            return Ctx::Fail(
                "in fair play the device does not know which answer is right (the server "
                "keeps the key until the question is answered): answer A, B or C");
        // The right answer as the loaded question has it ("1" for A when none could be drawn).
        int certa = popup->respostaCerta == "2" ? 2 : popup->respostaCerta == "3" ? 3 : 1;
        // For "wrong" the next letter is taken, going round: 1 gives 2, 2 gives 3 and 3 gives 1,
        // so it differs from the right one in each case.
        escolha = c.step.on ? certa : certa % 3 + 1;
    }
    engine::Toggle* toggles[] = {popup->toggleA.Get(), popup->toggleB.Get(), popup->toggleC.Get()};
    const char* nomes[] = {"toggleA", "toggleB", "toggleC"};
    // `escolha` is 1 to 3 by now, from the parser or from the branch above, so the index is 0 to
    // 2.
    engine::Toggle* toggle = toggles[escolha - 1];
    if (!toggle || !toggle->GetGameObject().ActiveInHierarchy())
        return Ctx::Fail(std::string(nomes[escolha - 1]) + " is hidden");
    TRY(Usable(*toggle, nomes[escolha - 1]));
    // The answer is clicked on first, then the button, each as a person's pointer clicks it.
    if (!toggle->IsOn()) {
        // Once this click is complete the toggle is on, so later frames skip this block and go on
        // with the button. The same pointer serves both clicks, one after the other.
        Result<bool> clicked = c.pointer.Step(c.world, toggle->GetGameObject(), nomes[escolha - 1]);
        if (!clicked || !*clicked) return Clicked(clicked);
        if (!toggle->IsOn()) return Ctx::Fail(std::string(nomes[escolha - 1]) + " stayed off");
    }
    engine::Button* validar = popup->btnValidar.Get();
    if (!validar || !validar->GetGameObject().ActiveInHierarchy())
        return Ctx::Fail("btnValidar is hidden");
    TRY(Usable(*validar, "btnValidar"));
    // Done when the button's click is complete, not when the answer has been judged; a script
    // waits for the result with a step of its own.
    return Clicked(c.pointer.Step(c.world, validar->GetGameObject(), "btnValidar"));
}

// One row ties together both halves of a step: `parse` runs once per line while the script is
// read, and `run` is called on each frame until it reports done or fails.
struct StepEntry {
    std::string_view name;
    std::string_view usage;  // the arguments, as the parse errors quote them
    Kind kind;
    Parser parse;
    Action run;
};

// Every step a script can take. A new step is one line here (and its action above).
constexpr StepEntry kSteps[] = {
    {"type", "NAME TEXT", Kind::Type, NameAndText, TypeAction},
    {"click", "NAME", Kind::Click, OneName, ClickAction},
    {"toggle", "NAME on|off", Kind::Toggle, NameOnOff, ToggleAction},
    {"select", "NAME INDEX", Kind::Select, NameIndex, SelectAction},
    {"key", "KEY down|up", Kind::Key, KeyDownUp, KeyAction},
    {"axis", "AXIS VALUE", Kind::Axis, AxisValue, AxisAction},
    {"app", "background|foreground|focus-lost|focus-gained|close", Kind::App, AppEventName,
     AppAction},
    {"wait", "SECONDS", Kind::Wait, SecondsOnly, WaitAction},
    {"wait-scene", "SCENE TIMEOUT", Kind::WaitScene, NameAndSeconds, WaitSceneAction},
    {"wait-text", "TIMEOUT TEXT", Kind::WaitText, SecondsAndText, WaitTextAction},
    {"wait-text-in", "NAME TIMEOUT TEXT", Kind::WaitTextIn, NameSecondsAndText, WaitTextInAction},
    {"wait-usable", "NAME TIMEOUT", Kind::WaitUsable, NameAndSeconds, WaitUsableAction},
    {"scroll-to", "NAME TIMEOUT", Kind::ScrollTo, NameAndSeconds, ScrollToAction},
    {"expect-text", "TEXT", Kind::ExpectText, TextOnly, ExpectTextAction},
    {"quit", "", Kind::Quit, NoArgs, QuitAction},
    {"screenshot", "FILE", Kind::Screenshot, FileName, ScreenshotAction},
    {"steer-to-ufo", "TIMEOUT", Kind::SteerToUfo, SecondsOnly, SteerToUfoAction},
    {"answer", "A|B|C|right|wrong", Kind::Answer, AnswerChoice, AnswerAction},
};

// Gives null for a kind without a row, which Run reports as a failed step.
const StepEntry* EntryOf(Kind kind) {
    for (const StepEntry& e : kSteps)
        if (e.kind == kind) return &e;
    return nullptr;
}

// Parses one line (not blank, not a comment) into `step`, or fails saying what is wrong.
Status ParseLine(std::string_view line, Step& step) {
    // The step's name ends at the first space, and a tab does not end it. The caller has already
    // removed the indentation, so the name is not empty.
    auto [command, rest] = Head(line);
    for (const StepEntry& e : kSteps) {
        if (command != e.name) continue;
        step.kind = e.kind;
        return e.parse(Args{e.name, e.usage, rest, Words(rest)}, step);
    }
    return Status::Fail("unknown step " + Quoted(command));
}

}  // namespace

Result<DriveScript> DriveScript::Parse(std::string_view text) {
    DriveScript script;
    int number = 0;
    size_t pos = 0;
    // `<=` lets a last line without a newline be read: `end` becomes the size, and `pos` then
    // passes it and ends the loop. A text that ends in a newline gives one more empty line, which
    // is skipped. An empty text gives a script without steps.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Counted before blank lines and comments are skipped, so the number in a message is the
        // line's place in the file.
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (IsBlank(line)) continue;
        line.remove_prefix(line.find_first_not_of(" \t"));  // indentation is not part of a step
        // Only a '#' at the start makes a comment; one later in the line belongs to the step's
        // text.
        if (line[0] == '#') continue;
        Step step;
        step.line = number;
        step.source = std::string(line);
        // The first bad line refuses the whole script, so no part of a faulty script is played.
        if (Status parsed = ParseLine(line, step); !parsed)
            return Result<DriveScript>::Fail("line " + std::to_string(number) + ": " +
                                             parsed.message);
        script.steps_.push_back(std::move(step));
    }
    return Result<DriveScript>::Ok(std::move(script));
}

Result<DriveScript> DriveScript::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Result<DriveScript>::Fail("cannot read the drive script " + path);
    std::ostringstream body;
    body << in.rdbuf();
    auto parsed = Parse(body.str());
    if (!parsed) return Result<DriveScript>::Fail("drive script " + path + ": " + parsed.message);
    return parsed;
}

// Used for the log and for the failure message alike, so typed secrets stay out of both. Any other
// way of reporting a step should go through this too, and not through `source`.
std::string DriveScript::Printed(const Step& step, const engine::World& world) const {
    if (step.kind != Kind::Type) return step.source;
    // Text goes out in the clear only when it was meant for an input known not to mask it.
    engine::GameObject* o = FindPath(world, step.name, true);
    // A missing object or one without an input counts as masked: when the field cannot be
    // examined, the text is hidden. Four characters come out as "****".
    auto* input = o ? o->GetComponent<engine::InputField>() : nullptr;
    if (input && !input->IsMasked()) return step.source;
    return "type " + step.name + " " + std::string(engine::Utf8::Count(step.text), '*');
}

DriveScript::State DriveScript::Tick(engine::World& world, double wallSeconds) {
    // Steps that finish at once follow each other within one call; the loop leaves when a step has
    // to wait, fails or quits. After a failure or a quit the state is no longer Running, so
    // further calls return it unchanged.
    while (state_ == State::Running && next_ < steps_.size()) {
        const Step& step = steps_[next_];
        // The clock starts when the step is first looked at, so its time-out does not include the
        // time taken by the steps before it.
        if (!stepStarted_) {
            stepStarted_ = true;
            stepStart_ = wallSeconds;
            engine::Log::Info("[Drive] line " + std::to_string(step.line) + ": " +
                              Printed(step, world));
        }
        Result<Outcome> outcome = Run(step, world, wallSeconds - stepStart_);
        // `stepStarted_` stays true, so the next frame carries on with the same step and the same
        // start time.
        if (outcome && *outcome == Outcome::Wait) return state_;
        if (!outcome) {
            failure_ = "line " + std::to_string(step.line) + " " + Quoted(Printed(step, world)) +
                       " failed: " + outcome.message;
            engine::Log::Error("[Drive] " + failure_);
            state_ = State::Failed;
            return state_;
        }
        // Cleared so that the next step takes its own start time and is logged.
        stepStarted_ = false;
        ++next_;
        if (step.kind == Kind::Quit) state_ = State::Quit;
    }
    // Reaching the end of the script finishes it without asking the program to quit; only a quit
    // step gives State::Quit.
    if (state_ == State::Running) state_ = State::Finished;
    return state_;
}

Result<DriveScript::Outcome> DriveScript::Run(const Step& step, engine::World& world,
                                              double elapsed) {
    const StepEntry* entry = EntryOf(step.kind);
    if (!entry) return Result<Outcome>::Fail("unknown step");
    // `pointer_` belongs to the script and not to this call, because a click's press and release
    // fall on different frames.
    return entry->run(Ctx{step, world, elapsed, *this, pointer_});
}

}  // namespace agente
