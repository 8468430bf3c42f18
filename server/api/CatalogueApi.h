// What the game reads without a login: the published version, the app configuration, the daily
// free prize, the prize catalogue and detail, and the question bank.
#pragma once
#include "server/http/Router.h"

namespace agente::server {

class CatalogueApi {
public:
    static void Register(Router& router);
};

}  // namespace agente::server
