// A login session slides forward by the configured lifetime with each request, and ends that
// long after the last one.
#include "tests/server/ServerFixture.h"

namespace agente::server::test {
namespace {

class ServerSessionLifetime : public ServerFixture {};

TEST_P(ServerSessionLifetime, EachRequestRenewsTheSessionByTheConfiguredLifetime) {
    Player p = NewPlayer("Ana");  // a session of 24 hours
    ASSERT_EQ(Scalar("INSERT INTO configuracao (chave, valor, updated_at) VALUES "
                     "('sessao_duracao_horas', '30', '2026-01-01 00:00:00') ON CONFLICT (chave) "
                     "DO UPDATE SET valor = excluded.valor RETURNING ?1",
                     1),
              1);
    auto perfil = [&] { return Get("/api/get_perfil.php", p.token).Ok(); };
    Advance(3600);
    EXPECT_TRUE(perfil());  // renewed to 30 hours from now
    Advance(27 * 3600);
    EXPECT_TRUE(perfil()) << "past the first 24 hours: the renewal held";
    Advance(31 * 3600);
    EXPECT_FALSE(perfil()) << "30 hours after the last request: ended";
}

INSTANTIATE_TEST_SUITE_P(Storage, ServerSessionLifetime, kBackends, BackendName);

}  // namespace
}  // namespace agente::server::test
