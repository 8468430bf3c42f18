// Accounts: register, e-mail confirmation, login, logout, password recovery (request, and the
// small page that sets a new password).
#pragma once
#include <string>

#include "server/http/Router.h"

namespace agente::server {

class AccountApi {
public:
    static void Register(Router& router);

    // Marks an account's email as confirmed (admin command and local play); false when unknown.
    static bool ConfirmEmail(Connection& db, const std::string& email);
};

}  // namespace agente::server
