// The --drive script against a small scene: each step through a person's calls, and the
// failures a person would meet (hidden or disabled widgets, texts that never show), with typed
// passwords kept masked in messages and logs.
#include <gtest/gtest.h>

#include "app/DriveScript.h"
#include "engine/app/ServiceSet.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/UiBuilder.h"
#include "game/play/JogoJustoEstado.h"
#include "game/play/MissionSessionRuntime.h"
#include "game/play/MissionState.h"
#include "game/play/PerguntaPopupController.h"
#include "game/scenes/SceneBuilders.h"

#include <cstdio>
#include <fstream>
#include <functional>

using namespace engine;
using agente::DriveScript;
using State = DriveScript::State;
using Kind = DriveScript::Step::Kind;

namespace {

// Each of `parent`'s children in a row of its own from the top, as a screen lays them out: a
// click reaches only what it can see.
void Column(GameObject* parent, float rowHeight) {
    // Rows start 10 below the top, one rowHeight apart, and are 10 lower than their pitch, which
    // leaves a gap. With 70, the child at index 12 begins at 10 + 12 * 70 = 850 and is 60 high, so
    // its middle lies at 880.
    float y = -10;
    for (GameObject* child : parent->Children()) {
        RectTransform::Of(*child)->Place({0.5f, 1}, {0, y}, {600, rowHeight - 10}, {0.5f, 1});
        y -= rowHeight;
    }
}

// A login-like scene: typing, a button whose listener changes a label, a masked input, a toggle;
// and buttons a person could not press: one under a curtain, one scrolled out of its list's
// view, one that nothing of takes the pointer.
void BuildLogin(World& w) {
    // The order of the calls below is the order of the rows, because Column places the canvas's
    // children one by one. A widget put in between moves all those after it, and with them the
    // point named in the message for btnTapado.
    GameObject* canvas = &UiBuilder::AddCanvas(w, "Canvas")->GetGameObject();
    InputField* email = UiBuilder::AddInput(canvas, "inputEmail", "Email");
    InputField* password =
        UiBuilder::AddInput(canvas, "inputPassword", "Password", InputField::ContentType::Password);
    Text* feedback = UiBuilder::AddLabel(canvas, "txtFeedback", "");
    UiBuilder::AddToggle(canvas, "toggleRememberMe", "Lembrar", true);
    UiBuilder::AddDropdown(canvas, "dropdownSexo", {"Masculino", "Feminino", "Outro"});
    Button* login = UiBuilder::AddButton(canvas, "btnLogin", "Entrar");
    // Copies the widget pointers, since the listener runs long after this function has returned.
    // The expected password ends in a blank, so a script that trimmed its text would get "Password
    // errada".
    login->onClick.AddListener([=] {
        bool ok = password->GetText() == "segredo 42 ";
        feedback->SetText(ok ? "Olá <color=#00FF00>" + email->GetText() + "</color>"
                             : "Password errada");
    });
    Button* next = UiBuilder::AddButton(canvas, "btnSeguinte", "Seguinte");
    next->onClick.AddListener([&w] { w.LoadScene("MenuScene"); });
    // Hidden here and disabled on the next line: two states with two different messages when
    // clicked.
    UiBuilder::AddButton(canvas, "btnEscondido", "?")->GetGameObject().SetActive(false);
    UiBuilder::AddButton(canvas, "btnDesligado", "x")->interactable = false;
    // Two rows with a button of the same name: a path tells them apart.
    for (const char* row : {"Row1", "Row2"}) {
        GameObject* r = &UiBuilder::AddRect(canvas, row)->GetGameObject();
        Button* b = UiBuilder::AddButton(r, "btnAbrir", "Abrir");
        // The button fills its row, so placing the row also places the button.
        RectTransform::Of(b->GetGameObject())->Stretch();
        // row points to a string literal, which lives as long as the program, so copying the
        // pointer is enough.
        b->onClick.AddListener([=] { feedback->SetText(std::string("aberto ") + row); });
    }
    GameObject* groupObject = &UiBuilder::AddRect(canvas, "Respostas")->GetGameObject();
    auto* group = groupObject->AddComponent<ToggleGroup>();
    // A starts on, and the group keeps one toggle on. Turning A off by itself therefore fails,
    // while turning B on puts A off.
    Toggle* a = UiBuilder::AddToggle(groupObject, "toggleA", "A", true, group);
    Toggle* b = UiBuilder::AddToggle(groupObject, "toggleB", "B", false, group);
    // Each toggle is inset by 300 of the row's 600, A on one side and B on the other, so neither
    // covers the other.
    RectTransform::Of(a->GetGameObject())->Stretch(0, 0, 300, 0);
    RectTransform::Of(b->GetGameObject())->Stretch(300, 0, 0, 0);

    GameObject* curtained = &UiBuilder::AddRect(canvas, "Tapado")->GetGameObject();
    Button* under = UiBuilder::AddButton(curtained, "btnTapado", "Tapado");
    RectTransform::Of(under->GetGameObject())->Stretch();
    // The curtain is added after the button and lies over it. It leaves 200 of the 600 bare, but
    // the middle, where the click is aimed, is covered.
    RectTransform::Of(UiBuilder::AddPanel(curtained, "Cortina", Color::Black())->GetGameObject())
        ->Stretch(0, 0, 200, 0);
    ScrollView* list = UiBuilder::AddScrollView(canvas, "Lista");
    for (const char* name : {"btnPerto", "btnMeio", "btnLonge"}) {
        Button* row = UiBuilder::AddButton(&list->content->GetGameObject(), name, name);
        // Three rows of 150 in a view of 200, the height set at the end: the third starts 300 down
        // or lower, out of view until the list is scrolled.
        RectTransform::Of(row->GetGameObject())->SetHeight(150);
        row->onClick.AddListener([=] { feedback->SetText(std::string("clicado ") + name); });
    }
    Button* ghost = UiBuilder::AddButton(canvas, "btnFantasma", "");
    // Both the image and the label give up the pointer; with either still a target the button
    // could be hit and the message would be another.
    ghost->GetGameObject().GetComponent<Image>()->raycastTarget = false;
    ghost->Label()->raycastTarget = false;
    // Comes after the last widget, since it places only the children that exist when it runs.
    Column(canvas, 70);
    // After Column, which has just made the list 60 high like any other row.
    RectTransform::Of(list->GetGameObject())->SetHeight(200);
}

class DriveScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The services come before any scene is loaded, so a scene's objects find them from the
        // start.
        world.SetServices(&services.Services());
        world.RegisterScene("LoginScene", BuildLogin);
        world.RegisterScene("MenuScene", [](World& w) {
            GameObject* canvas = &UiBuilder::AddCanvas(w, "Canvas")->GetGameObject();
            UiBuilder::AddLabel(canvas, "txtWelcome", "Bem-vindo, agente.");
        });
        // Loaded at once and not at a later frame, so that the tests can look up widgets before
        // the first tick.
        world.LoadSceneNow("LoginScene");
    }

    // Runs the script as the app does: a frame of `dt` wall seconds, then a tick; until it ends,
    // or `until` holds.
    State Drive(DriveScript& script, double limitSeconds = 30, double dt = 1.0 / 30,
                const std::function<bool()>& until = nullptr) {
        // The first tick comes before any frame, so a script can finish without the world moving
        // at all.
        State s = script.Tick(world, wall);
        // The limit is a point on the fixture's clock, not a length of time: a test that drives
        // several scripts passes wall + 5 to give each five more seconds. When the limit or the
        // condition ends the loop, the state returned is still Running.
        while (s == State::Running && wall < limitSeconds && !(until && until())) {
            world.Step(dt);
            wall += dt;
            s = script.Tick(world, wall);
        }
        return s;
    }
    // A script that does not parse fails the test here without stopping it, and an empty one is
    // returned, which finishes at its first tick.
    DriveScript Parsed(const std::string& text) {
        auto r = DriveScript::Parse(text);
        EXPECT_TRUE(r.ok()) << r.message;
        return r.ok() ? std::move(*r) : DriveScript{};
    }
    template <class T>
    T* Widget(const char* path) {
        // Null both when the object is missing and when it lacks that component; callers use the
        // result directly, so the path has to fit the scene.
        GameObject* o = world.Find(path, true);
        return o ? o->GetComponent<T>() : nullptr;
    }

    // Declared before the world, so it is destroyed after it: the world holds a pointer to these
    // services.
    engine::ServiceSet services;
    World world;
    // Runs on through all Drive calls of a test, as a wall clock would, and is never reset between
    // scripts.
    double wall = 0;
};

