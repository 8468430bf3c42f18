// Fuzz target: the server's request router and its routes, answered in-process against a demo
// database of its own. The first byte picks a path (every route, a picture, an unknown one), the
// second the method and whether the demo player's session goes along, the rest is the query or
// form body. Every answer is a status the server sends, and a route of the game answers JSON.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "server/app/ServerApp.h"
#include "server/core/ServerLog.h"

using agente::server::ServerApp;
using agente::server::ServerOptions;

namespace {

// Login is left out: each one costs a full password hash, which would slow the whole run to a
// crawl; its fields go through the same readers as every other route's.
constexpr const char* kPaths[] = {
    "/api/cancelar_missao.php",
    "/api/confirmar_email.php",
    "/api/finalizar_missao.php",
    "/api/forgot_password_request.php",
    "/api/gerar_premio_gratis_diario.php",
    "/api/get_configuracao_app.php",
    "/api/get_estado_missao_utilizador.php",
    "/api/get_perfil.php",
    "/api/get_perguntas.php",
    "/api/get_premio_detalhe.php",
    "/api/get_premios.php",
    "/api/get_premios_resultados.php",
    "/api/get_resultado_detalhe.php",
    "/api/get_resultados.php",
    "/api/get_tentativas_gratis.php",
    "/api/get_versao.php",
    "/api/iniciar_missao.php",
    "/api/inscrever_missao.php",
    "/api/logout.php",
    "/api/paypal_capture_order.php",
    "/api/paypal_checkout.php",
    "/api/paypal_create_order.php",
    "/api/register.php",
    "/api/reivindicar_premio.php",
    "/api/reportar_pergunta.php",
    "/api/reset_password.php",
    "/api/update_password.php",
    "/api/update_perfil.php",
    "/imagens/premio_1.png",
    "/api/desconhecido.php",
};

struct Server {
    std::unique_ptr<ServerApp> app;
    std::string token;
};

Server& TheServer() {
    static Server server = [] {
        char dir[] = "/tmp/agente-fuzz-router-XXXXXX";
        FUZZ_CHECK(mkdtemp(dir) != nullptr);
        ServerOptions options;
        options.port = 0;
        options.db = std::string(dir) + "/server.db";
        options.outbox = std::string(dir) + "/outbox";
        options.seed = "demo";
        options.autoConfirm = true;
        options.quiet = true;
        options.demoEmail = "demo@agente.local";
        options.demoPassword = "fuzz-demo-password";
        agente::server::ServerLog::SetQuiet(true);
        Server s;
        s.app = std::make_unique<ServerApp>(options);
        if (agente::server::Status started = s.app->Start(); !started) {
            std::fprintf(stderr, "server_router: %s\n", started.message.c_str());
            std::abort();
        }
        agente::server::HttpRequest login("POST", "/api/login.php");
        login.AddHeader("Content-Type", "application/x-www-form-urlencoded");
        login.AddBody("email=" + options.demoEmail + "&password=" + options.demoPassword);
        agente::server::Reply res = s.app->Api().Answer(login);
        auto answer = nlohmann::json::parse(res.body, nullptr, false);
        FUZZ_CHECK(answer.is_object() && answer.contains("auth_token"));
        s.token = answer["auth_token"].get<std::string>();
        return s;
    }();
    return server;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    Server& server = TheServer();
    constexpr size_t kCount = sizeof kPaths / sizeof kPaths[0];
    bool post = (data[1] & 1) != 0;
    std::string fields(reinterpret_cast<const char*>(data) + 2, size - 2);
    // A GET carries its fields in the query, a POST in a form body.
    std::string path = kPaths[data[0] % kCount];
    agente::server::HttpRequest req(post ? "POST" : "GET", post ? path : path + "?" + fields);
    if (data[1] & 2) req.AddHeader("Authorization", "Bearer " + server.token);
    if (post) {
        req.AddHeader("Content-Type", "application/x-www-form-urlencoded");
        req.AddBody(fields);
    }
    agente::server::Reply res = server.app->Api().Answer(req);
    FUZZ_CHECK(res.status >= 200 && res.status < 600);
    if (res.contentType.rfind("application/json", 0) == 0) {
        auto answer = nlohmann::json::parse(res.body, nullptr, false);
        FUZZ_CHECK(answer.is_object());
    }
    return 0;
}
