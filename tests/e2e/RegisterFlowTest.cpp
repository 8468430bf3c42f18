// A new account from start to first login against agente-server: the agente program itself,
// driven like a person through the registration scene (with a visit to the terms on the way),
// then the account's email confirmed by the server's admin command, then the server's login
// accepting the new account through the game's login client.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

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

struct Caller : engine::Component {};

// The server's login endpoint through the game's login client.
ApiResultHolder<LoginResponse> Login(const std::string& baseUrl) {
    GameHarness harness(baseUrl);
    harness.World().RegisterScene("Caller", [](engine::World& w) {
        w.CreateObject("LoginApiService")->AddComponent<LoginApiService>();
        w.CreateObject("caller")->AddComponent<Caller>();
    });
    harness.World().LoadSceneNow("Caller");
    ApiResultHolder<LoginResponse> holder;
    harness.World().FindObjectOfType<Caller>()->StartRoutine(
        LoginApiService::Instance(harness.World())->Login(kEmail, kPassword, holder.Callback()));
    EXPECT_TRUE(harness.RunUntil([&] { return holder.finished; }, 20));
    return holder;
}

// The agente program from its boot scene, driven by `script`, against `server`.
ProgramRun RunAgente(const ServerProcess& server, const TempDir& dir, const std::string& name,
                     const std::string& script) {
    std::string settings = dir.File("agente.conf");
    std::ofstream(settings) << "product_name = Missão Teste\n";
    std::string file = dir.File(name);
    std::ofstream(file) << script;
    return ChildProcess::Run({std::string(AGENTE_BINARY_DIR) + "/app/agente", "--headless",
                              "--data-dir", dir.File("data"), "--settings", settings,
                              "--server-url", server.BaseUrl(), "--drive", file},
                             90);
}

TEST(RegisterFlowTest, RegisterConfirmLogInAndReachTheMainMenu) {
    // Accounts wait for their email to be confirmed.
    ServerProcess server(std::vector<std::string>{});
    ASSERT_TRUE(server.Started()) << server.Error();
    TempDir dir;

    // Boot, the login scene's link to the form, a visit to the terms and back, the registration.
    ProgramRun registo = RunAgente(server, dir, "registo.txt",
                                   std::string("wait-scene LoginScene 20\n"
                                               "click btnGoToRegister\n"
                                               "wait-scene RegistarScene 5\n"
                                               "wait 0.5\n"
                                               "type inputNome  Ana Fluxo \n"
                                               "type inputNickname ana_fluxo\n"
                                               "type inputEmail ") +
                                       kEmail + "\ntype inputPassword " + kPassword +
                                       "\ntype inputConfirmPassword " + kPassword +
                                       "\n"
                                       "select dropdownSexo 1\n"
                                       "select dropdownAno 12\n"
                                       "select dropdownMes 4\n"
                                       "select dropdownDia 14\n"
                                       "scroll-to toggleAceitoTermos 5\n"
                                       "toggle toggleAceitoTermos on\n"
                                       "scroll-to btnTermosLink 5\n"
                                       "click btnTermosLink\n"
                                       "wait-scene TermosScene 5\n"
                                       "wait-text 5 TERMOS E CONDIÇÕES — Missão Teste\n"
                                       "click btnVoltar\n"
                                       "wait-scene RegistarScene 5\n"
                                       "wait-text 5 ana_fluxo\n"
                                       "scroll-to btnRegistar 5\n"
                                       "click btnRegistar\n"
                                       "wait-scene LoginScene 30\n"
                                       // The server's word: this account waits for its email.
                                       "wait-text 5 Confirme o seu email para poder fazer "
                                       "login.\n"
                                       "quit\n");
    ASSERT_FALSE(registo.timedOut) << registo.output;
    ASSERT_EQ(registo.exitCode, 0) << registo.output;
    // The answer is logged by its length only.
    const std::string answerLine = "[RegisterApi] Resposta register.php -> ";
    size_t answer = registo.output.find(answerLine);
    ASSERT_NE(answer, std::string::npos) << registo.output;
    std::string logged = registo.output.substr(answer + answerLine.size());
    logged = logged.substr(0, logged.find('\n'));
    size_t digits = logged.find_first_not_of("0123456789");
    EXPECT_GT(digits, 0u) << logged;
    EXPECT_EQ(logged.substr(digits), " bytes") << logged;
    EXPECT_EQ(registo.output.find(kPassword), std::string::npos) << "the password was printed";

    // Not confirmed yet: the server refuses the login.
    ApiResultHolder<LoginResponse> early = Login(server.BaseUrl());
    ASSERT_TRUE(early.finished);
    EXPECT_FALSE(early.ok) << early.message;

    ASSERT_EQ(server.Admin({"confirm", kEmail}), 0);
    ApiResultHolder<LoginResponse> login = Login(server.BaseUrl());
    ASSERT_TRUE(login.Succeeded()) << login.message;
    EXPECT_GT(login.answer->id_usuario, 0);
    EXPECT_EQ(login.answer->nome, "Ana Fluxo") << "sent trimmed";
    EXPECT_EQ(login.answer->nickname, "ana_fluxo");
    EXPECT_FALSE(login.answer->auth_token.empty());

    // A new run of the game: boot, the login form, the main menu.
    ProgramRun entrada = RunAgente(server, dir, "login.txt",
                                   // The form sets itself up during its first frames.
                                   std::string("wait-scene LoginScene 20\n"
                                               "wait 0.5\n"
                                               "type inputEmail ") +
                                       kEmail + "\ntype inputPassword " + kPassword +
                                       "\nclick btnLogin\n"
                                       "wait-scene MainMenuScene 30\n"
                                       "quit\n");
    ASSERT_FALSE(entrada.timedOut) << entrada.output;
    EXPECT_EQ(entrada.exitCode, 0) << entrada.output;
}

}  // namespace
