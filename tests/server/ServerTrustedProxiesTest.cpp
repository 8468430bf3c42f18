// Which address a request is counted under when it may come through trusted proxies, and the
// option that names them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/app/ServerOptions.h"
#include "server/http/TrustedProxies.h"

namespace agente::server::test {
namespace {

TEST(ServerTrustedProxies, TheClientIsTheFirstUntrustedHopFromTheRight) {
    TrustedProxies proxies;
    // "::ffff:10.0.0.2" is the same as 10.0.0.2.
    for (const char* address : {"10.0.0.1", "::ffff:10.0.0.2", "fd00::7"}) {
        Status added = proxies.Add(address);
        ASSERT_TRUE(added) << added.message;
    }
    struct Case {
        const char* peer;
        std::string forwardedFor;
        const char* client;
    };
    const Case cases[] = {
        // Not from a proxy: the header is whatever the client chose to send.
        {"198.51.100.4", "203.0.113.5", "198.51.100.4"},
        {"198.51.100.4", "", "198.51.100.4"},
        // From a proxy.
        {"10.0.0.1", "203.0.113.5", "203.0.113.5"},
        {"10.0.0.1", " 203.0.113.5 ", "203.0.113.5"},
        {"10.0.0.1", "", "10.0.0.1"},
        {"10.0.0.1", "192.0.2.1, 203.0.113.5", "203.0.113.5"},  // the first entry is forgeable
        {"10.0.0.1", "203.0.113.5, 10.0.0.2", "203.0.113.5"},   // two proxies in a row
        {"10.0.0.2", "203.0.113.5,fd00::7", "203.0.113.5"},
        {"::ffff:10.0.0.1", "203.0.113.5", "203.0.113.5"},
        {"10.0.0.1", "2001:db8::1", "2001:db8::1"},
        {"10.0.0.1", "::ffff:203.0.113.5", "203.0.113.5"},
        {"10.0.0.1", "203.0.113.5, , ", "203.0.113.5"},  // empty entries are skipped
        // Only proxies named: the earliest of them.
        {"10.0.0.1", "10.0.0.2", "10.0.0.2"},
        // Unreadable entries end the walk at the hop that wrote them.
        {"10.0.0.1", "unknown", "10.0.0.1"},
        {"10.0.0.1", "203.0.113.5:4711", "10.0.0.1"},
        {"10.0.0.1", std::string("203.0.113.5\0junk", 16), "10.0.0.1"},
        {"10.0.0.1", "203.0.113.5, 10.0.0.2, lixo", "10.0.0.1"},
        {"10.0.0.1", "lixo, 10.0.0.2", "10.0.0.2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(proxies.ClientOf(c.peer, c.forwardedFor), c.client)
            << c.peer << " / " << c.forwardedFor;
    // Without proxies nothing changes, not even the peer's spelling.
    EXPECT_EQ(TrustedProxies().ClientOf("::ffff:10.0.0.1", "203.0.113.5"), "::ffff:10.0.0.1");
}

TEST(ServerTrustedProxies, TheOptionTakesAddressesOnlyRepeatedOrInAList) {
    struct Case {
        std::vector<std::string> extra;
        bool ok;
        const char* error;
    };
    const Case cases[] = {
        {{"--trusted-proxy", "10.0.0.1"}, true, ""},
        {{"--trusted-proxy", "10.0.0.1,fd00::7", "--trusted-proxy", "10.0.0.3"}, true, ""},
        {{"--trusted-proxy", "balancer.local"},
         false,
         "--trusted-proxy: endereço inválido: balancer.local"},
        {{"--trusted-proxy", "10.0.0.1,"}, false, "--trusted-proxy: endereço inválido: "},
        {{"--trusted-proxy", "10.0.0.0/8"},
         false,
         "--trusted-proxy: endereço inválido: 10.0.0.0/8"},
        {{"--trusted-proxy"}, false, "--trusted-proxy precisa de um valor: IP[,IP...]"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--port", "0", "--db", "/tmp/x.db"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        auto o = ServerOptions::Parse(args);
        ASSERT_EQ(o.ok(), c.ok) << c.extra.back() << ": " << o.message;
        if (!o.ok()) {
            EXPECT_EQ(o.message, c.error);
            continue;
        }
        EXPECT_FALSE(o->trustedProxies.Empty());
        EXPECT_EQ(o->trustedProxies.ClientOf("10.0.0.1", "203.0.113.5"), "203.0.113.5");
    }
    auto plain = ServerOptions::Parse({"--port", "0", "--db", "/tmp/x.db"});
    ASSERT_TRUE(plain.ok());
    EXPECT_TRUE(plain->trustedProxies.Empty());
}

}  // namespace
}  // namespace agente::server::test
