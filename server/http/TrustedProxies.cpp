// Client addresses behind trusted proxies.
#include "server/http/TrustedProxies.h"

#include <algorithm>
#include <boost/asio/ip/address.hpp>
#include <optional>

#include "server/core/Text.h"

namespace agente::server {

namespace {

// One text per address however it is written ("::ffff:10.0.0.1" is 10.0.0.1).
std::optional<std::string> Canonical(std::string_view text) {
    text = Text::TrimBlanks(text);
    // The parser reads up to a NUL: "10.0.0.1\0junk" is not an address.
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    boost::system::error_code ec;
    auto address = boost::asio::ip::make_address(std::string(text), ec);
    if (ec) return std::nullopt;
    if (address.is_v6() && address.to_v6().is_v4_mapped())
        return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, address.to_v6())
            .to_string();
    return address.to_string();
}

}  // namespace

Status TrustedProxies::Add(std::string_view address) {
    auto canonical = Canonical(address);
    if (!canonical) return Status::Fail("endereço inválido: " + std::string(address));
    if (!Trusted(*canonical)) addresses_.push_back(*canonical);
    return Status::Ok();
}

bool TrustedProxies::Trusted(const std::string& canonical) const {
    return std::find(addresses_.begin(), addresses_.end(), canonical) != addresses_.end();
}

// With proxies P and Q trusted, peer P and header "A, B, Q", the walk goes P, Q, B and stops: B is
// the client and A is never looked at.
std::string TrustedProxies::ClientOf(const std::string& peer, std::string_view forwardedFor) const {
    // With no proxies listed, the peer's text is returned exactly as it came.
    if (addresses_.empty()) return peer;
    auto hop = Canonical(peer);
    if (!hop) return peer;
    std::string client = *hop;
    while (Trusted(client)) {
        // When every hop was trusted, the leftmost one read is the answer.
        if (forwardedFor.empty()) break;
        size_t comma = forwardedFor.rfind(',');
        std::string_view entry =
            comma == std::string_view::npos ? forwardedFor : forwardedFor.substr(comma + 1);
        forwardedFor =
            comma == std::string_view::npos ? std::string_view() : forwardedFor.substr(0, comma);
        // A blank entry, as in "A,,Q", is skipped; the header was already shortened above, so the
        // loop still advances.
        if (Text::TrimBlanks(entry).empty()) continue;
        auto named = Canonical(entry);
        if (!named) break;  // unreadable: the hop that wrote it is the client
        client = *named;
    }
    return client;
}

}  // namespace agente::server
