// PaypalApi's frame options and its two endpoints.
#include "game/menu/PaypalApi.h"

#include "game/net/ServerConfig.h"

namespace agente {

// Builds the two order requests and the checkout address. A purchase goes from CreateOrder, whose
// answer carries the order id, to the page at GetCheckoutUrl, and then to CaptureOrder with the
// same id. Both request methods are plain functions that hand back a routine for the caller to
// start or await.
const ApiClientOptions& PaypalApi::Options() {
    static const ApiClientOptions options{.instance = InstanceKind::Placed,
                                          .outcome = OutcomeStyle::GatedWithRecord,
                                          .guard = true,
                                          .redactAnswer = true};
    return options;
}

engine::Routine PaypalApi::CreateOrder(int numeroTokens,
                                       ApiDone<PaypalCreateOrderResponse> onDone) const {
    // Only the number of tokens is sent; the amount comes back in the answer.
    ApiRequest request = ApiRequest::Post(createOrderUrl)
                             .Auth(AuthStyle::FormField)
                             .Field("numero_tokens", std::to_string(numeroTokens))
                             .LogAnswer("[PaypalApi] Resposta create order -> ");
    return Request<PaypalCreateOrderResponse>(std::move(request), std::move(onDone));
}

engine::Routine PaypalApi::CaptureOrder(const std::string& paypalOrderId,
                                        ApiDone<PaypalCaptureOrderResponse> onDone) const {
    ApiRequest request = ApiRequest::Post(captureOrderUrl)
                             .Auth(AuthStyle::FormField)
                             .Field("paypal_order_id", paypalOrderId)
                             .LogAnswer("[PaypalApi] Resposta capture order -> ");
    return Request<PaypalCaptureOrderResponse>(std::move(request), std::move(onDone));
}

// The id is encoded before it goes after "?order_id=", so a character such as & cannot begin
// another parameter: "a&b" becomes "a%26b".
std::string PaypalApi::GetCheckoutUrl(const std::string& orderId) const {
    return ServerConfig::ResolveUrl(Services().settings, checkoutBaseUrl) +
           BackendRequest::EncodeQueryValue(orderId);
}

}  // namespace agente
