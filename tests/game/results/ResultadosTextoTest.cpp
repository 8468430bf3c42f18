// The pure rules of the results screens: dense ranks, pages and the player's page, the scroll
// rule, result times, card dates, picture addresses, the card's text and the claim rules.
#include <gtest/gtest.h>

#include "game/results/ResultadoPremioCardUI.h"
#include "game/results/ResultadoTexto.h"
#include "game/results/ResultadosRanking.h"

using namespace agente;

namespace {

using Linhas = std::vector<std::optional<ResultadoLinhaApi>>;

// Builds one ranking line. The result id is derived from the player's (player 7 gets 107), so the
// two ids never coincide, and the nickname is P plus the id, which the card test expects as P3.
ResultadoLinhaApi L(int user, int certas, int pontos, int tempo) {
    ResultadoLinhaApi l;
    l.id_usuario = user;
    l.id_resultado = 100 + user;
    l.nickname = std::string("P").append(std::to_string(user));
    l.numero_respostas_certas = certas;
    l.numero_pontos_total = pontos;
    // Both time fields get the same value, so a case does not depend on which of the two the
    // ranking reads.
    l.tempo_total = l.tempo_total_centisegundos = tempo;
    return l;
}

// Lines count as tied when right answers, points and time all match. The next different line takes
// the following number, so a tie for first is followed by 2, not 3. A line is compared with the
// last present one before it, which is why equal lines must already be adjacent to share a rank.
TEST(ResultadosRankingTest, RanksAreDenseOverRightAnswersPointsAndTime) {
    struct Case {
        const char* what;
        Linhas linhas;
        std::vector<int> ranks;
    };
    const Case cases[] = {
        {"a tie then the next number",
         {L(1, 10, 900, 750), L(2, 10, 900, 750), L(3, 9, 950, 700)},
         {1, 1, 2}},
        {"time alone breaks a tie", {L(1, 8, 500, 100), L(2, 8, 500, 101)}, {1, 2}},
        {"points alone break a tie", {L(1, 8, 500, 100), L(2, 8, 499, 100)}, {1, 2}},
        {"a missing entry is skipped and keeps rank 0",
         {L(1, 8, 500, 100), std::nullopt, L(2, 8, 500, 100), L(3, 7, 500, 100)},
         {1, 0, 1, 2}},
        {"equal lines apart are not merged",
         {L(1, 8, 500, 100), L(2, 7, 500, 100), L(3, 8, 500, 100)},
         {1, 2, 3}},
        {"empty", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ResultadosRanking::RanksDensos(c.linhas), c.ranks);
    }
}

TEST(ResultadosRankingTest, PagesAndThePlayersPage) {
    Linhas linhas;
    // Points fall from 999 to 929, so the lines are already in ranking order. The ids run from
    // 1001 to 1071, which leaves 7, 9 and 5555 free for the lookups below.
    for (int i = 1; i <= 71; ++i) linhas.push_back(L(1000 + i, 8, 1000 - i, 100));
    linhas[39]->id_usuario = 7;  // the 40th line
    linhas[60]->id_usuario = 7;  // a later line of the same player does not count
    // The page count rounds up: 71 lines at 35 a page fill two pages and leave one line for a
    // third, while 70 fit exactly in two.
    EXPECT_EQ(ResultadosRanking::TotalPaginas(71, 35), 3);
    EXPECT_EQ(ResultadosRanking::TotalPaginas(70, 35), 2);
    EXPECT_EQ(ResultadosRanking::TotalPaginas(0, 35), 0);
    // Pages count from 0: the 40th line has index 39, and 39 / 35 gives page 1.
    EXPECT_EQ(ResultadosRanking::PaginaDoJogador(linhas, 7, 35), 1);
    // Page 0 is also the answer when the player has no line, so a caller cannot tell that apart
    // from being on the first page.
    EXPECT_EQ(ResultadosRanking::PaginaDoJogador(linhas, 5555, 35), 0) << "no line";
    EXPECT_EQ(ResultadosRanking::PaginaDoJogador(linhas, 0, 35), 0) << "no player";
    linhas[70]->id_usuario = 9;
    EXPECT_EQ(ResultadosRanking::PaginaDoJogador(linhas, 9, 35), 2) << "the last line";
}

// The position runs from 1 at the top to 0 at the bottom. The arguments are the content height,
// the view height, the player's row index, the row's offset and the row height.
TEST(ResultadosRankingTest, TheScrollKeepsTheTopUnlessThePlayerIsFurtherDown) {
    // Content 700 high in a view of 350: 350 to scroll.
    EXPECT_EQ(ResultadosRanking::PosicaoScroll(300, 350, 9, 300, 35), 1.0f) << "all visible";
    // The general formula would give 1 - (70 - 52.5) / 350 = 0.95 here, but a row this near the
    // top leaves the list unscrolled.
    EXPECT_EQ(ResultadosRanking::PosicaoScroll(700, 350, 2, 70, 35), 1.0f) << "third row";
    // Tenth row, its top 315 down: 315 - 52.5 = 262.5 of 350.
    EXPECT_NEAR(ResultadosRanking::PosicaoScroll(700, 350, 9, -315, 35), 1 - 262.5f / 350, 1e-5);
    // The target is 665 - 52.5 = 612.5, beyond the 350 that can be scrolled, so the result stops
    // at 0. The offset is positive here and negative above: its sign does not matter.
    EXPECT_EQ(ResultadosRanking::PosicaoScroll(700, 350, 19, 665, 35), 0.0f) << "clamped";
}

TEST(ResultadoTextoTest, TimesDatesAndPictureAddresses) {
    // Times are in hundredths of a second. The hours part appears from 360000 on, and a negative
    // time reads as zero. For example, 3723456 is 37234.56 seconds: 10 hours, 20 minutes and 34.56
    // seconds.
    struct Tempo {
        int cs;
        const char* text;
    };
    for (const Tempo& t :
         {Tempo{12345, "02:03.45"}, Tempo{360000, "01:00:00.00"}, Tempo{359999, "59:59.99"},
          Tempo{0, "00:00.00"}, Tempo{-50, "00:00.00"}, Tempo{3723456, "10:20:34.56"}}) {
        SCOPED_TRACE(t.cs);
        EXPECT_EQ(ResultadoTexto::FormatarTempo(t.cs), t.text);
    }
    struct Url {
        const char* base;
        const char* path;
        const char* url;
    };
    // Base and path are joined by exactly one slash, whatever either brings. A full address is
    // trimmed and kept with its own letter case, and a blank path gives an empty address instead
    // of the bare base.
    for (const Url& u :
         {Url{"https://jogo.pt/", "//imagens/a.png", "https://jogo.pt/imagens/a.png"},
          Url{"https://jogo.pt", "imagens/a.png", "https://jogo.pt/imagens/a.png"},
          Url{"https://jogo.pt", " HTTPS://cdn.pt/b.png ", "HTTPS://cdn.pt/b.png"},
          Url{"https://jogo.pt", "Http://cdn.pt/c.png", "Http://cdn.pt/c.png"},
          Url{"https://jogo.pt", "  ", ""}}) {
        SCOPED_TRACE(u.path);
        EXPECT_EQ(ResultadoTexto::UrlImagem(u.base, u.path), u.url);
    }
    PremioModelDTO p;
    EXPECT_EQ(ResultadoPremioCardUI::UrlImagemPremio(p, "https://jogo.pt"), "") << "no picture";
    // A blank picture counts as absent, so the search moves on to the first filled one, the third,
    // and the fourth is not reached.
    p.imagem1 = " ";
    p.imagem3 = "/x.png";
    p.imagem4 = "/y.png";
    EXPECT_EQ(ResultadoPremioCardUI::UrlImagemPremio(p, "https://jogo.pt/"),
              "https://jogo.pt/x.png");
}

// A prize with results and the given cost and winners. The cancellation flag keeps its default, so
// a test that needs it sets it afterwards.
ResultadoPremioListaItem Item(int custo, std::vector<std::optional<ResultadoLinhaApi>> vencedores) {
    ResultadoPremioListaItem p;
    p.id_premio = 12;
    p.nome_premio = "Bicicleta";
    p.custo_tokens = custo;
    p.data_termino = "2026-12-20 18:00:00";
    p.tem_resultados = 1;
    p.vencedores = std::move(vencedores);
    return p;
}

TEST(ResultadoPremioCardTextTest, TheStatusLineAndTheWinnersColours) {
    ResultadoLinhaApi outro = L(3, 8, 900, 100), eu = L(7, 8, 900, 100);
    eu.nickname = " ";
    // The missing winner leaves no stray separator. The logged-in player is green, the others
    // gold, and a blank nickname gets a substitute text.
    EXPECT_EQ(ResultadoPremioCardUI::TextoCard(Item(8, {outro, std::nullopt, eu}), 7),
              "Prémio: Bicicleta\nData final: 20/12/2026 18:00\nVencedor: "
              "<color=#FFD400>P3</color> / <color=#00FF00>Sem alcunha</color>");
    EXPECT_NE(ResultadoPremioCardUI::TextoCard(Item(8, {eu}), 0).find("<color=#FFD400>"),
              std::string::npos)
        << "no logged-in player: everyone in gold";

    struct Case {
        const char* what;
        int cancelada, temResultados;
        bool semVencedores;
        const char* linha;
    };
    // Order matters: a cancellation wins even with results and a winner present, and a prize
    // without results shows its message although a winner is listed. The cancellation flag must be
    // exactly 1, while 2 still counts as having results.
    const Case cases[] = {
        {"cancelled", 1, 1, false, "<color=#00FF00>Não houve inscrições suficientes.</color>"},
        {"2 is not a cancellation", 2, 1, true, "Vencedor: Sem vencedor"},
        {"results 2 count as results", 0, 2, true, "Vencedor: Sem vencedor"},
        {"no results", 0, 0, false, "<color=#00FF00>Não houve resultados nesta missão.</color>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResultadoPremioListaItem p = Item(8, {outro});
        p.cancelada_sem_inscritos = c.cancelada;
        p.tem_resultados = c.temResultados;
        if (c.semVencedores) p.vencedores.clear();
        std::string texto = ResultadoPremioCardUI::TextoCard(p, 7);
        // Takes the text after the last line break, which is the status line.
        EXPECT_EQ(texto.substr(texto.rfind('\n') + 1), c.linha);
    }
    ResultadoPremioListaItem semNome = Item(8, {});
    semNome.nome_premio = "";
    semNome.data_termino = "";
    EXPECT_EQ(ResultadoPremioCardUI::TextoCard(semNome, 7),
              "Prémio: (Sem nome)\nData final: -\nVencedor: Sem vencedor");
}

TEST(ResultadoPremioCardTextTest, ClaimRules) {
    struct Case {
        const char* what;
        int custo;
        int jogador;
        const char* data;  // the player's winner line's claim date
        bool reivindicado, pode;
    };
    // Claiming needs a paid prize, a logged-in player with a winner line and a blank claim date.
    // Being unable to claim does not mean already claimed: the last three cases are false for
    // both.
    const Case cases[] = {
        {"paid, not claimed", 8, 7, "", false, true},
        {"paid, blank date", 8, 7, "  ", false, true},
        {"paid, claimed", 8, 7, "2026-12-21 10:00:00", true, false},
        {"the free training", 0, 7, "", false, false},
        {"not a winner", 8, 9, "", false, false},
        {"no player", 8, 0, "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResultadoPremioListaItem p = Item(c.custo, {L(3, 8, 900, 100), L(7, 8, 900, 100)});
        // Index 1 is player 7's line, so the date belongs to that player and not to the other
        // winner.
        p.vencedores[1]->data_reivindicacao = c.data;
        EXPECT_EQ(ResultadoPremioCardUI::JaReivindicadoPorMim(&p, &p.vencedores, c.jogador),
                  c.reivindicado);
        EXPECT_EQ(ResultadoPremioCardUI::PodeReivindicar(&p, &p.vencedores, c.jogador), c.pode);
    }
    // A null winners list is accepted and gives no line.
    EXPECT_EQ(ResultadoPremioCardUI::ObterMeuResultadoVencedor(nullptr, 7), nullptr);
}

}  // namespace
