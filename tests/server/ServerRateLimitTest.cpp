// The credential routes' limits over HTTP, on both backends: failed logins and failed password
// changes, registration and recovery requests, counted per account and per client address in a
// sliding window; and a new recovery link cancelling the older ones.
#include <atomic>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "server/core/Text.h"
#include "server/domain/RateLimiter.h"
#include "server/domain/Settings.h"
#include "tests/server/ServerFixture.h"

namespace agente::server::test {
namespace {

constexpr const char* kPassword = "segredo123";
constexpr const char* kWrong = "errada-123";
constexpr const char* kHome = "127.0.0.1";
constexpr const char* kElsewhere = "127.0.0.2";  // another client, as loopback lets us bind it

struct Account {
    int64_t id = 0;
    std::string email;
    std::string token;
};

class ServerRateLimits : public ServerFixture {
public:
    void SetSetting(const std::string& key, const std::string& value) {
        auto db = App().Context().pool.Acquire();
        Status s = Settings::Set(*db, key, value, App().Context().clock.NowText());
        ASSERT_TRUE(s.ok) << key << ": " << s.message;
    }
    int64_t Setting(const std::string& key) {
        auto db = App().Context().pool.Acquire();
        return Settings::GetInt(*db, key);
    }
    // A confirmed account whose password is kPassword, with a login session. One hash serves
    // every account, so that making them costs no hashing.
    Account NewAccount(const std::string& nickname) {
        if (hash_.empty()) hash_ = App().Context().hasher.Hash(kPassword).value_or("");
        Player p = NewPlayer(nickname);
        auto db = App().Context().pool.Acquire();
        // Stored as registration stores it: the routes look e-mails up in lower case.
        std::string email = Text::AsciiLower(p.email);
        db->Prepare("UPDATE utilizadores SET password_hash = ?, email = ? WHERE id = ?")
            .Bind(hash_, email, p.id)
            .Run();
        EXPECT_FALSE(db->HasError()) << db->ErrorText();
        return {p.id, email, p.token};
    }
    HttpAnswer Login(const std::string& from, const std::string& email,
                     const std::string& password) {
        return PostFrom(from, "/api/login.php", {{"email", email}, {"password", password}});
    }
    // The files the outbox gained since `before`.
    std::vector<std::string> NewMail(const std::vector<std::string>& before) {
        std::set<std::string> old(before.begin(), before.end());
        std::vector<std::string> added;
        for (const auto& f : OutboxFiles())
            if (!old.count(f)) added.push_back(f);
        return added;
    }

private:
    std::string hash_;
};

bool Limited(const HttpAnswer& a, const char* msg) {
    return a.status == 200 && a.json.is_object() && a.json.value("ok", true) == false &&
           a.json.value("msg", "") == msg;
}

std::string ResetToken(const std::string& mailFile) {
    std::string text;
    {
        std::ifstream in(mailFile);
        std::stringstream ss;
        ss << in.rdbuf();
        text = ss.str();
    }
    const std::string page = "/api/reset_password.php?token=";
    size_t at = text.find(page);
    return at == std::string::npos ? std::string() : text.substr(at + page.size(), 64);
}

// One credential route as the table below drives it. `counted` sends an attempt that counts on
// account i (a wrong password, or one more request); `right` what its owner would be let in with.
struct RouteCase {
    const char* name;
    const char* accountSetting;
    const char* addressSetting;
    const char* limitMsg;
    // The answer to a counted attempt under the limit; null where it varies.
    const char* countedMsg;
    // Whether `right` answers ok (a login, a password change) rather than just not refusing.
    bool rightIsOk;
    std::function<HttpAnswer(ServerRateLimits&, const Account&, const std::string& from)> counted;
    std::function<HttpAnswer(ServerRateLimits&, const Account&, const std::string& from)> right;
};

std::vector<RouteCase> Routes() {
    auto registerAs = [](ServerRateLimits& f, const Account& a, const std::string& from) {
        // The address the account was made with, registered again: "already exists" answers
        // count like new accounts (they tell whether an e-mail has an account).
        std::string nick = "R";
        nick += std::to_string(a.id);
        return f.PostFrom(from, "/api/register.php",
                          {{"nome", "Nova Conta"},
                           {"nickname", nick},
                           {"email", "novo." + a.email},
                           {"password", kPassword},
                           {"data_nascimento", "1990-01-01"}});
    };
    auto recover = [](ServerRateLimits& f, const Account& a, const std::string& from) {
        return f.PostFrom(from, "/api/forgot_password_request.php", {{"email", a.email}});
    };
    auto changePassword = [](const char* current) {
        return [current](ServerRateLimits& f, const Account& a, const std::string& from) {
            return f.PostFrom(from, "/api/update_password.php",
                              {{"auth_token", a.token},
                               {"password_atual", current},
                               {"nova_password", "nova-pass-1"}});
        };
    };
    return {
        {"login", "limite_login_conta", "limite_login_endereco", RateLimiter::kTooManyAttempts,
         "Email ou password incorretos.", true,
         [](ServerRateLimits& f, const Account& a, const std::string& from) {
             return f.Login(from, a.email, kWrong);
         },
         [](ServerRateLimits& f, const Account& a, const std::string& from) {
             return f.Login(from, " " + a.email + " ", kPassword);
         }},
        {"registo", "limite_registo_conta", "limite_registo_endereco",
         RateLimiter::kTooManyRequests, nullptr, false, registerAs, registerAs},
        {"recuperacao", "limite_recuperacao_conta", "limite_recuperacao_endereco",
         RateLimiter::kTooManyRequests, nullptr, false, recover, recover},
        {"password", "limite_password_conta", "limite_password_endereco",
         RateLimiter::kTooManyAttempts, "A password atual não está correta.", true,
         changePassword(kWrong), changePassword(kPassword)},
    };
}

TEST_P(ServerRateLimits, EachCredentialRouteLimitsAnAccountAndAnAddressInASlidingWindow) {
    constexpr int kLimit = 3;
    const int64_t window = Setting("limite_janela_segundos");
    int made = 0;
    for (const RouteCase& route : Routes()) {
        for (bool perAccount : {true, false}) {
            SCOPED_TRACE(std::string(route.name) + (perAccount ? " por conta" : " por endereço"));
            SetSetting(route.accountSetting, perAccount ? std::to_string(kLimit) : "1000");
            SetSetting(route.addressSetting, perAccount ? "1000" : std::to_string(kLimit));
            // Each case in a window of its own (the previous case's last request counts).
            Advance(window + 1);
            std::vector<Account> accounts;
            for (int i = 0; i <= kLimit; ++i)
                accounts.push_back(NewAccount(std::string("C").append(std::to_string(made++))));
            auto answered = [&](const HttpAnswer& a) {
                EXPECT_EQ(a.status, 200) << a.body;
                EXPECT_TRUE(a.json.is_object()) << a.body;
                EXPECT_FALSE(Limited(a, route.limitMsg)) << a.body;
                if (route.countedMsg) {
                    EXPECT_EQ(a.json.value("msg", ""), route.countedMsg);
                }
            };
            // The attempts that fill the limit: all on one account from one address, or on as
            // many accounts from one address.
            for (int k = 0; k < kLimit; ++k)
                answered(route.counted(*this, accounts[perAccount ? 0 : k], kHome));
            const Account& locked = accounts[perAccount ? 0 : kLimit];
            EXPECT_TRUE(Limited(route.counted(*this, locked, kHome), route.limitMsg));
            // The owner's right password (or request) is refused too while the window holds.
            EXPECT_TRUE(Limited(route.right(*this, locked, kHome), route.limitMsg));
            if (perAccount) {
                // The account stays locked from any address; the address serves other accounts.
                EXPECT_TRUE(Limited(route.counted(*this, locked, kElsewhere), route.limitMsg));
                answered(route.counted(*this, accounts[1], kHome));
            } else {
                // The address stays locked for every account; the account answers elsewhere.
                EXPECT_TRUE(Limited(route.counted(*this, accounts[0], kHome), route.limitMsg));
                answered(route.counted(*this, locked, kElsewhere));
            }
            // Once the window slides past the attempts, the owner is let in.
            Advance(window + 1);
            HttpAnswer after = route.right(*this, locked, kHome);
            EXPECT_FALSE(Limited(after, route.limitMsg)) << after.body;
            if (route.rightIsOk) {
                EXPECT_EQ(after.json.value("ok", false), true) << after.body;
            }
        }
    }
}

TEST_P(ServerRateLimits, ASuccessfulLoginForgetsTheAccountsFailuresButNotTheAddresss) {
    SetSetting("limite_login_conta", "3");
    SetSetting("limite_login_endereco", "5");
    Account ana = NewAccount("Ana"), rui = NewAccount("Rui"), eva = NewAccount("Eva");
    const char* wrongMsg = "Email ou password incorretos.";
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Login(kHome, ana.email, kWrong).json["msg"], wrongMsg);
    EXPECT_EQ(Login(kHome, ana.email, kPassword).json["ok"], true);
    // Without the forgetting, the second of these would be the account's fourth failure.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Login(kHome, ana.email, kWrong).json["msg"], wrongMsg);
    // The address kept all four: one more on another account, then it is locked for everyone.
    EXPECT_EQ(Login(kHome, rui.email, kWrong).json["msg"], wrongMsg);
    EXPECT_TRUE(Limited(Login(kHome, eva.email, kPassword), RateLimiter::kTooManyAttempts));
    EXPECT_EQ(Login(kElsewhere, eva.email, kPassword).json["ok"], true);
    // An unknown e-mail counts like a wrong password, so accounts cannot be told from the
    // lock either.
    Advance(Setting("limite_janela_segundos") + 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Login(kHome, "ninguem@teste.pt", kWrong).json["msg"], wrongMsg);
    EXPECT_TRUE(
        Limited(Login(kHome, "NINGUEM@teste.pt", kPassword), RateLimiter::kTooManyAttempts));
}

TEST_P(ServerRateLimits, ByDefaultTyposPassButABurstOfWrongPasswordsGetsNoMoreThanTheLimit) {
    Account ana = NewAccount("Ana"), rui = NewAccount("Rui");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Login(kHome, ana.email, kWrong).json["msg"], "Email ou password incorretos.");
    EXPECT_EQ(Login(kHome, ana.email, kPassword).json["ok"], true);

