// Operator settings kept in the database.
#include "server/domain/Settings.h"

#include "server/core/Text.h"

namespace agente::server {

// The vector is built once, on the first call, and lives until the program ends, so the pointers
// Find hands out stay valid. Get and IntOf take their fallbacks from it and Set refuses keys
// outside it. A new key also needs a branch in Canonical, unless the general range of the
// "limite_" prefix suits it: without one, Set would store an empty text.
const std::vector<Settings::Definition>& Settings::Definitions() {
    static const std::vector<Definition> defs = {
        {"mensagem_publica", "Bem-vindo, agente! Há novas missões à sua espera.",
         "mensagem mostrada a todos os jogadores no menu principal (pode ficar vazia)"},
        {"manutencao", "N", "S para pôr o servidor em manutenção, N para o uso normal"},
        {"preco_token", "2.50", "preço de um token em euros, com ponto decimal (ex.: 2.50)"},
        {"numero_versao", "",
         "versão do cliente aceite; vazia para aceitar a versão com que o servidor foi compilado"},
        {"tentativas_gratis_por_dia", "8", "tentativas do treino grátis por jogador e por dia"},
        {"sessao_duracao_horas", "168",
         "validade de uma sessão de login, em horas, renovada a cada pedido"},
        {"tokens_iniciais", "0", "tokens oferecidos a cada conta nova"},
        {"email_admin", "admin@agente.local",
         "endereço do administrador para os avisos de reivindicação de prémios"},
        {"min_tokens_compra", "1", "menor número de tokens por compra"},
        {"max_tokens_compra", "1000", "maior número de tokens por compra"},
        {"catalogo_dias_terminadas", "3",
         "dias durante os quais uma missão terminada ou cancelada continua na lista de missões"},
        {"moeda", "EUR", "código da moeda dos pagamentos"},
        {"limite_janela_segundos", "900",
         "janela deslizante, em segundos, dos limites de tentativas e de pedidos (limite_*)"},
        {"limite_login_conta", "10", "logins falhados por conta (email) dentro da janela"},
        {"limite_login_endereco", "100",
         "logins falhados por endereço IP do cliente dentro da janela"},
        {"limite_registo_conta", "10", "pedidos de registo por email dentro da janela"},
        {"limite_registo_endereco", "50",
         "pedidos de registo por endereço IP do cliente dentro da janela"},
        {"limite_recuperacao_conta", "5",
         "pedidos de recuperação de password por email dentro da janela"},
        {"limite_recuperacao_endereco", "30",
         "pedidos de recuperação de password por endereço IP do cliente dentro da janela"},
        {"limite_password_conta", "10",
         "alterações de password com a password atual errada, por conta, dentro da janela"},
        {"limite_password_endereco", "100",
         "alterações de password com a password atual errada, por endereço IP, dentro da janela"},
    };
    return defs;
}

namespace {

const Settings::Definition* Find(std::string_view key) {
    for (const auto& d : Settings::Definitions())
        if (key == d.key) return &d;
    return nullptr;
}

// Both bounds are allowed. The stored text is rebuilt from the parsed number, not copied from what
// was typed, and `out` is left alone when the value is refused.
Status IntInRange(std::string_view v, int64_t lo, int64_t hi, std::string& out) {
    auto n = Text::ParseInt(Text::Trim(v));
    if (!n || *n < lo || *n > hi)
        return Status::Fail("Valor inválido: use um número inteiro entre " + std::to_string(lo) +
                            " e " + std::to_string(hi) + ".");
    out = std::to_string(*n);
    return Status::Ok();
}

// The canonical stored form of a value, or the reason it is refused.
Status Canonical(std::string_view key, std::string_view value, std::string& out) {
    // Checked before the key is looked at, so no setting can hold text that is not UTF-8.
    if (!Text::IsValidUtf8(value)) return Status::Fail("Valor inválido: texto que não é UTF-8.");
    std::string v = Text::Trim(value);
    if (key == "mensagem_publica") {
        // The limit is on Utf8Length, not on bytes, so accented letters do not shorten the message
        // allowed. An empty message passes.
        if (Text::Utf8Length(v) > 500) return Status::Fail("Mensagem demasiado longa (máx. 500).");
        out = v;
    } else if (key == "manutencao") {
        std::string u = Text::AsciiUpper(v);
        if (u != "S" && u != "N") return Status::Fail("Valor inválido: use S ou N.");
        out = u;
    } else if (key == "preco_token") {
        auto cents = Text::ParseHundredths(v);
        // The bounds are in cents: from 0.01 to 1000.00 euros. "2.5" parses to 250 and is stored
        // as "2.50".
        if (!cents || *cents <= 0 || *cents > 100000)
            return Status::Fail("Preço inválido: use euros com ponto decimal, ex.: 2.50.");
        out = Text::FormatHundredths(*cents);
    } else if (key == "numero_versao") {
        // Here the limit is in bytes. An empty version passes, and PublishedVersion then answers
        // the build's own.
        if (v.size() > 50) return Status::Fail("Versão demasiado longa.");
        out = v;
    } else if (key == "tentativas_gratis_por_dia") {
        return IntInRange(v, 1, 100, out);
    } else if (key == "sessao_duracao_horas") {
        return IntInRange(v, 1, 8760, out);
    } else if (key == "tokens_iniciais") {
        return IntInRange(v, 0, 100000, out);
    } else if (key == "email_admin") {
        if (!Text::IsValidEmail(v)) return Status::Fail("Email inválido.");
        out = v;
    } else if (key == "min_tokens_compra" || key == "max_tokens_compra") {
        return IntInRange(v, 1, 100000, out);
    } else if (key == "catalogo_dias_terminadas") {
        return IntInRange(v, 0, 365, out);
    } else if (key == "limite_janela_segundos") {
        // Must stay ahead of the "limite_" prefix test below, which also matches this key and
        // would allow 1 to 1000000 instead of 10 to 86400 seconds.
        return IntInRange(v, 10, 86400, out);
    } else if (key.rfind("limite_", 0) == 0) {
        // Every other "limite_" key shares this range, so a new limit of that prefix needs no
        // branch of its own.
        return IntInRange(v, 1, 1000000, out);
    } else if (key == "moeda") {
        std::string u = Text::AsciiUpper(v);
        if (u.size() != 3) return Status::Fail("Moeda inválida: use um código de 3 letras.");
        // The size above counts bytes, so this loop is what turns away digits and the bytes of
        // accented letters. "eur" has already become "EUR" and passes.
        for (char c : u)
            if (c < 'A' || c > 'Z') return Status::Fail("Moeda inválida.");
        out = u;
    }
    return Status::Ok();
}

}  // namespace

// A stored row wins even when its value is empty, which is how an operator blanks the public
// message. The default serves only when the key has no row, and an unknown key gives the empty
// text.
std::string Settings::Get(Connection& db, std::string_view key) {
    Statement& st = db.Prepare("SELECT valor FROM configuracao WHERE chave = ?").Bind(key);
    if (st.Step()) {
        std::string v = st.Text(0);
        st.Reset();
        return v;
    }
    const Definition* d = Find(key);
    return d ? d->defaultValue : "";
}

int64_t Settings::GetInt(Connection& db, std::string_view key) {
    // Get has already put the default in place of a missing row, so IntOf falls back only when the
    // text is not a whole number.
    return IntOf(key, Get(db, key));
}

// Tries the stored text, then the key's default, then 0. A sessao_duracao_horas stored as "abc"
// reads as 168, and so does one with no row. The range is not checked again here: that happens
// only in Set.
int64_t Settings::IntOf(std::string_view key, const std::optional<std::string>& stored) {
    auto v = stored ? Text::ParseInt(*stored) : std::nullopt;
    if (v) return *v;
    const Definition* d = Find(key);
    auto def = d ? Text::ParseInt(d->defaultValue) : std::nullopt;
    return def.value_or(0);
}

// Nothing is written until the key is known, the value has passed Canonical and, for the purchase
// limits, the pair agrees. Each refusal carries the message to show.
Status Settings::Set(Connection& db, std::string_view key, std::string_view value,
                     const std::string& now) {
    if (!Find(key)) {
        std::string known;
        for (const auto& d : Definitions()) known += std::string(known.empty() ? "" : ", ") + d.key;
        return Status::Fail("Chave desconhecida: " + std::string(key) + " (conhecidas: " + known +
                            ").");
    }
    std::string canonical;
    Status s = Canonical(key, value, canonical);
    if (!s) return s;
    // The new limit is compared with the other one as it stands now, stored or default. With the
    // defaults 1 and 1000, a minimum of 2000 is refused until the maximum has been raised; equal
    // limits pass.
    if (key == "min_tokens_compra" || key == "max_tokens_compra") {
        // Dereferenced without a test because IntInRange wrote this text with std::to_string from
        // a number between 1 and 100000.
        int64_t n = *Text::ParseInt(canonical);
        int64_t min = key == "min_tokens_compra" ? n : GetInt(db, "min_tokens_compra");
        int64_t max = key == "max_tokens_compra" ? n : GetInt(db, "max_tokens_compra");
        if (min > max)
            return Status::Fail("O mínimo de tokens por compra não pode passar o máximo.");
    }
    // One statement covers the first change of a key and later ones. It relies on chave being
    // unique in the table, or the conflict clause would have nothing to act on.
    db.Prepare(
          "INSERT INTO configuracao (chave, valor, updated_at) VALUES (?, ?, ?) "
          "ON CONFLICT (chave) DO UPDATE SET valor = excluded.valor, updated_at = "
          "excluded.updated_at")
        .Bind(key, canonical, now)
        .Run();
    if (db.HasError()) return Status::Fail("Erro ao gravar a configuração: " + db.ErrorText());
    return Status::Ok();
}

// Only these three keys move the date; a change to any other setting leaves it as it was. MAX over
// no rows is NULL, which COALESCE turns into the empty text.
std::string Settings::UpdatedAt(Connection& db) {
    Statement& st = db.Prepare(
        "SELECT COALESCE(MAX(updated_at), '') FROM configuracao "
        "WHERE chave IN ('mensagem_publica', 'manutencao', 'preco_token')");
    std::string v = st.Step() ? st.Text(0) : "";
    st.Reset();
    return v;
}

std::string Settings::PublishedVersion(Connection& db, const std::string& buildVersion) {
    std::string v = Get(db, "numero_versao");
    return Text::IsBlank(v) ? buildVersion : v;
}

bool Settings::InMaintenance(Connection& db) {
    // An exact comparison is enough because Canonical stores the letter in upper case, so "s" was
    // saved as "S".
    return Get(db, "manutencao") == "S";
}

int64_t Settings::TokenPriceCents(Connection& db) {
    auto cents = Text::ParseHundredths(Get(db, "preco_token"));
    // 250 cents is the table's default "2.50" again, so the two must change together. It serves
    // when the stored price does not parse or is not above zero, which keeps a token from being
    // priced at nothing.
    return cents && *cents > 0 ? *cents : 250;
}

}  // namespace agente::server
