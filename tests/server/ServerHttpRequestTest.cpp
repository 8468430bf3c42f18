// The server's reading of a request apart from the network: form and query decoding (escapes,
// '+', blanks, repeated names), the path taken from the target, headers without case, and a
// form body read only when it says it is one.
#include <gtest/gtest.h>

#include <string>

#include "server/core/Text.h"
#include "server/http/FormDecoder.h"
#include "server/http/HttpRequest.h"

namespace {

using agente::server::FormDecoder;
using agente::server::FormFields;
using agente::server::HttpRequest;
using agente::server::Text;

TEST(ServerFormDecoder, ReadsPairsAsTheGameAndBrowsersWriteThem) {
    struct Case {
        const char* text;
        FormFields fields;
    };
    const Case cases[] = {
        {"email=ana%40t.pt&password=a%2Bb+c", {{"email", "ana@t.pt"}, {"password", "a+b c"}}},
        // A repeated name stays twice, in order; the first is the field's value.
        {"a=1&a=2", {{"a", "1"}, {"a", "2"}}},
        // Only the first '=' separates: a value may hold more.
        {"token=abc==&x=a=b", {{"token", "abc=="}, {"x", "a=b"}}},
        {"a=&b&=c&&", {{"a", ""}, {"b", ""}}},
        {"  nome = Ana Maria \t&x=1", {{"nome", "Ana Maria"}, {"x", "1"}}},
        // Malformed or cut escapes stay as written; escapes of either case decode.
        {"k=%41%4g%2&j=100%&h=%c3%a9%C3%A9", {{"k", "A%4g%2"}, {"j", "100%"}, {"h", "éé"}}},
        {"%61%75th_token=x", {{"auth_token", "x"}}},
        {"k=%00z", {{"k", std::string("\0z", 2)}}},
        {"", {}},
        {"&&&", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FormFields got;
        FormDecoder::Decode(c.text, got);
        EXPECT_EQ(got, c.fields);
    }
}

TEST(ServerFormDecoder, PathsKeepPlusAndFormsReadItAsASpace) {
    EXPECT_EQ(Text::PercentDecode("/imagens/a+b%20c.png", false), "/imagens/a+b c.png");
    EXPECT_EQ(Text::PercentDecode("a+b%20c", true), "a b c");
}

TEST(ServerHttpRequest, FieldsComeFromTheQueryThenAFormBody) {
    struct Case {
        const char* name;
        const char* contentType;
        const char* body;
        const char* idPremio;  // the first value of id_premio
        const char* email;
    };
    const Case cases[] = {
        {"form body", "application/x-www-form-urlencoded", "email=b%40t.pt&id_premio=9", "3",
         "b@t.pt"},
        {"form body with a charset", "application/x-www-form-urlencoded; charset=UTF-8",
         "email=b%40t.pt", "3", "b@t.pt"},
        {"a body that is not a form", "application/json", R"({"email":"b@t.pt"})", "3", ""},
        {"no content type", "", "email=b%40t.pt", "3", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpRequest req("POST", "/api/inscrever_missao.php?id_premio=3&x=%2F");
        EXPECT_EQ(req.path, "/api/inscrever_missao.php");
        if (*c.contentType) req.AddHeader("content-type", c.contentType);
        req.AddBody(c.body);
        EXPECT_EQ(req.Field("id_premio"), c.idPremio);
        EXPECT_EQ(req.Field("email"), c.email);
        EXPECT_EQ(req.Has("email"), *c.email != '\0');
        EXPECT_EQ(req.Field("x"), "/");
        EXPECT_FALSE(req.Has("nada"));
        EXPECT_EQ(req.Field("nada"), "");
    }
}

TEST(ServerHttpRequest, ThePathIsDecodedWithoutItsQueryAndHeadersIgnoreCase) {
    HttpRequest req("GET", "/imagens/..%2Fserver.db?a=1?b");
    EXPECT_EQ(req.path, "/imagens/../server.db");
    EXPECT_EQ(req.Field("a"), "1?b");
    req.AddHeader("Authorization", "Bearer abc");
    req.AddHeader("AUTHORIZATION", "Bearer later");
    EXPECT_TRUE(req.HasHeader("authorization"));
    EXPECT_EQ(req.Header("aUtHoRiZaTiOn"), "Bearer abc");
    EXPECT_FALSE(req.HasHeader("Authorizatio"));
    EXPECT_EQ(req.Header("Cookie"), "");
}

}  // namespace
