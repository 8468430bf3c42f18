// The registration scene against a scripted loopback server: the local checks in order, the
// birth-date lists, the draft kept across the terms and login scenes (passwords only in the
// protected store), the form as the server receives it, and the server's answers.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/WallClock.h"
#include "engine/storage/CredentialStore.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/account/DataNascimentoListas.h"
#include "game/account/RegisterApi.h"
#include "game/account/RegisterManager.h"
#include "game/scenes/GameScenes.h"
#include "tests/game/account/SessionTestSupport.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ScriptedServer.h"

using namespace agente;
using sessiontest::AllFileBytes;
using sessiontest::Json;
using testsupport::GameHarness;
using testsupport::ScriptedServer;

namespace {

constexpr const char* kRegisterPath = "/api/register.php";

// Each test gets a fresh server and harness, so nothing carries over between tests. Within one
// test they are shared by every Open(), so stores, request counts and queued answers run on
// through case loops. The helpers drive the widgets by name as a player would, then the tests read
// the result from the feedback text, the two stores and the requests the server recorded.
class RegisterManagerTest : public ::testing::Test {
public:  // the case tables act on the fixture
    RegisterManagerTest() : harness(server.BaseUrl()) {
        // The date is fixed because the year list and the age check depend on it: on 1 June 2026
        // the newest year offered is 2008, and a birth date of 2 June 2008 is still 17.
        harness.Clock().Set({2026, 6, 1, 12, 0, 0});
        RegisterGameScenes(harness.World());
        // This is the standing answer, a success. Tests that need another one put it in front with
        // Once for a single request.
        server.On("POST", kRegisterPath,
                  Json(R"({"ok":true,"msg":"Conta criada.","id_usuario":9})"));
    }

    // Opens the registration scene, with the registration client placed as the boot does, and
    // lets its controller start.
    void Open() {
        // Tests call Open several times, and one case destroys the client, so it is created only
        // when none is there: a second Open adds no duplicate, and a missing client comes back.
        if (!RegisterApi::Instance(harness.World()))
            harness.World().CreateObject("RegisterApi")->AddComponent<RegisterApi>();
        harness.World().LoadSceneNow("RegistarScene");
        harness.Step();
    }
    // Closes and reopens both stores on their files, as a new run of the app does.
    void RestartStores() {
        auto& prefs = harness.Prefs();
        // The path is copied out before Close, as the same file has to be opened again.
        std::string path = prefs.Path();
        prefs.Close();
        ASSERT_TRUE(prefs.Open(path).ok);
        auto& creds = harness.Credentials();
        creds.Close();
        // The file backend keeps the credentials under the harness's data folder, which is the
        // folder the disk scans read.
        ASSERT_TRUE(creds.Open(harness.Data().Path(), engine::CredentialBackend::File).ok);
    }
    // Waits for a scene change that a click has asked for, then runs one more step so the new
    // scene's controllers have started before the test touches its widgets. An ASSERT failing in
    // here returns from this helper only; the test goes on with the failure recorded.
    void OpenAgain(const char* scene) {
        ASSERT_TRUE(harness.RunUntil([&] { return harness.World().CurrentSceneName() == scene; }))
            << scene;
        harness.Step();
    }