TEST_F(DriveScriptTest, ParsesStepsAndKeepsTextsExactly) {
    // The first two lines give no step but are counted. The text ends without a line break, so the
    // last line must be read as well.
    DriveScript s = Parsed(
        "# a comment\n"
        "\n"
        "type inputEmail  agente@orbital.pt \r\n"
        "type inputEmail\n"
        "  click Row2/btnAbrir\n"
        "toggle toggleRememberMe off\n"
        "select dropdownSexo 2\n"
        "key Escape down\n"
        "axis Mouse X -0.5\n"
        "app focus-lost\n"
        "wait 1.5\n"
        "wait-scene MenuScene 10\n"
        "wait-text 5  Olá \n"
        "expect-text Bem-vindo, agente.\n"
        "screenshot out dir/shot.png\n"
        "quit");
    const auto& st = s.Steps();
    ASSERT_EQ(st.size(), 14u);
    EXPECT_EQ(st[0].kind, Kind::Type);
    EXPECT_EQ(st[0].line, 3);
    EXPECT_EQ(st[0].name, "inputEmail");
    // Of the two blanks after the name, the first separates and the second belongs to the text.
    EXPECT_EQ(st[0].text, " agente@orbital.pt ");  // spaces kept, the CR dropped
    // A type step with no text is valid and stands for the empty string.
    EXPECT_EQ(st[1].text, "");
    // The blanks in front of the step's word are skipped, unlike those inside a text.
    EXPECT_EQ(st[2].name, "Row2/btnAbrir");
    EXPECT_FALSE(st[3].on);
    EXPECT_EQ(st[4].number, 2);
    EXPECT_EQ(st[5].key, Key::Escape);
    EXPECT_TRUE(st[5].on);
    // An axis name may contain blanks: the last word is the value and all before it is the name.
    EXPECT_EQ(st[6].name, "Mouse X");
    EXPECT_EQ(st[6].number, -0.5);
    EXPECT_EQ(st[7].event, AppEvent::FocusLost);
    EXPECT_EQ(st[8].number, 1.5);
    EXPECT_EQ(st[9].name, "MenuScene");
    EXPECT_EQ(st[10].number, 5);
    // Only one blank after the timeout is taken away; the other one and the one at the end stay.
    EXPECT_EQ(st[10].text, " Olá ");
    EXPECT_EQ(st[11].text, "Bem-vindo, agente.");
    // The file is all the rest of the line, so a path with a blank needs no quotes.
    EXPECT_EQ(st[12].name, "out dir/shot.png");
    EXPECT_EQ(st[13].kind, Kind::Quit);
}

