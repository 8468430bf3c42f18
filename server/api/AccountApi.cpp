// Accounts: register, confirm, login, logout, password recovery.
#include "server/api/AccountApi.h"

#include "server/core/DateTime.h"
#include "server/core/ServerLog.h"
#include "server/core/Text.h"
#include "server/domain/AccountRules.h"
#include "server/domain/EmailLinks.h"
#include "server/domain/RateLimiter.h"
#include "server/domain/Settings.h"
#include "server/domain/TokenLedger.h"
#include "server/http/HtmlPage.h"
#include "server/storage/Transaction.h"

namespace agente::server {

namespace {

// Answers the account requests of the game and the two links that are mailed to players. A handler
// reads the fields of its ApiRequest, turns bad input down early and works on the utilizadores
// table, with a Transaction around writes that belong together. Registration and login issue
// confirmation tokens that ConfirmPage redeems, and DoForgotPassword issues reset tokens that
// ResetPage redeems; the kind given to EmailLinks keeps the two apart. Password hashing runs
// before a transaction is opened, so that slow work does not hold one open.
constexpr long long kConfirmValidity = 48 * 3600;
// In seconds, like the value above: 3600 is one hour. The mail texts spell out "48 horas" and "1
// hora" by hand, so a change to either value has to be made there too.
constexpr long long kResetValidity = 3600;
constexpr const char* kMaintenance = "Servidor em manutenção.";
// One text for an unknown email, a wrong password and an overlong one, so the answer does not say
// which of them it was.
constexpr const char* kBadCredentials = "Email ou password incorretos.";
constexpr const char* kForgotAnswer =
    "Se existir uma conta com este email, enviámos uma mensagem com as instruções para "
    "definir uma nova password.";

// Compares the text as given, so the caller passes the EmailKey form, which is what registration
// stores.
bool ExistsEmail(Connection& db, const std::string& email) {
    Statement& st = db.Prepare("SELECT 1 FROM utilizadores WHERE email = ?").Bind(email);
    bool found = st.Step();
    // Prepare returns a reference, so the statement outlives this call; it is reset once its row
    // is read instead of being left in the middle of a result.
    st.Reset();
    return found;
}

// Looks for the key, not for the nickname as typed. exceptUser is an account id to leave out of
// the search; registration has no id yet and passes 0.
bool ExistsNickname(Connection& db, const std::string& key, int64_t exceptUser) {
    Statement& st = db.Prepare("SELECT 1 FROM utilizadores WHERE nickname_chave = ? AND id <> ?")
                        .Bind(key, exceptUser);
    bool found = st.Step();
    st.Reset();
    return found;
}

// A new confirmation link for the account, written with the caller's transaction.
std::string NewConfirmationLink(ApiRequest& req, int64_t userId) {
    // The token is tied to the kConfirm kind, the one ConfirmPage asks for, so it cannot be used
    // to set a password.
    std::string token =
        EmailLinks::Create(req.Db(), userId, EmailLinks::kConfirm, req.Now(), kConfirmValidity);
    return req.Ctx().publicUrl + "/api/confirmar_email.php?token=" + token;
}

// Sent once the link is stored for good: a rolled-back or retried request mails nothing.
bool MailConfirmation(ApiRequest& req, const std::string& email, const std::string& nome,
                      const std::string& link) {
    // The outbox's result goes back to the caller: login tells the player when the message could
    // not be sent, while registration carries on without it.
    return req.Ctx().outbox.Send("confirmacao", email, "Confirme a sua conta de agente",
                                 "Olá, " + nome +
                                     ".\n\nPara ativar a sua conta, abra esta ligação (válida "
                                     "durante 48 horas):\n" +
                                     link + "\n\nSe não criou esta conta, ignore esta mensagem.");
}

// Runs the cheap checks first: the form, then the rate limit, then the password hash, and only
// then the lookups and inserts. Refusals after the transaction has opened return without Commit,
// so no half-made account is kept.
Json DoRegister(ApiRequest& req) {
    if (Settings::InMaintenance(req.Db())) return Reply::Refuse(kMaintenance);
    std::string nome = Text::Trim(req.Field("nome"));
    std::string nickname = Text::Trim(req.Field("nickname"));
    std::string email = AccountRules::EmailKey(req.Field("email"));
    // Taken exactly as typed, with no trim. Login and the reset page also pass the password on
    // unchanged, and a trim in just one of these places would make the hashes disagree.
    std::string password = req.Field("password");
    CalendarDate today = DateTime::DateOf(req.Ctx().clock.Now());
    // All five checks run while the list is being built; the loop then reports the first failure
    // in list order. A form with both a bad name and a bad email gets the message about the name.
    for (Status s : {AccountRules::Name(nome), AccountRules::Nickname(nickname),
                     AccountRules::Email(email), AccountRules::Password(password),
                     AccountRules::BirthDate(req.Field("data_nascimento"), today)})
        if (!s) return Reply::Refuse(s.message);
    struct Extra {
        const char* field;
        size_t max;
        const char* label;
    };
    // Each row holds the request field, its size limit and the word handed to the rule for its
    // message. The 8 for codigo_postal is the length of a code such as 1000-001.
    const Extra extras[] = {
        {"numero_contacto", 30, "contacto"},   {"sexo", 30, "sexo"}, {"morada", 200, "morada"},
        {"codigo_postal", 8, "código postal"}, {"pais", 60, "país"}, {"cidade", 60, "cidade"}};
    for (const Extra& e : extras)
        if (Status s = AccountRules::FreeText(Text::Trim(req.Field(e.field)), e.max, e.label); !s)
            return Reply::Refuse(s.message);
    // An empty postal code skips the format check; one that is filled in must match it. The
    // trimmed text is kept for the insert below.
    std::string postal = Text::Trim(req.Field("codigo_postal"));
    if (!postal.empty() && !Text::IsPostalCode(postal))
        return Reply::Refuse("Código Postal inválido. Ex: 1000-001");

    Connection& db = req.Db();
    // Counted once the form is right: the answers below say whether an e-mail has an account,
    // and each new account costs a password hash and a message.
    if (RateLimiter::Record(db, RateLimiter::Route::Registration, {email, req.ClientAddress()},
                            req.Ctx().clock.Now()))
        return Reply::Refuse(RateLimiter::kTooManyRequests);
    // Uniqueness is judged on this key, which has its own column, while the nickname itself is
    // stored and returned as the player wrote it, apart from outer spaces.
    std::string nickKey = AccountRules::NicknameKey(nickname);
    // Hashed before anything is looked up: an e-mail (or nickname) that has an account costs
    // the same time as a new one, so the time of the answer tells nothing the text does not.
    auto hash = req.Ctx().hasher.Hash(password);
    if (!hash) return Reply::Refuse("Não foi possível criar a conta. Tente novamente.");

    // The account, its starting tokens and its confirmation token share this transaction, so they
    // are stored together or not at all. The link is mailed only after the commit.
    Transaction tx(db);
    if (ExistsEmail(db, email)) return Reply::Refuse("Já existe uma conta com este email.");
    if (ExistsNickname(db, nickKey, 0))
        return Reply::Refuse("Esta alcunha já está a ser utilizada.");
    // The fourteen values are bound by position, so a new column needs its placeholder and its
    // value at the same place in all three lists. With autoConfirm the account starts at
    // email_confirmado = 1 and can log in at once.
    db.Prepare(
          "INSERT INTO utilizadores (nome, nickname, nickname_chave, email, password_hash, "
          "numero_contacto, data_nascimento, sexo, morada, codigo_postal, pais, cidade, "
          "email_confirmado, criado_em) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .Bind(nome, nickname, nickKey, email, *hash, Text::Trim(req.Field("numero_contacto")),
              Text::Trim(req.Field("data_nascimento")), Text::Trim(req.Field("sexo")),
              Text::Trim(req.Field("morada")), postal, Text::Trim(req.Field("pais")),
              Text::Trim(req.Field("cidade")), req.Ctx().autoConfirm ? 1 : 0, req.Now())
        .Run();
    // Read straight after the insert: the ledger entry and the link written below may add rows of
    // their own and move the last id on.
    int64_t id = db.LastInsertId();
    // A setting of zero or less gives no ledger entry, and the answer then shows 0 tokens: 50
    // credits and reports 50, while -5 credits nothing and reports 0.
    int64_t bonus = Settings::GetInt(db, "tokens_iniciais");
    if (bonus > 0) TokenLedger::Apply(db, id, bonus, "bonus_conta_nova", "", req.Now());
    // An empty link also serves as the sign, after the commit, that no message has to be sent.
    std::string link = req.Ctx().autoConfirm ? std::string() : NewConfirmationLink(req, id);
    if (!tx.Commit()) return Reply::Refuse("Não foi possível criar a conta. Tente novamente.");
    ServerLog::Info("[AccountApi] conta criada id=" + std::to_string(id));
    // A message that could not be written is not fatal: a login with the right password
    // writes a new link.
    if (!link.empty()) MailConfirmation(req, email, nome, link);

    Json j = Reply::Envelope(true, req.Ctx().autoConfirm
                                       ? "Conta criada com sucesso."
                                       : "Conta criada com sucesso. Confirme o seu email para "
                                         "poder fazer login.");
    j["id_usuario"] = id;
    j["nome"] = nome;
    j["nickname"] = nickname;
    j["email"] = email;
    j["numero_tokens"] = bonus > 0 ? bonus : 0;
    return j;
}

// Passes the rate limit, the password, the limit again and the confirmation, in that order, before
// it opens a session. Since the confirmation is looked at after the password, only someone who
// knows the password learns that an account is still unconfirmed.
Json DoLogin(ApiRequest& req) {
    Connection& db = req.Db();
    if (Settings::InMaintenance(db)) return Reply::Refuse(kMaintenance);
    std::string email = AccountRules::EmailKey(req.Field("email"));
    std::string password = req.Field("password");
    // These refusals come before the rate limiter, so an empty or malformed form does not count as
    // a failed attempt.
    if (email.empty()) return Reply::Refuse("O email é obrigatório.");
    if (!Text::IsValidEmail(email)) return Reply::Refuse("Email inválido.");
    if (Text::IsBlank(password)) return Reply::Refuse("Necessita de introduzir a password.");
    // The size is in bytes. Anything longer is answered like a wrong password without running the
    // hash on it.
    if (password.size() > 1024) return Reply::Refuse(kBadCredentials);

    // A failed attempt counts for the account and for the address. While either is at its
    // limit, no password is checked at all: the right one is refused as well, until the window
    // slides past the failures.
    const RateLimiter::Subject who{email, req.ClientAddress()};
    // One instant serves the whole login: both limit checks and a recorded failure use it, however
    // long the hash in between takes.
    const std::time_t now = req.Ctx().clock.Now();
    constexpr auto kLogin = RateLimiter::Route::Login;
    if (RateLimiter::Reached(db, kLogin, who, now))
        return Reply::Refuse(RateLimiter::kTooManyAttempts);
    // Records the failure and chooses the text from the same call, so an attempt for which Record
    // reports the limit is told about too many attempts instead of bad credentials.
    auto failed = [&] {
        return Reply::Refuse(RateLimiter::Record(db, kLogin, who, now)
                                 ? RateLimiter::kTooManyAttempts
                                 : kBadCredentials);
    };
    Statement& st = db.Prepare(
                          "SELECT id, password_hash, email_confirmado, nome, nickname, email, "
                          "numero_tokens FROM utilizadores WHERE email = ?")
                        .Bind(email);
    if (!st.Step()) {
        st.Reset();
        // The result is ignored on purpose: the call makes an unknown email cost a password check
        // too, so a quick answer does not give away that there is no account.
        req.Ctx().hasher.VerifyDummy(password);
        return failed();
    }
    // The columns are copied out before the Reset, because the row can no longer be read after it.
    int64_t id = st.Int(0);
    std::string hash = st.Text(1);
    bool confirmed = st.Int(2) == 1;
    std::string nome = st.Text(3), nickname = st.Text(4), storedEmail = st.Text(5);
    st.Reset();
    if (!req.Ctx().hasher.Verify(hash, password)) return failed();
    // Failures that others filled the window with while this hash ran: answered as a refusal
    // too, so that an answer never tells a right guess from a wrong one past the limit.
    if (RateLimiter::Reached(db, kLogin, who, now))
        return Reply::Refuse(RateLimiter::kTooManyAttempts);
    if (!confirmed) {
        if (!MailConfirmation(req, storedEmail, nome, NewConfirmationLink(req, id)))
            return Reply::Refuse(
                "Confirme o seu email antes de fazer login. Não foi possível enviar-lhe uma nova "
                "ligação de confirmação; tente novamente mais tarde.");
        return Reply::Refuse(
            "Confirme o seu email antes de fazer login. Enviámos-lhe uma nova ligação de "
            "confirmação.");
    }
    Transaction tx(db);
    auto session =
        Sessions::Create(db, id, req.Now(), Settings::GetInt(db, "sessao_duracao_horas"));
    int64_t balance = TokenLedger::Balance(db, id);
    // The token goes into the answer only after the commit, so a client is not handed a session
    // that was not stored. A session that could not be created and a failed commit get the same
    // refusal.
    if (!session || !tx.Commit())
        return Reply::Refuse("Não foi possível iniciar a sessão. Tente novamente.");
    // The owner is in: the account's failures are forgotten (a few typos earlier do not shorten
    // the next lock). The address's stay, or one account of an attacker would clear them.
    RateLimiter::ForgetAccount(db, kLogin, email);
    Json j = Reply::Envelope(true, "Login efetuado com sucesso.");
    j["id_usuario"] = id;
    j["nome"] = nome;
    j["nickname"] = nickname;
    j["email"] = storedEmail;
    j["numero_tokens"] = balance;
    j["auth_token"] = session->token;
    j["sessao_expira_em"] = session->expiresAt;
    return j;
}

// Ends just the session that made the request, by its own id; the player's sessions on other
// devices go on. Setting a new password is what ends them all.
Json DoLogout(ApiRequest& req) {
    auto auth = req.Authenticate();
    if (!auth) return Reply::Refuse(Sessions::kRefused);
    Sessions::End(req.Db(), auth->idSessao);
    Json j = Reply::Envelope(true, "Sessão terminada.");
    j["id_sessao"] = auth->idSessao;
    j["id_usuario"] = auth->userId;
    return j;
}

Json DoForgotPassword(ApiRequest& req) {
    Connection& db = req.Db();
    std::string email = AccountRules::EmailKey(req.Field("email"));
    if (Status s = AccountRules::Email(email); !s) return Reply::Refuse(s.message);
    // Counted whether or not the account exists, so the refusal reveals nothing either; it
    // bounds the messages written to one address.
    if (RateLimiter::Record(db, RateLimiter::Route::Recovery, {email, req.ClientAddress()},
                            req.Ctx().clock.Now()))
        return Reply::Refuse(RateLimiter::kTooManyRequests);
    Statement& st = db.Prepare("SELECT id, nome FROM utilizadores WHERE email = ?").Bind(email);
    if (st.Step()) {
        int64_t id = st.Int(0);
        std::string nome = st.Text(1);
        // The read is finished before the write transaction opens. The Reset after the block is
        // there for the path on which no account was found.
        st.Reset();
        // The new link cancels the older ones: only the latest message can set a password.
        Transaction tx(db, Transaction::Isolation::WritesRecheck);
        std::string token =
            EmailLinks::Renew(db, id, EmailLinks::kReset, req.Now(), kResetValidity);
        if (!tx.Commit())
            return Reply::Refuse("Não foi possível enviar a mensagem. Tente novamente.");
        std::string link = req.Ctx().publicUrl + "/api/reset_password.php?token=" + token;
        req.Ctx().outbox.Send("recuperacao", email, "Recuperação da password de agente",
                              "Olá, " + nome +
                                  ".\n\nPara definir uma nova password, abra esta ligação "
                                  "(válida durante 1 hora):\n" +
                                  link +
                                  "\n\nSe não pediu esta alteração, ignore esta mensagem: a "
                                  "sua password continua a mesma.");
    }
    st.Reset();
    // The same answer whether or not the account exists, so the form cannot reveal accounts.
    return Reply::Envelope(true, kForgotAnswer);
}

Reply ConfirmPage(ApiRequest& req) {
    const char* title = "Confirmação de conta";
    std::string token = req.Field("token");
    Connection& db = req.Db();
    Transaction tx(db);
    // The lookup is by token, kind and time, and yields the account's id. When it finds nothing,
    // the player gets one page with status 400, whatever the reason.
    auto user = EmailLinks::Find(db, token, EmailLinks::kConfirm, req.Now());
    if (!user)
        return Reply::Html(
            HtmlPage::Render(title, HtmlPage::Paragraph("Ligação inválida ou expirada.")), 400);
    EmailLinks::Use(db, token, req.Now());
    db.Prepare("UPDATE utilizadores SET email_confirmado = 1 WHERE id = ?").Bind(*user).Run();
    tx.Commit();
    return Reply::Html(HtmlPage::Render(
        title, HtmlPage::Paragraph("Email confirmado. Já pode fazer login no jogo.")));
}

// Builds the form for the first visit and for each retry. The token travels in a hidden field so
// that the POST brings it back to ResetPage. Token and error are escaped because they are placed
// inside HTML; minlength acts only in the browser, and ResetPage applies the password rule itself.
std::string ResetForm(std::string_view token, std::string_view error) {
    std::string body;
    if (!error.empty()) body += "<p style=\"color:#ff6b6b\">" + Text::HtmlEscape(error) + "</p>";
    body +=
        "<form method=\"post\" action=\"/api/reset_password.php\">"
        "<input type=\"hidden\" name=\"token\" value=\"" +
        Text::HtmlEscape(token) +
        "\"><label>Nova password<input type=\"password\" name=\"nova_password\" "
        "minlength=\"8\" required></label><label>Repita a nova password<input "
        "type=\"password\" name=\"confirmar_password\" minlength=\"8\" required></label>"
        "<button type=\"submit\">Guardar nova password</button></form>";
    return body;
}

// Serves both methods. A GET checks the link and shows the form without using the link up, so it
// can be opened more than once. A POST with a password that is refused shows the form again with
// the same token, because the token is used only in the final step.
Reply ResetPage(ApiRequest& req) {
    const char* title = "Nova password";
    std::string token = req.Field("token");
    Connection& db = req.Db();
    auto invalid = [&] {
        return Reply::Html(
            HtmlPage::Render(title, HtmlPage::Paragraph("Ligação inválida ou expirada. Peça uma "
                                                        "nova recuperação de password no jogo.")),
            400);
    };
    if (!EmailLinks::Find(db, token, EmailLinks::kReset, req.Now())) return invalid();
    if (req.Http().method != "POST")
        return Reply::Html(HtmlPage::Render(title, ResetForm(token, "")));

    std::string password = req.Field("nova_password");
    if (Status s = AccountRules::Password(password); !s)
        return Reply::Html(HtmlPage::Render(title, ResetForm(token, s.message)));
    if (password != req.Field("confirmar_password"))
        return Reply::Html(
            HtmlPage::Render(title, ResetForm(token, "As passwords não coincidem.")));
    auto hash = req.Ctx().hasher.Hash(password);
    if (!hash) return Reply::Html(HtmlPage::Render(title, ResetForm(token, "Tente novamente.")));

    // Using the link, storing the hash and ending the sessions belong to one commit: if it fails,
    // the old password stays in force.
    Transaction tx(db);
    // Looked up again because hashing takes time and the link may have been used or replaced since
    // the first check. When two posts carry the same token, the one that finds it gone gets the
    // invalid page.
    auto user = EmailLinks::Find(db, token, EmailLinks::kReset, req.Now());
    if (!user || !EmailLinks::Use(db, token, req.Now())) return invalid();
    db.Prepare("UPDATE utilizadores SET password_hash = ? WHERE id = ?").Bind(*hash, *user).Run();
    // Whoever knew the old password is logged out everywhere.
    Sessions::EndAllFor(db, *user);
    if (!tx.Commit()) return invalid();
    ServerLog::Info("[AccountApi] password redefinida por ligação, id=" + std::to_string(*user));
    return Reply::Html(HtmlPage::Render(
        title, HtmlPage::Paragraph("Password alterada. Já pode fazer login no jogo com a nova "
                                   "password.")));
}

}  // namespace

// The false argument registers a route as not settling due prizes; login keeps the default. The
// reset page has one handler under two methods, which tells them apart by the request's method.
void AccountApi::Register(Router& router) {
    router.AddJson(Method::Post, "/api/register.php", DoRegister, false);
    router.AddJson(Method::Post, "/api/login.php", DoLogin);
    router.AddJson(Method::Post, "/api/logout.php", DoLogout, false);
    router.AddJson(Method::Post, "/api/forgot_password_request.php", DoForgotPassword, false);
    router.AddPage(Method::Get, "/api/confirmar_email.php", ConfirmPage);
    router.AddPage(Method::Get, "/api/reset_password.php", ResetPage);
    router.AddPage(Method::Post, "/api/reset_password.php", ResetPage);
}

// The email goes through the same EmailKey as at registration, or the stored value would not
// match. Success means exactly one row updated: an unknown email updates none and gives false, as
// does a database error.
bool AccountApi::ConfirmEmail(Connection& db, const std::string& email) {
    db.Prepare("UPDATE utilizadores SET email_confirmado = 1 WHERE email = ?")
        .Bind(AccountRules::EmailKey(email))
        .Run();
    return !db.HasError() && db.Changes() == 1;
}

}  // namespace agente::server