    template <class W>
    W* Widget(const char* name) {
        // Gives null both when no object has the name and when the object lacks the component.
        // Type, Choose and Click assert on that, so a renamed widget is reported by name.
        engine::GameObject* o = harness.World().Find(name, true);
        return o ? o->GetComponent<W>() : nullptr;
    }
    engine::InputField* Input(const char* name) { return Widget<engine::InputField>(name); }
    engine::Dropdown* List(const char* name) { return Widget<engine::Dropdown>(name); }
    engine::Toggle* Terms() { return Widget<engine::Toggle>("toggleAceitoTermos"); }
    // The login scene names its message text the same way, so this also reads the outcome shown
    // there after a successful registration.
    std::string Feedback() { return Widget<engine::Text>("txtFeedback")->GetText(); }
    // A person's typing: focus, replace everything, leave.
    void Type(const char* name, const std::string& text) {
        engine::InputField* f = Input(name);
        ASSERT_NE(f, nullptr) << name;
        ASSERT_TRUE(f->Activate());
        // Selecting all and deleting first makes the call a replacement. With an empty `text` the
        // field ends up empty, which the blank-field cases rely on.
        f->SelectAll();
        f->Backspace();
        f->TypeText(text);
        f->Deactivate();
    }
    // Picks the option whose text is `text`, as a person does.
    void Choose(const char* list, const std::string& text) {
        engine::Dropdown* d = List(list);
        ASSERT_NE(d, nullptr) << list;
        // The search is by text because an index means different things as the lists change: "30"
        // may be absent from the day list, depending on year and month. The first match wins, and
        // no match fails the test.
        for (size_t i = 0; i < d->Options().size(); ++i)
            if (d->Options()[i].text == text) {
                ASSERT_TRUE(d->Choose(int(i)));
                return;
            }
        FAIL() << list << " has no option " << text;
    }
    void Click(const char* button) {
        auto* b = Widget<engine::Button>(button);
        ASSERT_NE(b, nullptr) << button;
        ASSERT_TRUE(b->Click()) << button;
    }
    // A form that passes every local check.
    void FillValid() {
        Type("inputNome", "Ana Sousa");
        Type("inputNickname", "anita");
        Type("inputEmail", "ana@exemplo.pt");
        Type("inputPassword", "segredo8");
        Type("inputConfirmPassword", "segredo8");
        // Year and month go before the day, since changing either rebuilds the day list and may
        // move the chosen day. 20 May 1990 is 36 on the fixture's date, well clear of the age
        // limit.
        Choose("dropdownAno", "1990");
        Choose("dropdownMes", "5");
        Choose("dropdownDia", "20");
        // A click flips the toggle, so it is pressed only when off; a restored draft may already
        // have it on.
        if (!Terms()->IsOn()) Terms()->Click();
    }
    std::vector<std::string> Texts(engine::Dropdown* d) {
        std::vector<std::string> out;
        for (auto& o : d->Options()) out.push_back(o.text);
        return out;
    }
    void RunRegistration() {
        // Counting first lets the helper be used repeatedly in one test: the wait is for a request
        // beyond those already received, not for an old one.
        size_t before = server.RequestsTo(kRegisterPath).size();
        Click("btnRegistar");
        ASSERT_TRUE(harness.RunUntil([&] {
            // Done means the request arrived and its answer was handled: either the scene changed
            // or the progress message was replaced. The scene is tested first, so the message is
            // read only while the registration scene is still open. A form refused locally sends
            // nothing and can't satisfy this.
            return server.RequestsTo(kRegisterPath).size() > before &&
                   (harness.World().CurrentSceneName() != "RegistarScene" ||
                    Feedback() != "A registar...");
        }));
    }

