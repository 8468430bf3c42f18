// One request as a route sees it: its fields (form body or query), its credentials, the
// database connection lent for it and the moment it is served.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/domain/Sessions.h"
#include "server/http/HttpRequest.h"
#include "server/http/ServerContext.h"
#include "server/storage/Connection.h"

namespace agente::server {

class ApiRequest {
public:
    ApiRequest(const HttpRequest& http, Connection& db, ServerContext& ctx, std::string now)
        : http_(http), db_(db), ctx_(ctx), now_(std::move(now)) {}

    const HttpRequest& Http() const { return http_; }
    Connection& Db() { return db_; }
    ServerContext& Ctx() { return ctx_; }
    const std::string& Now() const { return now_; }

    bool Has(const std::string& name) const { return http_.Has(name); }
    // The field's value as sent, or the empty text when absent.
    std::string Field(const std::string& name) const;
    // The field as a whole number above zero (an id); nothing when absent or malformed.
    std::optional<int64_t> PositiveId(const std::string& name) const;
    // The client's IP address (rate limits count attempts per address): the peer's as the
    // socket saw it, or, when the peer is a trusted proxy, the one it forwarded for.
    std::string ClientAddress() const {
        return ctx_.proxies.ClientOf(http_.clientAddress, http_.JoinedHeader("X-Forwarded-For"));
    }
    // The token of "Authorization: Bearer ..." (empty when absent).
    std::string BearerToken() const;
    // The login token from the header, else from the form field auth_token.
    std::string AuthToken() const;
    // The login session of AuthToken(), renewed; nothing when the token is missing, unknown
    // or expired (the route then refuses with Sessions::kRefused).
    std::optional<Sessions::Authenticated> Authenticate();

private:
    const HttpRequest& http_;
    Connection& db_;
    ServerContext& ctx_;
    std::string now_;
};

}  // namespace agente::server
