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
    size_t sp = s.find(' ');
    if (sp == std::string_view::npos) return {s, {}};
    return {s.substr(0, sp), s.substr(sp + 1)};
}

std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        size_t b = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
        if (i > b) out.push_back(s.substr(b, i - b));
    }
    return out;
}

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

std::string SecondsText(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", s);
    return std::string(buf) + " s";
}

// Parses one line (not blank, not a comment) into `step`, or fails saying what is wrong.
Status ParseLine(std::string_view line, DriveScript::Step& step) {
    auto [command, rest] = Head(line);
    auto words = Words(rest);
    auto wordCount = [&](size_t n, const char* usage) -> Status {
        if (words.size() == n) return Status::Ok();
        return Status::Fail(std::string("expected \"") + usage + "\"");
    };
    auto seconds = [&](std::string_view w, double& out, const char* what) -> Status {
        if (!Number(w, out) || out < 0)
            return Status::Fail(std::string(what) + " must be a number of seconds, not " +
                                Quoted(w));
        return Status::Ok();
    };

    if (command == "type") {
        step.kind = Kind::Type;
        auto [name, text] = Head(rest);
        if (name.empty()) return Status::Fail("expected \"type NAME TEXT\"");
        step.name = std::string(name);
        step.text = std::string(text);
        return Status::Ok();
    }
    if (command == "click") {
        step.kind = Kind::Click;
        TRY(wordCount(1, "click NAME"));
        step.name = std::string(words[0]);
        return Status::Ok();
    }
    if (command == "toggle") {
        step.kind = Kind::Toggle;
        TRY(wordCount(2, "toggle NAME on|off"));
        if (words[1] != "on" && words[1] != "off")
            return Status::Fail("expected on or off, not " + Quoted(words[1]));
        step.name = std::string(words[0]);
        step.on = words[1] == "on";
        return Status::Ok();
    }
    if (command == "select") {
        step.kind = Kind::Select;
        TRY(wordCount(2, "select NAME INDEX"));
        int index = -1;
        auto [end, ec] = std::from_chars(words[1].data(), words[1].data() + words[1].size(), index);
        if (ec != std::errc() || end != words[1].data() + words[1].size() || index < 0)
            return Status::Fail("INDEX must be a whole number from 0, not " + Quoted(words[1]));
        step.name = std::string(words[0]);
        step.number = index;
        return Status::Ok();
    }
    if (command == "key") {
        step.kind = Kind::Key;
        TRY(wordCount(2, "key KEY down|up"));
        step.key = engine::KeyFromName(words[0]);
        if (step.key == engine::Key::Unknown)
            return Status::Fail("unknown key " + Quoted(words[0]));
        if (words[1] != "down" && words[1] != "up")
            return Status::Fail("expected down or up, not " + Quoted(words[1]));
        step.name = std::string(words[0]);
        step.on = words[1] == "down";
        return Status::Ok();
    }
    if (command == "axis") {
        step.kind = Kind::Axis;
        if (words.size() < 2) return Status::Fail("expected \"axis AXIS VALUE\"");
        if (!Number(words.back(), step.number))
            return Status::Fail("VALUE must be a number, not " + Quoted(words.back()));
        for (size_t i = 0; i + 1 < words.size(); ++i) {
            if (i) step.name += ' ';
            step.name += words[i];
        }
        return Status::Ok();
    }
    if (command == "app") {
        step.kind = Kind::App;
        TRY(wordCount(1, "app background|foreground|focus-lost|focus-gained"));
        for (auto ev : {engine::AppEvent::Background, engine::AppEvent::Foreground,
                        engine::AppEvent::FocusLost, engine::AppEvent::FocusGained})
            if (words[0] == engine::AppEventName(ev)) {
                step.event = ev;
                return Status::Ok();
            }
        return Status::Fail("unknown app event " + Quoted(words[0]));
    }
    if (command == "wait") {
        step.kind = Kind::Wait;
        TRY(wordCount(1, "wait SECONDS"));
        return seconds(words[0], step.number, "SECONDS");
    }
    if (command == "wait-scene") {
        step.kind = Kind::WaitScene;
        TRY(wordCount(2, "wait-scene SCENE TIMEOUT"));
        step.name = std::string(words[0]);
        return seconds(words[1], step.number, "TIMEOUT");
    }
    if (command == "wait-text") {
        step.kind = Kind::WaitText;
        auto [timeout, text] = Head(rest);
        if (timeout.empty() || text.empty())
            return Status::Fail("expected \"wait-text TIMEOUT TEXT\"");
        step.text = std::string(text);
        return seconds(timeout, step.number, "TIMEOUT");
    }
    if (command == "scroll-to") {
        step.kind = Kind::ScrollTo;
        TRY(wordCount(2, "scroll-to NAME TIMEOUT"));
        step.name = std::string(words[0]);
        return seconds(words[1], step.number, "TIMEOUT");
    }
    if (command == "wait-usable") {
        step.kind = Kind::WaitUsable;
        TRY(wordCount(2, "wait-usable NAME TIMEOUT"));
        step.name = std::string(words[0]);
        return seconds(words[1], step.number, "TIMEOUT");
    }
    if (command == "wait-text-in") {
        step.kind = Kind::WaitTextIn;
        auto [name, more] = Head(rest);
        auto [timeout, text] = Head(more);
        if (name.empty() || timeout.empty() || text.empty())
            return Status::Fail("expected \"wait-text-in NAME TIMEOUT TEXT\"");
        step.name = std::string(name);
        step.text = std::string(text);
        return seconds(timeout, step.number, "TIMEOUT");
    }
    if (command == "expect-text") {
        step.kind = Kind::ExpectText;
        if (rest.empty()) return Status::Fail("expected \"expect-text TEXT\"");
        step.text = std::string(rest);
        return Status::Ok();
    }
    if (command == "quit") {
        step.kind = Kind::Quit;
        return words.empty() ? Status::Ok() : Status::Fail("quit takes nothing after it");
    }
    if (command == "screenshot") {
        step.kind = Kind::Screenshot;
        if (IsBlank(rest)) return Status::Fail("expected \"screenshot FILE\"");
        step.name = std::string(rest);
        return Status::Ok();
    }
    if (command == "steer-to-ufo") {
        step.kind = Kind::SteerToUfo;
        TRY(wordCount(1, "steer-to-ufo TIMEOUT"));
        return seconds(words[0], step.number, "TIMEOUT");
    }
    if (command == "answer") {
        step.kind = Kind::Answer;
        TRY(wordCount(1, "answer right|wrong"));
        if (words[0] != "right" && words[0] != "wrong")
            return Status::Fail("expected \"answer right|wrong\", not " + Quoted(words[0]));
        step.on = words[0] == "right";
        return Status::Ok();
    }
    return Status::Fail("unknown step " + Quoted(command));
}