    // Declared before the harness because members are built in this order and the harness needs
    // the server's address. Destruction runs in reverse, so the harness goes first while the
    // server still exists.
    ScriptedServer server;
    GameHarness harness;
};

// Every case starts from a valid form and spoils it. Where two or more fields are spoiled at once,
// the message shown tells which check ran first.
TEST_F(RegisterManagerTest, TheChecksRunInOrderAndTheFirstFailureIsShown) {
    struct Case {
        const char* name;
        std::function<void(RegisterManagerTest&)> change;
        const char* expected;
    };
    // Builds a case action that removes one named object. The inner lambda keeps just the pointer,
    // which is fine for the string literals passed here, as they last for the whole program.
    auto destroy = [](const char* object) {
        return [object](RegisterManagerTest& t) {
            t.harness.World().Destroy(t.harness.World().Find(object, true));
        };
    };
    const std::vector<Case> cases = {
        {"terms off comes before everything",
         [](auto& t) {
             // FillValid left the toggle on, so this click turns it off. Name and password are
             // blanked too, yet the terms message must win.
             t.Terms()->Click();
             t.Type("inputNome", "");
             t.Type("inputPassword", "");
         },
         "Para registar, tem de aceitar os termos e condições."},
        {"no terms toggle: the check is skipped",
         [&](auto& t) {
             // With the toggle gone, the blank name supplies the next message; seeing it shows
             // that the terms check was passed over and did not refuse the form.
             destroy("toggleAceitoTermos")(t);
             t.Type("inputNome", "   ");
         },
         "O nome é obrigatório."},
        {"blank name before blank nickname",
         [](auto& t) {
             t.Type("inputNome", " \t ");
             t.Type("inputNickname", "");
         },
         "O nome é obrigatório."},
        {"blank nickname before blank email",
         [](auto& t) {
             t.Type("inputNickname", "  ");
             t.Type("inputEmail", "");
         },
         "A alcunha é obrigatória."},
        {"blank email before the password",
         [](auto& t) {
             t.Type("inputEmail", "   ");
             t.Type("inputPassword", "");
         },
         "O email é obrigatório."},
        {"email without a dot after the at", [](auto& t) { t.Type("inputEmail", "ana@exemplo"); },
         "Email inválido."},
        {"email with two ats", [](auto& t) { t.Type("inputEmail", "ana@@exemplo.pt"); },
         "Email inválido."},
        {"email with a space inside", [](auto& t) { t.Type("inputEmail", "ana s@exemplo.pt"); },
         "Email inválido."},
        {"eight spaces are a blank password",
         [](auto& t) {
             // Eight spaces would satisfy the minimum length, so this message shows that the blank
             // check ignores whitespace and comes before the length check.
             t.Type("inputPassword", "        ");
             t.Type("inputConfirmPassword", "");
         },
         "A password é obrigatória."},
        {"seven characters (fourteen bytes) are too short",
         [](auto& t) {
             // Each of these letters takes two bytes in UTF-8, so a count of bytes would give 14
             // and let the password through. The confirmation matches, leaving length as the one
             // thing wrong.
             t.Type("inputPassword", "çãõéíóú");
             t.Type("inputConfirmPassword", "çãõéíóú");
         },
         "A password deve ter pelo menos 8 caracteres."},
        {"eight characters pass; a confirmation differing in case does not",
         [](auto& t) {
             // Exactly eight characters is the lower bound that passes, so the refusal comes from
             // the comparison, which must be case-sensitive.
             t.Type("inputPassword", "abcdefgh");
             t.Type("inputConfirmPassword", "ABCDEFGH");
         },
         "As passwords não coincidem."},
        {"eight multi-byte characters pass the length check",
         [](auto& t) {
             // Eight letters against seven: reaching the mismatch message shows that the length
             // check accepted the password.
             t.Type("inputPassword", "çãõéíóúà");
             t.Type("inputConfirmPassword", "çãõéíóú");
         },
         "As passwords não coincidem."},
        {"a missing day list", destroy("dropdownDia"),
         "Dropdowns de nascimento não estão configurados."},
        {"a missing year list", destroy("dropdownAno"),
         "Dropdowns de nascimento não estão configurados."},
        {"31 April, the day list not rebuilt",
         [](auto& t) {
             // January allows the 31st. Index 3 is April, set without notifying so the day list
             // keeps its 31 entries; an ordinary choice would have moved the day to 30 and hidden
             // the date check.
             t.Choose("dropdownMes", "1");
             t.Choose("dropdownDia", "31");
             t.List("dropdownMes")->SetValueWithoutNotify(3);
         },
         "Data de nascimento inválida."},
        {"18 tomorrow",
         [](auto& t) {
             // 2 June 2008 against 1 June 2026 gives 17 full years, one day short.
             t.Choose("dropdownAno", "2008");
             t.Choose("dropdownMes", "6");
             t.Choose("dropdownDia", "2");
         },
         "É necessário ter pelo menos 18 anos."},
        {"no registration client", destroy("RegisterApi"), "Erro: RegisterApi não encontrado."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Loading the scene again brings back any widget the previous case destroyed, and
        // FillValid then overwrites what that case typed.
        Open();
        FillValid();
        c.change(*this);
        Click("btnRegistar");
        EXPECT_EQ(Feedback(), c.expected);
        EXPECT_EQ(Widget<engine::Text>("txtFeedback")->color, engine::Color::Red())
            << "a refusal is drawn in the error colour";
    }
    // The server is shared by the whole loop, so this one count covers all the cases.
    EXPECT_EQ(server.RequestsTo(kRegisterPath).size(), 0u) << "no check may let a request out";
}

TEST_F(RegisterManagerTest, YearAndMonthListsAndTheDayListFollowingThem) {
    Open();
    auto* ano = List("dropdownAno");
    auto* mes = List("dropdownMes");
    auto* dia = List("dropdownDia");
    // From 2008 down to 1926, both included, is 83 years: those turning 18 to 100 during 2026.
    ASSERT_EQ(ano->Options().size(), 83u);
    EXPECT_EQ(ano->Options().front().text, "2008");
    EXPECT_EQ(ano->Options().back().text, "1926");
    EXPECT_EQ(ano->Value(), 0);
    EXPECT_EQ(Texts(mes), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9",
                                                    "10", "11", "12"}));
    EXPECT_EQ(mes->Value(), 0);
    // The lists open on 2008 and January, hence 31 days.
    EXPECT_EQ(dia->Options().size(), 31u);

