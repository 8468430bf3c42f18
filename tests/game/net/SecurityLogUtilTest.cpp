// Log redaction: the cases that matter, and the scanner against a slow step-by-step reference of
// the six replacements over many random texts built from the keys' pieces.
#include "game/net/SecurityLogUtil.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>

using agente::SecurityLogUtil;

namespace {

// The six replacements done the slow, obvious way: for each pattern in order, try a match at
// every position from the left; on a match write the replacement and go on after it.
struct Pattern {
    std::string key;
    bool json;
};

bool Space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool LiteralAt(const std::string& s, size_t i, const std::string& key) {
    if (i + key.size() > s.size()) return false;
    for (size_t k = 0; k < key.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(s[i + k])) != key[k]) return false;
    return true;
}

// "key"\s*:\s*"(?:[^"\\]|\\.)*"  or  key=[^&\s]+ ; sets `end` past the match.
bool MatchHere(const Pattern& p, const std::string& s, size_t i, size_t& end) {
    if (p.json) {
        if (!LiteralAt(s, i, "\"" + p.key + "\"")) return false;
        i += p.key.size() + 2;
        while (i < s.size() && Space(s[i])) ++i;
        if (i == s.size() || s[i] != ':') return false;
        ++i;
        while (i < s.size() && Space(s[i])) ++i;
        if (i == s.size() || s[i] != '"') return false;
        ++i;
        while (i < s.size() && s[i] != '"') i += (s[i] == '\\' && i + 1 < s.size()) ? 2 : 1;
        if (i == s.size()) return false;
        end = i + 1;
        return true;
    }
    if (!LiteralAt(s, i, p.key + "=")) return false;
    i += p.key.size() + 1;
    size_t value = i;
    while (i < s.size() && s[i] != '&' && !Space(s[i])) ++i;
    end = i;
    return i > value;
}

std::string ReferenceRedact(std::optional<std::string_view> text) {
    if (!text) return "";
    const Pattern patterns[] = {{"auth_token", true},  {"token_sessao", true},
                                {"password", true},    {"nova_password", true},
                                {"auth_token", false}, {"token_sessao", false}};
    std::string s(*text);
    for (const auto& p : patterns) {
        std::string replacement =
            p.json ? "\"" + p.key + "\":\"[REDACTED]\"" : p.key + "=[REDACTED]";
        std::string out;
        size_t i = 0, end = 0;
        while (i < s.size()) {
            if (MatchHere(p, s, i, end)) {
                out += replacement;
                i = end;
            } else {
                out += s[i++];
            }
        }
        s = out;
    }
    return s;
}

TEST(SecurityLogUtilTest, RedactMasksMembersAndValues) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        // JSON members, any case and white space around the colon, written back tight and lower.
        {R"({"AUTH_TOKEN" : "abc123","id":1})", R"({"auth_token":"[REDACTED]","id":1})"},
        {"{\"auth_token\"\t:\n\"abc\"}", R"({"auth_token":"[REDACTED]"})"},
        {"{\"Token_Sessao\" \r\n:\t \"s1\"}", R"({"token_sessao":"[REDACTED]"})"},
        {R"({"password":"p","nova_password":"n"})",
         R"({"password":"[REDACTED]","nova_password":"[REDACTED]"})"},
        {R"({"NOVA_PASSWORD":"n"})", R"({"nova_password":"[REDACTED]"})"},
        {R"({"auth_token":""})", R"({"auth_token":"[REDACTED]"})"},
        {R"({"a":1,"auth_token":"x","b":{"token_sessao":"y"}})",
         R"({"a":1,"auth_token":"[REDACTED]","b":{"token_sessao":"[REDACTED]"}})"},
        // Form and query values stop at the next '&' or white space.
        {"https://h/api/x.php?auth_token=abc&id_premio=5",
         "https://h/api/x.php?auth_token=[REDACTED]&id_premio=5"},
        {"AUTH_TOKEN=abc token_sessao=def", "auth_token=[REDACTED] token_sessao=[REDACTED]"},
        {"a=1&auth_token=x\ty", "a=1&auth_token=[REDACTED]\ty"},
        {"xauth_token=abc", "xauth_token=[REDACTED]"},
        // Nothing to mask.
        {"auth_token=", "auth_token="},
        {"a=1&auth_token=", "a=1&auth_token="},
        {"auth_token=&x=1", "auth_token=&x=1"},
        {R"({"auth_token":null})", R"({"auth_token":null})"},
        {R"({"auth_token":123})", R"({"auth_token":123})"},
        {R"({"xauth_token":"v","auth_tokens":"w"})", R"({"xauth_token":"v","auth_tokens":"w"})"},
        {R"(auth_token:"v")", R"(auth_token:"v")"},
        {R"({"auth_token":"unterminated)", R"({"auth_token":"unterminated)"},
        // An escaped quote does not end the secret; an escaped backslash before the quote does.
        {R"({"password":"a\"b\"c","x":1})", R"({"password":"[REDACTED]","x":1})"},
        {R"({"password":"a\\","x":"b"})", R"({"password":"[REDACTED]","x":"b"})"},
        {R"({"password":"a\")", R"({"password":"a\")"},
        {R"({"passwordx":"v"})", R"({"passwordx":"v"})"},
        {"", ""},
        {"   ", "   "},
        {" \t\n", " \t\n"},
        {"olá, agente", "olá, agente"},
        // The value runs to the next quote, wherever it is.
        {R"({"auth_token":"abc ,"x":"y"})", R"({"auth_token":"[REDACTED]"x":"y"})"},
        // A form value runs over the rest of a JSON text that has no '&' or space.
        {R"({"msg":"auth_token=abc"})", R"({"msg":"auth_token=[REDACTED])"},
        {R"({"msg":"auth_token=abc def"})", R"({"msg":"auth_token=[REDACTED] def"})"},
        // Later replacements see the output of earlier ones.
        {R"("password":"auth_token":"s")", R"("password":"[REDACTED]":"[REDACTED]")"},
        {R"("password":"token_sessao":"s")", R"("password":"[REDACTED]":"[REDACTED]")"},
        {"token_sessao=auth_token=abc", "token_sessao=[REDACTED]"},
        {R"(auth_token="password" : "a b"tail x)", R"(auth_token=[REDACTED] x)"},
        {R"({"auth_token":"auth_token=abc"})", R"({"auth_token":"[REDACTED]"})"},
        {R"({"nova_password":"password":"x"})", R"({"nova_password":"[REDACTED]":"[REDACTED]"})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SecurityLogUtil::Redact(std::string_view(c.in)), c.out) << "input: " << c.in;
        EXPECT_EQ(ReferenceRedact(std::string_view(c.in)), c.out) << "reference, input: " << c.in;
    }
    EXPECT_EQ(SecurityLogUtil::Redact(std::nullopt), "");
}

