// What a route answers.
#include "server/http/Reply.h"

namespace agente::server {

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

Json Reply::Envelope(bool ok, std::string_view msg) {
    Json j;
    j["ok"] = ok;
    j["msg"] = std::string(msg);
    return j;
}

Json Reply::Refuse(std::string_view msg, std::string_view erro) {
    Json j = Envelope(false, msg);
    if (!erro.empty()) j["erro"] = std::string(erro);
    return j;
}

}  // namespace agente::server
