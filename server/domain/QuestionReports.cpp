// Question reports: the reasons, recording one per player, result and question, the listing.
#include "server/domain/QuestionReports.h"

namespace agente::server {

// Keeps the fixed reasons, stores reports and prints them for the operator. Record stores the
// reason's code, and Listing turns it back into text through FindReason. Listing also relies on
// the order List returns, since it groups neighbouring lines by question.
const std::vector<QuestionReports::Reason>& QuestionReports::Reasons() {
    static const std::vector<Reason> reasons = {
        {"resposta_errada", "a resposta dada como certa está errada"},
        {"pergunta_confusa", "a pergunta é confusa ou tem mais de uma resposta certa"},
        {"erro_escrita", "tem erros de escrita"},
        {"desatualizada", "a informação está desatualizada"},
        {"outro", "outro motivo"},
    };
    return reasons;
}

// The pointer leads into the static list, so it stays valid while the program runs. It is null for
// an unknown code, and callers must test for that.
const QuestionReports::Reason* QuestionReports::FindReason(std::string_view code) {
    for (const Reason& r : Reasons())
        if (r.code == code) return &r;
    return nullptr;
}

// The reason is stored as given, without a check against Reasons. A repeated report keeps its
// first reason, even if the second names another.
bool QuestionReports::Record(Connection& db, int64_t userId, int64_t resultId, int64_t questionId,
                             std::string_view reason, const std::string& now) {
    // A second press, or the same request sent again, meets the unique key and adds nothing.
    db.Prepare(
          "INSERT INTO reportes_perguntas (id_usuario, id_resultado, id_pergunta, motivo, "
          "data_reporte) VALUES (?, ?, ?, ?, ?) "
          "ON CONFLICT (id_usuario, id_resultado, id_pergunta) DO NOTHING")
        .Bind(userId, resultId, questionId, std::string(reason), now)
        .Run();
    return db.Changes() == 1;
}

std::vector<QuestionReports::Line> QuestionReports::List(Connection& db) {
    std::vector<Line> out;
    // The left joins keep a report whose question or player no longer has a row, with empty texts
    // in their place. The report id settles the order of reports with the same date.
    Statement& st = db.Prepare(
        "SELECT r.id_pergunta, COALESCE(p.localizacao, ''), COALESCE(p.pergunta, ''), r.motivo, "
        "r.data_reporte, r.id_usuario, COALESCE(u.nickname, ''), r.id_resultado "
        "FROM reportes_perguntas r LEFT JOIN perguntas p ON p.id_pergunta = r.id_pergunta "
        "LEFT JOIN utilizadores u ON u.id = r.id_usuario "
        "ORDER BY r.id_pergunta, r.data_reporte, r.id_reporte");
    while (st.Step()) {
        Line l;
        l.questionId = st.Int(0);
        l.region = st.Text(1);
        l.question = st.Text(2);
        l.reason = st.Text(3);
        l.date = st.Text(4);
        l.userId = st.Int(5);
        l.nickname = st.Text(6);
        l.resultId = st.Int(7);
        out.push_back(std::move(l));
    }
    st.Reset();
    return out;
}

std::string QuestionReports::Listing(Connection& db) {
    std::vector<Line> lines = List(db);
    if (lines.empty()) return "sem reportes de perguntas\n";
    std::string out;
    for (size_t i = 0; i < lines.size();) {
        size_t end = i;
        while (end < lines.size() && lines[end].questionId == lines[i].questionId) ++end;
        const Line& q = lines[i];
        out += "pergunta " + std::to_string(q.questionId) + " (" + q.region + "): \"" + q.question +
               "\" — " + std::to_string(end - i) + (end - i == 1 ? " reporte\n" : " reportes\n");
        for (; i < end; ++i) {
            const Line& l = lines[i];
            // A stored code that is not in the list prints "?" as its text, next to the code
            // itself.
            const Reason* r = FindReason(l.reason);
            out += "  " + l.date + "  " + l.reason + " (" +
                   std::string(r ? r->text : std::string_view("?")) + ")  agente " + l.nickname +
                   " (id " + std::to_string(l.userId) + "), resultado " +
                   std::to_string(l.resultId) + "\n";
        }
    }
    return out;
}

}  // namespace agente::server
