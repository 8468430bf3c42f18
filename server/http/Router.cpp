// The table of routes.
#include "server/http/Router.h"

namespace agente::server {

// Keeps one table per method and finds routes by exact path. JSON handlers are wrapped when added,
// so both kinds are stored as functions returning a Reply; adding the same method and path again
// replaces the route.
void Router::AddJson(Method method, const std::string& path, JsonHandler handler,
                     bool settlesPrizes) {
    Route r;
    r.settlesPrizes = settlesPrizes;
    r.handler = [h = std::move(handler)](ApiRequest& req) { return Reply::FromJson(h(req)); };
    (method == Method::Get ? get_ : post_)[path] = std::move(r);
}

void Router::AddPage(Method method, const std::string& path, PageHandler handler,
                     bool settlesPrizes) {
    Route r;
    r.settlesPrizes = settlesPrizes;
    r.handler = std::move(handler);
    (method == Method::Get ? get_ : post_)[path] = std::move(r);
}

const Route* Router::Find(std::string_view method, const std::string& path, bool& pathKnown) const {
    pathKnown = get_.count(path) > 0 || post_.count(path) > 0;
    // HEAD is served from the GET table; other methods are turned away below, after pathKnown is
    // set.
    const auto& table = method == "POST" ? post_ : get_;
    if (method != "GET" && method != "POST" && method != "HEAD") return nullptr;
    auto it = table.find(path);
    return it == table.end() ? nullptr : &it->second;
}

}  // namespace agente::server
