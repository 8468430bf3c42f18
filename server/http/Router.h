// The table of routes: exact paths (".php" included) with their method. Routes of the game
// answer JSON; a few are pages for the browser. A route marked as touching prizes first
// settles the prizes whose start has come (cancellations and refunds happen lazily here).
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "server/core/Json.h"
#include "server/http/ApiRequest.h"
#include "server/http/Reply.h"

namespace agente::server {

enum class Method { Get, Post };

struct Route {
    std::function<Reply(ApiRequest&)> handler;
    bool settlesPrizes = true;
};

class Router {
public:
    using JsonHandler = std::function<Json(ApiRequest&)>;
    using PageHandler = std::function<Reply(ApiRequest&)>;

    void AddJson(Method method, const std::string& path, JsonHandler handler,
                 bool settlesPrizes = true);
    // A route that writes its whole answer itself (a page, or a JSON body it keeps).
    void AddPage(Method method, const std::string& path, PageHandler handler,
                 bool settlesPrizes = false);

    // The route for the method and path; `pathKnown` tells a wrong method from an unknown path.
    const Route* Find(std::string_view method, const std::string& path, bool& pathKnown) const;

private:
    std::unordered_map<std::string, Route> get_;
    std::unordered_map<std::string, Route> post_;
};

}  // namespace agente::server