    // A thousand guesses, eight at a time: however they race, no more than the limit get an
    // answer about the password, and the right one straight after is refused.
    const int64_t limit = Setting("limite_login_conta");
    std::atomic<int> answered{0}, refused{0}, other{0};
    ::testing::internal::CaptureStderr();
    std::vector<std::thread> clients;
    for (int t = 0; t < 8; ++t)
        clients.emplace_back([&] {
            for (int i = 0; i < 125; ++i) {
                HttpAnswer a = Login(kHome, rui.email, kWrong);
                if (a.json.value("msg", "") == "Email ou password incorretos.")
                    ++answered;
                else if (Limited(a, RateLimiter::kTooManyAttempts))
                    ++refused;
                else
                    ++other;
            }
        });
    for (auto& c : clients) c.join();
    HttpAnswer rightAfter = Login(kHome, rui.email, kPassword);
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_LE(answered.load(), limit);
    EXPECT_GE(answered.load(), 1);
    EXPECT_EQ(other.load(), 0);
    EXPECT_EQ(answered.load() + refused.load(), 1000);
    EXPECT_TRUE(Limited(rightAfter, RateLimiter::kTooManyAttempts)) << rightAfter.body;
    // The log names the limit met, and nothing of who tried with what.
    EXPECT_NE(log.find("limite_login_conta"), std::string::npos) << log;
    EXPECT_EQ(log.find(kWrong), std::string::npos) << log;
    EXPECT_EQ(log.find(kPassword), std::string::npos) << log;
    EXPECT_EQ(log.find(rui.email), std::string::npos) << log;

