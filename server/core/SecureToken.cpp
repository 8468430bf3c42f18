// Random secrets and their stored digests.
#include "server/core/SecureToken.h"

#include <sodium.h>

#include "server/core/Text.h"

namespace agente::server {

// Makes random secrets from libsodium's generator and turns tokens into digests, all as hex text.
// Digest uses no key or salt, so one token always gives the same digest and can be looked up by
// it.
std::string SecureToken::New() {
    unsigned char buf[32];
    randombytes_buf(buf, sizeof buf);
    return Text::Hex(buf, sizeof buf);
}

std::string SecureToken::Digest(std::string_view token) {
    unsigned char out[crypto_generichash_BYTES];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(token.data()),
                       token.size(), nullptr, 0);
    return Text::Hex(out, sizeof out);
}

std::string SecureToken::NewOrderId(std::string_view prefix) {
    unsigned char buf[10];
    randombytes_buf(buf, sizeof buf);
    return std::string(prefix) + Text::AsciiUpper(Text::Hex(buf, sizeof buf));
}

// Upper-case digits are refused, because New() writes lower case and Digest() would give another
// result for them.
bool SecureToken::LooksLikeToken(std::string_view token) {
    if (token.size() != 64) return false;
    for (char c : token)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace agente::server
