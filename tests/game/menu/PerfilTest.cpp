// The profile screen against a scripted server: filling the form from the profile, every check
// of the save in order, the save sequence with the password change and the logout after it.
#include "game/menu/PerfilManager.h"
#include "tests/game/menu/MenuHarness.h"

using namespace menutest;
using agente::PerfilDTO;
using agente::SessionStore;

namespace {

// Both sides of a test use these paths: answers are registered under them and the recorded
// requests are read back by them.
constexpr const char* kGetPath = "/api/get_perfil.php";
constexpr const char* kUpdatePath = "/api/update_perfil.php";
constexpr const char* kPasswordPath = "/api/update_password.php";

// The default profile that the form tests compare against. Both arguments are pasted in unescaped,
// so a quote in the email would break the JSON. The extra text lands straight after the subscrito
// member and must begin with its own comma to add another one.
std::string PerfilJson(const std::string& email = "ana@exemplo.pt", const std::string& extra = "") {
    return R"({"ok":true,"msg":"Perfil carregado.","perfil":{"id_usuario":7,"nome":"Ana Falcão",)"
           R"("nickname":"Falcao","email":")" +
           email +
           R"(","numero_contacto":"912345678","numero_tokens":12,"data_nascimento":"1990-05-17",)"
           R"("sexo":"Feminino","morada":"Rua A, 1","codigo_postal":"1000-001","pais":"Portugal",)"
           R"("cidade":"Lisboa","subscrito":"N")" +
           extra + "}}";
}

class PerfilTest : public MenuTest {
public:
    // Looked up on each call instead of being kept, because several tests open the scene again and
    // an old pointer would belong to the earlier one.
    agente::PerfilManager* Perfil() { return World().FindObjectOfType<agente::PerfilManager>(); }
    engine::Dropdown* List(const std::string& name) { return Widget<engine::Dropdown>(name); }
    std::string Feedback() { return Label("txtFeedback"); }

    // Opens the profile with `profile` as the server's answer and waits until it is shown.
    void OpenLoaded(const std::string& profile = PerfilJson()) {
        // The session and both answers are in place before the scene opens, since opening it is
        // what sends the profile request.
        LogIn();
        server.On("GET", kGetPath, Json(profile));
        // A default success for the save. A test that wants another answer registers it after
        // OpenLoaded, as a later registration for the same path replaces this one.
        server.On("POST", kUpdatePath,
                  Json(R"({"ok":true,"msg":"Perfil atualizado com sucesso."})"));
        Open("PerfilScene");
        // ASSERT_TRUE needs a function that returns void, and on failure it leaves only this
        // helper; the test that called it carries on.
        ASSERT_TRUE(RunUntil([&] { return Perfil()->perfilAtual.has_value(); }));
    }
    // Presses save and waits for the answer (or the checks' refusal).
    std::string Save() {
        Click("btnGuardar");
        // A refusal by the form's own checks replaces the text without a request, so the wait ends
        // early. The result of the wait is dropped: if no answer comes, the busy text is returned
        // and the caller's comparison fails. This suits saves that stay on the profile screen;
        // tests that end at the login click the button themselves and wait for the scene.
        RunUntil([&] { return Feedback() != "A guardar perfil..."; });
        return Feedback();
    }
};

// The email label shows the address as stored, markup characters included.
TEST_F(PerfilTest, TheEmailIsShownAsWrittenEvenWithMarkupInIt) {
    // The address holds both a tag and an entity, so the check fails if the tag is swallowed as
    // markup and also if &lt; is turned into a bracket.
    OpenLoaded(PerfilJson("<b>ana</b>&lt;@exemplo.pt"));
    EXPECT_EQ(Widget<engine::Text>("txtEmail")->PlainText(), "<b>ana</b>&lt;@exemplo.pt");
}

