// Build, log, send, wait and release: the lower half of the request frame.
#include "game/net/BackendRequest.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/util/Text.h"
#include "game/net/CorpoParaLog.h"
#include "game/net/SecurityLogUtil.h"
#include "game/net/ServerConfig.h"
#include "game/session/SessionStore.h"

namespace agente {

// Turns an ApiRequest into an HTTP request, then sends and logs it from a coroutine. Send calls
// Build, which resolves the address, has FullUrl append the encoded query and reads the stored
// token; the transfer is then awaited, and its response logged and handed to the callback. The
// token is read from the preferences at each Build, so a request carries the session stored at
// that moment.
std::string BackendRequest::StoredToken(engine::Preferences& prefs) {
    return SessionStore(prefs).AuthToken();
}

// Works byte by byte, so a UTF-8 character becomes one escape per byte ("ã" gives %C3%A3) and a
// space becomes %20, not a plus.
std::string BackendRequest::EncodeQueryValue(std::string_view value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    // The unsigned type matters: a negative char would index outside `hex` below.
    for (unsigned char c : value) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '~';
        if (unreserved) {
            out += char(c);
        } else {
            out += '%';
            // High half first: '/' is 0x2F, so 2 and then 15 pick "2" and "F", giving %2F.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string BackendRequest::FullUrl(std::string url, const ApiRequest& request) {
    // An address that already has a query is continued, not restarted: "/a?x=1" with the pair y=2
    // gives "/a?x=1&y=2". With no pairs the address comes back unchanged.
    char sep = url.find('?') == std::string::npos ? '?' : '&';
    for (auto& [name, value] : request.query) {
        url += sep;
        url += EncodeQueryValue(name);
        url += '=';
        url += EncodeQueryValue(value);
        sep = '&';
    }
    return url;
}

engine::HttpRequest BackendRequest::Build(engine::EngineServices& services,
                                          const ApiRequest& request) {
    engine::Preferences& prefs = services.preferences;
    engine::HttpRequest http;
    http.method = request.method;
    http.url = FullUrl(ServerConfig::ResolveUrl(services.settings, request.url), request);
    http.timeoutSeconds = request.timeoutSeconds;
    // The form token goes in ahead of the request's own fields and is sent even when blank, unlike
    // the bearer header below, which a blank token leaves out.
    if (request.auth == AuthStyle::FormField)
        http.form.emplace_back("auth_token", StoredToken(prefs));
    for (auto& field : request.form) http.form.push_back(field);
    if (request.auth == AuthStyle::BearerHeader) {
        std::string token = StoredToken(prefs);
        if (!engine::IsBlank(token)) http.headers.emplace_back("Authorization", "Bearer " + token);
    }
    return http;
}

// The request, options and callback are taken by value because they are used after the wait;
// `world` is only a reference, and its services are read again once the answer arrives, so they
// must still exist then.
engine::Routine BackendRequest::Send(engine::World& world, ApiRequest request,
                                     BackendLogOptions log,
                                     std::function<void(const engine::HttpResponse&)> onResponse) {
    engine::EngineServices& services = world.Services();
    engine::HttpRequest http = Build(services, request);
    if (!request.urlLogPrefix.empty())
        engine::Log::Info(request.urlLogPrefix +
                          (log.redactUrl ? SecurityLogUtil::Redact(http.url) : http.url));
    for (auto& line : request.logLines) engine::Log::Info(line);

    // The transfer lives in this frame: destroying the routine releases it.
    const std::string url = http.url;
    // `http` is given away here, hence the copy of its URL taken before: the failure line still
    // needs it.
    std::unique_ptr<engine::HttpTransfer> transfer = services.http.Send(std::move(http));
    co_await engine::WaitDone(*transfer);
    // A reference into the transfer, valid only while this routine lives; a callback that keeps
    // the response must copy it.
    const engine::HttpResponse& response = transfer->Response();
    // The transport's description is for the log; the player is told the failure's class.
    if (!response.ok)
        engine::Log::Warning("[BackendRequest] Pedido falhou: " + SecurityLogUtil::Redact(url) +
                             " -> " + response.error);
    if (response.ok && !request.answerLogPrefix.empty()) {
        if (request.answerLengthOnly)
            engine::Log::Info(request.answerLogPrefix + std::to_string(response.body.size()) +
                              " bytes");
        else
            engine::Log::Info(request.answerLogPrefix + CorpoParaLog::Texto(services.settings,
                                                                            response.body,
                                                                            log.redactAnswer));
    }
    // Runs for failed responses too, so the callback has to check `ok` itself.
    if (onResponse) onResponse(response);
}

}  // namespace agente
