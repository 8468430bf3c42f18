// Ranking pages of a prize with many players and many ties, against the whole ranking of the
// same prize (read by another path: the ordered walk of every line): the same players, names and
// dense ranks on every page; names that follow a rename; a page of an earlier version whose
// player has moved since; a page that settles the prize it is the first to meet; and a database
// left by the server before the ranking's index carried the names, upgraded at start.
#include <ostream>
#include <string>
#include <vector>

#include "server/storage/DatabaseTarget.h"
#include "server/storage/Schema.h"
#include "tests/server/ServerFixture.h"

namespace agente::server::test {
namespace {

constexpr int64_t kJogadores = 250;

// A prize that ended long ago with `n` players' results, written as the finish writes them (the
// kept best lines come from the table's trigger). Figures from a small set, so that most lines
// share their three figures with others: 3 right-answer counts × 4 points × 3 times.
int64_t FillRanking(Connection& db, int64_t n) {
    db.Prepare(
          "INSERT INTO premios (nome_premio, valor_centimos, custo_tokens, data_inicio, "
          "data_termino, data_termino_original, liquidado, criado_em) VALUES ('Muitos', 10000, 1, "
          "'2020-01-01 00:00:00', '2020-01-02 00:00:00', '2020-01-02 00:00:00', 1, "
          "'2020-01-01 00:00:00')")
        .Run();
    db.Prepare(
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
          "INSERT INTO utilizadores (nome, nickname, nickname_chave, email, password_hash, "
          "criado_em) SELECT 'Muitos ' || i, 'muitos' || i, 'muitos' || i, 'muitos' || i || "
          "'@teste.local', '!', '2020-01-01 00:00:00' FROM n")
        .Bind(n)
        .Run();
    db.Prepare(
          "INSERT INTO sessoes_missao (id_usuario, id_premio, token_digest, estado, "
          "tentativa_numero, data_inicio, data_fim) SELECT id, (SELECT MAX(id_premio) FROM "
          "premios), 'muitos' || id, 'terminada', 1, '2020-01-01 10:00:00', "
          "'2020-01-01 10:05:00' FROM utilizadores WHERE email LIKE 'muitos%'")
        .Run();
    // Right answers and points follow the player's id modulo 12, the time the next digit of
    // it in base 12.
    db.Prepare(
          "INSERT INTO resultados (id_sessao, id_usuario, id_premio, numero_respostas_certas, "
          "respostas_certas_cliente, numero_pontos_total, tempo_total_cs, conta_ranking, "
          "data_resultado) SELECT id_sessao, id_usuario, id_premio, id_usuario % 3, 0, "
          "100000 + (id_usuario % 4) * 1000, 9000 + ((id_usuario / 12) % 3) * 100, 1, "
          "'2020-01-01 10:05:00' FROM sessoes_missao WHERE token_digest LIKE 'muitos%'")
        .Run();
    Statement& st = db.Prepare("SELECT MAX(id_premio) FROM premios");
    int64_t prize = st.Step() ? st.Int(0) : 0;
    st.Reset();
    EXPECT_FALSE(db.HasError()) << db.ErrorText();
    return prize;
}

struct Line {
    int64_t user = 0;
    std::string nickname;
    int posicao = 0;
    bool operator==(const Line&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Line& l) {
    return os << "{" << l.user << " " << l.nickname << " #" << l.posicao << "}";
}

class ServerRankingPages : public ServerFixture {
protected:
    // The whole ranking's lines with their dense ranks, counted here from their figures.
    std::vector<Line> Whole(int64_t prize) {
        HttpAnswer a = Get("/api/get_resultados.php?id_premio=" + std::to_string(prize));
        EXPECT_TRUE(a.Ok()) << a.body;
        std::vector<Line> out;
        nlohmann::json before;
        int rank = 0;
        for (const auto& l : a.json["ranking"]) {
            nlohmann::json figures = {l["numero_respostas_certas"], l["numero_pontos_total"],
                                      l["tempo_total"]};
            if (figures != before) ++rank;
            before = figures;
            out.push_back({l["id_usuario"], l["nickname"], rank});
        }
        return out;
    }
    static std::vector<Line> Lines(const HttpAnswer& page) {
        std::vector<Line> out;
        for (const auto& l : page.json["linhas"])
            out.push_back({l["id_usuario"], l["nickname"], l["posicao"]});
        return out;
    }
    HttpAnswer Page(int64_t prize, const std::string& query, uint64_t* statements = nullptr) {
        uint64_t before = App().Context().pool.StatementsRun();
        HttpAnswer a =
            Get("/api/get_ranking_pagina.php?id_premio=" + std::to_string(prize) + query);
        EXPECT_TRUE(a.Ok()) << a.body;
        if (statements) *statements = App().Context().pool.StatementsRun() - before;
        return a;
    }
    // Every page checked against the whole ranking: from a tie's first line, from inside a
    // tie, across the right-answer counts, the last line, past the end, several sizes. The
    // names of a current page come from one read of the ranking's index: one statement more
    // than the page past the end, which has no names to read.
    void ExpectPagesMatch(int64_t prize) {
        std::vector<Line> whole = Whole(prize);
        ASSERT_EQ(static_cast<int64_t>(whole.size()), kJogadores);
        // (The first request reads the kept lines.)
        const std::string pastTheEnd = "&desde_posicao=" + std::to_string(kJogadores + 1);
        Page(prize, pastTheEnd);
        uint64_t empty = 0;
        Page(prize, pastTheEnd, &empty);
        for (int64_t limite : {1, 7, 100}) {
            for (int64_t desde : {1, 2, 8, 36, 84, 100, 101, 167, 168, 200, 249, 250, 251}) {
                SCOPED_TRACE("desde_posicao " + std::to_string(desde) + ", limite " +
                             std::to_string(limite));
                uint64_t statements = 0;
                HttpAnswer a = Page(
                    prize,
                    "&desde_posicao=" + std::to_string(desde) + "&limite=" + std::to_string(limite),
                    &statements);
                size_t from = std::min<size_t>(static_cast<size_t>(desde - 1), whole.size());
                size_t to = std::min(whole.size(), from + static_cast<size_t>(limite));
                EXPECT_EQ(Lines(a), std::vector<Line>(whole.begin() + from, whole.begin() + to));
                EXPECT_EQ(a.json["total"], kJogadores);
                EXPECT_EQ(statements, empty + (from < to ? 1 : 0));
            }
        }
    }
    int64_t Better(int64_t prize, int64_t user) {
        // One more finished session of the player, with the best figures of the prize.
        auto db = App().Context().pool.Acquire();
        db->Prepare(
              "INSERT INTO sessoes_missao (id_usuario, id_premio, token_digest, estado, "
              "tentativa_numero, data_inicio, data_fim) VALUES (?, ?, ?, 'terminada', 2, "
              "'2020-01-01 11:00:00', '2020-01-01 11:05:00')")
            .Bind(user, prize, "melhor" + std::to_string(user))
            .Run();
        int64_t session = db->LastInsertId();
        db->Prepare(
              "INSERT INTO resultados (id_sessao, id_usuario, id_premio, "
              "numero_respostas_certas, respostas_certas_cliente, numero_pontos_total, "
              "tempo_total_cs, conta_ranking, data_resultado) VALUES (?, ?, ?, 8, 0, 300000, "
              "5000, 1, '2020-01-01 11:05:00')")
            .Bind(session, user, prize)
            .Run();
        EXPECT_FALSE(db->HasError()) << db->ErrorText();
        return session;
    }
};

TEST_P(ServerRankingPages, EveryPageHoldsTheWholeRankingsLinesNamesAndRanks) {
    int64_t prize = 0;
    {
        auto db = App().Context().pool.Acquire();
        prize = FillRanking(*db, kJogadores);
    }
    ExpectPagesMatch(prize);

    // The page around a player is the page of its size that holds the player's line.
    std::vector<Line> whole = Whole(prize);
    HttpAnswer around =
        Page(prize, "&em_torno_de=" + std::to_string(whole[150].user) + "&limite=7");
    EXPECT_EQ(around.json["desde_posicao"], 148);
    EXPECT_EQ(around.json["minha_posicao"], whole[150].posicao);
    EXPECT_EQ(Lines(around), std::vector<Line>(whole.begin() + 147, whole.begin() + 154));

    // A rename shows on the next page that holds the player.
    EXPECT_EQ(Scalar("UPDATE utilizadores SET nickname = 'Renomeado' WHERE id = ?1 RETURNING id",
                     whole[120].user),
              whole[120].user);
    HttpAnswer renamed = Page(prize, "&desde_posicao=119&limite=5");
    EXPECT_EQ(renamed.json["linhas"][2]["nickname"], "Renomeado");
    EXPECT_EQ(renamed.json["linhas"][1]["nickname"], whole[119].nickname);
}

TEST_P(ServerRankingPages, APageOfAnEarlierVersionKeepsTheNameOfAPlayerWhoMovedSince) {
    int64_t prize = 0;
    {
        auto db = App().Context().pool.Acquire();
        prize = FillRanking(*db, kJogadores);
    }
    HttpAnswer first = Page(prize, "&desde_posicao=40&limite=10");
    std::vector<Line> shown = Lines(first);
    ASSERT_EQ(shown.size(), 10u);
    // The fourth player of that page goes to the top: the page as it was still names them.
    Better(prize, shown[3].user);
    HttpAnswer now = Page(prize, "&desde_posicao=1&limite=1");
    ASSERT_NE(now.json["versao"], first.json["versao"]);
    EXPECT_EQ(now.json["linhas"][0]["id_usuario"], shown[3].user);
    HttpAnswer kept = Page(
        prize, "&desde_posicao=40&limite=10&versao=" + first.json["versao"].get<std::string>());
    EXPECT_EQ(kept.json["versao"], first.json["versao"]);
    EXPECT_EQ(Lines(kept), shown);
}

// The page reads its prize, the settlement check and the ranking in one statement: a page that
// is the first request to touch a paid prize after its start settles it (here, cancelled for
// want of sign-ups, the sign-up refunded) and answers what the settlement made of it.
TEST_P(ServerRankingPages, APageThatFirstMeetsAStartedPrizeSettlesItFirst) {
    Player ana = NewPlayer("Ana", 5);
    int64_t prize = AddPrize({.startsIn = 60, .endsIn = 2 * 86400, .custo = 2, .minimo = 3});
    ASSERT_TRUE(Post("/api/inscrever_missao.php",
                     {{"auth_token", ana.token}, {"id_premio", std::to_string(prize)}})
                    .Ok());
    EXPECT_EQ(Balance(ana.id), 3);
    Advance(120);
    HttpAnswer a = Page(prize, "&desde_posicao=1", nullptr);
    EXPECT_EQ(a.json["tipo_resultado"], "inscricoes_insuficientes");
    EXPECT_EQ(a.json["cancelada_sem_inscritos"], 1);
    ASSERT_EQ(a.json["inscritos"].size(), 1u);
    EXPECT_EQ(a.json["inscritos"][0]["tokens_devolvidos"], 2);
    EXPECT_EQ(a.json["total"], 0);
    EXPECT_EQ(Balance(ana.id), 5);
}

INSTANTIATE_TEST_SUITE_P(Storage, ServerRankingPages, kBackends, BackendName);

// A database as the server left it before the ranking's index carried the players' names,
// with a prize's results in it: the server upgrades it at start, and its pages are whole.
class ServerRankingUpgrade : public ServerRankingPages {
protected:
    void Configure(ServerOptions& options) override {
        auto target = DatabaseTarget::Parse(options.db);
        ASSERT_TRUE(target);
        auto opened = target->Open(nullptr);
        ASSERT_TRUE(opened) << opened.message;
        auto& db = *opened.value;
        Status migrated = Schema::Migrate(*db, 6);
        ASSERT_TRUE(migrated) << migrated.message;
        ASSERT_EQ(db->SchemaVersion(), 6);
        prize_ = FillRanking(*db, kJogadores);
    }
    int64_t prize_ = 0;
};

TEST_P(ServerRankingUpgrade, AnEarlierDatabaseIsUpgradedAtStartAndServesWholePages) {
    {
        auto db = App().Context().pool.Acquire();
        EXPECT_EQ(db->SchemaVersion(), Schema::kVersion);
    }
    ExpectPagesMatch(prize_);
    // A result recorded after the upgrade reaches the pages with its name.
    std::vector<Line> whole = Whole(prize_);
    Better(prize_, whole.back().user);
    HttpAnswer top = Page(prize_, "&desde_posicao=1&limite=2");
    EXPECT_EQ(top.json["linhas"][0]["id_usuario"], whole.back().user);
    EXPECT_EQ(top.json["linhas"][0]["nickname"], whole.back().nickname);
    EXPECT_EQ(top.json["linhas"][1]["nickname"], whole.front().nickname);
}

INSTANTIATE_TEST_SUITE_P(Storage, ServerRankingUpgrade, kBackends, BackendName);

}  // namespace
}  // namespace agente::server::test
