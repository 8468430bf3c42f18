// Two agente-server processes on one PostgreSQL database behind nginx configured as
// server/README.md shows, through a whole play: version, login, catalogue, the daily training,
// its result, the whole ranking and its pages. Round robin sends consecutive requests to
// different processes, so each step also checks that what one process wrote the other serves.
#include <gtest/gtest.h>

#include <httplib.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/server/ChildServer.h"
#include "tests/server/NginxFixture.h"
#include "tests/server/PgTestCluster.h"
#include "tests/support/TempDir.h"

namespace agente::server::test {
namespace {

using nlohmann::json;

class Balanced : public ::testing::Test {
protected:
    void SetUp() override {
        if (NginxFixture::Binary().empty()) GTEST_SKIP() << "nginx is not installed";
        std::string error;
        url_ = PgTestCluster::NewDatabase(error);
        ASSERT_FALSE(url_.empty()) << error;
        std::vector<int> ports;
        for (int i = 0; i < 2; ++i) {
            servers_.push_back(std::make_unique<ChildServer>());
            std::string n = std::to_string(i);
            ASSERT_TRUE(
                servers_.back()->Start({"--port", "0", "--db", url_, "--seed", "demo",
                                        "--auto-confirm", "--db-connections", "4", "--outbox",
                                        dir_.File("outbox" + n), "--trusted-proxy", "127.0.0.1",
                                        // the game's own protocol: the finish ranks the time sent
                                        "--client-scoring"},
                                       dir_.File("server" + n + ".log")))
                << ReadFile(dir_.File("server" + n + ".log"));
            ports.push_back(servers_.back()->Port());
        }
        ASSERT_TRUE(nginx_.Start(ports, error)) << error;
    }
    void TearDown() override {
        nginx_.Stop();
        servers_.clear();
        if (!url_.empty()) PgTestCluster::DropDatabase(url_);
    }

    json Get(const std::string& target, const std::string& bearer = "") {
        httplib::Client c("127.0.0.1", nginx_.Port());
        c.set_read_timeout(10, 0);
        httplib::Headers h;
        if (!bearer.empty()) h.emplace("Authorization", "Bearer " + bearer);
        auto r = c.Get(target.c_str(), h);
        if (!r) return json::object({{"erro", "sem resposta: " + nginx_.ErrorLog()}});
        return json::parse(r->body, nullptr, false);
    }
    json Post(const std::string& path, const httplib::Params& form) {
        httplib::Client c("127.0.0.1", nginx_.Port());
        c.set_read_timeout(10, 0);
        auto r = c.Post(path.c_str(), form);
        if (!r) return json::object({{"erro", "sem resposta: " + nginx_.ErrorLog()}});
        return json::parse(r->body, nullptr, false);
    }

    testsupport::TempDir dir_;
    std::string url_;
    std::vector<std::unique_ptr<ChildServer>> servers_;
    NginxFixture nginx_;
};

TEST_F(Balanced, AWholePlayThroughTheBalancerOnOneDatabase) {
    json versao = Get("/api/get_versao.php");
    ASSERT_EQ(versao.value("ok", false), true) << versao.dump();
    const auto& caps = versao["capacidades"];
    EXPECT_NE(std::find(caps.begin(), caps.end(), "ranking_pagina"), caps.end());

    json login =
        Post("/api/login.php", {{"email", "demo@agente.local"}, {"password", "agente123"}});
    ASSERT_EQ(login.value("ok", false), true) << login.dump();
    std::string token = login["auth_token"];
    int64_t me = login["id_usuario"];
    // The session written through one process is good on the other.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Get("/api/get_perfil.php", token).value("ok", false), true) << i;
    EXPECT_EQ(Get("/api/get_premios.php", token).value("ok", false), true);

    int64_t treino = Get("/api/gerar_premio_gratis_diario.php")["id_premio"];
    json inicio = Post(
        "/api/iniciar_missao.php",
        {{"auth_token", token}, {"id_premio", std::to_string(treino)}, {"origem_inicio", "Linux"}});
    ASSERT_EQ(inicio.value("ok", false), true) << inicio.dump();
    httplib::Params fim{{"auth_token", token},
                        {"id_premio", std::to_string(treino)},
                        {"token_sessao", inicio["token_sessao"]},
                        {"numero_respostas_certas", "0"},
                        {"numero_pontos_total", "90000"},
                        {"tempo_total", "95.25"}};
    for (int n = 1; n <= 8; ++n) {
        fim.emplace("id_pergunta" + std::to_string(n), "-1");
        fim.emplace("resposta_dada" + std::to_string(n), "");
    }
    json fechado = Post("/api/finalizar_missao.php", fim);
    ASSERT_EQ(fechado.value("ok", false), true) << fechado.dump();
    // The same session again, through the other process: the same result, recorded once.
    json outra = Post("/api/finalizar_missao.php", fim);
    EXPECT_EQ(outra["id_resultado"], fechado["id_resultado"]);

    json todo = Get("/api/get_resultados.php?id_premio=" + std::to_string(treino));
    ASSERT_EQ(todo.value("ok", false), true) << todo.dump();
    ASSERT_EQ(todo["ranking"].size(), 1u);
    EXPECT_EQ(todo["ranking"][0]["id_usuario"], me);
    EXPECT_EQ(todo["ranking"][0]["tempo_total"], 9525);
    // Both processes cut the same page of the same version from the shared database.
    const std::string page = "/api/get_ranking_pagina.php?id_premio=" + std::to_string(treino) +
                             "&em_torno_de=" + std::to_string(me);
    json a = Get(page), b = Get(page);
    ASSERT_EQ(a.value("ok", false), true) << a.dump();
    EXPECT_EQ(a["minha_posicao"], 1);
    EXPECT_EQ(a["total"], 1);
    EXPECT_EQ(a["versao"], b["versao"]);
    EXPECT_EQ(a["linhas"], b["linhas"]);
    // Round robin: each process served part of the play.
    for (int i = 0; i < 2; ++i)
        EXPECT_NE(ReadFile(dir_.File("server" + std::to_string(i) + ".log")).find("[http] "),
                  std::string::npos)
            << "process " << i << " served nothing";
}

}  // namespace
}  // namespace agente::server::test
