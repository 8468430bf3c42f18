// The default payment provider: a local checkout page whose "pay" button marks the order paid.
// No money moves; it lets the whole purchase run on one machine.
#pragma once
#include "server/domain/PaymentProvider.h"

namespace agente::server {

class SimulatedPaymentProvider : public PaymentProvider {
public:
    std::string Name() const override { return "simulado"; }
    Result<std::string> CreateOrder(Connection& db, int64_t amountCents, std::string_view currency,
                                    std::string_view description, const std::string& now) override;
    Result<std::string> CaptureOrder(Connection& db, std::string_view orderId,
                                     const std::string& now) override;
    CheckoutPage Checkout(Connection& db, std::string_view orderId, bool pay,
                          const std::string& now) override;
};

}  // namespace agente::server
