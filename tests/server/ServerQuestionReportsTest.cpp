// Question reports over HTTP, on both backends: announced in the version answer, only from a
// logged-in player, for a question the result answered once its mission has ended, with a
// reason from the list; one row per player, result and question however often it is sent, and
// the operator's listing.
#include <atomic>
#include <thread>

#include "server/domain/QuestionReports.h"
#include "tests/server/ChildServer.h"
#include "tests/server/ServerFixture.h"

namespace agente::server::test {
namespace {

class ServerQuestionReports : public ServerFixture {
protected:
    void Configure(ServerOptions& o) override { o.clientScoring = true; }
    void SetUp() override {
        ServerFixture::SetUp();
        for (int i = 0; i < 8; ++i) AddQuestion(9300 + i, "Europa", 1 + i % 3);
    }
    // One finished training of `p` over the eight questions; its result's id.
    int64_t Play(const Player& p, int64_t prize) {
        std::string token = StartMission(p, prize);
        EXPECT_FALSE(token.empty()) << p.nickname;
        std::vector<std::pair<int64_t, std::string>> slots;
        for (int i = 0; i < 8; ++i) slots.push_back({9300 + i, std::to_string(1 + i % 3)});
        HttpAnswer a = Finish(p, prize, token, slots, "8", "200000", "100.00");
        EXPECT_TRUE(a.Ok()) << a.body;
        return a.json.value("id_resultado", int64_t(0));
    }
    HttpAnswer Report(const std::string& token, int64_t result, int64_t question,
                      const std::string& motivo) {
        Fields f = {{"id_resultado", std::to_string(result)},
                    {"id_pergunta", std::to_string(question)},
                    {"motivo", motivo}};
        if (!token.empty()) f.insert(f.begin(), {"auth_token", token});
        return Post("/api/reportar_pergunta.php", f);
    }
    int64_t Rows() { return Scalar("SELECT COUNT(*) FROM reportes_perguntas WHERE 1 = ?", 1); }
};

TEST_P(ServerQuestionReports, AReportNeedsALoginAListedReasonAndAQuestionOfAnEndedResult) {
    HttpAnswer versao = Get("/api/get_versao.php");
    EXPECT_NE(versao.json["capacidades"].dump().find("\"reportar_pergunta\""), std::string::npos)
        << versao.body;

    Player ana = NewPlayer("Ana");
    int64_t free = Get("/api/gerar_premio_gratis_diario.php").json["id_premio"];
    int64_t result = Play(ana, free);
    ASSERT_GT(result, 0);
    EXPECT_EQ(Report(ana.token, result, 9301, "resposta_errada").json["msg"],
              "As perguntas só podem ser reportadas depois do fim da missão.");
    Advance(2 * 86400);

    struct Case {
        const char* what;
        std::string token;
        int64_t result, question;
        std::string motivo, msg;
    };
    const Case refused[] = {
        {"no login", "", result, 9301, "resposta_errada", "Sessão inválida ou expirada."},
        {"an unknown login", "outro-token", result, 9301, "resposta_errada",
         "Sessão inválida ou expirada."},
        {"no result", ana.token, 0, 9301, "resposta_errada",
         "Identificador de resultado inválido."},
        {"no question", ana.token, result, -4, "resposta_errada",
         "Identificador de pergunta inválido."},
        {"a reason not on the list", ana.token, result, 9301, "spam' OR '1'='1",
         "Escolha um dos motivos da lista."},
        {"no reason", ana.token, result, 9301, "", "Escolha um dos motivos da lista."},
        {"a question the result did not answer", ana.token, result, 4242, "outro",
         "Esta pergunta não faz parte deste resultado."},
        {"another result's number", ana.token, result + 1000, 9301, "outro",
         "Esta pergunta não faz parte deste resultado."},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        HttpAnswer a = Report(c.token, c.result, c.question, c.motivo);
        EXPECT_FALSE(a.Ok()) << a.body;
        EXPECT_EQ(a.json["msg"], c.msg);
    }
    EXPECT_EQ(Rows(), 0);

    HttpAnswer first = Report(ana.token, result, 9301, "resposta_errada");
    ASSERT_TRUE(first.Ok()) << first.body;
    EXPECT_EQ(first.json["ja_reportada"], 0);
    EXPECT_EQ(first.json["msg"], "Obrigado, agente. A pergunta vai ser revista.");
    // Pressed again, with another reason even: the first report stands and nothing is added.
    HttpAnswer again = Report(ana.token, result, 9301, "outro");
    ASSERT_TRUE(again.Ok()) << again.body;
    EXPECT_EQ(again.json["ja_reportada"], 1);
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM reportes_perguntas WHERE motivo = 'resposta_errada' "
                     "AND id_pergunta = ?",
                     9301),
              1);
    // Another question of the result, and another player reading Ana's result, each add one.
    Player rui = NewPlayer("Rui");
    EXPECT_TRUE(Report(ana.token, result, 9302, "erro_escrita").Ok());
    EXPECT_TRUE(Report(rui.token, result, 9301, "pergunta_confusa").Ok());
    EXPECT_EQ(Rows(), 3);

    // The same request sent at once from several connections adds one row.
    std::atomic<int> ok{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] {
            if (Report(rui.token, result, 9305, "desatualizada").Ok()) ++ok;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(ok, 8);
    EXPECT_EQ(Rows(), 4);
}

// `admin reports`: a heading per question with its count and text, a line per report with the
// date, the reason in words, the player and the result; a database without any says so.
TEST_P(ServerQuestionReports, TheOperatorListsTheReportsQuestionByQuestion) {
    std::string out = dir_.File("reports.txt");
    ASSERT_EQ(RunProgram({"admin", "reports", "--db", options_.db}, out), 0) << ReadFile(out);
    EXPECT_EQ(ReadFile(out), "sem reportes de perguntas\n");

    Player ana = NewPlayer("Ana"), rui = NewPlayer("Rui");
    int64_t free = Get("/api/gerar_premio_gratis_diario.php").json["id_premio"];
    int64_t deAna = Play(ana, free), deRui = Play(rui, free);
    Advance(2 * 86400);
    ASSERT_TRUE(Report(ana.token, deAna, 9303, "resposta_errada").Ok());
    ASSERT_TRUE(Report(rui.token, deRui, 9303, "erro_escrita").Ok());
    ASSERT_TRUE(Report(rui.token, deRui, 9300, "outro").Ok());

    ASSERT_EQ(RunProgram({"admin", "reports", "--db", options_.db}, out), 0) << ReadFile(out);
    std::string text = ReadFile(out);
    size_t q0 = text.find("pergunta 9300 (Europa): \""),
           q3 = text.find("pergunta 9303 (Europa): \"");
    ASSERT_NE(q0, std::string::npos) << text;
    ASSERT_NE(q3, std::string::npos) << text;
    EXPECT_LT(q0, q3) << "question by question";
    EXPECT_NE(text.find("\" — 2 reportes\n", q3), std::string::npos) << text;
    EXPECT_NE(text.find("\" — 1 reporte\n", q0), std::string::npos) << text;
    EXPECT_NE(
        text.find("resposta_errada (a resposta dada como certa está errada)  agente Ana (id " +
                  std::to_string(ana.id) + "), resultado " + std::to_string(deAna)),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("erro_escrita (tem erros de escrita)  agente Rui"), std::string::npos)
        << text;
    EXPECT_EQ(RunProgram({"admin", "reports", "extra", "--db", options_.db}, out), 1);
}

INSTANTIATE_TEST_SUITE_P(Storage, ServerQuestionReports, kBackends, BackendName);

}  // namespace
}  // namespace agente::server::test
