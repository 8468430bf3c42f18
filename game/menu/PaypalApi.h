// PaypalApi: Creates and captures token purchase orders. A server client of the request frame.
#pragma once
#include <string>

#include "game/net/ApiClient.h"

namespace agente {

class PaypalApi : public ApiClient<PaypalApi> {
public:
    static constexpr const char* kName = "PaypalApi";
    static const ApiClientOptions& Options();

    std::string createOrderUrl = Url("/api/paypal_create_order.php");
    std::string captureOrderUrl = Url("/api/paypal_capture_order.php");
    std::string checkoutBaseUrl = Url("/api/paypal_checkout.php?order_id=");
};

}  // namespace agente
