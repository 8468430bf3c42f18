// Accounts over HTTP: registration checks, e-mail confirmation, login, sessions, logout,
// password change and recovery.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "server/api/AccountApi.h"
#include "server/core/DateTime.h"
#include "server/core/Text.h"
#include "tests/server/ServerFixture.h"

namespace agente::server::test {
namespace {

// A registration form that is accepted as it stands, with contact, address, postal code and city
// left empty. Tests take it and spoil one field with Set, so a refusal can be put down to that
// field alone.
Fields RegisterForm(const std::string& nickname, const std::string& email,
                    const std::string& password = "segredo123") {
    return {{"nome", "Ana Teste"},  {"nickname", nickname},  {"email", email},
            {"password", password}, {"numero_contacto", ""}, {"data_nascimento", "1995-06-15"},
            {"sexo", "Feminino"},   {"morada", ""},          {"codigo_postal", ""},
            {"pais", "Portugal"},   {"cidade", ""}};
}

// Changes a field the form already has. A key that is not there is ignored, not added, so a
// misspelt name would leave the form valid.
void Set(Fields& f, const std::string& key, const std::string& value) {
    for (auto& [k, v] : f)
        if (k == key) v = value;
}

// The client's guard ends the session when a refusal contains one of these phrases.
bool ClientSeesAuthError(const std::string& msg) {
    // Upper-case letters of these messages are plain ASCII, so an ASCII lower-case is enough.
    std::string lower = Text::AsciiLower(msg);
    // The lower-casing leaves accented bytes alone, so the phrases are listed both with and
    // without accents. "Sessão inválida ou expirada." matches the first one.
    for (const char* p :
         {"sessão inválida", "sessao invalida", "sessão expirada", "sessao expirada",
          "token inválido", "token invalido", "auth_token", "não autenticado", "nao autenticado"})
        if (lower.find(p) != std::string::npos) return true;
    return false;
}

// Takes the token of the last link to `page` in the outbox text, so an older link to the same page
// is passed over. The result is empty without a link and shorter than 64 characters when the text
// ends early, which is why callers check its size before using it.
std::string LinkToken(const std::string& outbox, const std::string& page) {
    size_t at = outbox.rfind(page + "?token=");
    if (at == std::string::npos) return {};
    // 7 is the length of "?token=", and 64 the length of a token.
    return outbox.substr(at + page.size() + 7, 64);
}

using ServerAccounts = ServerFixture;

TEST_P(ServerAccounts, RegisterRefusesWhatTheClientRefusesAndStoresNothing) {
    // Today is read from the application's clock, not the machine's, because a test can move time
    // with Advance.
    CalendarDate today = DateTime::DateOf(App().Context().clock.Now());
    char underage[48];
    // Despite its name, this is the birth date of somebody who turns 18 today, the latest date
    // that is accepted. If today is 2024-05-10 it is 2006-05-10, and `almost` becomes 2006-05-11,
    // which is refused.
    std::snprintf(underage, sizeof underage, "%04d-%02d-%02d", today.year - 18, today.month,
                  today.day);
    // One day short of 18 years: the next day of that calendar year (or the 1st of next month).
    std::string almost =
        DateTime::AddSeconds(std::string(underage) + " 12:00:00", 86400).substr(0, 10);
    struct Case {
        const char* field;
        std::string value;
        const char* msg;
    };
    // Most rows sit just past a rule. Eight spaces are long enough for a password but count as
    // blank, "1234567" is one character short, and 2001-02-30 has the right shape but is no day of
    // the calendar.
    const Case cases[] = {
        {"nome", "   ", "O nome é obrigatório."},
        {"nickname", "", "A alcunha é obrigatória."},
        {"email", "", "O email é obrigatório."},
        {"email", "sem-arroba.pt", "Email inválido."},
        {"email", "a@b", "Email inválido."},
        {"email", "a@@b.pt", "Email inválido."},
        {"email", "a b@c.pt", "Email inválido."},
        {"password", "", "A password é obrigatória."},
        {"password", "        ", "A password é obrigatória."},
        {"password", "1234567", "A password deve ter pelo menos 8 caracteres."},
        {"data_nascimento", "2001-02-30", "Data de nascimento inválida."},
        {"data_nascimento", "15/06/1995", "Data de nascimento inválida."},
        {"data_nascimento", almost, "É necessário ter pelo menos 18 anos."},
        {"codigo_postal", "1000001", "Código Postal inválido. Ex: 1000-001"},
        {"nome", "\xC3\x28", "O nome contém caracteres inválidos."},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh form, so an earlier bad value cannot cause the refusal.
        // The nickname and address can repeat because a refused form stores nothing.
        Fields f = RegisterForm("Ana", "ana@teste.pt");
        Set(f, c.field, c.value);
        HttpAnswer a = Post("/api/register.php", f);
        // A refused form is still answered with HTTP 200; the outcome is in `ok` and `msg`.
        EXPECT_EQ(a.status, 200);
        EXPECT_EQ(a.json["ok"], false) << c.field << "=" << c.value;
        EXPECT_EQ(a.json["msg"], c.msg) << c.field << "=" << c.value;
    }
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM utilizadores WHERE id > ?", 0), 0);

    // Eighteen today passes; the password is kept exactly as typed (8 characters with spaces).
    if (!DateTime::IsValidDate(today.year - 18, today.month, today.day)) return;  // 29 February
    // The leading space is the eighth character. A server that trimmed the password would see 7
    // and refuse it.
    Fields f = RegisterForm("Ana", "ana@teste.pt", " abc def");
    Set(f, "data_nascimento", underage);
    HttpAnswer ok = Post("/api/register.php", f);
    EXPECT_EQ(ok.json["ok"], true) << ok.body;
}

TEST_P(ServerAccounts, RegisterRefusesDuplicateEmailOrNicknameWhateverTheCase) {
    ASSERT_EQ(Post("/api/register.php", RegisterForm("Ana", "ana@teste.pt")).json["ok"], true);
    // The address differs from the stored one in case and in the spaces around it, and must still
    // count as the same. The nickname is new, so only the address can collide.
    HttpAnswer sameEmail = Post("/api/register.php", RegisterForm("Outra", " ANA@Teste.pt "));
    EXPECT_EQ(sameEmail.json["ok"], false);
    EXPECT_EQ(sameEmail.json["msg"], "Já existe uma conta com este email.");
    // Here the address is new and only the nickname collides, by letters of another case.
    HttpAnswer sameNick = Post("/api/register.php", RegisterForm("aNA", "outra@teste.pt"));
    EXPECT_EQ(sameNick.json["ok"], false);
    EXPECT_EQ(sameNick.json["msg"], "Esta alcunha já está a ser utilizada.");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM utilizadores WHERE id > ?", 0), 1);
}

TEST_P(ServerAccounts, LoginWaitsForTheEmailConfirmationLinkWrittenToTheOutbox) {
    ASSERT_EQ(Post("/api/register.php", RegisterForm("Ana", "ana@teste.pt")).json["ok"], true);
    auto files = OutboxFiles();
    ASSERT_EQ(files.size(), 1u);
    struct stat st {};
    ASSERT_EQ(stat(files[0].c_str(), &st), 0);
    // The mask keeps the permission bits alone. The file holds a link that confirms the account,
    // so only its owner may read it.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::string token = LinkToken(OutboxText(), "/api/confirmar_email.php");
    ASSERT_EQ(token.size(), 64u);
    // The password never reaches a message or the database in the clear.
    EXPECT_EQ(OutboxText().find("segredo123"), std::string::npos);

    // The password is right, so the missing confirmation is the only ground for this refusal.
    HttpAnswer early =
        Post("/api/login.php", {{"email", "ana@teste.pt"}, {"password", "segredo123"}});
    EXPECT_EQ(early.json["ok"], false);
    EXPECT_NE(early.json["msg"].get<std::string>().find("Confirme o seu email"), std::string::npos);

    // This token has the right length but was never issued. The page answers 400, unlike the
    // refused API forms, which answer 200.
    HttpAnswer bad = Get("/api/confirmar_email.php?token=" + std::string(64, 'a'));
    EXPECT_EQ(bad.status, 400);
    // The token was taken before the early login, so that refused attempt must not have made the
    // first link useless.
    HttpAnswer page = Get("/api/confirmar_email.php?token=" + token);
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.body.find("Email confirmado"), std::string::npos);

