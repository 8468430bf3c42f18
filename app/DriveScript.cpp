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
#include "engine/ui/Toggle.h"
#include "engine/ui/UiDump.h"
#include "engine/ui/Utf8.h"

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
    return "\"" + std::string(s) + "\"";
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
    return Status::Fail("unknown step " + Quoted(command));
}

// The object a person would act on: a shown one first; a hidden one only to say it is hidden.
Result<engine::GameObject*> Target(engine::World& world, const std::string& name) {
    if (auto* o = world.Find(name)) return Result<engine::GameObject*>::Ok(o);
    return Result<engine::GameObject*>::Fail(world.Find(name, true) ? name + " is hidden"
                                                                    : "no object named " + name);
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
    engine::GameObject* o = world.Find(step.name, true);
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
            if (!input->Activate()) return fail(step.name + " would not take the focus");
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
            engine::GameObject* o = *found;
            engine::Selectable* target = o->GetComponent<engine::Button>();
            if (!target) target = o->GetComponent<engine::Toggle>();
            if (!target) target = o->GetComponent<engine::InputField>();
            if (!target) target = o->GetComponent<engine::Dropdown>();
            if (!target)
                return fail(step.name +
                            " has nothing to click (no button, toggle, input or dropdown)");
            TRY(Usable(*target, step.name));
            bool done = false;
            if (auto* b = dynamic_cast<engine::Button*>(target))
                done = b->Click();
            else if (auto* t = dynamic_cast<engine::Toggle*>(target))
                done = t->Click();
            else if (auto* in = dynamic_cast<engine::InputField*>(target))
                done = in->Activate();
            else if (auto* d = dynamic_cast<engine::Dropdown*>(target))
                done = d->Show();
            return done ? finished() : fail(step.name + " did not take the click");
        }
        case Kind::Toggle: {
            Result<engine::GameObject*> found = Target(world, step.name);
            TRY(found);
            engine::GameObject* o = *found;
            auto* toggle = o->GetComponent<engine::Toggle>();
            if (!toggle) return fail(step.name + " is not a toggle");
            TRY(Usable(*toggle, step.name));
            if (toggle->IsOn() != step.on) toggle->Click();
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
            dropdown->Choose(int(step.number));
            return finished();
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
        case Kind::ExpectText:
            if (AnyShownTextContains(world, step.text)) return finished();
            return fail("no shown text contains " + Quoted(step.text) + "; " +
                        ShownTextsList(world));
        case Kind::Quit:
            world.RequestQuit();
            return finished();
        case Kind::Screenshot: {
            if (!screenshotHook)
                return fail("screenshots need the window (no screenshot hook is set)");
            engine::Status s = screenshotHook(step.name);
            return s.ok ? finished() : fail(s.message);
        }
    }
    return fail("unknown step");
}

}  // namespace agente