TEST_F(PerfilTest, TheLoadedProfileFillsTheForm) {
    OpenLoaded();
    EXPECT_EQ(Label("txtTitulo"), "O seu perfil") << "no internal id";
    EXPECT_EQ(Widget<engine::InputField>("inputNome")->GetText(), "Ana Falcão");
    EXPECT_EQ(Widget<engine::InputField>("inputNickname")->GetText(), "Falcao");
    EXPECT_EQ(Widget<engine::InputField>("inputContacto")->GetText(), "912345678");
    EXPECT_EQ(Widget<engine::InputField>("inputMorada")->GetText(), "Rua A, 1");
    EXPECT_EQ(Widget<engine::InputField>("inputCodigoPostal")->GetText(), "1000-001");
    EXPECT_EQ(Widget<engine::InputField>("inputCidade")->GetText(), "Lisboa");
    // The password box has to start empty, because any text in it turns a save into a password
    // change as well.
    EXPECT_EQ(Widget<engine::InputField>("inputPassword")->GetText(), "");
    EXPECT_EQ(Label("txtEmail"), "ana@exemplo.pt");
    EXPECT_EQ(List("dropdownAno")->CaptionText(), "1990");
    EXPECT_EQ(List("dropdownMes")->CaptionText(), "5");
    EXPECT_EQ(List("dropdownDia")->CaptionText(), "17");
    // The list has 31 days because the loaded month is May.
    EXPECT_EQ(List("dropdownDia")->Options().size(), 31u);
    EXPECT_EQ(List("dropdownSexo")->CaptionText(), "Feminino");
    EXPECT_EQ(List("dropdownPais")->CaptionText(), "Portugal");
    EXPECT_FALSE(Widget<engine::Toggle>("toggleSubscrever")->IsOn());
    EXPECT_EQ(Feedback(), "");
    EXPECT_EQ(Widget<engine::Text>("txtFeedback")->color, engine::Color::Green());
    // The profile request carries the token in the header only.
    auto sent = server.RequestsTo(kGetPath).at(0);
    // The token travels in the Authorization header, and the empty query shows that it stays out
    // of the URL. The log says only that a header was sent, so the token itself must not turn up
    // there.
    EXPECT_EQ(sent.Header("Authorization"), std::string("Bearer ") + kToken);
    EXPECT_TRUE(sent.query.empty());
    EXPECT_TRUE(harness.Logs().Contains("[PerfilApi] auth_token=[header enviado]"));
    EXPECT_FALSE(harness.Logs().Contains(kToken));
}

TEST_F(PerfilTest, TheYearListsAndTheDayListFollowTheCalendar) {
    OpenLoaded();
    auto* ano = List("dropdownAno");
    // The harness clock says 2026: from 18 to 100 years back, newest first.
    ASSERT_EQ(ano->Options().size(), 83u);
    // 2026 - 18 = 2008 comes first and 2026 - 100 = 1926 last; with both ends included that makes
    // 2008 - 1926 + 1 = 83 entries.
    EXPECT_EQ(ano->Options().front().text, "2008");
    EXPECT_EQ(ano->Options().back().text, "1926");
    auto* mes = List("dropdownMes");
    auto* dia = List("dropdownDia");
    // Index 30 is day 31, valid in May. Choosing February 1990 cuts the list to 28 entries, so the
    // old index no longer exists and the selection falls back to the last day, 28.
    dia->SetValue(30);
    mes->Choose(1);  // February 1990
    EXPECT_EQ(dia->Options().size(), 28u);
    EXPECT_EQ(dia->CaptionText(), "28");
    // 1988 is a leap year and February is still chosen, so the day list grows to 29. This also
    // shows that a year selected by its text rebuilds the days, just as a choice by index does.
    agente::PerfilManager::SelecionarDropdownPorTexto(ano, "1988");
    EXPECT_EQ(dia->Options().size(), 29u);
}