    // Login trims the address and ignores its case too, and the answer gives it in the stored
    // form.
    HttpAnswer login =
        Post("/api/login.php", {{"email", " Ana@Teste.PT "}, {"password", "segredo123"}});
    ASSERT_EQ(login.json["ok"], true) << login.body;
    EXPECT_GT(login.json["id_usuario"].get<int64_t>(), 0);
    EXPECT_EQ(login.json["nickname"], "Ana");
    EXPECT_EQ(login.json["email"], "ana@teste.pt");
    EXPECT_EQ(login.json["numero_tokens"], 0);
    EXPECT_EQ(login.json["auth_token"].get<std::string>().size(), 64u);
    EXPECT_TRUE(DateTime::Parse(login.json["sessao_expira_em"].get<std::string>()).has_value());
    // Checks the stored value itself: it must begin with the Argon2id marker, in the row whose id
    // the login returned.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM utilizadores WHERE password_hash LIKE '$argon2id$%' "
                     "AND id = ?",
                     login.json["id_usuario"].get<int64_t>()),
              1);
}

// The outbox folder replaced by a file: no message can be written until it is back.
TEST_P(ServerAccounts, AConfirmationLinkThatCouldNotBeWrittenIsNeverClaimedAsSent) {
    const std::string outbox = options_.outbox;
    // The folder goes with everything in it, and a plain file takes its path, so creating a
    // message inside it must fail.
    auto breakOutbox = [&] {
        std::filesystem::remove_all(outbox);
        std::ofstream(outbox) << "não é uma pasta";
    };
    auto mendOutbox = [&] {
        // The file has to go first, since a directory cannot be created while it holds the name.
        std::filesystem::remove(outbox);
        std::filesystem::create_directory(outbox);
    };
    const Fields login = {{"email", "ana@teste.pt"}, {"password", "segredo123"}};
    breakOutbox();
    // The account is made all the same: the right password asks for a new link later.
    HttpAnswer made = Post("/api/register.php", RegisterForm("Ana", "ana@teste.pt"));
    ASSERT_EQ(made.json["ok"], true) << made.body;
    // A right password on an unconfirmed account makes the server try to send a new link. That try
    // fails here, and the message has to say so.
    HttpAnswer unsent = Post("/api/login.php", login);
    EXPECT_EQ(unsent.json["ok"], false);
    EXPECT_EQ(unsent.json["msg"],
              "Confirme o seu email antes de fazer login. Não foi possível enviar-lhe uma nova "
              "ligação de confirmação; tente novamente mais tarde.");

    mendOutbox();
    // The same login again, with only the folder mended, now reports a link as sent.
    HttpAnswer sent = Post("/api/login.php", login);
    EXPECT_EQ(sent.json["msg"],
              "Confirme o seu email antes de fazer login. Enviámos-lhe uma nova ligação de "
              "confirmação.");
    // One file shows that the failed tries left nothing to be delivered later, so the token read
    // below belongs to this last login.
    ASSERT_EQ(OutboxFiles().size(), 1u);
    HttpAnswer page = Get("/api/confirmar_email.php?token=" +
                          LinkToken(OutboxText(), "/api/confirmar_email.php"));
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(Post("/api/login.php", login).json["ok"], true);
}