    // The 31st does not exist in April, so the choice must fall to the last day of the shorter
    // list and not to its first entry.
    Choose("dropdownDia", "31");
    Choose("dropdownMes", "4");
    EXPECT_EQ(dia->Options().size(), 30u);
    EXPECT_EQ(dia->CaptionText(), "30");

    struct Case {
        const char* year;
        const char* month;
        size_t days;
    };
    // 2000 is a leap year because it divides by 400, 2004 because it divides by 4, and 2001 is not
    // one. The other two rows cover a 31-day and a 30-day month.
    for (Case c : {Case{"2000", "2", 29}, Case{"2001", "2", 28}, Case{"2004", "2", 29},
                   Case{"2004", "12", 31}, Case{"1999", "9", 30}}) {
        SCOPED_TRACE(std::string(c.year) + "-" + c.month);
        Choose("dropdownAno", c.year);
        Choose("dropdownMes", c.month);
        EXPECT_EQ(dia->Options().size(), c.days);
        EXPECT_EQ(dia->Options().back().text, std::to_string(c.days));
    }

    // 29 February of a leap year, then a common year: the day moves to the 28th.
    Choose("dropdownAno", "2004");
    Choose("dropdownMes", "2");
    Choose("dropdownDia", "29");
    // Only the year changes here, so this shows that the day list follows the year as well as the
    // month.
    Choose("dropdownAno", "2003");
    EXPECT_EQ(dia->CaptionText(), "28");
}

TEST_F(RegisterManagerTest, AgeCountsFullYearsWithTheBirthdayTodayReached) {
    struct Case {
        int by, bm, bd, ty, tm, td, age;
    };
    // The pairs sit on either side of a birthday. Someone born on 29 February 2008 is 17 on 28
    // February 2026 and 18 on 1 March, as a common year has no 29th. Born on 1 March 2010, a
    // person is still 17 on 29 February 2028, while one born on 28 February is already 18.
    for (Case c : {Case{2008, 6, 1, 2026, 6, 1, 18}, Case{2008, 6, 2, 2026, 6, 1, 17},
                   Case{2008, 5, 31, 2026, 6, 1, 18}, Case{2008, 12, 31, 2026, 1, 1, 17},
                   Case{2008, 2, 29, 2026, 2, 28, 17}, Case{2008, 2, 29, 2026, 3, 1, 18},
                   Case{2010, 3, 1, 2028, 2, 29, 17}, Case{2010, 2, 28, 2028, 2, 29, 18}}) {
        SCOPED_TRACE(testing::Message() << c.by << "-" << c.bm << "-" << c.bd << " on " << c.ty
                                        << "-" << c.tm << "-" << c.td);
        EXPECT_EQ(DataNascimentoListas::Idade(c.by, c.bm, c.bd, c.ty, c.tm, c.td), c.age);
    }
}

