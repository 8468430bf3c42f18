// The payment provider behind the token shop. The game's rules (pricing, crediting once) live in
// PaymentApi; a provider only creates an order for an amount, shows the payer its checkout, and
// confirms a capture once the payer approved. SimulatedPaymentProvider is the default.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/core/Result.h"
#include "server/storage/Connection.h"

namespace agente::server {

// A checkout page as the provider says it: texts, never markup (the checkout route writes it out).
struct CheckoutPage {
    int status = 200;  // 404: no such order
    std::string title;
    std::vector<std::string> paragraphs;
    // While the order can still be paid: the pay button's caption, for `orderId`, shown after
    // the paragraphs and followed by `afterButton`.
    std::optional<std::string> payCaption;
    std::string orderId;
    std::vector<std::string> afterButton;
};

class PaymentProvider {
public:
    virtual ~PaymentProvider() = default;
    virtual std::string Name() const = 0;
    // The provider's id of a new order for the amount.
    virtual Result<std::string> CreateOrder(Connection& db, int64_t amountCents,
                                            std::string_view currency, std::string_view description,
                                            const std::string& now) = 0;
    // The capture id once the payer approved the order; a refusal (with the player's message)
    // while it is unpaid. Capturing an order twice answers the same capture id.
    virtual Result<std::string> CaptureOrder(Connection& db, std::string_view orderId,
                                             const std::string& now) = 0;
    // The page the player's browser opens for an order; `pay` is the payer pressing "pay".
    virtual CheckoutPage Checkout(Connection& db, std::string_view orderId, bool pay,
                                  const std::string& now) = 0;
};

}  // namespace agente::server
