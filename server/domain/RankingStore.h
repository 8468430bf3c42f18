// Rankings kept between requests, per prize: the best-first lines with their dense ranks
// (computed once per change of the prize's results, never in a write transaction) and the
// whole-ranking answer's lines as JSON text, shared by every request that sends them. Each is
// brought up to date from the database's stamp of the prize's ranking (Ranking::Stamp), so a
// result recorded through any process reaches every process. A few earlier versions stay
// readable, so a player paging through one version keeps seeing that version.
#pragma once
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/domain/Ranking.h"
#include "server/storage/Connection.h"

namespace agente::server {

struct RankEntry {
    int64_t idResultado = 0;
    int64_t idUsuario = 0;
    int32_t certas = 0;
    int32_t pontos = 0;
    int32_t tempoCs = 0;
    int32_t posicao = 0;  // dense rank from 1: equal figures share it
};

struct RankingSnapshot {
    RankingStamp stamp;
    std::string versao;
    std::vector<RankEntry> linhas;  // best first

    // The index of the player's line, or -1: found by its figures in the ranking's order when
    // `figures` (the player's line as the database has it) is that line, else by a walk.
    int64_t IndexOf(int64_t userId, const RankEntry* figures = nullptr) const;
};

class RankingStore {
public:
    // How many prizes are kept, and how many versions of each.
    static constexpr size_t kPremios = 16;
    static constexpr size_t kVersoes = 3;
    // The most lines a page holds.
    static constexpr size_t kLinhasPagina = 100;

    // The prize's ranking as the database has it now: `stamp` is its stamp as just read
    // (Ranking::Stamp, or its columns in the caller's own statement).
    std::shared_ptr<const RankingSnapshot> Current(Connection& db, int64_t prizeId,
                                                   const RankingStamp& stamp);
    // The version a player was reading, while it is kept; otherwise null.
    std::shared_ptr<const RankingSnapshot> Kept(int64_t prizeId, const std::string& versao);
    // The nicknames of a page's players (at most kLinhasPagina consecutive lines of a kept
    // ranking), by player.
    static std::unordered_map<int64_t, std::string> Nicknames(Connection& db, int64_t prizeId,
                                                              std::span<const RankEntry> page);
    // The JSON array of every line (the whole-ranking answer's `ranking`), as of `stamp`.
    std::shared_ptr<const std::string> LinesText(Connection& db, int64_t prizeId,
                                                 const RankingStamp& stamp);

private:
    struct Prize {
        int64_t id = 0;
        std::mutex mutex;  // one build at a time per prize; the others wait and reuse it
        std::vector<std::shared_ptr<const RankingSnapshot>> versions;  // newest last
        RankingStamp textStamp;
        std::shared_ptr<const std::string> text;
    };
    std::shared_ptr<Prize> Entry(int64_t prizeId);

    std::mutex mutex_;
    std::list<std::shared_ptr<Prize>> prizes_;  // most recently used first
};

}  // namespace agente::server
