// The envelope every answer record begins with, alone: for endpoints that return nothing else.
#pragma once
#include <string>

#include "engine/json/JsonMapper.h"

namespace agente {

struct GenericApiResponse {
    bool ok = false;
    std::string msg;

    static constexpr auto Fields() {
        return engine::JsonFields(engine::Field("ok", &GenericApiResponse::ok),
                                  engine::Field("msg", &GenericApiResponse::msg));
    }
};

}  // namespace agente
