// The question bank.
#include "server/domain/QuestionBank.h"

#include "server/core/Text.h"

namespace agente::server {

// Holds the fixed region list and reads and stores the questions filed under it. Add is the one
// way in here: it trims, checks the region through IsRegion, the texts and the answer number, and
// only then writes. All returns just the active questions, while Find and RightAnswers also answer
// for inactive ones, so a question that has been retired can still be looked up by id.
const std::vector<std::string>& QuestionBank::Regions() {
    static const std::vector<std::string> regions = {
        "Europa",          "África",        "Ásia",          "América do Norte",
        "América do Sul",  "Oceânia",       "Antártida",     "Oceano Atlântico",
        "Oceano Pacífico", "Oceano Índico", "Oceano Ártico", "Oceano Antártico",
    };
    return regions;
}

// The match is exact, accents and capitals included: "Oceano Ártico" is a region, "oceano ártico"
// is not. Add trims the name before asking.
bool QuestionBank::IsRegion(std::string_view name) {
    for (const auto& r : Regions())
        if (r == name) return true;
    return false;
}

std::vector<Question> QuestionBank::All(Connection& db) {
    Statement& st = db.Prepare(
        "SELECT id_pergunta, localizacao, pergunta, hipotese1, hipotese2, hipotese3, "
        "resposta_certa FROM perguntas WHERE ativo = 1 ORDER BY id_pergunta");
    std::vector<Question> out;
    // Filled by position, so the SELECT must list its columns in the order of Question's fields;
    // Find depends on the same order.
    while (st.Step())
        out.push_back({st.Int(0), st.Text(1), st.Text(2), st.Text(3), st.Text(4), st.Text(5),
                       static_cast<int>(st.Int(6))});
    st.Reset();
    return out;
}

// An id the bank does not know is missing from the map, so look it up with find: operator[] would
// add it with answer 0, which is no valid answer. Repeated ids give one entry.
std::map<int64_t, int> QuestionBank::RightAnswers(Connection& db, const std::vector<int64_t>& ids) {
    std::map<int64_t, int> right;
    if (ids.empty()) return right;
    std::string sql = "SELECT id_pergunta, resposta_certa FROM perguntas WHERE id_pergunta IN (";
    // One placeholder per id, so three ids give "(?, ?, ?)"; the ids themselves are bound below,
    // counting from 1.
    for (size_t n = 0; n < ids.size(); ++n) sql += n ? ", ?" : "?";
    Statement& st = db.Prepare(sql + ")");
    for (size_t n = 0; n < ids.size(); ++n) st.BindAt(static_cast<int>(n + 1), ids[n]);
    while (st.Step()) right[st.Int(0)] = static_cast<int>(st.Int(1));
    st.Reset();
    return right;
}

std::optional<Question> QuestionBank::Find(Connection& db, int64_t id) {
    Statement& st = db.Prepare(
                          "SELECT id_pergunta, localizacao, pergunta, hipotese1, hipotese2, "
                          "hipotese3, resposta_certa FROM perguntas WHERE id_pergunta = ?")
                        .Bind(id);
    if (!st.Step()) return std::nullopt;
    Question q{st.Int(0),
               st.Text(1),
               st.Text(2),
               st.Text(3),
               st.Text(4),
               st.Text(5),
               static_cast<int>(st.Int(6))};
    st.Reset();
    return q;
}

Result<int64_t> QuestionBank::Add(Connection& db, const Question& in) {
    Question q = in;
    q.localizacao = Text::Trim(q.localizacao);
    if (!IsRegion(q.localizacao)) {
        std::string names;
        for (const auto& r : Regions()) names += (names.empty() ? "" : ", ") + r;
        return Result<int64_t>::Fail("Região desconhecida: \"" + q.localizacao +
                                     "\". Use uma de: " + names + ".");
    }
    // The pointers lead into the local copy, so the trimmed texts are the ones checked and stored,
    // and a text of spaces alone counts as empty. The limit is in characters, not bytes, so
    // accented letters do not shorten it.
    for (std::string* t : {&q.pergunta, &q.hipotese1, &q.hipotese2, &q.hipotese3}) {
        *t = Text::Trim(*t);
        if (t->empty() || !Text::IsValidUtf8(*t) || Text::Utf8Length(*t) > 300)
            return Result<int64_t>::Fail(
                "A pergunta e as três hipóteses são obrigatórias (texto UTF-8, até 300 "
                "caracteres).");
    }
    if (q.certa < 1 || q.certa > 3)
        return Result<int64_t>::Fail("A resposta certa tem de ser A, B ou C.");
    db.Prepare(
          "INSERT OR IGNORE INTO perguntas (localizacao, pergunta, hipotese1, hipotese2, "
          "hipotese3, resposta_certa) VALUES (?, ?, ?, ?, ?, ?)")
        .Bind(q.localizacao, q.pergunta, q.hipotese1, q.hipotese2, q.hipotese3, q.certa)
        .Run();
    // Looked up by text because the insert may have been skipped. A question already stored then
    // gives its existing id as a success, and the options and answer passed in are dropped.
    Statement& st =
        db.Prepare("SELECT id_pergunta FROM perguntas WHERE pergunta = ?").Bind(q.pergunta);
    int64_t id = st.Step() ? st.Int(0) : 0;
    st.Reset();
    if (db.HasError() || id == 0) return Result<int64_t>::Fail("Erro ao gravar: " + db.ErrorText());
    return Result<int64_t>::Ok(id);
}

}  // namespace agente::server