TEST_P(ServerAccounts, LoginRefusalsSayNothingAboutWhichPartWasWrong) {
    ASSERT_EQ(Post("/api/register.php", RegisterForm("Ana", "ana@teste.pt")).json["ok"], true);
    // Confirms the address straight in the database, so the test needs no link from the outbox.
    ASSERT_TRUE(AccountApi::ConfirmEmail(*App().Context().pool.Acquire(), "ana@teste.pt"));
    struct Case {
        std::string email, password, msg;
    };
    // A wrong password and an unknown address get the same words, so the answer does not tell
    // which addresses have accounts. Only input that is blank or malformed gets a message of its
    // own. The last row has a well-formed address, so its quotes get past the shape check and must
    // end as an ordinary mismatch.
    const Case cases[] = {
        {"ana@teste.pt", "errada123", "Email ou password incorretos."},
        {"ninguem@teste.pt", "segredo123", "Email ou password incorretos."},
        {"ana@teste.pt", "   ", "Necessita de introduzir a password."},
        {"", "segredo123", "O email é obrigatório."},
        {"ana.teste.pt", "segredo123", "Email inválido."},
        {"admin'--@x.pt", "' OR '1'='1", "Email ou password incorretos."},
    };
    for (const Case& c : cases) {
        HttpAnswer a = Post("/api/login.php", {{"email", c.email}, {"password", c.password}});
        EXPECT_EQ(a.json["ok"], false) << c.email;
        EXPECT_EQ(a.json["msg"], c.msg) << c.email;
        EXPECT_FALSE(a.json.contains("auth_token"));
    }
}