    Advance(Setting("limite_janela_segundos") + 1);
    EXPECT_EQ(Login(kHome, rui.email, kPassword).json["ok"], true);
}

TEST_P(ServerRateLimits, ANewRecoveryLinkCancelsTheOlderOnesAndABurstWritesFewMails) {
    Account ana = NewAccount("Ana");
    auto recover = [&] { return Post("/api/forgot_password_request.php", {{"email", ana.email}}); };
    std::vector<std::string> tokens;
    for (int i = 0; i < 3; ++i) {
        auto before = OutboxFiles();
        ASSERT_EQ(recover().json["ok"], true);
        auto mail = NewMail(before);
        ASSERT_EQ(mail.size(), 1u);
        tokens.push_back(ResetToken(mail[0]));
        ASSERT_EQ(tokens.back().size(), 64u);
    }
    // Only the latest message opens the page; it sets the password once.
    EXPECT_EQ(Get("/api/reset_password.php?token=" + tokens[0]).status, 400);
    EXPECT_EQ(Get("/api/reset_password.php?token=" + tokens[1]).status, 400);
    EXPECT_EQ(Post("/api/reset_password.php", {{"token", tokens[1]},
                                               {"nova_password", "antiga-pass-1"},
                                               {"confirmar_password", "antiga-pass-1"}})
                  .status,
              400);
    EXPECT_EQ(Get("/api/reset_password.php?token=" + tokens[2]).status, 200);
    Fields reset = {{"token", tokens[2]},
                    {"nova_password", "nova-pass-1"},
                    {"confirmar_password", "nova-pass-1"}};
    HttpAnswer done = Post("/api/reset_password.php", reset);
    EXPECT_EQ(done.status, 200);
    EXPECT_NE(done.body.find("Password alterada"), std::string::npos);
    EXPECT_EQ(Post("/api/reset_password.php", reset).status, 400);
    EXPECT_EQ(Login(kHome, ana.email, "nova-pass-1").json["ok"], true);

    // Fifty requests at once, in a fresh window: the limit bounds the messages, and one link
    // is left valid whatever the order they ran in.
    Advance(Setting("limite_janela_segundos") + 1);
    const int64_t limit = Setting("limite_recuperacao_conta");
    auto before = OutboxFiles();
    std::atomic<int> ok{0}, refused{0};
    std::vector<std::thread> clients;
    for (int t = 0; t < 10; ++t)
        clients.emplace_back([&] {
            for (int i = 0; i < 5; ++i) {
                HttpAnswer a = recover();
                if (a.json.value("ok", false))
                    ++ok;
                else if (Limited(a, RateLimiter::kTooManyRequests))
                    ++refused;
            }
        });
    for (auto& c : clients) c.join();
    auto mail = NewMail(before);
    EXPECT_EQ(ok.load() + refused.load(), 50);
    EXPECT_LE(ok.load(), limit);
    EXPECT_GE(ok.load(), 1);
    EXPECT_EQ(static_cast<int>(mail.size()), ok.load());
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM links_email WHERE id_usuario = ? AND tipo = "
                     "'recuperacao' AND usado_em IS NULL",
                     ana.id),
              1);
}

