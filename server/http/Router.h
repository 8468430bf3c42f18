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
#include "server/http/RouteOutcome.h"

namespace agente::server {

enum class Method { Get, Post };

struct Route {
    std::function<RouteOutcome(ApiRequest&)> handler;
    bool settlesPrizes = true;

    // One run of the route: the settlement when it asks for one, then its handler. When the
    // database failed on the way, that is the outcome, whatever the handler wrote: a statement
    // that failed returned nothing, and nothing after it was committed.
    RouteOutcome Run(ApiRequest& req) const;
};

class Router {
public:
    // A record whose `ok` says whether the route answered or refused.
    using JsonHandler = std::function<Json(ApiRequest&)>;
    // A JSON route that writes its reply itself (a body it keeps and shares) and says what it
    // is.
    using ReplyHandler = std::function<RouteOutcome(ApiRequest&)>;
    // A page for the browser: always an answer.
    using PageHandler = std::function<Reply(ApiRequest&)>;

    void AddJson(Method method, const std::string& path, JsonHandler handler,
                 bool settlesPrizes = true);
    void AddJsonReply(Method method, const std::string& path, ReplyHandler handler,
                      bool settlesPrizes);
    void AddPage(Method method, const std::string& path, PageHandler handler,
                 bool settlesPrizes = false);

    // The route for the method and path; `pathKnown` tells a wrong method from an unknown path.
    const Route* Find(std::string_view method, const std::string& path, bool& pathKnown) const;

private:
    void Add(Method method, const std::string& path, ReplyHandler handler, bool settlesPrizes);

    std::unordered_map<std::string, Route> get_;
    std::unordered_map<std::string, Route> post_;
};

}  // namespace agente::server
