// The capture answer: the player's new token balance once the payment is captured.
#pragma once
#include <string>

#include "engine/json/JsonMapper.h"

namespace agente {

struct PaypalCaptureOrderResponse {
    bool ok = false;
    std::string msg;
    std::string paypal_capture_id;
    int numero_tokens = 0;

    static constexpr auto Fields() {
        using R = PaypalCaptureOrderResponse;
        return engine::JsonFields(engine::Field("ok", &R::ok), engine::Field("msg", &R::msg),
                                  engine::Field("paypal_capture_id", &R::paypal_capture_id),
                                  engine::Field("numero_tokens", &R::numero_tokens));
    }
};

}  // namespace agente
