// What a route answers: a status, a content type and a body. JSON answers of the game's
// endpoints are status 200 with `ok` and `msg`; other statuses only for what no client call
// sends (unknown path, oversized body) and for a request the storage could not serve (500, 503),
// which decided nothing and may be sent again.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/core/Json.h"

namespace agente::server {

struct Reply {
    int status = 200;
    std::string contentType = "application/json; charset=utf-8";
    std::string body;
    // Kept texts written after `body`, shared with other answers rather than copied.
    std::vector<std::shared_ptr<const std::string>> shared;
    std::vector<std::pair<std::string, std::string>> headers;

    static Reply FromJson(const Json& j, int status = 200);
    static Reply Html(std::string body, int status = 200);
    // An error status with its JSON envelope: `msg` when given, else the status's own text.
    static Reply ForStatus(int status, std::string_view msg = {});
    // The text every answer of that error status carries.
    static std::string StatusText(int status);
    // A JSON envelope {"ok": ok, "msg": msg}, the start of every answer record.
    static Json Envelope(bool ok, std::string_view msg);
    // A refusal: {"ok": false, "msg": msg}, and the machine-readable `erro` code when given.
    static Json Refuse(std::string_view msg, std::string_view erro = {});
};

}  // namespace agente::server
