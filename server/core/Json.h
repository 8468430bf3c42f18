// JSON values of the server's answers. Ordered, so each record's keys come out in the order in
// which the client's records list them (easier to read in logs and tests).
#pragma once
#include <nlohmann/json.hpp>

namespace agente::server {

using Json = nlohmann::ordered_json;

}  // namespace agente::server
