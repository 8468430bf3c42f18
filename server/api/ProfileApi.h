// The player's profile: read it, change it, change the password (which ends every session).
#pragma once
#include "server/http/Router.h"

namespace agente::server {

class ProfileApi {
public:
    static void Register(Router& router);
};

}  // namespace agente::server
