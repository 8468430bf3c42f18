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

// Parses one line (not blank, not a comment) into `step`; returns an error text or "".
std::string ParseLine(std::string_view line, DriveScript::Step& step) {
    auto [command, rest] = Head(line);
    auto words = Words(rest);
    auto wordCount = [&](size_t n, const char* usage) -> std::string {
        return words.size() == n ? "" : std::string("expected \"") + usage + "\"";
    };
    auto seconds = [&](std::string_view w, double& out, const char* what) -> std::string {
        if (!Number(w, out) || out < 0)
            return std::string(what) + " must be a number of seconds, not " + Quoted(w);
        return "";
    };

    if (command == "type") {
        step.kind = Kind::Type;
        auto [name, text] = Head(rest);
        if (name.empty()) return "expected \"type NAME TEXT\"";
        step.name = std::string(name);
        step.text = std::string(text);
        return "";
    }
    if (command == "click") {
        step.kind = Kind::Click;
        if (auto e = wordCount(1, "click NAME"); !e.empty()) return e;
        step.name = std::string(words[0]);
        return "";
    }
    if (command == "toggle") {
        step.kind = Kind::Toggle;
        if (auto e = wordCount(2, "toggle NAME on|off"); !e.empty()) return e;
        if (words[1] != "on" && words[1] != "off")
            return "expected on or off, not " + Quoted(words[1]);
        step.name = std::string(words[0]);
        step.on = words[1] == "on";
        return "";
    }
    if (command == "select") {
        step.kind = Kind::Select;
        if (auto e = wordCount(2, "select NAME INDEX"); !e.empty()) return e;
        int index = -1;
        auto [end, ec] = std::from_chars(words[1].data(), words[1].data() + words[1].size(), index);
        if (ec != std::errc() || end != words[1].data() + words[1].size() || index < 0)
            return "INDEX must be a whole number from 0, not " + Quoted(words[1]);
        step.name = std::string(words[0]);
        step.number = index;
        return "";
    }
    if (command == "key") {
        step.kind = Kind::Key;
        if (auto e = wordCount(2, "key KEY down|up"); !e.empty()) return e;
        step.key = engine::KeyFromName(words[0]);
        if (step.key == engine::Key::Unknown) return "unknown key " + Quoted(words[0]);
        if (words[1] != "down" && words[1] != "up")
            return "expected down or up, not " + Quoted(words[1]);
        step.name = std::string(words[0]);
        step.on = words[1] == "down";
        return "";
    }
    if (command == "axis") {
        step.kind = Kind::Axis;
        if (words.size() < 2) return "expected \"axis AXIS VALUE\"";
        if (!Number(words.back(), step.number))
            return "VALUE must be a number, not " + Quoted(words.back());
        for (size_t i = 0; i + 1 < words.size(); ++i) {
            if (i) step.name += ' ';
            step.name += words[i];
        }
        return "";
    }
    if (command == "app") {
        step.kind = Kind::App;
        if (auto e = wordCount(1, "app background|foreground|focus-lost|focus-gained"); !e.empty())
            return e;
        for (auto ev : {engine::AppEvent::Background, engine::AppEvent::Foreground,
                        engine::AppEvent::FocusLost, engine::AppEvent::FocusGained})
            if (words[0] == engine::AppEventName(ev)) {
                step.event = ev;
                return "";
            }
        return "unknown app event " + Quoted(words[0]);
    }
    if (command == "wait") {
        step.kind = Kind::Wait;
        if (auto e = wordCount(1, "wait SECONDS"); !e.empty()) return e;
        return seconds(words[0], step.number, "SECONDS");
    }
    if (command == "wait-scene") {
        step.kind = Kind::WaitScene;
        if (auto e = wordCount(2, "wait-scene SCENE TIMEOUT"); !e.empty()) return e;
        step.name = std::string(words[0]);
        return seconds(words[1], step.number, "TIMEOUT");
    }
    if (command == "wait-text") {
        step.kind = Kind::WaitText;
        auto [timeout, text] = Head(rest);
        if (timeout.empty() || text.empty()) return "expected \"wait-text TIMEOUT TEXT\"";
        step.text = std::string(text);
        return seconds(timeout, step.number, "TIMEOUT");
    }
    if (command == "scroll-to") {
        step.kind = Kind::ScrollTo;
        if (auto e = wordCount(2, "scroll-to NAME TIMEOUT"); !e.empty()) return e;
        step.name = std::string(words[0]);
        return seconds(words[1], step.number, "TIMEOUT");
    }
    if (command == "wait-usable") {
        step.kind = Kind::WaitUsable;
        if (auto e = wordCount(2, "wait-usable NAME TIMEOUT"); !e.empty()) return e;
        step.name = std::string(words[0]);
        return seconds(words[1], step.number, "TIMEOUT");
    }
    if (command == "wait-text-in") {
        step.kind = Kind::WaitTextIn;
        auto [name, more] = Head(rest);
        auto [timeout, text] = Head(more);
        if (name.empty() || timeout.empty() || text.empty())
            return "expected \"wait-text-in NAME TIMEOUT TEXT\"";
        step.name = std::string(name);
        step.text = std::string(text);
        return seconds(timeout, step.number, "TIMEOUT");
    }
    if (command == "expect-text") {
        step.kind = Kind::ExpectText;
        if (rest.empty()) return "expected \"expect-text TEXT\"";
        step.text = std::string(rest);
        return "";
    }
    if (command == "quit") {
        step.kind = Kind::Quit;
        return words.empty() ? "" : "quit takes nothing after it";
    }
    if (command == "screenshot") {
        step.kind = Kind::Screenshot;
        if (IsBlank(rest)) return "expected \"screenshot FILE\"";
        step.name = std::string(rest);
        return "";
    }
    if (command == "steer-to-ufo") {
        step.kind = Kind::SteerToUfo;
        if (auto e = wordCount(1, "steer-to-ufo TIMEOUT"); !e.empty()) return e;
        return seconds(words[0], step.number, "TIMEOUT");
    }
    if (command == "answer") {
        step.kind = Kind::Answer;
        if (auto e = wordCount(1, "answer right|wrong"); !e.empty()) return e;
        if (words[0] != "right" && words[0] != "wrong")
            return "expected \"answer right|wrong\", not " + Quoted(words[0]);
        step.on = words[0] == "right";
        return "";
    }
    return "unknown step " + Quoted(command);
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
engine::GameObject* Target(engine::World& world, const std::string& name, std::string& why) {
    if (auto* o = FindPath(world, name, false)) return o;
    why = FindPath(world, name, true) ? name + " is hidden" : "no object named " + name;
    return nullptr;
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

// Why a person could not use `s` now, or "".
std::string Unusable(const engine::Selectable& s, const std::string& name) {
    if (!s.Enabled()) return name + " is disabled";
    if (!s.interactable) return name + " is not interactable";
    if (!s.IsInteractable()) return name + " cannot be used now (its scene is being left)";
    return "";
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
        if (std::string why = ParseLine(line, step); !why.empty())
            return Result<DriveScript>::Fail("line " + std::to_string(number) + ": " + why);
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
        std::string why;
        Outcome outcome = Run(step, world, wallSeconds - stepStart_, why);
        if (outcome == Outcome::Wait) return state_;
        if (outcome == Outcome::Fail) {
            failure_ = "line " + std::to_string(step.line) + " " + Quoted(Printed(step, world)) +
                       " failed: " + why;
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

DriveScript::Outcome DriveScript::Run(const Step& step, engine::World& world, double elapsed,
                                      std::string& why) {
    auto fail = [&](std::string reason) {
        why = std::move(reason);
        return Outcome::Fail;
    };
    switch (step.kind) {
        case Kind::Type: {
            auto* o = Target(world, step.name, why);
            if (!o) return Outcome::Fail;
            auto* input = o->GetComponent<engine::InputField>();
            if (!input) return fail(step.name + " is not a text input");
            if (auto e = Unusable(*input, step.name); !e.empty()) return fail(e);
            if (input->readOnly) return fail(step.name + " is read-only");
            if (!input->Activate()) return fail(step.name + " would not take the focus");
            input->SelectAll();
            if (input->HasSelection()) input->Backspace();
            int typed = input->TypeText(step.text);
            int wanted = int(engine::Utf8::Count(step.text));
            if (typed < wanted)
                engine::Log::Warning("[Drive] " + step.name + " took " + std::to_string(typed) +
                                     " of " + std::to_string(wanted) + " characters");
            input->Deactivate();
            return Outcome::Done;
        }
        case Kind::Click: {
            auto* o = Target(world, step.name, why);
            if (!o) return Outcome::Fail;
            engine::Selectable* target = o->GetComponent<engine::Button>();
            if (!target) target = o->GetComponent<engine::Toggle>();
            if (!target) target = o->GetComponent<engine::InputField>();
            if (!target) target = o->GetComponent<engine::Dropdown>();
            if (!target)
                return fail(step.name +
                            " has nothing to click (no button, toggle, input or dropdown)");
            if (auto e = Unusable(*target, step.name); !e.empty()) return fail(e);
            bool done = false;
            if (auto* b = dynamic_cast<engine::Button*>(target))
                done = b->Click();
            else if (auto* t = dynamic_cast<engine::Toggle*>(target))
                done = t->Click();
            else if (auto* in = dynamic_cast<engine::InputField*>(target))
                done = in->Activate();
            else if (auto* d = dynamic_cast<engine::Dropdown*>(target))
                done = d->Show();
            return done ? Outcome::Done : fail(step.name + " did not take the click");
        }
        case Kind::Toggle: {
            auto* o = Target(world, step.name, why);
            if (!o) return Outcome::Fail;
            auto* toggle = o->GetComponent<engine::Toggle>();
            if (!toggle) return fail(step.name + " is not a toggle");
            if (auto e = Unusable(*toggle, step.name); !e.empty()) return fail(e);
            if (toggle->IsOn() != step.on) toggle->Click();
            if (toggle->IsOn() != step.on)
                return fail(step.name + " stayed " + (toggle->IsOn() ? "on" : "off") +
                            " (its group keeps one toggle on)");
            return Outcome::Done;
        }
        case Kind::Select: {
            auto* o = Target(world, step.name, why);
            if (!o) return Outcome::Fail;
            auto* dropdown = o->GetComponent<engine::Dropdown>();
            if (!dropdown) return fail(step.name + " is not a dropdown");
            if (auto e = Unusable(*dropdown, step.name); !e.empty()) return fail(e);
            int count = int(dropdown->Options().size());
            if (int(step.number) >= count)
                return fail(step.name + " has " + std::to_string(count) + " options");
            dropdown->Choose(int(step.number));
            return Outcome::Done;
        }
        case Kind::Key:
            input->SetKey(step.key, step.on);
            return Outcome::Done;
        case Kind::Axis:
            input->SetAxisOverride(step.name, float(step.number));
            return Outcome::Done;
        case Kind::App:
            world.PostAppEvent(step.event);
            return Outcome::Done;
        case Kind::Wait:
            return elapsed >= step.number ? Outcome::Done : Outcome::Wait;
        case Kind::WaitScene:
            // A person meets a scene once it is on screen: its components have started and its
            // first-frame work is done.
            if (world.CurrentSceneName() == step.name && world.FramesSinceSceneLoad() >= 2)
                return Outcome::Done;
            if (elapsed < step.number) return Outcome::Wait;
            return fail("the scene is still " + Quoted(world.CurrentSceneName()) + " after " +
                        SecondsText(step.number));
        case Kind::WaitText:
            if (AnyShownTextContains(world, step.text)) return Outcome::Done;
            if (elapsed < step.number) return Outcome::Wait;
            return fail("no shown text contained " + Quoted(step.text) + " within " +
                        SecondsText(step.number) + "; " + ShownTextsList(world));
        case Kind::ScrollTo: {
            // As a person swipes: a wheel step a frame towards NAME until it shows in its list.
            engine::GameObject* o = FindPath(world, step.name, true);
            engine::ScrollView* view = o ? o->GetComponentInParent<engine::ScrollView>() : nullptr;
            auto* rect = o ? engine::RectTransform::Of(*o) : nullptr;
            auto* viewRect = view ? engine::RectTransform::Of(view->GetGameObject()) : nullptr;
            if (o && rect && viewRect) {
                engine::UiRect r = rect->CanvasRect(), v = viewRect->CanvasRect();
                bool inside = r.y >= v.y && r.y + r.height <= v.y + v.height;
                if (inside && o->ActiveInHierarchy()) return Outcome::Done;
                if (elapsed < step.number) {
                    float c = r.y + r.height / 2, vc = v.y + v.height / 2;
                    view->Scroll({0, c < vc ? -1.0f : 1.0f});
                    return Outcome::Wait;
                }
                return fail(step.name + " is still out of view after " + SecondsText(step.number));
            }
            if (elapsed < step.number) return Outcome::Wait;
            return fail(o ? step.name + " is not inside a scroll view"
                          : "no object named " + step.name + " after " + SecondsText(step.number));
        }
        case Kind::WaitUsable: {
            // A control a person could use now: shown, and interactable when it is one.
            engine::GameObject* o = FindPath(world, step.name, false);
            std::string e = o ? "" : "no shown object named " + step.name;
            if (o)
                for (auto& c : o->Components())
                    if (auto* sel = dynamic_cast<engine::Selectable*>(c.get())) {
                        e = Unusable(*sel, step.name);
                        break;
                    }
            if (e.empty()) return Outcome::Done;
            if (elapsed < step.number) return Outcome::Wait;
            return fail(e + " after " + SecondsText(step.number));
        }
        case Kind::WaitTextIn: {
            engine::GameObject* scope = FindPath(world, step.name, false);
            std::vector<std::string> shown;
            if (scope) shown = ShownTextsIn(*scope);
            for (const auto& t : shown)
                if (t.find(step.text) != std::string::npos) return Outcome::Done;
            if (elapsed < step.number) return Outcome::Wait;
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
            if (AnyShownTextContains(world, step.text)) return Outcome::Done;
            return fail("no shown text contains " + Quoted(step.text) + "; " +
                        ShownTextsList(world));
        case Kind::Quit:
            world.RequestQuit();
            return Outcome::Done;
        case Kind::SteerToUfo:
            return SteerToUfo(step, world, elapsed, why);
        case Kind::Answer:
            return Answer(step, world, why);
        case Kind::Screenshot: {
            if (!screenshotHook)
                return fail("screenshots need the window (no screenshot hook is set)");
            engine::Status s = screenshotHook(step.name);
            return s.ok ? Outcome::Done : fail(s.message);
        }
    }
    return fail("unknown step");
}

DriveScript::Outcome DriveScript::SteerToUfo(const Step& step, engine::World& world, double elapsed,
                                             std::string& why) {
    auto release = [&] {
        input->ClearAxisOverride("Horizontal");
        input->ClearAxisOverride("Vertical");
    };
    if (MissionState::PerguntaAberta && !MissionState::MissaoTerminada) {
        release();
        return Outcome::Done;
    }
    if (elapsed >= step.number) {
        release();
        why = "the question popup did not open within " + SecondsText(step.number);
        return Outcome::Fail;
    }
    if (MissionState::MissaoTerminada) {
        release();
        why = "the mission is over; there is no UFO to reach";
        return Outcome::Fail;
    }
    auto* nave = world.FindObjectOfType<NaveSphereController>();
    auto* spawn = world.FindObjectOfType<UfoSpawnManager>();
    engine::GameObject* ufo = spawn ? spawn->CurrentUfo() : nullptr;
    if (!nave || !ufo) {
        release();
        why = nave ? "there is no UFO in this scene" : "there is no ship in this scene";
        return Outcome::Fail;
    }
    // Before "GO" the UFO is hidden: the stick stays still until there is something to fly to.
    if (!ufo->ActiveInHierarchy() || !MissionState::MissaoAtiva) {
        input->SetAxisOverride("Horizontal", 0);
        input->SetAxisOverride("Vertical", 0);
        return Outcome::Wait;
    }
    const engine::Transform& t = nave->GetTransform();
    engine::Vector3 p = t.Position();
    engine::Vector3 n = p.Normalized();
    engine::Vector3 frente = engine::ProjectOnPlane(t.Forward(), n).Normalized();
    engine::Vector3 lado = engine::Cross(n, frente).Normalized();
    engine::Vector3 rumo = engine::ProjectOnPlane(ufo->GetTransform().Position() - p, n);
    if (engine::Dot(rumo, rumo) > 1e-6f) rumo = rumo.Normalized();
    input->SetAxisOverride("Horizontal", engine::Dot(rumo, lado));
    input->SetAxisOverride("Vertical", engine::Dot(rumo, frente));
    return Outcome::Wait;
}

DriveScript::Outcome DriveScript::Answer(const Step& step, engine::World& world, std::string& why) {
    auto* popup = world.FindObjectOfType<PerguntaPopupController>();
    if (!popup) {
        why = "there is no question popup in this scene";
        return Outcome::Fail;
    }
    if (!MissionState::PerguntaAberta || popup->mostrandoFim) {
        why = "no question is open";
        return Outcome::Fail;
    }
    // The right answer as the loaded question has it ("1" for A when none could be drawn).
    int certa = popup->respostaCerta == "2" ? 2 : popup->respostaCerta == "3" ? 3 : 1;
    int escolha = step.on ? certa : certa % 3 + 1;
    engine::Toggle* toggles[] = {popup->toggleA.Get(), popup->toggleB.Get(), popup->toggleC.Get()};
    const char* nomes[] = {"toggleA", "toggleB", "toggleC"};
    engine::Toggle* toggle = toggles[escolha - 1];
    if (!toggle || !toggle->GetGameObject().ActiveInHierarchy()) {
        why = std::string(nomes[escolha - 1]) + " is hidden";
        return Outcome::Fail;
    }
    if (auto e = Unusable(*toggle, nomes[escolha - 1]); !e.empty()) {
        why = e;
        return Outcome::Fail;
    }
    if (!toggle->IsOn()) toggle->Click();
    engine::Button* validar = popup->btnValidar.Get();
    if (!validar || !validar->GetGameObject().ActiveInHierarchy()) {
        why = "btnValidar is hidden";
        return Outcome::Fail;
    }
    if (auto e = Unusable(*validar, "btnValidar"); !e.empty()) {
        why = e;
        return Outcome::Fail;
    }
    if (!validar->Click()) {
        why = "btnValidar did not take the click";
        return Outcome::Fail;
    }
    return Outcome::Done;
}

}  // namespace agente