TEST_F(DriveScriptTest, RefusesMalformedLinesNamingTheLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    for (auto c :
         {Case{"click", "line 1: expected \"click NAME\""},
          Case{"\nclick a b", "line 2: expected \"click NAME\""},
          Case{"toggle t maybe", "line 1: expected on or off, not \"maybe\""},
          Case{"select d -1", "line 1: INDEX must be a whole number from 0, not \"-1\""},
          Case{"key f13 down", "line 1: unknown key \"f13\""},
          Case{"key w pressed", "line 1: expected down or up, not \"pressed\""},
          Case{"axis Horizontal", "line 1: expected \"axis AXIS VALUE\""},
          Case{"axis Horizontal fast", "line 1: VALUE must be a number, not \"fast\""},
          Case{"app sleep", "line 1: unknown app event \"sleep\""},
          Case{"wait soon", "line 1: SECONDS must be a number of seconds, not \"soon\""},
          Case{"wait -1", "line 1: SECONDS must be a number of seconds, not \"-1\""},
          Case{"wait-text 5", "line 1: expected \"wait-text TIMEOUT TEXT\""},
          Case{"expect-text", "line 1: expected \"expect-text TEXT\""},
          Case{"quit now", "line 1: quit takes nothing after it"},
          Case{"steer-to-ufo", "line 1: expected \"steer-to-ufo TIMEOUT\""},
          Case{"steer-to-ufo soon", "line 1: TIMEOUT must be a number of seconds, not \"soon\""},
          Case{"answer maybe", "line 1: expected \"answer A|B|C|right|wrong\", not \"maybe\""},
          Case{"answer a", "line 1: expected \"answer A|B|C|right|wrong\", not \"a\""},
          Case{"answer", "line 1: expected \"answer A|B|C|right|wrong\""},
          Case{"dance", "line 1: unknown step \"dance\""}}) {
        auto r = DriveScript::Parse(c.text);
        EXPECT_FALSE(r.ok()) << c.text;
        // The whole message is compared, so rewording one in the parser means changing it here.
        EXPECT_EQ(r.message, c.message) << c.text;
    }
}

