// The upper half of the request frame: turns an HTTP response into the outcome a server client
// reports (parse, empty body, the outcome style, the auth guard), as a pure function of the
// response, the client's options and the guard in force (null: no guard was placed).
#pragma once
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/json/JsonMapper.h"
#include "engine/net/HttpClient.h"
#include "engine/util/Text.h"
#include "game/net/ApiFrameOptions.h"
#include "game/net/AuthGuard.h"
#include "game/net/BackendRequest.h"
#include "game/net/NetworkFailureText.h"

namespace agente {

template <class T>
struct ApiOutcome {
    bool ok = false;
    std::optional<T> answer;
    std::string message;
    // The guard applies: no callback, the session ends instead.
    bool forcedLogout = false;
};

// The transport failure's message for the player: the text of its failure class, with
// " | HTTP=" + status for the clients that add it.
inline std::string TransportFailureMessage(const engine::HttpResponse& r, const ApiFrameTexts& t,
                                           const engine::Reachability& reachability) {
    std::string msg(NetworkFailureText::For(r, reachability));
    if (!t.transportFailureFallback.empty() && engine::IsBlank(msg))
        msg = t.transportFailureFallback;
    if (t.httpStatusSuffix) msg += " | HTTP=" + std::to_string(r.status);
    return msg;
}

// The transport's own description of the failure, for the log only.
inline std::string TransportFailureDetail(const engine::HttpResponse& r, const ApiFrameTexts& t) {
    std::string detail = r.error;
    if (t.httpStatusSuffix) detail += " | HTTP=" + std::to_string(r.status);
    return detail;
}

template <class T>
ApiOutcome<T> DecideApiOutcome(const engine::HttpResponse& response, const ApiClientOptions& opts,
                               const AuthGuard* guard, const engine::Reachability& reachability) {
    const ApiFrameTexts& t = opts.texts;
    ApiOutcome<T> out;
    if (!response.ok) {
        out.message = TransportFailureMessage(response, t, reachability);
        if (!t.httpErrorLogPrefix.empty())
            engine::Log::Error(t.httpErrorLogPrefix + TransportFailureDetail(response, t));
        return out;
    }
    const std::string& body = response.body;
    bool empty = body.empty() || (t.blankBodyIsEmpty && engine::IsBlank(body));
    if (empty && !t.emptyBodyIsParseFailure) {
        out.message = t.emptyBody;
        return out;
    }
    engine::JsonResult<T> parsed = engine::FromJson<T>(body);
    if (parsed.IsFailed() || (parsed.IsEmpty() && t.emptyBodyIsParseFailure)) {
        // The parser's own description (in English) is for the log.
        std::string reason = parsed.IsFailed() ? parsed.message : "a resposta não tem conteúdo";
        if (!t.jsonErrorLogPrefix.empty())
            engine::Log::Error(t.jsonErrorLogPrefix + reason);
        else
            engine::Log::Warning("[ApiOutcome] Resposta ilegível: " + reason);
        out.message = t.parseFailurePrefix +
                      (parsed.IsFailed() ? std::string(NetworkFailureText::kJsonIlegivel) : reason);
        return out;
    }
    if (parsed.IsEmpty()) {
        out.message = t.absentRecord.empty() ? t.emptyBody : t.absentRecord;
        return out;
    }
    T& record = *parsed.record;
    out.message = record.msg;
    switch (opts.outcome) {
        case OutcomeStyle::PassedThrough:
        case OutcomeStyle::Raw:
            out.ok = record.ok;
            out.answer = std::move(record);
            return out;
        case OutcomeStyle::Gated:
        case OutcomeStyle::GatedWithRecord:
            if (record.ok) {
                if (!t.successFallback.empty() && engine::IsBlank(out.message))
                    out.message = t.successFallback;
                out.ok = true;
                out.answer = std::move(record);
                return out;
            }
            if (opts.guard && guard && guard->IsAuthError(record.msg)) {
                out.forcedLogout = true;
                return out;
            }
            if (!t.refusalFallback.empty() && engine::IsBlank(out.message))
                out.message = t.refusalFallback;
            if (opts.outcome == OutcomeStyle::GatedWithRecord) out.answer = std::move(record);
            return out;
    }
    return out;
}

}  // namespace agente
