// The player's profile.
#include "server/api/ProfileApi.h"

#include "server/core/DateTime.h"
#include "server/core/ServerLog.h"
#include "server/core/Text.h"
#include "server/domain/AccountRules.h"
#include "server/domain/RateLimiter.h"
#include "server/storage/Transaction.h"

namespace agente::server {

namespace {

// Serves a logged-in player's own profile: reading it, changing it and replacing the password.
// Each handler takes the player's id from the session and uses it in the WHERE of its statements,
// so the request never names the account. The two changes check the form before they open a
// transaction. The password change also goes through the rate limiter, before and after the slow
// check of the current password, and ends the player's sessions in the same transaction that
// stores the new hash.
constexpr const char* kWrongCurrentPassword = "A password atual não está correta.";

Json DoGetPerfil(ApiRequest& req) {
    auto auth = req.Authenticate();
    if (!auth) return Reply::Refuse(Sessions::kRefused);
    Statement& st = req.Db()
                        .Prepare(
                            "SELECT id, nome, nickname, email, numero_contacto, numero_tokens, "
                            "data_nascimento, sexo, morada, codigo_postal, pais, cidade, "
                            "subscrito FROM utilizadores WHERE id = ?")
                        .Bind(auth->userId);
    // A session whose player has no row gets the same refusal as a missing session.
    if (!st.Step()) return Reply::Refuse(Sessions::kRefused);
    Json p;
    // Columns are read by position, so the numbers here must follow the order of the SELECT list.
    p["id_usuario"] = st.Int(0);
    p["nome"] = st.Text(1);
    p["nickname"] = st.Text(2);
    p["email"] = st.Text(3);
    p["numero_contacto"] = st.Text(4);
    p["numero_tokens"] = st.Int(5);
    p["data_nascimento"] = st.Text(6);
    p["sexo"] = st.Text(7);
    p["morada"] = st.Text(8);
    p["codigo_postal"] = st.Text(9);
    p["pais"] = st.Text(10);
    p["cidade"] = st.Text(11);
    p["subscrito"] = st.Text(12);
    st.Reset();
    Json j = Reply::Envelope(true, "Perfil carregado.");
    j["perfil"] = std::move(p);
    return j;
}

Json DoUpdatePerfil(ApiRequest& req) {
    auto auth = req.Authenticate();
    if (!auth) return Reply::Refuse(Sessions::kRefused);
    std::string nome = Text::Trim(req.Field("nome"));
    std::string nickname = Text::Trim(req.Field("nickname"));
    std::string postal = Text::Trim(req.Field("codigo_postal"));
    // A form that leaves the field out counts as subscribed. Upper-casing lets "n" pass as "N";
    // other values are refused below.
    std::string subscrito =
        req.Has("subscrito") ? Text::AsciiUpper(Text::Trim(req.Field("subscrito"))) : "S";
    CalendarDate today = DateTime::DateOf(req.Ctx().clock.Now());
    // The list is built in full before the loop starts, so all three checks run, and the player is
    // told of the first that failed in this order: name, nickname, birth date.
    for (Status s : {AccountRules::Name(nome), AccountRules::Nickname(nickname),
                     AccountRules::BirthDate(req.Field("data_nascimento"), today)})
        if (!s) return Reply::Refuse(s.message);
    struct Extra {
        const char* field;
        size_t max;
        const char* label;
    };
    const Extra extras[] = {{"numero_contacto", 30, "contacto"},
                            {"sexo", 30, "sexo"},
                            {"morada", 200, "morada"},
                            {"pais", 60, "país"},
                            {"cidade", 60, "cidade"}};
    // The value is trimmed before it is measured, as it is again when stored, so spaces around it
    // do not count towards the maximum.
    for (const Extra& e : extras)
        if (Status s = AccountRules::FreeText(Text::Trim(req.Field(e.field)), e.max, e.label); !s)
            return Reply::Refuse(s.message);
    // The postal code is optional: an empty one is stored as it is, and only a filled one must
    // have the form of 1000-001.
    if (!postal.empty() && !Text::IsPostalCode(postal))
        return Reply::Refuse("Código Postal inválido. Ex: 1000-001");
    if (subscrito != "S" && subscrito != "N") return Reply::Refuse("Valor de subscrição inválido.");

    Connection& db = req.Db();
    std::string nickKey = AccountRules::NicknameKey(nickname);
    Transaction tx(db);
    // Compares the derived key, not the nickname as typed. Leaving out the player's own row lets
    // them save the form with the nickname unchanged. The check shares the transaction with the
    // UPDATE that relies on it.
    Statement& dup = db.Prepare("SELECT 1 FROM utilizadores WHERE nickname_chave = ? AND id <> ?")
                         .Bind(nickKey, auth->userId);
    bool taken = dup.Step();
    dup.Reset();
    if (taken) return Reply::Refuse("Esta alcunha já está a ser utilizada.");
    // The email identifies the account and is never changed here, whatever the form says.
    db.Prepare(
          "UPDATE utilizadores SET nome = ?, nickname = ?, nickname_chave = ?, "
          "numero_contacto = ?, data_nascimento = ?, sexo = ?, morada = ?, codigo_postal = ?, "
          "pais = ?, cidade = ?, subscrito = ? WHERE id = ?")
        .Bind(nome, nickname, nickKey, Text::Trim(req.Field("numero_contacto")),
              Text::Trim(req.Field("data_nascimento")), Text::Trim(req.Field("sexo")),
              Text::Trim(req.Field("morada")), postal, Text::Trim(req.Field("pais")),
              Text::Trim(req.Field("cidade")), subscrito, auth->userId)
        .Run();
    if (!tx.Commit()) return Reply::Refuse("Não foi possível guardar o perfil. Tente novamente.");
    return Reply::Envelope(true, "Perfil atualizado com sucesso.");
}

Json DoUpdatePassword(ApiRequest& req) {
    auto auth = req.Authenticate();
    if (!auth) return Reply::Refuse(Sessions::kRefused);
    std::string password = req.Field("nova_password");
    // The new password is checked first, so one that breaks the rules costs no attempt and no
    // hashing.
    if (Status s = AccountRules::Password(password); !s) return Reply::Refuse(s.message);
    // A session token alone does not change the password: whoever holds a stolen one would
    // take the account over. The current password must come along.
    std::string current = req.Field("password_atual");
    // Refused without hashing and without counting as an attempt. The size limit bounds what
    // reaches the hasher.
    if (Text::IsBlank(current) || current.size() > 1024)
        return Reply::Refuse(kWrongCurrentPassword);
    Connection& db = req.Db();
    Statement& st =
        db.Prepare("SELECT password_hash, email FROM utilizadores WHERE id = ?").Bind(auth->userId);
    bool found = st.Step();
    // The hash and the email are copied out before the Reset. If the row is gone both stay empty,
    // and the empty hash leads to the refusal below.
    std::string stored = found ? st.Text(0) : std::string();
    // A wrong current password is a guess at the account's password, limited like a login's.
    const RateLimiter::Subject who{found ? st.Text(1) : std::string(), req.ClientAddress()};
    st.Reset();
    const std::time_t now = req.Ctx().clock.Now();
    constexpr auto kChange = RateLimiter::Route::PasswordChange;
    // Checked before Verify, so a caller already at the limit does not cost a hash.
    if (RateLimiter::Reached(db, kChange, who, now))
        return Reply::Refuse(RateLimiter::kTooManyAttempts);
    // An empty stored hash skips Verify and counts as a failure too. Record tells whether this
    // failure reached the limit, and the player then hears of the limit instead of the wrong
    // password.
    if (stored.empty() || !req.Ctx().hasher.Verify(stored, current))
        return Reply::Refuse(RateLimiter::Record(db, kChange, who, now)
                                 ? RateLimiter::kTooManyAttempts
                                 : kWrongCurrentPassword);
    // Failures others added while the hash ran: refused too, so that past the limit a right
    // guess and a wrong one get the same answer.
    if (RateLimiter::Reached(db, kChange, who, now))
        return Reply::Refuse(RateLimiter::kTooManyAttempts);
    // Hashed before the transaction opens, so the transaction does not stay open while the hash is
    // computed.
    auto hash = req.Ctx().hasher.Hash(password);
    if (!hash) return Reply::Refuse("Não foi possível atualizar a password. Tente novamente.");
    Transaction tx(db);
    db.Prepare("UPDATE utilizadores SET password_hash = ? WHERE id = ?")
        .Bind(*hash, auth->userId)
        .Run();
    // Every login of the player ends, this one included; the game asks for a new login.
    Sessions::EndAllFor(db, auth->userId);
    if (!tx.Commit())
        return Reply::Refuse("Não foi possível atualizar a password. Tente novamente.");
    // Comes after the commit, so a change that could not be saved leaves the count of failures
    // standing. It is given the account alone, not the client's address.
    RateLimiter::ForgetAccount(db, kChange, who.account);
    ServerLog::Info("[ProfileApi] password alterada, id=" + std::to_string(auth->userId));
    return Reply::Envelope(true, "Password atualizada com sucesso.");
}

}  // namespace

void ProfileApi::Register(Router& router) {
    router.AddJson(Method::Get, "/api/get_perfil.php", DoGetPerfil);
    // The last argument registers both POST routes as not settling: changing a profile does not
    // depend on prizes that have come due.
    router.AddJson(Method::Post, "/api/update_perfil.php", DoUpdatePerfil, false);
    router.AddJson(Method::Post, "/api/update_password.php", DoUpdatePassword, false);
}

}  // namespace agente::server
