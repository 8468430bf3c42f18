// Log redaction: a table of ordinary and hostile inputs (cut bodies, escaped keys, values of
// every type, form and header credentials), and generated texts in which no secret may survive.
#include "game/net/CorpoParaLog.h"
#include "game/net/SecurityLogUtil.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>

using agente::SecurityLogUtil;

namespace {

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
        // Every secret field the game sends or receives.
        {R"({"confirmar_password":"c","token":"t","saved_password":"s"})",
         R"({"confirmar_password":"[REDACTED]","token":"[REDACTED]","saved_password":"[REDACTED]"})"},
        {R"({"Authorization":"Bearer abc"})", R"({"authorization":"[REDACTED]"})"},
        // The question bank's key, whatever the type its value comes in.
        {R"({"perguntas":[{"id_pergunta":1,"resposta_certa":"2"},{"resposta_certa":3}]})",
         R"({"perguntas":[{"id_pergunta":1,"resposta_certa":"[REDACTED]"},{"resposta_certa":"[REDACTED]"}]})"},
        // Form and query values stop at the next '&' or white space.
        {"https://h/api/x.php?auth_token=abc&id_premio=5",
         "https://h/api/x.php?auth_token=[REDACTED]&id_premio=5"},
        {"AUTH_TOKEN=abc token_sessao=def", "auth_token=[REDACTED] token_sessao=[REDACTED]"},
        {"a=1&auth_token=x\ty", "a=1&auth_token=[REDACTED]\ty"},
        {"xauth_token=abc", "xauth_token=[REDACTED]"},
        {"email=a%40b.pt&password=p%26q&x=1", "email=a%40b.pt&password=[REDACTED]&x=1"},
        {"nova_password=n&confirmar_password=c",
         "nova_password=[REDACTED]&confirmar_password=[REDACTED]"},
        {"/confirmar.php?token=abc&id=2", "/confirmar.php?token=[REDACTED]&id=2"},
        // The profile's password change sends the current password.
        {"password_atual=SECRET5&nova_password=n",
         "password_atual=[REDACTED]&nova_password=[REDACTED]"},
        {R"({"password_atual":"p"})", R"({"password_atual":"[REDACTED]"})"},
        // Blanks around '=' are dropped by the server's form reader, which then reads the value
        // to the next '&', blanks inside included.
        {"password = SECRET&x=1", "password=[REDACTED]&x=1"},
        {"a=1&PASSWORD_ATUAL\t=\tab cd\nnext", "a=1&password_atual=[REDACTED]\nnext"},
        {"auth_token= abc", "auth_token=[REDACTED]"},
        {"auth_token = ", "auth_token = "},
        {"auth_token =\nabc", "auth_token =\nabc"},
        {"x = 1 token = t", "x = 1 token=[REDACTED]"},
        // Form keys as the server decodes them: percent escapes, '+', a trailing [].
        {"auth%5Ftoken=abc&id=1", "auth%5ftoken=[REDACTED]&id=1"},
        {"%61uth_token=abc", "%61uth_token=[REDACTED]"},
        {"auth_token[]=abc&auth_token[0]=def", "auth_token[]=[REDACTED]&auth_token[0]=[REDACTED]"},
        {"numero_tokens=5&tokens=3", "numero_tokens=5&tokens=3"},
        // Bearer credentials, in a header line or wherever they are written.
        {"Authorization: Bearer abc.def", "Authorization: Bearer [REDACTED]"},
        {"authorization: BEARER\t\tabc, x", "authorization: BEARER\t\t[REDACTED], x"},
        {"Bearer", "Bearer"},
        {"Bearer  ", "Bearer  "},
        {"unbearer abc", "unbearer abc"},
        // Nothing to mask.
        {"auth_token=", "auth_token="},
        {"a=1&auth_token=", "a=1&auth_token="},
        {"auth_token=&x=1", "auth_token=&x=1"},
        {R"({"auth_token":null})", R"({"auth_token":null})"},
        {R"({"auth_token":)", R"({"auth_token":)"},
        {R"({"auth_token":  )", R"({"auth_token":  )"},
        {R"({"xauth_token":"v","auth_tokens":"w"})", R"({"xauth_token":"v","auth_tokens":"w"})"},
        {R"({"tokens":5,"numero_tokens":"7","msg":"token"})",
         R"({"tokens":5,"numero_tokens":"7","msg":"token"})"},
        {R"(auth_token:"v")", R"(auth_token:"v")"},
        {R"({"passwordx":"v"})", R"({"passwordx":"v"})"},
        {"", ""},
        {"   ", "   "},
        {" \t\n", " \t\n"},
        {"olá, agente", "olá, agente"},
        // A value of any type is masked whole, nested quotes and brackets included.
        {R"({"auth_token":123,"id":1})", R"({"auth_token":"[REDACTED]","id":1})"},
        {R"({"auth_token":true})", R"({"auth_token":"[REDACTED]"})"},
        {R"({"auth_token":["abc","d]e"],"id":1})", R"({"auth_token":"[REDACTED]","id":1})"},
        {R"({"password":{"a":{"b":"]}"}},"id":1})", R"({"password":"[REDACTED]","id":1})"},
        // Keys as the JSON reader decodes them.
        {R"({"auth\u005ftoken":"abc","id":1})", R"({"auth_token":"[REDACTED]","id":1})"},
        {R"({"\u0061\u0055\u0074\u0048_token":"abc"})", R"({"auth_token":"[REDACTED]"})"},
        {R"({"pass\/word":"p"})", R"({"pass\/word":"p"})"},
        {R"({"auth\u00e9token":"abc"})", R"({"auth\u00e9token":"abc"})"},
        {R"({"auth\u005ftoken)", R"({"auth\u005ftoken)"},
        // A value with no end (a body cut short) is masked to the end of the text.
        {R"({"auth_token":"unterminated)", R"({"auth_token":"[REDACTED]")"},
        {R"({"ok":true,"msg":"Login efetuado.","auth_token":"9f86d0)",
         R"({"ok":true,"msg":"Login efetuado.","auth_token":"[REDACTED]")"},
        {R"({"password":"ab\"cd)", R"({"password":"[REDACTED]")"},
        {R"({"password":"a\")", R"({"password":"[REDACTED]")"},
        {R"({"auth_token":["abc",)", R"({"auth_token":"[REDACTED]")"},
        {R"({"auth_token":12)", R"({"auth_token":"[REDACTED]")"},
        // An escaped quote does not end the secret; an escaped backslash before the quote does.
        {R"({"password":"a\"b\"c","x":1})", R"({"password":"[REDACTED]","x":1})"},
        {R"({"password":"a\\","x":"b"})", R"({"password":"[REDACTED]","x":"b"})"},
        // The value runs to the next quote, wherever it is.
        {R"({"auth_token":"abc ,"x":"y"})", R"({"auth_token":"[REDACTED]"x":"y"})"},
        // A form value runs over the rest of a JSON text that has no '&' or space.
        {R"({"msg":"auth_token=abc"})", R"({"msg":"auth_token=[REDACTED])"},
        {R"({"msg":"auth_token=abc def"})", R"({"msg":"auth_token=[REDACTED] def"})"},
        {R"({"url":"x.php?id=1&auth_token=abc&y=2"})",
         R"({"url":"x.php?id=1&auth_token=[REDACTED]&y=2"})"},
        // A secret inside a secret is hidden with it; one written as the value of another is
        // masked too.
        {R"({"auth_token":"auth_token=abc"})", R"({"auth_token":"[REDACTED]"})"},
        {R"("password":"auth_token":"s")", R"("password":"[REDACTED]")"},
        {R"({"nova_password":"password":"x"})", R"({"nova_password":"[REDACTED]"})"},
        {"token_sessao=auth_token=abc", "token_sessao=[REDACTED]"},
        {R"(auth_token="password" : "a b"tail x)", R"(auth_token=[REDACTED]tail x)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SecurityLogUtil::Redact(std::string_view(c.in)), c.out) << "input: " << c.in;
    EXPECT_EQ(SecurityLogUtil::Redact(std::nullopt), "");
}

// Texts in which every secret value is written with the letters Q, X, Y, Z, J and G, which
// nothing else in them holds (keys, escapes and ordinary words use other letters): after
// redaction none of them may be left, whatever the spelling of the keys, the type of the values
// or where the text is cut. Whole texts also keep every ordinary value.
class GeneratedText {
public:
    explicit GeneratedText(uint32_t seed) : rng(seed) {}

    // One log text: JSON records, query strings and header lines, mixed.
    std::string Make() {
        text.clear();
        ordinary.clear();
        for (int k = Pick(1, 4); k > 0; --k) {
            switch (Pick(0, 2)) {
                case 0:
                    Object(0);
                    break;
                case 1:
                    Query();
                    break;
                default:
                    text += Pick(0, 1) ? "Authorization: Bearer " : "bearer\t";
                    text += Secret();
                    text += "\n";
            }
            text += Space();
        }
        return text;
    }
    const std::vector<std::string>& Ordinary() const { return ordinary; }
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

private:
    static constexpr const char* kSecretKeys[] = {
        "auth_token",    "token_sessao",       "token",         "password",
        "nova_password", "confirmar_password", "password_atual"};

    std::string Secret() {
        static const char letters[] = "QXYZJG";
        std::string d;
        for (int k = Pick(1, 12); k > 0; --k) d += letters[Pick(0, 5)];
        return d;
    }
    std::string Space() {
        static const char* spaces[] = {"", " ", "\t", "\n", " \r\n "};
        return spaces[Pick(0, 4)];
    }
    // A new ordinary word (letters only), remembered so the test can look for it.
    std::string Word() {
        std::string w = "v";
        for (int k = Pick(3, 8); k > 0; --k) w += static_cast<char>('a' + Pick(0, 25));
        ordinary.push_back(w);
        return w;
    }
    // A secret key, letters in any case, characters JSON-escaped at random.
    std::string JsonKey(const char* key) {
        std::string out;
        for (const char* p = key; *p; ++p) {
            char c = Pick(0, 2) == 0 ? static_cast<char>(std::toupper(*p)) : *p;
            if (Pick(0, 4) == 0) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned char>(c));
                out += buf;
            } else if (c == '/' || Pick(0, 9) == 0) {
                out += c == '/' ? "\\/" : std::string(1, c);
            } else {
                out += c;
            }
        }
        return out;
    }
    std::string FormKey(const char* key) {
        std::string out;
        for (const char* p = key; *p; ++p) {
            char c = Pick(0, 2) == 0 ? static_cast<char>(std::toupper(*p)) : *p;
            if (Pick(0, 4) == 0) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
                out += buf;
            } else {
                out += c;
            }
        }
        if (Pick(0, 5) == 0) out += "[]";
        return out;
    }
    // A secret JSON value: a string (with escapes among its letters), a bare word, or an array
    // or object holding more of them.
    void SecretValue(int depth) {
        switch (depth > 2 ? Pick(0, 1) : Pick(0, 3)) {
            case 0: {
                text += '"';
                for (int k = Pick(1, 4); k > 0; --k) {
                    text += Secret();
                    static const char* escapes[] = {"\\\"", "\\\\", "\\n", ""};
                    text += escapes[Pick(0, 3)];
                }
                text += '"';
                break;
            }
            case 1:
                text += Secret();
                break;
            case 2:
                text += '[';
                for (int k = Pick(0, 3); k > 0; --k) {
                    SecretValue(depth + 1);
                    if (k > 1) text += ',';
                }
                text += ']';
                break;
            default:
                text += '{';
                text += "\"k\":";
                SecretValue(depth + 1);
                text += '}';
        }
    }
    void Object(int depth) {
        text += '{';
        for (int k = Pick(1, 4); k > 0; --k) {
            if (Pick(0, 1)) {
                text += '"' + JsonKey(kSecretKeys[Pick(0, 5)]) + '"' + Space() + ':' + Space();
                SecretValue(depth);
            } else {
                text += '"' + Word() + "\":" + Space();
                if (depth < 2 && Pick(0, 3) == 0)
                    Object(depth + 1);
                else
                    text += '"' + Word() + '"';
            }
            if (k > 1) text += ',';
        }
        text += '}';
    }
    void Query() {
        text += "https://h/api/x.php?";
        for (int k = Pick(1, 4); k > 0; --k) {
            if (Pick(0, 1))
                text += FormKey(kSecretKeys[Pick(0, 5)]) + "=" + Secret();
            else
                text += Word() + "=" + Word();
            if (k > 1) text += '&';
        }
        // A form value runs to the next white space, so one always ends the query.
        text += ' ';
    }

    std::mt19937 rng;
    std::string text;
    std::vector<std::string> ordinary;
};

