// The kept catalogue: the stamp it is kept under changes with every change the catalogue shows
// (a prize added or changed, a sign-up, a result, the catalogue setting) and with nothing else,
// on both backends; and the answer read through the kept body is the one built afresh.
#include <functional>

#include "server/domain/PrizeRules.h"
#include "server/domain/Settings.h"
#include "tests/server/ServerFixture.h"

namespace agente::server::test {
namespace {

using ServerCatalogue = ServerFixture;

TEST_P(ServerCatalogue, TheStampMovesWithEveryChangeTheCatalogueShowsAndOnlyThen) {
    int64_t prize = AddPrize({.custo = 2, .minimo = 5});
    Player ana = NewPlayer("Ana", 10);
    // Kept now, before the sign-up below.
    ASSERT_TRUE(Get("/api/get_premios.php").Ok());
    auto stamp = [&] {
        auto db = App().Context().pool.Acquire();
        std::string s = PrizeRules::StampOf(*db, App().Context().clock.NowText()).text;
        EXPECT_FALSE(db->HasError()) << db->ErrorText();
        return s;
    };
    auto exec = [&](const std::string& sql, int64_t arg) {
        auto db = App().Context().pool.Acquire();
        db->Prepare(sql).Bind(arg).Run();
        EXPECT_FALSE(db->HasError()) << db->ErrorText();
    };
    struct Change {
        const char* what;
        std::function<void()> apply;
        bool shows;
    };
    const Change changes[] = {
        {"sign-up",
         [&] {
             Post("/api/inscrever_missao.php",
                  {{"auth_token", ana.token}, {"id_premio", std::to_string(prize)}});
         },
         true},
        {"prize changed", [&] { exec("UPDATE premios SET ativo = 1 WHERE id_premio = ?", prize); },
         true},
        {"prize added", [&] { AddPrize({.nome = "Outro"}); }, true},
        {"setting",
         [&] {
             auto db = App().Context().pool.Acquire();
             EXPECT_TRUE(
                 Settings::Set(*db, "catalogo_dias_terminadas", "5", "2026-01-01 10:00:00"));
         },
         true},
        {"other setting",
         [&] {
             auto db = App().Context().pool.Acquire();
             EXPECT_TRUE(Settings::Set(*db, "mensagem_publica", "Olá", "2026-01-01 10:00:00"));
         },
         false},
        {"balance", [&] { exec("UPDATE utilizadores SET numero_tokens = 3 WHERE id = ?", ana.id); },
         false},
        {"login", [&] { NewPlayer("Rui"); }, false},
    };
    for (const Change& c : changes) {
        std::string before = stamp();
        c.apply();
        EXPECT_EQ(stamp() != before, c.shows) << c.what;
    }

    // A result is a change too (it sets tem_resultados).
    int64_t running = AddPrize({.startsIn = -60, .custo = 0});
    std::string token = StartMission(ana, running);
    ASSERT_FALSE(token.empty());
    std::string before = stamp();
    ASSERT_TRUE(Finish(ana, running, token, {}, "0", "1000", "10.00").Ok());
    EXPECT_NE(stamp(), before);

    // Read twice (the second from the kept body), it is the answer of the current data, not the
    // body kept before the sign-up.
    HttpAnswer first = Get("/api/get_premios.php");
    HttpAnswer again = Get("/api/get_premios.php");
    ASSERT_TRUE(first.Ok() && again.Ok()) << first.body;
    EXPECT_EQ(again.body, first.body);
    EXPECT_EQ(again.contentType, first.contentType);
    bool seen = false;
    for (const auto& p : again.json["premios"]) {
        if (p["id_premio"] != prize) continue;
        seen = true;
        EXPECT_EQ(p["contador_inscricoes"], 1);
    }
    EXPECT_TRUE(seen);
}

INSTANTIATE_TEST_SUITE_P(Storage, ServerCatalogue, kBackends, BackendName);

}  // namespace
}  // namespace agente::server::test