TEST_P(ServerRateLimits, AttemptsThatLeftTheWindowArePruned) {
    SetSetting("limite_recuperacao_endereco", "1000");
    auto recover = [&](int i) {
        HttpAnswer a = Post("/api/forgot_password_request.php",
                            {{"email", "ninguem" + std::to_string(i) + "@teste.pt"}});
        EXPECT_EQ(a.json["ok"], true) << a.body;
    };
    for (int i = 0; i < 10; ++i) recover(i);
    const int64_t window = Setting("limite_janela_segundos");
    Advance(window + 1);
    // Two rows an attempt (account and address): a prune comes within 32 attempts.
    for (int i = 10; i < 50; ++i) recover(i);
    int64_t cutoff = static_cast<int64_t>(App().Context().clock.Now()) - window;
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM tentativas_limite WHERE momento <= ?", cutoff), 0);
    EXPECT_GT(Scalar("SELECT COUNT(*) FROM tentativas_limite WHERE momento > ?", cutoff), 0);
}

TEST_P(ServerRateLimits, TheLimitsAreSettingsWithChecks) {
    auto db = App().Context().pool.Acquire();
    std::string now = App().Context().clock.NowText();
    struct Case {
        const char* key;
        const char* value;
        bool accepted;
    };
    const Case cases[] = {
        {"limite_login_conta", "0", false},           {"limite_login_conta", "-3", false},
        {"limite_login_conta", "x", false},           {"limite_login_conta", " 25 ", true},
        {"limite_registo_endereco", "1000000", true}, {"limite_janela_segundos", "5", false},
        {"limite_janela_segundos", "86401", false},   {"limite_janela_segundos", "60", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Settings::Set(*db, c.key, c.value, now).ok, c.accepted)
            << c.key << "=" << c.value;
    EXPECT_EQ(Settings::Get(*db, "limite_login_conta"), "25");
}

INSTANTIATE_TEST_SUITE_P(Storage, ServerRateLimits, kBackends, BackendName);

// The server behind a balancer at kHome: requests that come through it count under the client
// its X-Forwarded-For names; anyone else's header is ignored.
class ServerRateLimitsBehindAProxy : public ServerRateLimits {
protected:
    void Configure(ServerOptions& options) override {
        Status added = options.trustedProxies.Add(kHome);
        ASSERT_TRUE(added) << added.message;
    }
};

TEST_P(ServerRateLimitsBehindAProxy, TheAddressLimitCountsTheForwardedClientNotTheProxy) {
    SetSetting("limite_login_endereco", "3");
    Account ana = NewAccount("Ana"), rui = NewAccount("Rui");
    auto login = [&](const char* from, const std::string& forwardedFor, const char* password) {
        return PostFrom(from, "/api/login.php", {{"email", ana.email}, {"password", password}},
                        forwardedFor);
    };
    const std::string client = "203.0.113.5";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(login(kHome, client, kWrong).json["ok"], false) << i;
    struct Case {
        const char* name;
        const char* from;
        std::string forwardedFor;
        bool limited;
    };
    const Case cases[] = {
        {"the same client, through the proxy", kHome, client, true},
        {"another client, through the proxy", kHome, "203.0.113.6", false},
        // A forged first entry is read past: the proxy appended the address it saw last.
        {"the same client naming another before itself", kHome, "198.51.100.1, " + client, true},
        {"the same client through two hops of the proxy", kHome, client + ", " + kHome, true},
        {"a header that is not a list of addresses counts as the proxy", kHome, "não sei", false},
    };
    for (const Case& c : cases) {
        HttpAnswer a = login(c.from, c.forwardedFor, kPassword);
        EXPECT_EQ(Limited(a, RateLimiter::kTooManyAttempts), c.limited) << c.name << ": " << a.body;
        if (!c.limited) {
            EXPECT_EQ(a.json["ok"], true) << c.name << ": " << a.body;
        }
    }
    // A client that is not the proxy cannot dodge its own count with the header.
    for (int i = 0; i < 3; ++i)
        PostFrom(kElsewhere, "/api/login.php", {{"email", rui.email}, {"password", kWrong}},
                 "192.0.2." + std::to_string(i + 1));
    EXPECT_TRUE(Limited(PostFrom(kElsewhere, "/api/login.php",
                                 {{"email", rui.email}, {"password", kPassword}}, "192.0.2.99"),
                        RateLimiter::kTooManyAttempts));
}

INSTANTIATE_TEST_SUITE_P(Storage, ServerRateLimitsBehindAProxy, kBackends, BackendName);

}  // namespace
}  // namespace agente::server::test