TEST_F(DriveScriptTest, LoadNamesTheFile) {
    auto missing = DriveScript::Load("/nonexistent/drive.txt");
    // A file that cannot be read has no line to name, so this message differs in form from the
    // parse error below.
    EXPECT_EQ(missing.message, "cannot read the drive script /nonexistent/drive.txt");
    std::string path = ::testing::TempDir() + "/drive_bad.txt";
    std::ofstream(path) << "click btnLogin\nfly away\n";
    auto bad = DriveScript::Load(path);
    // Load puts the path in front of the parser's own message; the good first line does not hide
    // the bad second one.
    EXPECT_EQ(bad.message, "drive script " + path + ": line 2: unknown step \"fly\"");
    std::remove(path.c_str());
}

TEST_F(DriveScriptTest, DrivesTheSceneThroughAPersonsCalls) {
    DriveScript s = Parsed(
        "type inputEmail agente@orbital.pt\n"
        "type inputPassword segredo 42 \n"  // the trailing space is part of the password
        "toggle toggleRememberMe off\n"
        "toggle toggleRememberMe off\n"  // already off: nothing to do
        "select dropdownSexo 1\n"
        "click btnLogin\n"
        "wait-text 2 Olá agente@orbital.pt\n"
        "expect-text Olá agente\n"
        "click Row2/btnAbrir\n"
        "expect-text aberto Row2\n"
        "scroll-to btnLonge 2\n"
        "click btnLonge\n"
        "expect-text clicado btnLonge\n"
        "toggle toggleB on\n"
        "key w down\n"
        "axis Horizontal -1\n"
        "app background\n"
        "wait 0.5\n"
        "app foreground\n"
        "click btnSeguinte\n"
        "wait-scene MenuScene 2\n"
        "expect-text Bem-vindo\n"
        "quit\n"
        "click never-reached\n");
    // Made before the script runs, so that it sees the lines each step logs.
    LogCapture log;
    // Checked as the steps go by, before the scene changes.
    auto* email = Widget<InputField>("inputEmail");
    auto* password = Widget<InputField>("inputPassword");
    auto* remember = Widget<Toggle>("toggleRememberMe");
    auto* sexo = Widget<Dropdown>("dropdownSexo");
    auto* a = Widget<Toggle>("toggleA");
    std::vector<std::string> emailChanges;
    // Collects each change on its own, which shows that the text arrives character by character
    // and not in one assignment.
    email->onValueChanged.AddListener([&](const std::string& t) { emailChanges.push_back(t); });
    // Set without notifying, so the list is still empty when the script starts, but the field has
    // something to delete.
    email->SetTextWithoutNotify("old");

    // Up to the wait after "app background" (a click takes a frame to press and one to release).
    EXPECT_EQ(Drive(s, 5, 1.0 / 30, [&] { return world.AppAway(); }), State::Running);
    EXPECT_EQ(email->GetText(), "agente@orbital.pt");
    // The type step also leaves the field, as a person would before going on to the next control.
    EXPECT_FALSE(email->IsEditing());
    ASSERT_EQ(emailChanges.size(), 1u + 17u);  // the old text deleted, then each character typed
    EXPECT_EQ(emailChanges.front(), "");
    EXPECT_EQ(password->GetText(), "segredo 42 ");
    EXPECT_FALSE(remember->IsOn());
    EXPECT_EQ(sexo->Value(), 1);
    // Nothing in the script touches A: turning B on switched it off through the group.
    EXPECT_FALSE(a->IsOn());
    // The script has no "key w up", so the key stays held after its step, and the axis below keeps
    // its value in the same way.
    EXPECT_TRUE(services.GetInput().GetKey(Key::W));
    EXPECT_EQ(services.GetInput().GetAxis("Horizontal"), -1);
    EXPECT_TRUE(world.AppAway());

    // The script stands at "wait 0.5" with the app in the background; the second Drive call takes
    // it on from there.
    double waitStarted = wall;
    State end = Drive(s);
    EXPECT_EQ(end, State::Quit) << s.FailureMessage();
    EXPECT_GE(wall - waitStarted, 0.5);  // wall seconds, though game time stood still
    EXPECT_FALSE(world.AppAway());
    EXPECT_EQ(world.CurrentSceneName(), "MenuScene");
    EXPECT_TRUE(world.QuitRequested());
    // A script that has ended keeps its state on later ticks. The step after quit names no
    // existing object and would fail if it were run.
    EXPECT_EQ(s.Tick(world, wall + 1), State::Quit);

    EXPECT_TRUE(log.Contains("[Drive] line 2: type inputPassword ***********"));
    EXPECT_TRUE(log.Contains("[Drive] line 1: type inputEmail agente@orbital.pt"));
    EXPECT_FALSE(log.Contains("segredo"));
}

