// The create-order answer: the new order's id and the amount the server will charge.
#pragma once
#include <string>

#include "engine/json/JsonMapper.h"

namespace agente {

// Holds the server's reply to a create-order request. Fields() pairs each JSON key with the member
// of the same name, so a new member has to be listed there too before it can be read.
struct PaypalCreateOrderResponse {
    bool ok = false;
    std::string msg;
    std::string paypal_order_id;
    // Kept as text, like preco_por_token, so the amounts do not pass through a binary fraction.
    std::string valor_eur;
    int numero_tokens = 0;
    std::string preco_por_token;
    std::string moeda;

    static constexpr auto Fields() {
        using R = PaypalCreateOrderResponse;
        return engine::JsonFields(engine::Field("ok", &R::ok), engine::Field("msg", &R::msg),
                                  engine::Field("paypal_order_id", &R::paypal_order_id),
                                  engine::Field("valor_eur", &R::valor_eur),
                                  engine::Field("numero_tokens", &R::numero_tokens),
                                  engine::Field("preco_por_token", &R::preco_por_token),
                                  engine::Field("moeda", &R::moeda));
    }
};

}  // namespace agente
