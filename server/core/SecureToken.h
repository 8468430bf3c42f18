// Random secrets (256-bit session and mission tokens, e-mail link tokens, order ids) and the
// one-way digest under which they are stored: the database never holds a usable token.
#pragma once
#include <string>
#include <string_view>

namespace agente::server {

class SecureToken {
public:
    // 32 random bytes as 64 lower-case hex digits.
    static std::string New();
    // BLAKE2b-256 of the token, hex.
    static std::string Digest(std::string_view token);
    // A payment order id: "SIM-" and 20 random upper-case hex digits.
    static std::string NewOrderId(std::string_view prefix);
    // True for texts that can be a token (hex, 64 digits); anything else is refused unhashed.
    static bool LooksLikeToken(std::string_view token);
};

}  // namespace agente::server
