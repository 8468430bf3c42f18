// What every route shares: the database connections, the clock, the password hasher, the
// outbox, the payment provider, the kept catalogue and the start options that change behaviour.
#pragma once
#include <memory>
#include <string>

#include "server/core/Clock.h"
#include "server/core/PasswordHasher.h"
#include "server/domain/CatalogueCache.h"
#include "server/domain/Outbox.h"
#include "server/domain/PaymentProvider.h"
#include "server/domain/RankingStore.h"
#include "server/http/TrustedProxies.h"
#include "server/storage/ConnectionPool.h"

namespace agente::server {

struct ServerContext {
    explicit ServerContext(int hashParallel) : hasher(hashParallel) {}

    ConnectionPool pool;
    Clock clock;
    PasswordHasher hasher;
    Outbox outbox;
    std::unique_ptr<PaymentProvider> payments;
    CatalogueCache catalogue;
    RankingStore rankings;
    // New accounts are confirmed at once (local play); otherwise a link goes to the outbox.
    bool autoConfirm = false;
    // Base of the links written into messages ("http://127.0.0.1:8787"); never taken from a
    // request's Host header, which the sender controls.
    std::string publicUrl;
    std::string buildVersion;
    // Fair play (the default): the server draws the mission, times it and keeps the key;
    // --client-scoring turns it off.
    bool fairPlay = true;
    // Proxies whose X-Forwarded-For names the client (none by default).
    TrustedProxies proxies;
};

}  // namespace agente::server
