// PaypalApi: Creates and captures token purchase orders. A server client of the request frame.
#pragma once
#include <string>

#include "game/menu/PaypalCaptureOrderResponse.h"
#include "game/menu/PaypalCreateOrderResponse.h"
#include "game/net/ApiClient.h"

namespace agente {

class PaypalApi : public ApiClient<PaypalApi> {
public:
    static constexpr const char* kName = "PaypalApi";
    static const ApiClientOptions& Options();

    std::string createOrderUrl = Url("/api/paypal_create_order.php");
    std::string captureOrderUrl = Url("/api/paypal_capture_order.php");
    std::string checkoutBaseUrl = Url("/api/paypal_checkout.php") + "?order_id=";

    // POST createOrderUrl with the token and the number of tokens. The record comes back on a
    // refusal too.
    engine::Routine CreateOrder(int numeroTokens, ApiDone<PaypalCreateOrderResponse> onDone) const;
    // POST captureOrderUrl with the token and the order id.
    engine::Routine CaptureOrder(const std::string& paypalOrderId,
                                 ApiDone<PaypalCaptureOrderResponse> onDone) const;
    // The server's checkout page for the order: checkoutBaseUrl + the id as a query value.
    std::string GetCheckoutUrl(const std::string& orderId) const;
};

}  // namespace agente
