// The table of routes.
#include "server/http/Router.h"

#include "server/domain/PrizeRules.h"

namespace agente::server {

RouteOutcome Route::Run(ApiRequest& req) const {
    Connection& db = req.Db();
    // Runs before the handler and on the same connection, so the handler reads prizes already
    // settled.
    if (settlesPrizes) PrizeRules::SettleDuePrizes(db, req.Now());
    RouteOutcome said = handler(req);
    if (!db.HasError()) return said;
    return RouteOutcome::StorageFailure(std::move(said), db.ErrorText(), db.Conflicted());
}

// Adding the same method and path again replaces the earlier route.
void Router::Add(Method method, const std::string& path, ReplyHandler handler, bool settlesPrizes) {
    Route r;
    r.settlesPrizes = settlesPrizes;
    r.handler = std::move(handler);
    (method == Method::Get ? get_ : post_)[path] = std::move(r);
}

void Router::AddJson(Method method, const std::string& path, JsonHandler handler,
                     bool settlesPrizes) {
    // A record with no boolean `ok` counts as an answer; only an explicit false makes a refusal.
    Add(
        method, path,
        [h = std::move(handler)](ApiRequest& req) { return RouteOutcome::OfJson(h(req)); },
        settlesPrizes);
}

void Router::AddJsonReply(Method method, const std::string& path, ReplyHandler handler,
                          bool settlesPrizes) {
    Add(method, path, std::move(handler), settlesPrizes);
}

void Router::AddPage(Method method, const std::string& path, PageHandler handler,
                     bool settlesPrizes) {
    Add(
        method, path,
        [h = std::move(handler)](ApiRequest& req) { return RouteOutcome::Answer(h(req)); },
        settlesPrizes);
}

const Route* Router::Find(std::string_view method, const std::string& path, bool& pathKnown) const {
    // Set before the method is judged: DELETE, or POST on a path held only in `get_`, returns null
    // with `pathKnown` true.
    pathKnown = get_.count(path) > 0 || post_.count(path) > 0;
    // HEAD shares the GET table; other methods land there too, but the next check turns them away.
    const auto& table = method == "POST" ? post_ : get_;
    if (method != "GET" && method != "POST" && method != "HEAD") return nullptr;
    auto it = table.find(path);
    // Points into the table; later additions leave it valid, since rehashing an unordered_map
    // moves no elements.
    return it == table.end() ? nullptr : &it->second;
}

}  // namespace agente::server