TEST_F(DriveScriptTest, FailingStepsSayWhyAndStopTheScript) {
    struct Case {
        const char* script;
        const char* message;
    };
    for (auto c : {
             // The cases share one world and run in this order, so none may leave the scene in a
             // state that spoils a later one. The 880 for btnTapado comes from Column: its row
             // starts at 850 and is 60 high. Text for btnLogin and inputNada is starred although
             // neither is a password field: where the target is no text input, or does not exist,
             // the message does not show what was typed.
             Case{"click btnEscondido",
                  "line 1 \"click btnEscondido\" failed: btnEscondido is hidden"},
             Case{"click btnDesligado",
                  "line 1 \"click btnDesligado\" failed: btnDesligado is disabled (not "
                  "interactable)"},
             Case{"click btnTapado",
                  "line 1 \"click btnTapado\" failed: btnTapado is covered at (360, 880) by "
                  "\"Cortina\""},
             Case{"click btnLonge",
                  "line 1 \"click btnLonge\" failed: btnLonge is outside its viewport "
                  "(scroll-to btnLonge brings it into view)"},
             Case{"click btnFantasma",
                  "line 1 \"click btnFantasma\" failed: btnFantasma is not hit-testable "
                  "(nothing of it takes the pointer)"},
             Case{"\nclick btnNada", "line 2 \"click btnNada\" failed: no object named btnNada"},
             Case{"click txtFeedback",
                  "line 1 \"click txtFeedback\" failed: txtFeedback has nothing to click (no "
                  "button, toggle, input or dropdown)"},
             Case{"type btnLogin x",
                  "line 1 \"type btnLogin *\" failed: btnLogin is not a text input"},
             Case{"type inputEmail a\ntype inputNada segredo",
                  "line 2 \"type inputNada *******\" failed: no object named inputNada"},
             Case{"toggle toggleA off",
                  "line 1 \"toggle toggleA off\" failed: toggleA stayed on (its group keeps one "
                  "toggle on)"},
             Case{"select dropdownSexo 3",
                  "line 1 \"select dropdownSexo 3\" failed: dropdownSexo has 3 options"},
             Case{"wait-scene MenuScene 0.5",
                  "line 1 \"wait-scene MenuScene 0.5\" failed: the scene is still \"LoginScene\" "
                  "after 0.5 s"},
             Case{"screenshot a.png",
                  "line 1 \"screenshot a.png\" failed: screenshots need the window (no "
                  "screenshot hook is set)"},
             Case{"answer right",
                  "line 1 \"answer right\" failed: there is no question popup in this scene"},
             Case{"steer-to-ufo 0.5",
                  "line 1 \"steer-to-ufo 0.5\" failed: there is no ship in this scene"},
         }) {
        SCOPED_TRACE(c.script);
        DriveScript s = Parsed(c.script);
        // The clock has moved on from the cases before, so the limit is counted from where it
        // stands now.
        EXPECT_EQ(Drive(s, wall + 5), State::Failed);
        EXPECT_EQ(s.FailureMessage(), c.message);
        // Failed is final as well: another tick does not try the step again.
        EXPECT_EQ(s.Tick(world, wall), State::Failed);
    }
}