TEST(SecurityLogUtilTest, NoSecretSurvivesInGeneratedTexts) {
    GeneratedText gen(20261224);
    for (int n = 0; n < 20000; ++n) {
        const std::string whole = gen.Make();
        const size_t cut = static_cast<size_t>(gen.Pick(0, static_cast<int>(whole.size())));
        for (const std::string& text : {whole, whole.substr(0, cut)}) {
            std::string out = SecurityLogUtil::Redact(std::string_view(text));
            ASSERT_EQ(out.find_first_of("QXYZJG"), std::string::npos)
                << "input: " << text << "\noutput: " << out;
        }
        std::string out = SecurityLogUtil::Redact(std::string_view(whole));
        for (const std::string& word : gen.Ordinary())
            ASSERT_NE(out.find(word), std::string::npos) << word << " lost from: " << whole;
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
    EXPECT_EQ(redacted.find("aaaa"), std::string::npos);
    EXPECT_EQ(redacted.find("pppp"), std::string::npos);
    EXPECT_EQ(redacted.find("\"s4999\""), std::string::npos);
    EXPECT_EQ(redacted.find("auth_token=t"), std::string::npos);
    EXPECT_NE(redacted.find(R"({"id_usuario":4999,"auth_token":"[REDACTED]","token_sessao":)"
                            R"("[REDACTED]","nome":"Agente 4999","url":"x.php?auth_token=)"
                            R"([REDACTED]&id=1"})"),
              std::string::npos);

    // Deep brackets and long runs of quotes or escapes stay linear and do not overflow.
    std::string nested = R"({"auth_token":)" + std::string(200000, '[');
    EXPECT_EQ(SecurityLogUtil::Redact(std::string_view(nested)), R"({"auth_token":"[REDACTED]")");
    std::string quotes(200000, '"');
    EXPECT_EQ(SecurityLogUtil::Redact(std::string_view(quotes)), quotes);
    std::string escapes = R"({"password":")" + std::string(200000, '\\');
    EXPECT_EQ(SecurityLogUtil::Redact(std::string_view(escapes)), R"({"password":"[REDACTED]")");
}

