// The token shop: an order priced from the configuration, the provider's checkout page, and the
// capture that credits the tokens exactly once.
#pragma once
#include "server/http/Router.h"

namespace agente::server {

class PaymentApi {
public:
    static void Register(Router& router);
};

}  // namespace agente::server
