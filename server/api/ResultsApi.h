// Results: the player's list of prizes with results, a prize's ranking (provisional while it
// runs), prize claims by winners, one result's answers once the mission has ended, and the
// players' reports of a question shown there.
#pragma once
#include "server/http/Router.h"

namespace agente::server {

class ResultsApi {
public:
    static void Register(Router& router);
};

}  // namespace agente::server