TEST_P(ServerAccounts, TokensEndWithLogoutPasswordChangeAndExpiryAndSlideWithUse) {
    ASSERT_EQ(Post("/api/register.php", RegisterForm("Ana", "ana@teste.pt")).json["ok"], true);
    ASSERT_TRUE(AccountApi::ConfirmEmail(*App().Context().pool.Acquire(), "ana@teste.pt"));
    // Opens a new session and returns its token. A refused login records a failure and gives an
    // empty token, so the test goes on instead of throwing on the missing key.
    auto login = [&](const std::string& password = "segredo123") {
        HttpAnswer a = Post("/api/login.php", {{"email", "ana@teste.pt"}, {"password", password}});
        EXPECT_EQ(a.json["ok"], true) << a.body;
        return a.json.value("auth_token", std::string());
    };
    // Two sessions of one account live side by side, so that ending one can be told from ending
    // both.
    std::string first = login(), second = login();
    // True when the token opens the profile. On a refusal it also checks the message and that the
    // client would take it as the end of the session, so each EXPECT_FALSE on it covers the
    // wording too.
    auto perfilOk = [&](const std::string& token) {
        HttpAnswer a = Get("/api/get_perfil.php", token);
        if (a.json["ok"] == true) return true;
        EXPECT_EQ(a.json["msg"], "Sessão inválida ou expirada.");
        EXPECT_TRUE(ClientSeesAuthError(a.json["msg"]));
        return false;
    };
    EXPECT_TRUE(perfilOk(first));
    // A missing token, a well-shaped unknown one and a piece of SQL are all refused with the same
    // message.
    EXPECT_FALSE(perfilOk(""));
    EXPECT_FALSE(perfilOk(std::string(64, 'f')));
    EXPECT_FALSE(perfilOk("' OR 1=1 --"));

    HttpAnswer out = Post("/api/logout.php", {}, first);
    EXPECT_EQ(out.json["ok"], true);
    EXPECT_GT(out.json["id_sessao"].get<int64_t>(), 0);
    // Logout ends the session it was called with and leaves the other one of the same account
    // open.
    EXPECT_FALSE(perfilOk(first));
    EXPECT_TRUE(perfilOk(second));
    EXPECT_EQ(Post("/api/logout.php", {}, first).json["msg"], "Sessão inválida ou expirada.");

    // Sliding: 168 h from the last use, not from the login.
    Advance(100 * 3600);
    EXPECT_TRUE(perfilOk(second));
    Advance(100 * 3600);
    EXPECT_TRUE(perfilOk(second));
    // 169 h without use is one hour past the limit, so the session ends.
    Advance(169 * 3600);
    EXPECT_FALSE(perfilOk(second));

    // Both earlier sessions are over by now, so the password change needs two new ones.
    std::string a = login(), b = login();
    // The session alone does not change the password: the current one must come along, and
    // a wrong one changes nothing and ends no session.
    for (const char* current : {"", "errada-123"}) {
        SCOPED_TRACE(current);
        HttpAnswer refused = Post(
            "/api/update_password.php",
            {{"auth_token", a}, {"password_atual", current}, {"nova_password", "nova-pass-1"}});
        EXPECT_EQ(refused.json["ok"], false);
        EXPECT_EQ(refused.json["msg"], "A password atual não está correta.");
        EXPECT_TRUE(perfilOk(a));
    }
    HttpAnswer change = Post(
        "/api/update_password.php",
        {{"auth_token", a}, {"password_atual", "segredo123"}, {"nova_password", "nova-pass-1"}});
    ASSERT_EQ(change.json["ok"], true) << change.body;
    // The change ends every session opened above, including the one that asked for it.
    EXPECT_FALSE(perfilOk(a));
    EXPECT_FALSE(perfilOk(b));
    EXPECT_EQ(
        Post("/api/login.php", {{"email", "ana@teste.pt"}, {"password", "segredo123"}}).json["ok"],
        false);
    EXPECT_EQ(
        Post("/api/login.php", {{"email", "ana@teste.pt"}, {"password", "nova-pass-1"}}).json["ok"],
        true);
    // The session is new and the current password right, so the 5 characters of "curta" are the
    // only thing left to refuse.
    HttpAnswer shortPass = Post("/api/update_password.php", {{"auth_token", login("nova-pass-1")},
                                                             {"password_atual", "nova-pass-1"},
                                                             {"nova_password", "curta"}});
    EXPECT_EQ(shortPass.json["msg"], "A password deve ter pelo menos 8 caracteres.");
}