TEST_F(RegisterManagerTest, EighteenTodayIsOldEnoughAndTheDateIsSentAsIso) {
    // The newest selectable year is 18 years back; a birthday later in it is refused above.
    harness.Clock().Set({2026, 3, 7, 9, 30, 0});
    // The clock is moved before the scene opens, so the lists and the age check both work from 7
    // March 2026, exactly 18 years after the date chosen below.
    Open();
    FillValid();
    Choose("dropdownAno", "2008");
    Choose("dropdownMes", "3");
    Choose("dropdownDia", "7");
    RunRegistration();
    auto sent = server.RequestsTo(kRegisterPath);
    ASSERT_EQ(sent.size(), 1u);
    // The lists show "3" and "7"; the form must carry them padded to two digits.
    EXPECT_EQ(sent[0].FormField("data_nascimento"), "2008-03-07");
}

TEST_F(RegisterManagerTest, TheFormReachesTheServerInFieldOrderAndSuccessClearsTheDraft) {
    Open();
    // A draft from an earlier visit, which success must remove.
    Click("btnTermosLink");
    OpenAgain("TermosScene");
    Click("btnVoltar");
    OpenAgain("RegistarScene");
    // Confirms that the trip to the terms scene did save a draft, without which the later checks
    // for its removal would pass on nothing.
    ASSERT_TRUE(harness.Prefs().HasKey("draft_reg_nome"));

    // The text fields are typed with stray spaces and a tab, which the sent form must have lost.
    // The passwords have them too, and there they must be kept, since a space can be part of a
    // password.
    Type("inputNome", "  Ana Sousa ");
    Type("inputNickname", " anita\t");
    Type("inputEmail", "  Ana@Exemplo.pt ");
    Type("inputPassword", " segredo 8 ");
    Type("inputConfirmPassword", " segredo 8 ");
    Choose("dropdownSexo", "Prefiro não dizer");
    Choose("dropdownAno", "2000");
    Choose("dropdownMes", "2");
    Choose("dropdownDia", "29");
    // The draft was saved with the terms unaccepted, so one click turns the toggle on.
    Terms()->Click();
    // Clicks directly and not through RunRegistration, so that the progress message can be read
    // before any frame brings the answer.
    Click("btnRegistar");
    EXPECT_EQ(Feedback(), "A registar...");
    OpenAgain("LoginScene");
    // The login form shows the outcome once it has set itself up, in the success colour.
    harness.RunFrames(3);
    // The server's own word: it says whether the account still waits for the email's link.
    EXPECT_EQ(Feedback(), "Conta criada.");
    EXPECT_EQ(Widget<engine::Text>("txtFeedback")->color, engine::Color::Green());

    auto sent = server.RequestsTo(kRegisterPath);
    ASSERT_EQ(sent.size(), 1u);
    // The comparison covers order as well as content. Optional fields left blank are still sent,
    // as empty values, and the country goes out as "Portugal" although the test never chose it.
    EXPECT_EQ(sent[0].form, (ScriptedServer::Fields{{"nome", "Ana Sousa"},
                                                    {"nickname", "anita"},
                                                    {"email", "Ana@Exemplo.pt"},
                                                    {"password", " segredo 8 "},
                                                    {"numero_contacto", ""},
                                                    {"data_nascimento", "2000-02-29"},
                                                    {"sexo", "Prefiro não dizer"},
                                                    {"morada", ""},
                                                    {"codigo_postal", ""},
                                                    {"pais", "Portugal"},
                                                    {"cidade", ""}}));
    EXPECT_FALSE(sent[0].Header("Authorization").has_value());

    auto& prefs = harness.Prefs();
    // The key list comes from the controller itself, so a key added there is checked here too. The
    // passwords live in the other store and are checked separately below.
    for (auto key : RegisterManager::kDraftKeys) EXPECT_FALSE(prefs.HasKey(key)) << key;
    EXPECT_FALSE(harness.Credentials().Has("draft_reg_pass"));
    EXPECT_FALSE(harness.Credentials().Has("draft_reg_conf"));

    // The body is logged by its length only.
    EXPECT_TRUE(harness.Logs().Contains(
        "[RegisterApi] Resposta register.php -> " +
        std::to_string(
            std::string_view(R"({"ok":true,"msg":"Conta criada.","id_usuario":9})").size()) +
        " bytes"));
    // Searched without the outer spaces, so a trimmed copy of the password would be found as well.
    EXPECT_FALSE(harness.Logs().Contains("segredo 8")) << "the password reached the log";
    EXPECT_FALSE(harness.Logs().Contains("URL register")) << "the client logs no URL line";
}