TEST_F(PerfilTest, ValuesThatMatchNoOptionLeaveTheListsAsTheyWere) {
    OpenLoaded();
    struct Case {
        const char* extra;  // members that replace the profile's
        const char* ano;
        const char* mes;
        const char* dia;
        const char* sexo;
        const char* pais;
        bool subscrito;
    };
    // Each case starts from the form as the standard profile left it (1990-05-17, Feminino,
    // Portugal).
    const Case cases[] = {
        {R"("data_nascimento":"1900-02-03","sexo":"Desconhecido","pais":"Atlântida","subscrito":"s")",
         "1990", "2", "3", "Feminino", "Portugal", true},
        {R"("data_nascimento":"ontem","sexo":"  outro ","pais":"espanha")", "1990", "5", "17",
         "Outro", "Espanha", true},
        {R"("data_nascimento":"","sexo":"","pais":"","subscrito":"N")", "1990", "5", "17",
         "Feminino", "Portugal", false},
        {R"("subscrito":"")", "1990", "5", "17", "Feminino", "Portugal", false},
        {R"("subscrito":null)", "1990", "5", "17", "Feminino", "Portugal", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra);
        // Puts the form back to the standard profile before each case. Without it a value that
        // matches no option would leave the previous case's choice showing, and the expectations
        // would depend on the order of the table. The handler is called directly, so no request is
        // involved.
        Perfil()->OnPerfilRecebido(true,
                                   *engine::FromJson<PerfilDTO>(R"({"email":"ana@exemplo.pt",
            "data_nascimento":"1990-05-17","sexo":"Feminino","pais":"Portugal"})")
                                        .record,
                                   "");
        // The fixed part already ends with a comma, so the extra members here start without one,
        // unlike those given to PerfilJson.
        auto parsed = engine::FromJson<PerfilDTO>(std::string(R"({"email":"ana@exemplo.pt",)") +
                                                  c.extra + "}");
        ASSERT_TRUE(parsed.IsOk());
        Perfil()->OnPerfilRecebido(true, *parsed.record, "");
        EXPECT_EQ(List("dropdownAno")->CaptionText(), c.ano);
        EXPECT_EQ(List("dropdownMes")->CaptionText(), c.mes);
        EXPECT_EQ(List("dropdownDia")->CaptionText(), c.dia);
        EXPECT_EQ(List("dropdownSexo")->CaptionText(), c.sexo);
        EXPECT_EQ(List("dropdownPais")->CaptionText(), c.pais);
        EXPECT_EQ(Widget<engine::Toggle>("toggleSubscrever")->IsOn(), c.subscrito);
    }
    // Saving sends the options shown.
    Widget<engine::InputField>("inputNome")->SetText("Ana");
    Widget<engine::InputField>("inputNickname")->SetText("Falcao");
    // This first profile selects Suíça, which differs from the standard country, so the value sent
    // later can only have come from the list.
    Perfil()->OnPerfilRecebido(
        true,
        *engine::FromJson<PerfilDTO>(R"({"email":"ana@exemplo.pt","nome":"Ana",
        "nickname":"Falcao","data_nascimento":"1990-05-17","sexo":"Feminino","pais":"Suíça"})")
             .record,
        "");
    // X and Y match no option and there is no date, so the lists keep what the previous call
    // chose. The save must then send Feminino and Suíça, the options on screen, and not the X and
    // Y of the profile.
    Perfil()->OnPerfilRecebido(
        true,
        *engine::FromJson<PerfilDTO>(R"({"email":"ana@exemplo.pt","nome":"Ana",
        "nickname":"Falcao","sexo":"X","pais":"Y"})")
             .record,
        "");
    EXPECT_EQ(Save(), "Perfil atualizado com sucesso.");
    auto sent = server.RequestsTo(kUpdatePath).back();
    EXPECT_EQ(sent.FormField("sexo"), "Feminino");
    EXPECT_EQ(sent.FormField("pais"), "Suíça");
    // Neither profile names subscrito, which leaves the toggle on and is sent as S.
    EXPECT_EQ(sent.FormField("subscrito"), "S");
}