TEST_P(ServerAccounts, PasswordRecoveryAnswersAlikeAndItsPageSetsANewPasswordOnce) {
    ASSERT_EQ(Post("/api/register.php", RegisterForm("Ana", "ana@teste.pt")).json["ok"], true);
    ASSERT_TRUE(AccountApi::ConfirmEmail(*App().Context().pool.Acquire(), "ana@teste.pt"));
    // Registration has already written its confirmation message, so the recovery messages are
    // counted from here.
    size_t before = OutboxFiles().size();
    HttpAnswer known = Post("/api/forgot_password_request.php", {{"email", " ana@teste.pt "}});
    HttpAnswer unknown = Post("/api/forgot_password_request.php", {{"email", "zz@teste.pt"}});
    EXPECT_EQ(known.json["ok"], true);
    // The whole bodies are compared, so no field may differ between an address with an account and
    // one without.
    EXPECT_EQ(known.body, unknown.body);
    // Two requests but one new file: only the known address gets a message.
    EXPECT_EQ(OutboxFiles().size(), before + 1);
    EXPECT_EQ(Post("/api/forgot_password_request.php", {{"email", "x"}}).json["msg"],
              "Email inválido.");

    std::string token = LinkToken(OutboxText(), "/api/reset_password.php");
    ASSERT_EQ(token.size(), 64u);
    // This session is opened after the recovery request, which shows that asking for a link does
    // not disable the old password. It is kept to see that the reset ends it.
    std::string session =
        Post("/api/login.php", {{"email", "ana@teste.pt"}, {"password", "segredo123"}})
            .json["auth_token"];
    HttpAnswer form = Get("/api/reset_password.php?token=" + token);
    EXPECT_EQ(form.status, 200);
    EXPECT_NE(form.body.find("nova_password"), std::string::npos);
    // Neither opening the form nor a mismatched pair uses up the token, since the same one must
    // work in the next post.
    HttpAnswer mismatch = Post("/api/reset_password.php", {{"token", token},
                                                           {"nova_password", "outra-pass-9"},
                                                           {"confirmar_password", "outra-pass-8"}});
    EXPECT_NE(mismatch.body.find("As passwords não coincidem."), std::string::npos);
    HttpAnswer done = Post("/api/reset_password.php", {{"token", token},
                                                       {"nova_password", "outra-pass-9"},
                                                       {"confirmar_password", "outra-pass-9"}});
    EXPECT_EQ(done.status, 200);
    EXPECT_NE(done.body.find("Password alterada"), std::string::npos);
    EXPECT_EQ(Get("/api/get_perfil.php", session).json["ok"], false);
    EXPECT_EQ(Post("/api/login.php", {{"email", "ana@teste.pt"}, {"password", "outra-pass-9"}})
                  .json["ok"],
              true);
    // "terceira-9" is long enough and typed alike twice, so only the spent token can cause the
    // 400. The login after it checks that the password did not change either.
    HttpAnswer again = Post(
        "/api/reset_password.php",
        {{"token", token}, {"nova_password", "terceira-9"}, {"confirmar_password", "terceira-9"}});
    EXPECT_EQ(again.status, 400);
    EXPECT_EQ(
        Post("/api/login.php", {{"email", "ana@teste.pt"}, {"password", "terceira-9"}}).json["ok"],
        false);
}