TEST_F(RegisterManagerTest, TheDraftSurvivesTheTermsSceneWithBothPasswordsProtected) {
    Open();
    // The draft keeps the spaces as typed; trimming belongs to sending. The unfinished email below
    // is likewise saved without being checked.
    Type("inputNome", " Rui ");
    Type("inputNickname", "rui_1");
    Type("inputEmail", "rui@exemplo");
    Type("inputPassword", "Pw-draft-4471");
    // The two passwords differ, so a draft that stored one in place of the other would show.
    Type("inputConfirmPassword", "Cf-draft-9902");
    Choose("dropdownSexo", "Outro");
    Choose("dropdownAno", "1996");
    Choose("dropdownMes", "2");
    Choose("dropdownDia", "29");
    Terms()->Click();

    Click("btnTermosLink");
    OpenAgain("TermosScene");
    // `rfind` with position 0 matches only at the start, so this is a prefix test and the text
    // after the dash is free to change.
    EXPECT_EQ(
        Widget<engine::Text>("txtTermosConteudo")->GetText().rfind("TERMOS E CONDIÇÕES — ", 0), 0u);

    // On disk the passwords are nowhere in the clear, and not in the preference store at all.
    auto& prefs = harness.Prefs();
    EXPECT_FALSE(prefs.HasKey("draft_reg_pass"));
    EXPECT_FALSE(prefs.HasKey("draft_reg_conf"));
    std::string disk = AllFileBytes(harness.Data().Path());
    // Finding the email proves that the scan reads the files holding the draft; without it, not
    // finding the passwords would mean little.
    EXPECT_NE(disk.find("rui@exemplo"), std::string::npos) << "the plain draft should be on disk";
    EXPECT_EQ(disk.find("Pw-draft-4471"), std::string::npos);
    EXPECT_EQ(disk.find("Cf-draft-9902"), std::string::npos);

    Click("btnVoltar");
    OpenAgain("RegistarScene");
    EXPECT_EQ(Input("inputNome")->GetText(), " Rui ");
    EXPECT_EQ(Input("inputNickname")->GetText(), "rui_1");
    EXPECT_EQ(Input("inputEmail")->GetText(), "rui@exemplo");
    EXPECT_EQ(Input("inputPassword")->GetText(), "Pw-draft-4471");
    EXPECT_EQ(Input("inputConfirmPassword")->GetText(), "Cf-draft-9902");
    EXPECT_EQ(List("dropdownSexo")->CaptionText(), "Outro");
    EXPECT_EQ(List("dropdownAno")->CaptionText(), "1996");
    EXPECT_EQ(List("dropdownMes")->CaptionText(), "2");
    EXPECT_EQ(List("dropdownDia")->CaptionText(), "29");
    // 29 entries show that the day list was rebuilt for February 1996 and not left with the 31
    // days the scene opens on.
    EXPECT_EQ(List("dropdownDia")->Options().size(), 29u);
    EXPECT_TRUE(Terms()->IsOn());
    EXPECT_EQ(Feedback(), "");
}

