// A new account from start to first login against agente-server: the agente program itself,
// driven like a person through the registration scene (with a visit to the terms on the way),
// then the account's email confirmed by the server's admin command, then the server's login
// accepting the new account.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/json/JsonMapper.h"
#include "engine/scene/Component.h"
#include "game/account/LoginApiService.h"
#include "game/net/ApiResultHolder.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ServerProcess.h"

using namespace agente;
using testsupport::ChildProcess;
using testsupport::GameHarness;
using testsupport::ProgramRun;
using testsupport::ServerProcess;
using testsupport::TempDir;

namespace {

constexpr const char* kEmail = "ana.fluxo@exemplo.pt";
constexpr const char* kPassword = "Segredo-Forte-77";

// What this test reads of the login answer.
struct LoginAnswer {
    bool ok = false;
    std::string msg;
    int id_usuario = 0;
    std::string nome;
    std::string nickname;
    std::string auth_token;

    static constexpr auto Fields() {
        return engine::JsonFields(engine::Field("ok", &LoginAnswer::ok),
                                  engine::Field("msg", &LoginAnswer::msg),
                                  engine::Field("id_usuario", &LoginAnswer::id_usuario),
                                  engine::Field("nome", &LoginAnswer::nome),
                                  engine::Field("nickname", &LoginAnswer::nickname),
                                  engine::Field("auth_token", &LoginAnswer::auth_token));
    }
};

struct Caller : engine::Component {};

// The server's login endpoint through the game's request frame, as the login client sends it.
ApiResultHolder<LoginAnswer> Login(const std::string& baseUrl) {
    GameHarness harness(baseUrl);
    harness.World().RegisterScene(
        "Caller", [](engine::World& w) { w.CreateObject("caller")->AddComponent<Caller>(); });
    harness.World().LoadSceneNow("Caller");
    ApiResultHolder<LoginAnswer> holder;
    auto request = ApiRequest::Post(baseUrl + "/api/login.php")
                       .Field("email", kEmail)
                       .Field("password", kPassword);
    harness.World().FindObjectOfType<Caller>()->StartRoutine(
        LoginApiService::Request<LoginAnswer>(std::move(request), holder.Callback()));
    EXPECT_TRUE(harness.RunUntil([&] { return holder.finished; }, 20));
    return holder;
}

TEST(RegisterFlowTest, RegisterThroughTheGameConfirmThenLogIn) {
    ServerProcess server(
        std::vector<std::string>{});  // accounts wait for their email to be confirmed
    ASSERT_TRUE(server.Started()) << server.Error();
    TempDir dir;

    std::string settings = dir.File("agente.conf");
    std::ofstream(settings) << "product_name = Missão Teste\n";
    std::string script = dir.File("registo.txt");
    std::ofstream(script) << "wait-scene RegistarScene 5\n"
                             "type inputNome  Ana Fluxo \n"
                             "type inputNickname ana_fluxo\n"
                             "type inputEmail "
                          << kEmail << "\n"
                          << "type inputPassword " << kPassword << "\n"
                          << "type inputConfirmPassword " << kPassword << "\n"
                          << "select dropdownSexo 1\n"
                             "select dropdownAno 12\n"
                             "select dropdownMes 4\n"
                             "select dropdownDia 14\n"
                             "toggle toggleAceitoTermos on\n"
                             "click btnTermosLink\n"
                             "wait-scene TermosScene 5\n"
                             "wait-text 5 TERMOS E CONDIÇÕES — Missão Teste\n"
                             "click btnVoltar\n"
                             "wait-scene RegistarScene 5\n"
                             "wait-text 5 ana_fluxo\n"
                             "click btnRegistar\n"
                             "wait-scene LoginScene 30\n"
                             "quit\n";
    ProgramRun run =
        ChildProcess::Run({std::string(AGENTE_BINARY_DIR) + "/app/agente", "--headless",
                           "--data-dir", dir.File("data"), "--settings", settings, "--server-url",
                           server.BaseUrl(), "--scene", "RegistarScene", "--drive", script},
                          90);
    ASSERT_FALSE(run.timedOut) << run.output;
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("[RegisterApi] Resposta register.php -> "), std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find(kPassword), std::string::npos) << "the password reached the output";

    // Not confirmed yet: the server refuses the login.
    ApiResultHolder<LoginAnswer> early = Login(server.BaseUrl());
    ASSERT_TRUE(early.finished);
    EXPECT_FALSE(early.ok) << early.message;

    ASSERT_EQ(server.Admin({"confirm", kEmail}), 0);
    ApiResultHolder<LoginAnswer> login = Login(server.BaseUrl());
    ASSERT_TRUE(login.Succeeded()) << login.message;
    EXPECT_GT(login.answer->id_usuario, 0);
    EXPECT_EQ(login.answer->nome, "Ana Fluxo") << "sent trimmed";
    EXPECT_EQ(login.answer->nickname, "ana_fluxo");
    EXPECT_FALSE(login.answer->auth_token.empty());
}

}  // namespace