TEST_F(DriveScriptTest, WaitTextTimesOutWithTheStepAndTheShownTexts) {
    // The password field is empty at this point, so the click makes the label say "Password
    // errada" and "Olá" never comes.
    DriveScript s = Parsed("click btnLogin\nwait-text 1 Olá");
    double start = wall;
    EXPECT_EQ(Drive(s), State::Failed);
    EXPECT_GE(wall - start, 1.0);
    // The second itself plus the few frames the click takes at 1/30 s each; the upper bound shows
    // that the step gives up promptly.
    EXPECT_LT(wall - start, 1.2);
    const std::string& m = s.FailureMessage();
    // Only the start of the message is fixed; the list of texts after it depends on everything the
    // scene shows.
    EXPECT_EQ(
        m.rfind("line 2 \"wait-text 1 Olá\" failed: no shown text contained \"Olá\" within 1 s; "
                "shown texts: ",
                0),
        0u)
        << m;
    EXPECT_NE(m.find("\"Password errada\""), std::string::npos) << m;
}

TEST_F(DriveScriptTest, TextTypedIntoAMaskedInputStaysMaskedWhenItFails) {
    // Makes the step fail at the field itself, the case in which the text could slip into the
    // failure message.
    Widget<InputField>("inputPassword")->interactable = false;
    DriveScript s = Parsed("type inputPassword segredo");
    LogCapture log;
    EXPECT_EQ(Drive(s), State::Failed);
    EXPECT_EQ(s.FailureMessage(),
              "line 1 \"type inputPassword *******\" failed: inputPassword is not interactable");
    EXPECT_FALSE(log.Contains("segredo"));
}

TEST_F(DriveScriptTest, ScreenshotStepsCallTheHook) {
    DriveScript s = Parsed("screenshot shots/login.png\nscreenshot full.png");
    std::vector<std::string> files;
    // Stands in for the window. It accepts the first file and refuses the second, so one run
    // covers both answers.
    s.screenshotHook = [&](const std::string& file) {
        files.push_back(file);
        return file == "full.png" ? Status::Fail("disk full") : Status::Ok();
    };
    EXPECT_EQ(Drive(s), State::Failed);
    // Both names in order: a successful hook lets the script go on to its next step.
    EXPECT_EQ(files, (std::vector<std::string>{"shots/login.png", "full.png"}));
    // The step and its line come from the script, the reason after "failed:" from the status the
    // hook returned.
    EXPECT_EQ(s.FailureMessage(), "line 2 \"screenshot full.png\" failed: disk full");
}

TEST_F(DriveScriptTest, AScriptWithoutQuitFinishes) {
    DriveScript s = Parsed("wait 0.2\nexpect-text Entrar");
    // Finished, not Quit: the steps ran out, and the world is not asked to close.
    EXPECT_EQ(Drive(s), State::Finished);
    EXPECT_FALSE(world.QuitRequested());
    // With no steps the very first tick ends the script.
    EXPECT_EQ(Parsed("").Tick(world, 0), State::Finished);
}

}  // namespace