TEST_F(PerfilTest, TheSaveChecksRunInOrder) {
    struct Case {
        const char* what;
        // Receives the fixture when the case runs, so it acts on the widgets of the scene opened
        // for that case and not on those that existed when the table was built.
        std::function<void(PerfilTest&)> prepare;
        const char* feedback;  // nullptr: passes the checks and reaches the server
    };
    // The returned function outlives this call, so it copies the two pointers; captured by
    // reference they would dangle. They point to string literals, which last for the whole
    // program.
    auto type = [](const char* name, const char* text) {
        return [=](PerfilTest& t) { t.Widget<engine::InputField>(name)->SetText(text); };
    };
    // The year is a position in the list (0 is 2008, 10 is 1998), while month and day are calendar
    // numbers turned into indices. The lists are set without notifying, since a notified change to
    // February would shrink the days to 28 and 31 February could never reach the check.
    auto date = [](int anoIndex, int mes, int dia) {
        return [=](PerfilTest& t) {
            t.List("dropdownAno")->SetValueWithoutNotify(anoIndex);
            t.List("dropdownMes")->SetValueWithoutNotify(mes - 1);
            t.List("dropdownDia")->SetValueWithoutNotify(dia - 1);
        };
    };
    // Each row upsets one thing in a valid form. "  abcdefg  " is 11 characters typed but 7 once
    // trimmed. The accented password is 7 letters but 14 bytes in UTF-8, so a length taken in
    // bytes would wrongly let it pass. "100-0001" has the right length with its hyphen in the
    // wrong place. Born on 2008-06-02 one is still 17 on 2026-06-01, and born a day earlier
    // exactly 18. "nova-password-1" is long enough, so the check for the current password is
    // reached.
    const Case cases[] = {
        {"blank name", type("inputNome", "   "), "O nome é obrigatório."},
        {"blank nickname", type("inputNickname", ""), "A alcunha é obrigatória."},
        {"the message's postcode", type("inputCodigoPostal", "1000-001"), nullptr},
        {"postcode with spaces", type("inputCodigoPostal", " 4700-123 "), nullptr},
        {"empty postcode", type("inputCodigoPostal", ""), nullptr},
        {"seven digits", type("inputCodigoPostal", "1000001"),
         "Código Postal inválido. Ex: 1000-001"},
        {"hyphen after three", type("inputCodigoPostal", "100-0001"),
         "Código Postal inválido. Ex: 1000-001"},
        {"two digits after", type("inputCodigoPostal", "1000-01"),
         "Código Postal inválido. Ex: 1000-001"},
        {"letters", type("inputCodigoPostal", "1000-0O1"), "Código Postal inválido. Ex: 1000-001"},
        {"31 February", date(10, 2, 31), "Data de nascimento inválida."},
        // The clock reads 2026-06-01; the first year option is 2008.
        {"18 tomorrow", date(0, 6, 2), "É necessário ter pelo menos 18 anos."},
        {"18 today", date(0, 6, 1), nullptr},
        {"password of 7 after trimming", type("inputPassword", "  abcdefg  "),
         "A nova password deve ter pelo menos 8 caracteres."},
        {"password of 7 letters with accents", type("inputPassword", "çãéíóúà"),
         "A nova password deve ter pelo menos 8 caracteres."},
        {"new password without the current one", type("inputPassword", "nova-password-1"),
         "Indique a password atual para a mudar."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Opened afresh for each case, so the field spoiled by the previous one is filled from the
        // profile again.
        OpenLoaded();
        // Requests pile up across the rounds, so each case is judged by the increase: none for a
        // refusal, exactly one for a save that passes.
        size_t before = server.RequestsTo(kUpdatePath).size();
        c.prepare(*this);
        if (c.feedback) {
            EXPECT_EQ(Save(), c.feedback);
            EXPECT_EQ(server.RequestsTo(kUpdatePath).size(), before);
        } else {
            EXPECT_EQ(Save(), "Perfil atualizado com sucesso.");
            EXPECT_EQ(server.RequestsTo(kUpdatePath).size(), before + 1);
        }
    }
    // A profile email that is blank comes before the postcode.
    OpenLoaded(PerfilJson("   "));
    // Both the email and the postcode are wrong here, so the message that appears tells which
    // check runs first.
    Widget<engine::InputField>("inputCodigoPostal")->SetText("errado");
    EXPECT_EQ(Save(), "Email do perfil inválido.");
}

TEST_F(PerfilTest, NothingIsSavedBeforeTheProfileLoads) {
    LogIn();
    server.On("GET", kGetPath, Json(R"({"ok":false,"msg":"Perfil não encontrado."})"));
    Open("PerfilScene");
    // The player sees a general sentence, while the server's own words go to the log.
    ASSERT_TRUE(RunUntil([&] { return Feedback() == "Não foi possível carregar o perfil."; }));
    EXPECT_TRUE(harness.Logs().Contains("Perfil não encontrado."));
    // With no profile loaded the save is refused on the device, and the update path receives
    // nothing.
    EXPECT_EQ(Save(), "Perfil ainda não carregado.");
    EXPECT_TRUE(server.RequestsTo(kUpdatePath).empty());
}

TEST_F(PerfilTest, WithoutAPlayerIdNothingIsAsked) {
    // An id of zero counts as no player: the screen reports an invalid session without asking the
    // server.
    LogIn(0);
    Open("PerfilScene");
    EXPECT_EQ(Label("txtTitulo"), "O seu perfil");
    EXPECT_EQ(Feedback(), "Sessão inválida.");
    // A few frames pass first, so that a request sent a little after opening would also be caught.
    harness.RunFrames(5);
    EXPECT_TRUE(server.RequestsTo(kGetPath).empty());
}

TEST_F(PerfilTest, SavingWithoutPasswordSendsTheFormInOrderAndRenamesTheSession) {
    OpenLoaded();
    Widget<engine::InputField>("inputNome")->SetText("  Ana Maria Falcão ");
    Widget<engine::InputField>("inputNickname")->SetText(" Falcao2 ");
    Widget<engine::InputField>("inputCidade")->SetText(" Porto ");
    Widget<engine::InputField>("inputMorada")->SetText(" Rua B, 2 ");
    // The contact number is sent as typed, with its leading space, while the name, nickname, city
    // and address lose their outer spaces.
    Widget<engine::InputField>("inputContacto")->SetText(" 912 345 678");
    List("dropdownSexo")->Choose(2);
    // The profile says N, so one click turns the toggle on and S is sent.
    Widget<engine::Toggle>("toggleSubscrever")->Click();
    EXPECT_EQ(Save(), "Perfil atualizado com sucesso.");

    auto sent = server.RequestsTo(kUpdatePath).at(0);
    // The whole form is compared, so a missing, extra or misplaced field fails the test. The
    // fields not edited above go out with the values that were loaded.
    testsupport::ScriptedServer::Fields expected = {
        {"auth_token", kToken},
        {"nome", "Ana Maria Falcão"},
        {"nickname", "Falcao2"},
        {"email", "ana@exemplo.pt"},
        {"numero_contacto", " 912 345 678"},
        {"data_nascimento", "1990-05-17"},
        {"sexo", "Outro"},
        {"morada", "Rua B, 2"},
        {"codigo_postal", "1000-001"},
        {"pais", "Portugal"},
        {"cidade", "Porto"},
        {"subscrito", "S"},
    };
    EXPECT_EQ(sent.form, expected);
    // An empty password box means that the password path is not called at all.
    EXPECT_TRUE(server.RequestsTo(kPasswordPath).empty());
    // The nickname is stored under two keys that differ only in case, and both must follow the
    // change.
    EXPECT_EQ(Prefs().GetString("Nickname"), "Falcao2");
    EXPECT_EQ(Prefs().GetString("nickname"), "Falcao2");
    EXPECT_EQ(Prefs().GetString("Email"), "ana@exemplo.pt");
    // A save without a password change keeps the login and stays on this screen.
    EXPECT_TRUE(SessionStore(Prefs()).HasAuthToken());
    EXPECT_EQ(World().CurrentSceneName(), "PerfilScene");
    EXPECT_TRUE(harness.Logs().Contains("[PerfilApi] auth_token=[enviado]"));
}

TEST_F(PerfilTest, RefusalsShowTheServersWordsOrTheFallbacks) {
    struct Case {
        std::string profileAnswer;
        std::string passwordAnswer;  // empty: no password typed
        const char* feedback;
    };
    // A message made of blanks counts as none, so the fallback text appears. When the password is
    // refused after the profile was saved, the server's reason follows a colon; without a reason
    // the sentence ends in a full stop.
    const Case cases[] = {
        {R"({"ok":false,"msg":"Esta alcunha já está a ser utilizada."})", "",
         "Esta alcunha já está a ser utilizada."},
        {R"({"ok":false,"msg":"  "})", "", "Erro ao guardar perfil."},
        // The profile went through and the password did not: both are said.
        {R"({"ok":true,"msg":"Perfil atualizado."})", R"({"ok":false,"msg":"Password fraca."})",
         "Os dados do perfil foram guardados. A password não foi alterada: Password fraca."},
        {R"({"ok":true,"msg":"Perfil atualizado."})", R"({"ok":false,"msg":""})",
         "Os dados do perfil foram guardados. A password não foi alterada."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.feedback);
        OpenLoaded();
        // Registered after OpenLoaded, which sets its own success answer for this path.
        server.On("POST", kUpdatePath, Json(c.profileAnswer));
        if (!c.passwordAnswer.empty()) {
            server.On("POST", kPasswordPath, Json(c.passwordAnswer));
            // Both password boxes are filled with acceptable text, so the checks pass and it is
            // the server that refuses.
            Widget<engine::InputField>("inputPassword")->SetText("nova-password-1");
            Widget<engine::InputField>("inputPasswordAtual")->SetText("password-atual");
        }
        Widget<engine::InputField>("inputNickname")->SetText("Falcao3");
        EXPECT_EQ(Save(), c.feedback);
        EXPECT_EQ(Widget<engine::Text>("txtFeedback")->color, engine::Color::Red());
        // A saved profile is the device's too, its password refused or not.
        bool perfilGuardado = !c.passwordAnswer.empty();
        // Compares two truths: Falcao3 must be stored when the profile was saved and must not be
        // when it was refused. The refused rows come first, so no earlier round has stored that
        // name.
        EXPECT_EQ(Prefs().GetString("Nickname") == "Falcao3", perfilGuardado);
        EXPECT_EQ(World().CurrentSceneName(), "PerfilScene");
        EXPECT_TRUE(SessionStore(Prefs()).HasAuthToken());
    }
    // The edits stay in the profile: a second save sends them again.
    Widget<engine::InputField>("inputCidade")->SetText("Faro");
    Save();
    // Clearing the new password leaves only the profile to save, so the second save can succeed
    // and show the server's message in green.
    Widget<engine::InputField>("inputPassword")->SetText("");
    server.On("POST", kUpdatePath, Json(R"({"ok":true,"msg":"Feito."})"));
    EXPECT_EQ(Save(), "Feito.");
    EXPECT_EQ(Widget<engine::Text>("txtFeedback")->color, engine::Color::Green());
    EXPECT_EQ(server.RequestsTo(kUpdatePath).back().FormField("cidade"), "Faro");
}

TEST_F(PerfilTest, APasswordChangeLogsOutRememberingOnlyTheEmail) {
    for (bool rememberMe : {true, false}) {
        SCOPED_TRACE(rememberMe);
        OpenLoaded();
        // Old login data is planted after the profile opens. The test then shows that the saved
        // email is replaced or removed and that the saved password is wiped whichever way
        // rememberMe is set.
        Prefs().SetInt("rememberMe", rememberMe ? 1 : 0);
        Prefs().SetString("saved_email", "antigo@exemplo.pt");
        SessionStore(Prefs()).SetSavedPassword("password-antiga");
        server.On("POST", kPasswordPath,
                  Json(R"({"ok":true,"msg":"Password atualizada com sucesso."})"));
        Widget<engine::InputField>("inputPassword")->SetText("  nova-password-1 ");
        Widget<engine::InputField>("inputPasswordAtual")->SetText(" password atual ");
        // Clicked directly, because success leaves this scene and with it the feedback label that
        // Save reads.
        Click("btnGuardar");
        ASSERT_TRUE(WaitScene("LoginScene"));

        // The current password goes as typed (spaces are part of a password).
        auto sent = server.RequestsTo(kPasswordPath).back();
        // The new password is trimmed but the current one is not, so it is compared with both of
        // its outer spaces.
        testsupport::ScriptedServer::Fields expected = {{"auth_token", kToken},
                                                        {"password_atual", " password atual "},
                                                        {"nova_password", "nova-password-1"}};
        EXPECT_EQ(sent.form, expected);
        // Neither password may reach the log, whether as typed or trimmed; the texts searched for
        // leave out the outer spaces to cover both.
        EXPECT_FALSE(harness.Logs().Contains("nova-password-1"));
        EXPECT_FALSE(harness.Logs().Contains("password atual"));
        // Left in the preferences because the profile screen is gone by now: the server's message
        // followed by the request to log in again.
        EXPECT_EQ(Prefs().GetString("login_success_msg"),
                  "Password atualizada com sucesso. Faça login novamente.");
        EXPECT_EQ(SessionStore(Prefs()).SavedPassword(), "");
        EXPECT_FALSE(SessionStore(Prefs()).HasAuthToken());
        EXPECT_FALSE(Prefs().HasKey("id_usuario"));
        EXPECT_FALSE(Prefs().HasKey("Nickname"));
        if (rememberMe) {
            EXPECT_EQ(Prefs().GetInt("rememberMe"), 1);
            EXPECT_EQ(Prefs().GetString("saved_email"), "ana@exemplo.pt");
        } else {
            // The default of -1 tells a stored 0 from a missing key: the setting must be written
            // as off, not just deleted.
            EXPECT_EQ(Prefs().GetInt("rememberMe", -1), 0);
            EXPECT_FALSE(Prefs().HasKey("saved_email"));
        }
        // Removed so that the second round cannot pass on the message left by the first.
        Prefs().DeleteKey("login_success_msg");
    }
}

TEST_F(PerfilTest, ALostSessionOnAnyCallEndsAtTheLogin) {
    // On the load.
    LogIn();
    // This answer and the "auth_token em falta" used below are both taken as a lost session, so
    // they lead to the login instead of appearing as ordinary refusals.
    server.On("GET", kGetPath, Json(R"({"ok":false,"msg":"Sessão inválida ou expirada."})"));
    Open("PerfilScene");
    ASSERT_TRUE(WaitScene("LoginScene"));
    EXPECT_EQ(Prefs().GetString(SessionStore::kLoginPendingErrorMsg),
              "A sua sessão expirou. Faça login novamente.");
    // On the save.
    OpenLoaded();
    // Set once the profile has loaded, so the session is lost on the save and not on the load.
    server.On("POST", kUpdatePath, Json(R"({"ok":false,"msg":"auth_token em falta"})"));
    Click("btnGuardar");
    ASSERT_TRUE(WaitScene("LoginScene"));
    // The stored player id goes too, so the device no longer counts as logged in.
    EXPECT_FALSE(Prefs().HasKey("id_usuario"));
}

TEST_F(PerfilTest, TheBackButtonOpensTheMainMenu) {
    OpenLoaded();
    ASSERT_TRUE(Click("btnVoltar"));
    EXPECT_TRUE(WaitScene("MainMenuScene"));
}

}  // namespace
