// Server URL settings.
#include "game/net/ServerConfig.h"

#include "engine/core/Settings.h"

namespace agente {
namespace {

// Every endpoint the game calls; its setting is "url." + the file name without ".php".
constexpr std::string_view kEndpoints[] = {
    "/api/get_versao.php",
    "/api/gerar_premio_gratis_diario.php",
    "/api/login.php",
    "/api/logout.php",
    "/api/register.php",
    "/api/forgot_password_request.php",
    "/api/get_configuracao_app.php",
    "/api/get_perfil.php",
    "/api/update_perfil.php",
    "/api/update_password.php",
    "/api/paypal_create_order.php",
    "/api/paypal_checkout.php",
    "/api/paypal_capture_order.php",
    "/api/get_premios.php",
    "/api/inscrever_missao.php",
    "/api/get_tentativas_gratis.php",
    "/api/get_estado_missao_utilizador.php",
    "/api/get_premio_detalhe.php",
    "/api/iniciar_missao.php",
    "/api/cancelar_missao.php",
    "/api/get_perguntas.php",
    "/api/finalizar_missao.php",
    "/api/get_premios_resultados.php",
    "/api/get_resultados.php",
    "/api/reivindicar_premio.php",
    "/api/get_resultado_detalhe.php",
};

// "/api/login.php" is cut after its last slash to "login.php", loses ".php" and becomes
// "url.login". Without a slash, rfind's npos plus one wraps to 0, so the whole text is used.
std::string SettingName(std::string_view path) {
    std::string_view file = path.substr(path.rfind('/') + 1);
    if (file.size() > 4 && file.substr(file.size() - 4) == ".php") file.remove_suffix(4);
    return "url." + std::string(file);
}

}  // namespace

void ServerConfig::DeclareSettings(engine::Settings& s) {
    // Every getter that takes settings calls this first, so server_url, declared before the
    // endpoints, serves as the mark that the whole set is already there.
    if (s.IsDeclared(kServerUrlSetting)) return;
    s.Declare(kServerUrlSetting, "http://127.0.0.1:8787",
              "The game server's base URL (scheme and host); every endpoint lies under it.");
    // The empty default is what lets EndpointUrl tell an endpoint without a URL of its own and
    // fall back to the base.
    for (auto path : kEndpoints)
        s.Declare(SettingName(path), "",
                  "URL of " + std::string(path) + "; empty means server_url + the path.");
}

std::string ServerConfig::BaseUrl(engine::Settings& s) {
    DeclareSettings(s);
    // Endpoint paths bring their own leading slash, so trailing ones are dropped here: a base
    // ending in ":8787/" would otherwise give ":8787//api/login.php".
    std::string base = s.Get(kServerUrlSetting);
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

std::string ServerConfig::EndpointUrl(engine::Settings& s, std::string_view path) {
    DeclareSettings(s);
    std::string name = SettingName(path);
    // A path outside kEndpoints has no setting, so it is never looked up and goes straight to base
    // plus path.
    if (s.IsDeclared(name)) {
        std::string own = s.Get(name);
        if (!own.empty()) return own;
    }
    return BaseUrl(s) + std::string(path);
}

std::string ServerConfig::ResolveUrl(engine::Settings& s, std::string_view urlOrPath) {
    if (urlOrPath.empty() || urlOrPath.front() != '/') return std::string(urlOrPath);
    // The query is split off before the lookup and put back afterwards; left on, it would become
    // part of the setting name and hide the endpoint's own URL.
    size_t query = urlOrPath.find('?');
    std::string_view path = urlOrPath.substr(0, query);
    std::string_view rest = query == std::string_view::npos ? "" : urlOrPath.substr(query);
    return EndpointUrl(s, path) + std::string(rest);
}

std::string ServerConfig::InstalledVersion() {
    return AGENTE_VERSION;
}

}  // namespace agente
