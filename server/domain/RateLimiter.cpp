// Sliding-window limits on the credential routes, counted in the database.
#include "server/domain/RateLimiter.h"

#include <array>
#include <optional>
#include <string>

#include "server/core/SecureToken.h"
#include "server/core/ServerLog.h"
#include "server/domain/Settings.h"
#include "server/storage/Transaction.h"

namespace agente::server {

namespace {

constexpr const char* kWindowSetting = "limite_janela_segundos";
// One insert in this many also prunes the attempts that left the window, whichever process
// makes it, so the table holds about a window's worth of attempts.
constexpr int64_t kPruneEvery = 64;

struct RouteInfo {
    const char* name;  // the rota column, and the log's name of the route
    const char* accountSetting;
    const char* addressSetting;
};

const RouteInfo& InfoOf(RateLimiter::Route route) {
    static const RouteInfo infos[] = {
        {"login", "limite_login_conta", "limite_login_endereco"},
        {"registo", "limite_registo_conta", "limite_registo_endereco"},
        {"recuperacao", "limite_recuperacao_conta", "limite_recuperacao_endereco"},
        {"password", "limite_password_conta", "limite_password_endereco"},
    };
    return infos[static_cast<int>(route)];
}

// One counted key: the digest stored (the database keeps no e-mail or address of an attempt)
// and its setting.
struct Keyed {
    const char* setting;
    std::string digest;
};

std::string AccountDigest(const std::string& account) {
    return SecureToken::Digest("conta:" + account);
}

std::array<Keyed, 2> KeysOf(const RouteInfo& info, const RateLimiter::Subject& who) {
    return {Keyed{info.accountSetting, AccountDigest(who.account)},
            Keyed{info.addressSetting, SecureToken::Digest("endereco:" + who.address)}};
}

// The first key with more than its limit minus one plus `slack` attempts in the window: the
// limits, the window and both counts in one statement (it runs on every login, twice).
std::optional<RateLimiter::Hit> FirstOver(Connection& db, const RouteInfo& info,
                                          const std::array<Keyed, 2>& keys, int64_t now,
                                          int64_t slack) {
    static const std::string sql = [] {
        const std::string since =
            " AND momento > ?7 - COALESCE((SELECT CAST(valor AS BIGINT) FROM configuracao WHERE "
            "chave = ?3), ?8))";
        return "SELECT (SELECT valor FROM configuracao WHERE chave = ?1), (SELECT valor FROM "
               "configuracao WHERE chave = ?2), (SELECT valor FROM configuracao WHERE chave = ?3), "
               "(SELECT COUNT(*) FROM tentativas_limite WHERE rota = ?4 AND chave = ?5" +
               since + ", (SELECT COUNT(*) FROM tentativas_limite WHERE rota = ?4 AND chave = ?6" +
               since;
    }();
    Statement& st = db.Prepare(sql).Bind(keys[0].setting, keys[1].setting, kWindowSetting,
                                         info.name, keys[0].digest, keys[1].digest, now,
                                         Settings::IntOf(kWindowSetting, std::nullopt));
    if (!st.Step()) return std::nullopt;
    auto text = [&](int col) {
        return st.IsNull(col) ? std::nullopt : std::optional<std::string>(st.Text(col));
    };
    const std::array<int64_t, 2> limits{Settings::IntOf(keys[0].setting, text(0)),
                                        Settings::IntOf(keys[1].setting, text(1))};
    const int64_t window = Settings::IntOf(kWindowSetting, text(2));
    const std::array<int64_t, 2> counts{st.Int(3), st.Int(4)};
    st.Reset();
    for (size_t i = 0; i < keys.size(); ++i) {
        if (counts[i] <= limits[i] - 1 + slack) continue;
        ServerLog::Warn(std::string("[RateLimiter] ") + info.name +
                        " recusado: " + keys[i].setting + " atingido (" +
                        std::to_string(limits[i]) + " em " + std::to_string(window) + " s)");
        return RateLimiter::Hit{keys[i].setting, limits[i], window};
    }
    return std::nullopt;
}

}  // namespace

std::optional<RateLimiter::Hit> RateLimiter::Reached(Connection& db, Route route,
                                                     const Subject& who, std::time_t now) {
    const RouteInfo& info = InfoOf(route);
    return FirstOver(db, info, KeysOf(info, who), now, 0);
}

std::optional<RateLimiter::Hit> RateLimiter::Record(Connection& db, Route route, const Subject& who,
                                                    std::time_t now) {
    const RouteInfo& info = InfoOf(route);
    auto keys = KeysOf(info, who);
    if (auto hit = FirstOver(db, info, keys, now, 0)) return hit;
    std::array<int64_t, 2> ids{};
    {
        Transaction tx(db, Transaction::Isolation::WritesRecheck);
        for (size_t i = 0; i < keys.size(); ++i) {
            db.Prepare("INSERT INTO tentativas_limite (rota, chave, momento) VALUES (?, ?, ?)")
                .Bind(info.name, keys[i].digest, static_cast<int64_t>(now))
                .Run();
            ids[i] = db.LastInsertId();
        }
        if (!tx.Commit()) return std::nullopt;  // the storage error refuses the request
    }
    // Counted after this attempt is committed: of attempts that race, each one let through saw
    // every other one let through before it, so no more than the limit pass.
    auto hit = FirstOver(db, info, keys, now, 1);
    // A failed commit of the clean-ups below stays on the connection as its error, and the
    // request is refused with nothing of them kept.
    if (hit) {
        Transaction tx(db, Transaction::Isolation::WritesRecheck);
        for (int64_t id : ids)
            db.Prepare("DELETE FROM tentativas_limite WHERE id = ?").Bind(id).Run();
        tx.Commit();
    }
    if (ids[0] % kPruneEvery == 0 || ids[1] % kPruneEvery == 0) {
        Transaction tx(db, Transaction::Isolation::WritesRecheck);
        db.Prepare("DELETE FROM tentativas_limite WHERE momento <= ?")
            .Bind(static_cast<int64_t>(now) - Settings::GetInt(db, kWindowSetting))
            .Run();
        tx.Commit();
    }
    return hit;
}

void RateLimiter::ForgetAccount(Connection& db, Route route, const std::string& account) {
    const RouteInfo& info = InfoOf(route);
    std::string digest = AccountDigest(account);
    // Read first: a login that had no failures (nearly all) writes nothing.
    Statement& st =
        db.Prepare("SELECT 1 FROM tentativas_limite WHERE rota = ? AND chave = ? LIMIT 1")
            .Bind(info.name, digest);
    bool any = st.Step();
    st.Reset();
    if (!any) return;
    Transaction tx(db, Transaction::Isolation::WritesRecheck);
    db.Prepare("DELETE FROM tentativas_limite WHERE rota = ? AND chave = ?")
        .Bind(info.name, digest)
        .Run();
    tx.Commit();  // a failure stays on the connection and refuses the request
}

}  // namespace agente::server