namespace {

// Cards whose controls sit at different depths and repeat the same names and words.
void BuildCards(World& w) {
    GameObject* canvas = &UiBuilder::AddCanvas(w, "Canvas")->GetGameObject();
    GameObject* content = &UiBuilder::AddRect(canvas, "Content")->GetGameObject();
    // Both cards hold the same names and words, so only a path through the card tells one button
    // from the other.
    for (int id : {3, 7}) {
        GameObject* card =
            &UiBuilder::AddRect(content, "Card_" + std::to_string(id))->GetGameObject();
        GameObject* panel = &UiBuilder::AddRect(card, "Painel")->GetGameObject();
        Text* msg = UiBuilder::AddLabel(panel, "txtMensagem", "A carregar...");
        Button* b = UiBuilder::AddButton(panel, "btnAcao", "Inscrever");
        // Each button writes its own card's number, so the label shows which of the two was really
        // pressed.
        b->onClick.AddListener([msg, id] { msg->SetText("Inscrito " + std::to_string(id)); });
        // A namesake deeper down must not win over the nearer one.
        GameObject* deep = &UiBuilder::AddRect(card, "Fundo")->GetGameObject();
        // This panel is empty. If "Card_3/Painel" led here instead, no text would be found in it
        // and the scoped wait would time out.
        UiBuilder::AddRect(&UiBuilder::AddRect(deep, "Mais")->GetGameObject(), "Painel");
    }
    RectTransform::Of(*content)->Stretch();
    // Cards of 190 at a pitch of 200 do not overlap, so neither covers the other's button.
    Column(content, 200);
}

class DriveScriptCardsTest : public DriveScriptTest {
protected:
    void SetUp() override {
        // The base sets up the services and loads the login scene, which the second load then
        // replaces with the cards.
        DriveScriptTest::SetUp();
        world.RegisterScene("Cards", BuildCards);
        world.LoadSceneNow("Cards");
    }
};

TEST_F(DriveScriptCardsTest, PathsSearchEveryDescendantAndTextStepsCanBeScoped) {
    // "Card_7/btnAcao" leaves out the panel in between: each part of a path may lie at any depth
    // below the one before. The full path from the canvas works as well.
    DriveScript s = Parsed(
        "click Card_7/btnAcao\n"
        "wait-text-in Card_7 1 Inscrito 7\n"
        "wait-text-in Card_3/Painel 1 A carregar\n"
        "click Canvas/Card_3/Painel/btnAcao\n"
        "wait-text-in Card_3 1 Inscrito 3\n");
    EXPECT_EQ(Drive(s), State::Finished) << s.FailureMessage();

    // The text shows elsewhere, not in the card named: the step waits, then says what it saw.
    DriveScript missing = Parsed("wait-text-in Card_3 0.5 Inscrito 7");
    // Card_7 does show "Inscrito 7", so a wait that ignored its scope would pass.
    EXPECT_EQ(Drive(missing, wall + 5), State::Failed);
    // Card_3 shows "Inscrito 3" because the script above pressed its button in this same world.
    EXPECT_EQ(missing.FailureMessage(),
              "line 1 \"wait-text-in Card_3 0.5 Inscrito 7\" failed: no text shown in Card_3 "
              "contained \"Inscrito 7\" within 0.5 s; it shows \"Inscrito 3\", \"Inscrever\"");
    // A missing object is waited for like a missing text, since it may still appear, and then gets
    // a message of its own. The click after it is not reached.
    DriveScript nowhere = Parsed("wait-text-in Card_9 0.2 x\nclick Card_9/btnAcao");
    EXPECT_EQ(Drive(nowhere, wall + 5), State::Failed);
    EXPECT_EQ(nowhere.FailureMessage(),
              "line 1 \"wait-text-in Card_9 0.2 x\" failed: no shown object named Card_9 within "
              "0.2 s");
    // In turn: no timeout and no text, a timeout without a text, and a timeout that is not a
    // number.
    for (const char* bad :
         {"wait-text-in Card_3", "wait-text-in Card_3 1", "wait-text-in Card_3 x y"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(DriveScript::Parse(bad).ok());
    }
}

}  // namespace

namespace {

TEST_F(DriveScriptCardsTest, WaitUsableWaitsForAControlAPersonCouldUse) {
    // Only interactable is off; the button is still shown, so the message has to give that reason
    // and not a missing object.
    Widget<Button>("Card_3/Painel/btnAcao")->interactable = false;
    DriveScript waits = Parsed("wait-usable Card_3/btnAcao 0.3");
    EXPECT_EQ(Drive(waits, wall + 5), State::Failed);
    EXPECT_EQ(waits.FailureMessage(),
              "line 1 \"wait-usable Card_3/btnAcao 0.3\" failed: Card_3/btnAcao is not "
              "interactable after 0.3 s");
    DriveScript later = Parsed("wait-usable Card_3/btnAcao 5\nclick Card_3/btnAcao");
    // This tick starts the wait while the button is still disabled. Enabled first, it would
    // satisfy the step at once and no waiting would be tested.
    later.Tick(world, wall);
    Widget<Button>("Card_3/Painel/btnAcao")->interactable = true;
    // The click after the wait has to succeed too, so usable means that a click gets through.
    EXPECT_EQ(Drive(later), State::Finished) << later.FailureMessage();
    DriveScript none = Parsed("wait-usable Card_9 0.2");
    EXPECT_EQ(Drive(none, wall + 5), State::Failed);
    EXPECT_EQ(none.FailureMessage(),
              "line 1 \"wait-usable Card_9 0.2\" failed: no shown object named Card_9 after 0.2 s");
}

}  // namespace

// The answer steps on the gameplay popup: by letter, the toggle of that letter; in fair play,
// where the key stays on the server until the question is answered, "right" and "wrong" fail
// saying the device cannot know.
class DriveAnswerTest : public DriveScriptTest {
protected:
    void SetUp() override {
        // Does not call the base SetUp, so neither the login scene nor the menu exists here, and
        // the services have to be set again.
        world.SetServices(&services.Services());
        world.RegisterScene("SampleScene", agente::BuildSampleScene);
        // The mission's session is in place before the scene loads, so the scene's objects find it
        // from their first frame.
        agente::MissionSessionRuntime::Of(services.Services())
            .Set(services.GetPreferences(), 5, 9, "sess-drive-answer");
        world.LoadSceneNow("SampleScene");
        world.Step(1.0 / 30);
        popup = world.FindObjectOfType<agente::PerguntaPopupController>();
        // A fatal failure in SetUp keeps the test body from running, where popup is used without a
        // check.
        ASSERT_NE(popup, nullptr);
        // A question open, its toggles shown.
        popup->AbrirPergunta("Europa");
        world.Step(1.0 / 30);
        // Confirms that a question is really open; without one an answer step would fail for
        // another reason than the one tested.
        ASSERT_TRUE(agente::MissionState::Of(services.Services()).PerguntaAberta);
    }
    // Owned by the loaded scene; it stays valid as long as no test loads another.
    agente::PerguntaPopupController* popup = nullptr;
};

TEST_F(DriveAnswerTest, ALetterTurnsItsToggleOnAndRightOrWrongFailInFairPlay) {
    DriveScript b = Parsed("answer B");
    // The step stores the letter as a number; B is 2.
    EXPECT_EQ(b.Steps()[0].number, 2);
    // What the button does is the popup's: here it only has to be pressed.
    bool validated = false;
    // Replacing the listeners keeps the popup's own validation from running. The toggle is read at
    // the moment of the press, so validated becomes true only if B was on before the button was
    // pressed.
    popup->btnValidar->onClick.ReplaceListeners([&] { validated = popup->toggleB->IsOn(); });
    EXPECT_EQ(Drive(b, wall + 5), State::Finished) << b.FailureMessage();
    EXPECT_TRUE(validated) << "B on, then the button";

    // Switched on after the letter was answered, with the popup still in the scene. From here on
    // the words must be refused, because the device has no key to translate them into a letter.
    agente::JogoJustoEstado::Of(services.Services()).ativa = true;
    for (const char* step : {"answer right", "answer wrong"}) {
        DriveScript s = Parsed(step);
        // Fails at the step itself and offers the letters as the way out, which do not depend on
        // knowing the key.
        EXPECT_EQ(Drive(s, wall + 5), State::Failed);
        EXPECT_EQ(s.FailureMessage(),
                  "line 1 \"" + std::string(step) +
                      "\" failed: in fair play the device does not know which answer is right "
                      "(the server keeps the key until the question is answered): answer A, B "
                      "or C");
    }
}
