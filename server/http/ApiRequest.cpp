// One request as a route sees it.
#include "server/http/ApiRequest.h"

#include "server/core/Text.h"
#include "server/domain/Settings.h"

namespace agente::server {

std::string ApiRequest::Field(const std::string& name) const {
    return http_.Field(name);
}

// An absent field, "0", "-3" and "abc" all give nothing, so a caller cannot tell them apart.
std::optional<int64_t> ApiRequest::PositiveId(const std::string& name) const {
    auto v = Text::ParseInt(Text::Trim(Field(name)));
    if (!v || *v <= 0) return std::nullopt;
    return v;
}

std::string ApiRequest::BearerToken() const {
    std::string h = Text::Trim(http_.Header("Authorization"));
    // The scheme matches in any letter case. A header with no token is trimmed to "Bearer", six
    // characters, and fails the length test.
    if (h.size() < 7 || Text::AsciiLower(h.substr(0, 7)) != "bearer ") return {};
    return Text::Trim(h.substr(7));
}

std::string ApiRequest::AuthToken() const {
    std::string t = BearerToken();
    // The form field is read only when the header gives no token.
    return t.empty() ? Text::Trim(Field("auth_token")) : t;
}

std::optional<Sessions::Authenticated> ApiRequest::Authenticate() {
    std::string token = AuthToken();
    if (token.empty()) return std::nullopt;
    return Sessions::Authenticate(db_, token, now_);
}

}  // namespace agente::server
