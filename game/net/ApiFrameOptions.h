// The request frame's options as data: how a server client's single instance lives, how it sends
// the token, how it turns an answer into an outcome, and its own texts and log lines.
#pragma once
#include <string>

namespace agente {

enum class InstanceKind {
    Placed,              // a scene object; the first wins and is kept across scenes
    PlacedTopLevelOnly,  // as Placed, but kept across scenes only without a parent
    OnDemand,            // GetOrCreateInstance: the loaded scenes are searched, then one is made
    OnDemandNoSearch,    // GetOrCreateInstance makes one at once when there is none
};

enum class AuthStyle {
    None,
    FormField,     // form field "auth_token" first, sent even when empty
    BearerHeader,  // "Authorization: Bearer …", only when the stored token is not blank
};

enum class OutcomeStyle {
    Gated,            // ok → (true, answer, msg); otherwise (false, absent, msg)
    GatedWithRecord,  // as Gated, but the record is passed on failure too
    PassedThrough,    // (ok, answer, msg) whatever ok is
    Raw,              // the body is not parsed: (true, body) or (false, error)
};

// Texts and log prefixes of one client. Empty log texts write no line.
struct ApiFrameTexts {
    std::string emptyBody = "Resposta inválida.";
    // A body that reads as no record (a lone null); empty: emptyBody.
    std::string absentRecord;
    std::string parseFailurePrefix = "Erro a interpretar JSON: ";
    // An empty body counts as a parse failure ("Erro a interpretar JSON: " + reason).
    bool emptyBodyIsParseFailure = false;
    // A body of only white space counts as empty and is not parsed.
    bool blankBodyIsEmpty = false;
    // Transport and HTTP failures get " | HTTP=" + status appended.
    bool httpStatusSuffix = false;
    // Fallbacks for a blank message: of a transport failure, of a refusal (ok false) and of a
    // success. Empty: the message stays as it is.
    std::string transportFailureFallback;
    std::string refusalFallback;
    std::string successFallback;
    std::string httpErrorLogPrefix;  // e.g. "[IniciarMissaoApi] Erro HTTP: "
    std::string jsonErrorLogPrefix;  // e.g. "[IniciarMissaoApi] Erro JSON: "
};

struct ApiClientOptions {
    InstanceKind instance = InstanceKind::Placed;
    OutcomeStyle outcome = OutcomeStyle::Gated;
    bool guard = false;         // an auth failure in msg ends the session (gated styles only)
    bool redactUrl = false;     // the URL log line passes through Redact
    bool redactAnswer = false;  // the answer log line passes through Redact
    ApiFrameTexts texts;
    // Logged when GetOrCreateInstance makes the instance; empty: no line.
    std::string createdLog;
};

}  // namespace agente