TEST(SecurityLogUtilTest, MaskTokenSaysOnlyWhetherThereIsOne) {
    EXPECT_EQ(SecurityLogUtil::MaskToken(std::nullopt), "(vazio)");
    EXPECT_EQ(SecurityLogUtil::MaskToken(""), "(vazio)");
    EXPECT_EQ(SecurityLogUtil::MaskToken(" \t\r\n"), "(vazio)");
    EXPECT_EQ(SecurityLogUtil::MaskToken("abc"), "[REDACTED]");
    EXPECT_EQ(SecurityLogUtil::MaskToken(std::string(" x ")), "[REDACTED]");
}

}  // namespace

// The body a log line carries: masked before it is cut, the head of a long one with its
// length, whole when the debugging setting asks, and never cut inside a character.
TEST(CorpoParaLogTest, ALongBodyIsMaskedThenCutToItsHead) {
    using agente::CorpoParaLog;
    const std::string token = std::string(R"({"auth_token":")") + std::string(20, 'S') + "\"";
    // The token straddles the cut: masked whole before the cut.
    std::string longo =
        std::string(CorpoParaLog::kCabeca - 10, 'a') + token + std::string(9000, 'b');
    std::string cut = CorpoParaLog::Texto(longo, true, false);
    EXPECT_EQ(cut.find("SSSS"), std::string::npos);
    EXPECT_EQ(cut.substr(0, CorpoParaLog::kCabeca),
              agente::SecurityLogUtil::Redact(longo).substr(0, CorpoParaLog::kCabeca));
    EXPECT_LT(cut.size(), CorpoParaLog::kCabeca + 100);
    EXPECT_NE(
        cut.find("(" + std::to_string(agente::SecurityLogUtil::Redact(longo).size()) + " bytes;"),
        std::string::npos);
    std::string whole = CorpoParaLog::Texto(longo, true, true);
    EXPECT_EQ(whole, agente::SecurityLogUtil::Redact(longo));
    EXPECT_EQ(CorpoParaLog::Texto("{\"ok\":true}", false, false), "{\"ok\":true}");
    // A two-byte character across the cut is left out whole.
    std::string acentos =
        std::string(CorpoParaLog::kCabeca - 1, 'a') + "ção" + std::string(10, 'z');
    std::string head = CorpoParaLog::Texto(acentos, false, false);
    EXPECT_EQ(head.substr(0, CorpoParaLog::kCabeca - 1),
              std::string(CorpoParaLog::kCabeca - 1, 'a'));
    EXPECT_EQ(head.substr(CorpoParaLog::kCabeca - 1, 3), "…");
}