TEST_F(RegisterManagerTest, APasswordDraftTheProtectedStoreRefusesLivesForTheRunOnly) {
    Open();
    Type("inputNome", "Rui");
    Type("inputPassword", "Pw-mem-5510");
    Type("inputConfirmPassword", "Cf-mem-5511");
    // Closed after typing and before leaving, so the store is already refusing when the draft is
    // saved.
    harness.Credentials().Close();
    Click("btnTermosLink");
    OpenAgain("TermosScene");
    Click("btnVoltar");
    OpenAgain("RegistarScene");
    EXPECT_EQ(Input("inputPassword")->GetText(), "Pw-mem-5510");
    EXPECT_EQ(Input("inputConfirmPassword")->GetText(), "Cf-mem-5511");
    std::string disk = AllFileBytes(harness.Data().Path());
    // The name on disk shows that the rest of the draft was still saved, so the refusal cost only
    // the passwords their place on disk.
    EXPECT_NE(disk.find("Rui"), std::string::npos);
    EXPECT_EQ(disk.find("Pw-mem-5510"), std::string::npos);
    EXPECT_EQ(disk.find("Cf-mem-5511"), std::string::npos);

    // A successful registration forgets them too.
    FillValid();
    RunRegistration();
    OpenAgain("LoginScene");
    // Opening the form once more is the way to see the copies held for the run: had success left
    // them, they would fill these fields again.
    Open();
    EXPECT_EQ(Input("inputPassword")->GetText(), "");
    EXPECT_EQ(Input("inputConfirmPassword")->GetText(), "");
}

TEST_F(RegisterManagerTest, BackToLoginKeepsTheDraftAcrossARestart) {
    Open();
    Type("inputNome", "Marta");
    Type("inputPassword", "guardada-123");
    Choose("dropdownMes", "11");
    Click("btnVoltar");
    OpenAgain("LoginScene");

    // Reopening both stores makes the draft come back from their files, the password from the
    // protected one.
    RestartStores();
    Open();
    EXPECT_EQ(Input("inputNome")->GetText(), "Marta");
    EXPECT_EQ(Input("inputPassword")->GetText(), "guardada-123");
    // The confirmation was never typed, and it must come back empty rather than be filled from the
    // password.
    EXPECT_EQ(Input("inputConfirmPassword")->GetText(), "");
    EXPECT_EQ(List("dropdownMes")->CaptionText(), "11");
}

TEST_F(RegisterManagerTest, PlainPasswordDraftsMoveToTheProtectedStore) {
    auto& prefs = harness.Prefs();
    prefs.SetString("draft_reg_pass", "antiga-pass-1");
    prefs.SetString("draft_reg_conf", "antiga-conf-2");
    prefs.SetInt("draft_reg_aceito", 1);
    // Saved now so that the plain passwords really are in the file; otherwise the search at the
    // end would prove nothing.
    EXPECT_TRUE(prefs.Save().ok);

    // Opening the scene is enough to move the passwords. The fields must show them on this same
    // visit, while the plain keys are already gone.
    Open();
    EXPECT_EQ(Input("inputPassword")->GetText(), "antiga-pass-1");
    EXPECT_EQ(Input("inputConfirmPassword")->GetText(), "antiga-conf-2");
    EXPECT_TRUE(Terms()->IsOn());
    EXPECT_FALSE(prefs.HasKey("draft_reg_pass"));
    EXPECT_FALSE(prefs.HasKey("draft_reg_conf"));
    EXPECT_EQ(harness.Credentials().Get("draft_reg_pass"), "antiga-pass-1");
    EXPECT_EQ(harness.Credentials().Get("draft_reg_conf"), "antiga-conf-2");

    // The plain copies are gone from the file, not only from memory.
    RestartStores();
    EXPECT_FALSE(harness.Prefs().HasKey("draft_reg_pass"));
    std::string disk = AllFileBytes(harness.Data().Path());
    EXPECT_EQ(disk.find("antiga-pass-1"), std::string::npos);
}