// The nearest object named `name` below `root` (not `root` itself): breadth first, so a direct
// child wins over a deeper namesake.
engine::GameObject* FindBelow(const engine::GameObject& root, std::string_view name,
                              bool includeInactive) {
    std::vector<const engine::GameObject*> level{&root}, next;
    while (!level.empty()) {
        next.clear();
        for (const engine::GameObject* o : level)
            for (engine::GameObject* child : o->Children()) {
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
    std::vector<std::string_view> segments;
    for (size_t start = 0;;) {
        size_t slash = path.find('/', start);
        segments.push_back(
            path.substr(start, slash == std::string_view::npos ? slash : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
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
    if (!root.ActiveInHierarchy()) return out;
    std::vector<engine::Text*> texts;
    root.GetComponentsInChildren<engine::Text>(texts);
    for (auto* t : texts)
        if (t->IsActiveAndEnabled()) out.push_back(t->PlainText());
    std::vector<engine::InputField*> inputs;
    root.GetComponentsInChildren<engine::InputField>(inputs);
    for (auto* in : inputs)
        if (in->IsActiveAndEnabled())
            out.push_back(in->GetText().empty() ? in->placeholder : in->DisplayText());
    return out;
}

// Whether a person could use `s` now, and why not.
Status Usable(const engine::Selectable& s, const std::string& name) {
    if (!s.Enabled()) return Status::Fail(name + " is disabled");
    if (!s.interactable) return Status::Fail(name + " is not interactable");
    if (!s.IsInteractable())
        return Status::Fail(name + " cannot be used now (its scene is being left)");
    return Status::Ok();
}

std::string ShownTextsList(const engine::World& world) {
    auto texts = engine::ShownUiTexts(world);
    std::string out;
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

bool AnyShownTextContains(const engine::World& world, const std::string& text) {
    for (const auto& t : engine::ShownUiTexts(world))
        if (t.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace

Result<DriveScript> DriveScript::Parse(std::string_view text) {
    DriveScript script;
    int number = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (IsBlank(line)) continue;
        line.remove_prefix(line.find_first_not_of(" \t"));  // indentation is not part of a step
        if (line[0] == '#') continue;
        Step step;
        step.line = number;
        step.source = std::string(line);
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

std::string DriveScript::Printed(const Step& step, const engine::World& world) const {
    if (step.kind != Kind::Type) return step.source;
    // Text goes out in the clear only when it was meant for an input known not to mask it.
    engine::GameObject* o = FindPath(world, step.name, true);
    auto* input = o ? o->GetComponent<engine::InputField>() : nullptr;
    if (input && !input->IsMasked()) return step.source;
    return "type " + step.name + " " + std::string(engine::Utf8::Count(step.text), '*');
}

DriveScript::State DriveScript::Tick(engine::World& world, double wallSeconds) {
    while (state_ == State::Running && next_ < steps_.size()) {
        const Step& step = steps_[next_];
        if (!stepStarted_) {
            stepStarted_ = true;
            stepStart_ = wallSeconds;
            engine::Log::Info("[Drive] line " + std::to_string(step.line) + ": " +
                              Printed(step, world));
        }
        Result<Outcome> outcome = Run(step, world, wallSeconds - stepStart_);
        if (outcome && *outcome == Outcome::Wait) return state_;
        if (!outcome) {
            failure_ = "line " + std::to_string(step.line) + " " + Quoted(Printed(step, world)) +
                       " failed: " + outcome.message;
            engine::Log::Error("[Drive] " + failure_);
            state_ = State::Failed;
            return state_;
        }
        stepStarted_ = false;
        ++next_;
        if (step.kind == Kind::Quit) state_ = State::Quit;
    }
    if (state_ == State::Running) state_ = State::Finished;
    return state_;
}

Result<DriveScript::Outcome> DriveScript::Run(const Step& step, engine::World& world,
                                              double elapsed) {
    auto fail = [](std::string reason) { return Result<Outcome>::Fail(std::move(reason)); };
    auto finished = [] { return Result<Outcome>::Ok(Outcome::Done); };
    auto waiting = [] { return Result<Outcome>::Ok(Outcome::Wait); };
    switch (step.kind) {
        case Kind::Type: {
            Result<engine::GameObject*> found = Target(world, step.name);
            TRY(found);
            engine::GameObject* o = *found;
            auto* input = o->GetComponent<engine::InputField>();
            if (!input) return fail(step.name + " is not a text input");
            TRY(Usable(*input, step.name));
            if (input->readOnly) return fail(step.name + " is read-only");
            // Focused as a person focuses it: a click on it, unless it is being edited already.
            if (pointer_.Pressing() || !input->IsEditing() || !input->IsFocused()) {
                Result<bool> clicked = pointer_.Step(world, *o, step.name);
                if (!clicked || !*clicked) return Clicked(clicked);
            }
            if (!input->IsEditing()) return fail(step.name + " would not take the focus");
            input->SelectAll();
            if (input->HasSelection()) input->Backspace();
            int typed = input->TypeText(step.text);
            int wanted = int(engine::Utf8::Count(step.text));
            if (typed < wanted)
                engine::Log::Warning("[Drive] " + step.name + " took " + std::to_string(typed) +
                                     " of " + std::to_string(wanted) + " characters");
            input->Deactivate();
            return finished();
        }
        case Kind::Click: {
            Result<engine::GameObject*> found = Target(world, step.name);
            TRY(found);
            return Clicked(pointer_.Step(world, **found, step.name));
        }
        case Kind::Toggle: {
            Result<engine::GameObject*> found = Target(world, step.name);
            TRY(found);
            engine::GameObject* o = *found;
            auto* toggle = o->GetComponent<engine::Toggle>();
            if (!toggle) return fail(step.name + " is not a toggle");
            TRY(Usable(*toggle, step.name));
            if (toggle->IsOn() != step.on) {
                Result<bool> clicked = pointer_.Step(world, *o, step.name);
                if (!clicked || !*clicked) return Clicked(clicked);
            }
            if (toggle->IsOn() != step.on)
                return fail(step.name + " stayed " + (toggle->IsOn() ? "on" : "off") +
                            " (its group keeps one toggle on)");
            return finished();
        }
        case Kind::Select: {
            Result<engine::GameObject*> found = Target(world, step.name);
            TRY(found);
            engine::GameObject* o = *found;
            auto* dropdown = o->GetComponent<engine::Dropdown>();
            if (!dropdown) return fail(step.name + " is not a dropdown");
            TRY(Usable(*dropdown, step.name));
            int count = int(dropdown->Options().size());
            if (int(step.number) >= count)
                return fail(step.name + " has " + std::to_string(count) + " options");
            return Clicked(pointer_.Choose(world, *o, int(step.number), step.name));
        }
        case Kind::Key:
            world.Services().input.SetKey(step.key, step.on);
            return finished();
        case Kind::Axis:
            world.Services().input.SetAxisOverride(step.name, float(step.number));
            return finished();
        case Kind::App:
            world.PostAppEvent(step.event);
            return finished();
        case Kind::Wait:
            return elapsed >= step.number ? finished() : waiting();
        case Kind::WaitScene:
            // A person meets a scene once it is on screen: its components have started and its
            // first-frame work is done.
            if (world.CurrentSceneName() == step.name && world.FramesSinceSceneLoad() >= 2)
                return finished();
            if (elapsed < step.number) return waiting();
            return fail("the scene is still " + Quoted(world.CurrentSceneName()) + " after " +
                        SecondsText(step.number));
        case Kind::WaitText:
            if (AnyShownTextContains(world, step.text)) return finished();
            if (elapsed < step.number) return waiting();
            return fail("no shown text contained " + Quoted(step.text) + " within " +
                        SecondsText(step.number) + "; " + ShownTextsList(world));
        case Kind::ScrollTo: {
            // As a person swipes: a wheel step a frame towards NAME until it shows in its list,
            // on the screen laid out as it is shown (a headless run lays out only here).
            engine::LayoutRebuilder::RebuildAll(world);
            engine::GameObject* o = FindPath(world, step.name, true);
            engine::ScrollView* view = o ? o->GetComponentInParent<engine::ScrollView>() : nullptr;
            auto* rect = o ? engine::RectTransform::Of(*o) : nullptr;
            auto* viewRect = view ? engine::RectTransform::Of(view->GetGameObject()) : nullptr;
            if (o && rect && viewRect) {
                engine::UiRect r = rect->CanvasRect(), v = viewRect->CanvasRect();
                bool inside = r.y >= v.y && r.y + r.height <= v.y + v.height;
                if (inside && o->ActiveInHierarchy()) return finished();
                if (elapsed < step.number) {
                    float c = r.y + r.height / 2, vc = v.y + v.height / 2;
                    view->Scroll({0, c < vc ? -1.0f : 1.0f});
                    return waiting();
                }
                return fail(step.name + " is still out of view after " + SecondsText(step.number));
            }
            if (elapsed < step.number) return waiting();
            return fail(o ? step.name + " is not inside a scroll view"
                          : "no object named " + step.name + " after " + SecondsText(step.number));
        }
        case Kind::WaitUsable: {
            // A control a person could use now: shown, and interactable when it is one.
            engine::GameObject* o = FindPath(world, step.name, false);
            Status usable = o ? Status::Ok() : Status::Fail("no shown object named " + step.name);
            if (o)
                for (auto& c : o->Components())
                    if (auto* sel = dynamic_cast<engine::Selectable*>(c.get())) {
                        usable = Usable(*sel, step.name);
                        break;
                    }
            if (usable) return finished();
            if (elapsed < step.number) return waiting();
            return fail(usable.message + " after " + SecondsText(step.number));
        }
        case Kind::WaitTextIn: {
            engine::GameObject* scope = FindPath(world, step.name, false);
            std::vector<std::string> shown;
            if (scope) shown = ShownTextsIn(*scope);
            for (const auto& t : shown)
                if (t.find(step.text) != std::string::npos) return finished();
            if (elapsed < step.number) return waiting();
            std::string list;
            for (const auto& t : shown)
                if (!t.empty()) list += (list.empty() ? "" : ", ") + Quoted(t);
            return fail(scope ? "no text shown in " + step.name + " contained " +
                                    Quoted(step.text) + " within " + SecondsText(step.number) +
                                    "; it shows " + (list.empty() ? "no text" : list)
                              : "no shown object named " + step.name + " within " +
                                    SecondsText(step.number));
        }
        case Kind::ExpectText:
            if (AnyShownTextContains(world, step.text)) return finished();
            return fail("no shown text contains " + Quoted(step.text) + "; " +
                        ShownTextsList(world));
        case Kind::Quit:
            world.RequestQuit();
            return finished();
        case Kind::SteerToUfo:
            return SteerToUfo(step, world, elapsed);
        case Kind::Answer:
            return Answer(step, world);
        case Kind::Screenshot: {
            if (!screenshotHook)
                return fail("screenshots need the window (no screenshot hook is set)");
            engine::Status s = screenshotHook(step.name);
            return s.ok ? finished() : fail(s.message);
        }
    }
    return fail("unknown step");
}

Result<DriveScript::Outcome> DriveScript::Clicked(const Result<bool>& clicked) {
    if (!clicked) return Result<Outcome>::Fail(clicked.message);
    return Result<Outcome>::Ok(*clicked ? Outcome::Done : Outcome::Wait);
}

Result<DriveScript::Outcome> DriveScript::SteerToUfo(const Step& step, engine::World& world,
                                                     double elapsed) {
    engine::Input& input = world.Services().input;
    auto release = [&] {
        input.ClearAxisOverride("Horizontal");
        input.ClearAxisOverride("Vertical");
    };
    if (MissionState::PerguntaAberta && !MissionState::MissaoTerminada) {
        release();
        return Result<Outcome>::Ok(Outcome::Done);
    }
    if (elapsed >= step.number) {
        release();
        return Result<Outcome>::Fail("the question popup did not open within " +
                                     SecondsText(step.number));
    }
    if (MissionState::MissaoTerminada) {
        release();
        return Result<Outcome>::Fail("the mission is over; there is no UFO to reach");
    }
    auto* nave = world.FindObjectOfType<NaveSphereController>();
    auto* spawn = world.FindObjectOfType<UfoSpawnManager>();
    engine::GameObject* ufo = spawn ? spawn->CurrentUfo() : nullptr;
    if (!nave || !ufo) {
        release();
        return Result<Outcome>::Fail(nave ? "there is no UFO in this scene"
                                          : "there is no ship in this scene");
    }
    // Before "GO" the UFO is hidden: the stick stays still until there is something to fly to.
    if (!ufo->ActiveInHierarchy() || !MissionState::MissaoAtiva) {
        input.SetAxisOverride("Horizontal", 0);
        input.SetAxisOverride("Vertical", 0);
        return Result<Outcome>::Ok(Outcome::Wait);
    }
    const engine::Transform& t = nave->GetTransform();
    engine::Vector3 p = t.Position();
    engine::Vector3 n = p.Normalized();
    engine::Vector3 frente = engine::ProjectOnPlane(t.Forward(), n).Normalized();
    engine::Vector3 lado = engine::Cross(n, frente).Normalized();
    engine::Vector3 rumo = engine::ProjectOnPlane(ufo->GetTransform().Position() - p, n);
    if (engine::Dot(rumo, rumo) > 1e-6f) rumo = rumo.Normalized();
    input.SetAxisOverride("Horizontal", engine::Dot(rumo, lado));
    input.SetAxisOverride("Vertical", engine::Dot(rumo, frente));
    return Result<Outcome>::Ok(Outcome::Wait);
}

Result<DriveScript::Outcome> DriveScript::Answer(const Step& step, engine::World& world) {
    auto* popup = world.FindObjectOfType<PerguntaPopupController>();
    if (!popup) {
        return Result<Outcome>::Fail("there is no question popup in this scene");
    }
    if (!MissionState::PerguntaAberta || popup->mostrandoFim) {
        return Result<Outcome>::Fail("no question is open");
    }
    // The right answer as the loaded question has it ("1" for A when none could be drawn).
    int certa = popup->respostaCerta == "2" ? 2 : popup->respostaCerta == "3" ? 3 : 1;
    int escolha = step.on ? certa : certa % 3 + 1;
    engine::Toggle* toggles[] = {popup->toggleA.Get(), popup->toggleB.Get(), popup->toggleC.Get()};
    const char* nomes[] = {"toggleA", "toggleB", "toggleC"};
    engine::Toggle* toggle = toggles[escolha - 1];
    if (!toggle || !toggle->GetGameObject().ActiveInHierarchy()) {
        return Result<Outcome>::Fail(std::string(nomes[escolha - 1]) + " is hidden");
    }
    TRY(Usable(*toggle, nomes[escolha - 1]));
    // The answer is clicked on first, then the button, each as a person's pointer clicks it.
    if (!toggle->IsOn()) {
        Result<bool> clicked = pointer_.Step(world, toggle->GetGameObject(), nomes[escolha - 1]);
        if (!clicked || !*clicked) return Clicked(clicked);
        if (!toggle->IsOn())
            return Result<Outcome>::Fail(std::string(nomes[escolha - 1]) + " stayed off");
    }
    engine::Button* validar = popup->btnValidar.Get();
    if (!validar || !validar->GetGameObject().ActiveInHierarchy()) {
        return Result<Outcome>::Fail("btnValidar is hidden");
    }
    TRY(Usable(*validar, "btnValidar"));
    return Clicked(pointer_.Step(world, validar->GetGameObject(), "btnValidar"));
}

}  // namespace agente