TEST(SecurityLogUtilTest, RedactEqualsTheSixReplacementsOnRandomTexts) {
    const std::vector<std::string> pieces = {"\"",
                                             ":",
                                             " ",
                                             "\t",
                                             "\n",
                                             "\r",
                                             "\v",
                                             "\f",
                                             "=",
                                             "&",
                                             "x",
                                             "A",
                                             "_",
                                             "}",
                                             "\"auth_token\"",
                                             "\"AUTH_TOKEN\"",
                                             "\"token_sessao\"",
                                             "\"Token_Sessao\"",
                                             "\"password\"",
                                             "\"PASSWORD\"",
                                             "\"nova_password\"",
                                             "\"Nova_",
                                             "nova_",
                                             "auth_token",
                                             "Auth_Token",
                                             "token_sessao",
                                             "TOKEN_",
                                             "password",
                                             "PassWord",
                                             "auth_token=",
                                             "token_sessao=",
                                             "AUTH_TOKEN=",
                                             "\":\"",
                                             "\" : \"",
                                             "auth_",
                                             "token",
                                             "_sessao",
                                             "pass",
                                             "word",
                                             "[REDACTED]",
                                             "w",
                                             "W",
                                             "\\",
                                             "\\\""};
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(0, 40);
    for (int n = 0; n < 30000; ++n) {
        std::string text;
        for (int k = length(rng); k > 0; --k) text += pieces[pick(rng)];
        std::string expected = ReferenceRedact(std::string_view(text));
        ASSERT_EQ(SecurityLogUtil::Redact(std::string_view(text)), expected) << "input: " << text;
    }
}

TEST(SecurityLogUtilTest, RedactHandlesLargeBodiesAndLongValues) {
    std::string body = "[";
    for (int i = 0; i < 5000; ++i) {
        body += R"({"id_usuario":)" + std::to_string(i) + R"(,"Auth_Token" : ")" +
                std::string(40, 'a' + i % 26) + R"(","token_sessao":"s)" + std::to_string(i) +
                R"(","nome":"Agente )" + std::to_string(i) + R"(","url":"x.php?auth_token=t)" +
                std::to_string(i) + R"(&id=1"},)";
    }
    body += R"({"password":")" + std::string(300000, 'p') + R"("}])";
    std::string redacted = SecurityLogUtil::Redact(std::string_view(body));
    EXPECT_EQ(redacted, ReferenceRedact(std::string_view(body)));
    EXPECT_EQ(redacted.find("aaaa"), std::string::npos);
    EXPECT_EQ(redacted.find("pppp"), std::string::npos);
    EXPECT_NE(redacted.find(R"("nome":"Agente 4999")"), std::string::npos);
}

TEST(SecurityLogUtilTest, MaskTokenSaysOnlyWhetherThereIsOne) {
    EXPECT_EQ(SecurityLogUtil::MaskToken(std::nullopt), "(vazio)");
    EXPECT_EQ(SecurityLogUtil::MaskToken(""), "(vazio)");
    EXPECT_EQ(SecurityLogUtil::MaskToken(" \t\r\n"), "(vazio)");
    EXPECT_EQ(SecurityLogUtil::MaskToken("abc"), "[REDACTED]");
    EXPECT_EQ(SecurityLogUtil::MaskToken(std::string(" x ")), "[REDACTED]");
}

}  // namespace
