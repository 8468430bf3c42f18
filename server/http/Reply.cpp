// What a route answers.
#include "server/http/Reply.h"

namespace agente::server {

// Builds answers in two layers: Envelope and Refuse make JSON records, while FromJson, Html and
// ForStatus turn a body into a Reply with its status. ForStatus goes through Envelope and
// FromJson, so an error status carries the same ok and msg shape as a game answer.
Reply Reply::FromJson(const Json& j, int status) {
    Reply r;
    r.status = status;
    // Invalid UTF-8 can only come from stored outside text; it is replaced rather than failing.
    r.body = j.dump(-1, ' ', false, Json::error_handler_t::replace);
    return r;
}

Reply Reply::Html(std::string body, int status) {
    Reply r;
    r.status = status;
    r.contentType = "text/html; charset=utf-8";
    r.body = std::move(body);
    return r;
}

Reply Reply::ForStatus(int status, std::string_view msg) {
    // An empty msg falls back on the status's own text, so ForStatus(404) answers with "Endereço
    // desconhecido.".
    return FromJson(Envelope(false, msg.empty() ? StatusText(status) : std::string(msg)), status);
}

std::string Reply::StatusText(int status) {
    switch (status) {
        case 400:
            return "Pedido inválido.";
        case 404:
            return "Endereço desconhecido.";
        case 405:
            return "Método não permitido para este endereço.";
        case 408:
            return "O pedido demorou demasiado a chegar.";
        case 413:
            return "Pedido demasiado grande (máximo 1 MB).";
        case 414:
            return "Endereço demasiado longo.";
        case 503:
            return "O servidor está ocupado. Tente novamente.";
        default:
            // A status without its own case still gets a text: 500 takes the server error, 409 the
            // refusal.
            return status >= 500 ? "Erro interno do servidor. Tente novamente mais tarde."
                                 : "Pedido recusado.";
    }
}

Json Reply::Envelope(bool ok, std::string_view msg) {
    Json j;
    j["ok"] = ok;
    j["msg"] = std::string(msg);
    return j;
}

Json Reply::Refuse(std::string_view msg, std::string_view erro) {
    Json j = Envelope(false, msg);
    // Without a code the key is absent, not empty.
    if (!erro.empty()) j["erro"] = std::string(erro);
    return j;
}

}  // namespace agente::server
