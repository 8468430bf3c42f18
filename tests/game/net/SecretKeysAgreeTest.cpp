// The client's log redactor and the server's keep one list of secret keys each (they share no
// include): both lists are read from their sources here and must hold the same keys, and each
// key of them must be masked by the client's redactor in every shape it meets.
#include "game/net/SecurityLogUtil.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

// The quoted strings of `constexpr std::string_view kSecretKeys[] = { ... };` in a source file.
std::set<std::string> SecretKeysIn(const std::string& relative) {
    std::ifstream in(std::string(AGENTE_SOURCE_DIR) + "/" + relative);
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    const std::string opening = "kSecretKeys[] = {";
    std::set<std::string> keys;
    size_t at = text.find(opening);
    if (at == std::string::npos) return keys;
    const size_t end = text.find("};", at);
    for (at = text.find('"', at); at < end; at = text.find('"', at)) {
        size_t close = text.find('"', at + 1);
        keys.insert(text.substr(at + 1, close - at - 1));
        at = close + 1;
    }
    return keys;
}

TEST(SecretKeysAgreeTest, ClientAndServerRedactorsMaskTheSameKeys) {
    const std::set<std::string> client = SecretKeysIn("game/net/SecurityLogUtil.cpp");
    const std::set<std::string> server = SecretKeysIn("server/core/Redactor.cpp");
    ASSERT_FALSE(client.empty()) << "no kSecretKeys list in the client's redactor";
    ASSERT_FALSE(server.empty()) << "no kSecretKeys list in the server's redactor";
    EXPECT_EQ(client, server);
    // Every field that carries a password or a token in what the game sends.
    for (const char* key : {"auth_token", "token_sessao", "password", "nova_password",
                            "confirmar_password", "password_atual"})
        EXPECT_TRUE(client.count(key)) << key;
    for (const std::string& key : client) {
        for (const std::string& text : {key + "=QXZ&id=1", "{\"" + key + "\":\"QXZ\"}",
                                        key + " = QXZ", "/x.php?" + key + "=QXZ"}) {
            std::string out = agente::SecurityLogUtil::Redact(text);
            EXPECT_EQ(out.find("QXZ"), std::string::npos) << text << " -> " << out;
        }
    }
}

}  // namespace