TEST_F(RegisterManagerTest, AFailedRegistrationKeepsTheFormAndTheDraft) {
    struct Case {
        const char* name;
        ScriptedServer::Reply reply;
        std::string expected;
    };
    // The second case needs a fallback text because the server's message is only spaces. In the
    // third the body claims success, and the 500 status must outweigh it.
    const std::vector<Case> cases = {
        {"refusal", Json(R"({"ok":false,"msg":"Já existe uma conta com este email."})"),
         "Já existe uma conta com este email."},
        {"refusal with a blank message", Json(R"({"ok":false,"msg":"  "})"),
         "Não foi possível efetuar o registo."},
        {"status 500", Json(R"({"ok":true,"msg":"x"})", 500),
         "O servidor do jogo recusou o pedido. Tente mais tarde."},
        {"empty body", Json(""), "Resposta inválida."},
    };
    Open();
    FillValid();
    Click("btnTermosLink");  // saves the draft
    OpenAgain("TermosScene");
    Click("btnVoltar");
    OpenAgain("RegistarScene");
    // The scene is not reopened between cases, so each round also shows that the form can be sent
    // again after a failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Once("POST", kRegisterPath, c.reply);
        RunRegistration();
        // A few extra frames give a scene change wrongly asked for by the answer time to happen.
        harness.RunFrames(3);
        EXPECT_EQ(harness.World().CurrentSceneName(), "RegistarScene");
        EXPECT_EQ(Feedback(), c.expected);
        EXPECT_EQ(Widget<engine::Text>("txtFeedback")->color, engine::Color::Red());
        EXPECT_EQ(Input("inputEmail")->GetText(), "ana@exemplo.pt");
        EXPECT_EQ(Input("inputPassword")->GetText(), "segredo8");
        EXPECT_EQ(harness.Prefs().GetString("draft_reg_email"), "ana@exemplo.pt");
        EXPECT_EQ(harness.Credentials().Get("draft_reg_pass"), "segredo8");
    }
    // An HTML page is a parse failure with the parser's reason.
    server.Once("POST", kRegisterPath, Json("<html>erro</html>"));
    RunRegistration();
    // Only the prefix is compared, as the rest is the parser's own wording.
    EXPECT_EQ(Feedback().rfind("Erro a interpretar JSON: ", 0), 0u) << Feedback();
}

TEST_F(RegisterManagerTest, LeavingWhileTheRequestWaitsDropsItsCallback) {
    ScriptedServer::Reply held = Json(R"({"ok":true,"msg":"tarde"})");
    // A held reply is kept back until ReleaseHeld, which lets the test leave the scene in the
    // middle of a request.
    held.hold = true;
    server.Once("POST", kRegisterPath, held);
    Open();
    FillValid();
    Click("btnRegistar");
    // Waits until the server has the request, so the click on back cannot come before it was sent.
    ASSERT_TRUE(harness.RunUntil([&] { return server.HeldCount() == 1; }));
    Click("btnVoltar");
    OpenAgain("LoginScene");
    server.ReleaseHeld();
    harness.RunFrames(10);
    // The scene name alone can't settle it, since a success also leads to the login scene. The
    // draft can: success would have cleared it.
    EXPECT_EQ(harness.World().CurrentSceneName(), "LoginScene");
    // The draft saved on the way out stays: the success callback never ran.
    EXPECT_TRUE(harness.Prefs().HasKey("draft_reg_nome"));
}

}  // namespace
