// Sliding-window limits on the credential routes, counted in the database.
#include "server/domain/RateLimiter.h"

#include <array>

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
// and the limit of its setting.
struct Keyed {
    const char* setting;
    std::string digest;
    int64_t limit;
};

std::string AccountDigest(const std::string& account) {
    return SecureToken::Digest("conta:" + account);
}

std::array<Keyed, 2> KeysOf(Connection& db, const RouteInfo& info,
                            const RateLimiter::Subject& who) {
    return {Keyed{info.accountSetting, AccountDigest(who.account),
                  Settings::GetInt(db, info.accountSetting)},
            Keyed{info.addressSetting, SecureToken::Digest("endereco:" + who.address),
                  Settings::GetInt(db, info.addressSetting)}};
}

int64_t CountSince(Connection& db, const char* route, const std::string& digest, int64_t since) {
    Statement& st = db.Prepare(
                          "SELECT COUNT(*) FROM tentativas_limite WHERE rota = ? AND chave = ? "
                          "AND momento > ?")
                        .Bind(route, digest, since);
    int64_t n = st.Step() ? st.Int(0) : 0;
    st.Reset();
    return n;
}

RateLimiter::Hit Met(const RouteInfo& info, const Keyed& key, int64_t window) {
    ServerLog::Warn(std::string("[RateLimiter] ") + info.name + " recusado: " + key.setting +
                    " atingido (" + std::to_string(key.limit) + " em " + std::to_string(window) +
                    " s)");
    return {key.setting, key.limit, window};
}

// The first key whose attempts in the window exceed `allowed(limit)`.
template <class Allowed>
std::optional<RateLimiter::Hit> FirstOver(Connection& db, const RouteInfo& info,
                                          const std::array<Keyed, 2>& keys, int64_t now,
                                          Allowed allowed) {
    int64_t window = Settings::GetInt(db, kWindowSetting);
    for (const Keyed& key : keys)
        if (CountSince(db, info.name, key.digest, now - window) > allowed(key.limit))
            return Met(info, key, window);
    return std::nullopt;
}

}  // namespace

std::optional<RateLimiter::Hit> RateLimiter::Reached(Connection& db, Route route,
                                                     const Subject& who, std::time_t now) {
    const RouteInfo& info = InfoOf(route);
    return FirstOver(db, info, KeysOf(db, info, who), now, [](int64_t limit) { return limit - 1; });
}

std::optional<RateLimiter::Hit> RateLimiter::Record(Connection& db, Route route, const Subject& who,
                                                    std::time_t now) {
    const RouteInfo& info = InfoOf(route);
    auto keys = KeysOf(db, info, who);
    if (auto hit = FirstOver(db, info, keys, now, [](int64_t limit) { return limit - 1; }))
        return hit;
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
    auto hit = FirstOver(db, info, keys, now, [](int64_t limit) { return limit; });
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
