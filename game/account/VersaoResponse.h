// The version endpoint's answer: two success flags (either counts), two messages and the version
// the server accepts.
#pragma once
#include <optional>
#include <string>

#include "engine/json/JsonMapper.h"

namespace agente {

struct VersaoResponse {
    bool ok = false;
    bool success = false;
    std::string msg;
    std::string message;
    // Absent when the answer has no such member: an absent version never matches.
    std::optional<std::string> numero_versao;

    static constexpr auto Fields() {
        using R = VersaoResponse;
        return engine::JsonFields(
            engine::Field("ok", &R::ok), engine::Field("success", &R::success),
            engine::Field("msg", &R::msg), engine::Field("message", &R::message),
            engine::Field("numero_versao", &R::numero_versao));
    }
};

}  // namespace agente