TEST_P(ServerAccounts, ProfileChangesKeepTheEmailAndRecheckTheFields) {
    Player ana = NewPlayer("Ana");
    // The second player exists only so that the nickname "rui" is taken further down.
    NewPlayer("Rui");
    HttpAnswer p = Get("/api/get_perfil.php", ana.token);
    ASSERT_EQ(p.json["ok"], true);
    EXPECT_EQ(p.json["perfil"]["email"], ana.email);
    EXPECT_EQ(p.json["perfil"]["subscrito"], "S");

    // The form carries another address on purpose. The save must succeed and leave the stored
    // address as it was, and the spaces around the name must be trimmed.
    Fields form = {{"auth_token", ana.token},
                   {"nome", " Ana Maria "},
                   {"nickname", "AnaM"},
                   {"email", "outra@teste.pt"},
                   {"numero_contacto", "912345678"},
                   {"data_nascimento", "1990-03-04"},
                   {"sexo", "Feminino"},
                   {"morada", "Rua A, 1"},
                   {"codigo_postal", "1000-001"},
                   {"pais", "Portugal"},
                   {"cidade", "Lisboa"},
                   {"subscrito", "N"}};
    HttpAnswer saved = Post("/api/update_perfil.php", form);
    ASSERT_EQ(saved.json["ok"], true) << saved.body;
    HttpAnswer after = Get("/api/get_perfil.php", ana.token);
    EXPECT_EQ(after.json["perfil"]["nome"], "Ana Maria");
    EXPECT_EQ(after.json["perfil"]["nickname"], "AnaM");
    EXPECT_EQ(after.json["perfil"]["email"], ana.email);
    EXPECT_EQ(after.json["perfil"]["codigo_postal"], "1000-001");
    EXPECT_EQ(after.json["perfil"]["subscrito"], "N");

    struct Case {
        const char* field;
        const char* value;
        const char* msg;
    };
    // "100-0001" has the seven digits of a postal code with the hyphen one place too early. "rui"
    // collides with the other player's "Rui" in spite of the case.
    const Case refusals[] = {
        {"nickname", "rui", "Esta alcunha já está a ser utilizada."},
        {"codigo_postal", "100-0001", "Código Postal inválido. Ex: 1000-001"},
        {"data_nascimento", "2020-01-01", "É necessário ter pelo menos 18 anos."},
        {"nome", "", "O nome é obrigatório."},
        {"subscrito", "talvez", "Valor de subscrição inválido."},
    };
    for (const Case& c : refusals) {
        // Each refusal starts from the form that was just saved, with one field changed.
        Fields f = form;
        Set(f, c.field, c.value);
        HttpAnswer a = Post("/api/update_perfil.php", f);
        EXPECT_EQ(a.json["ok"], false) << c.field;
        EXPECT_EQ(a.json["msg"], c.msg) << c.field;
    }
    // Reads the profile back to see that the refused nickname did not replace the saved one.
    EXPECT_EQ(Get("/api/get_perfil.php", ana.token).json["perfil"]["nickname"], "AnaM");
}

// Runs every test above once for each entry of kBackends, so an expectation here has to hold on
// each storage backend.
INSTANTIATE_TEST_SUITE_P(Storage, ServerAccounts, kBackends, BackendName);

}  // namespace
}  // namespace agente::server::test
