// The password-recovery answer: only the envelope, whose message is shown in every case.
#pragma once
#include <string>

#include "engine/json/JsonMapper.h"

namespace agente {

struct ForgotPasswordResponse {
    bool ok = false;
    std::string msg;

    static constexpr auto Fields() {
        return engine::JsonFields(engine::Field("ok", &ForgotPasswordResponse::ok),
                                  engine::Field("msg", &ForgotPasswordResponse::msg));
    }
};

}  // namespace agente
