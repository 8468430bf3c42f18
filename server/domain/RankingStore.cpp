// Rankings kept between requests.
#include "server/domain/RankingStore.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <tuple>
#include <unordered_set>

namespace agente::server {

namespace {

// Best first: right answers, points, the shorter time, then the earlier result.
bool Before(const RankEntry& a, const RankEntry& b) {
    if (a.certas != b.certas) return a.certas > b.certas;
    if (a.pontos != b.pontos) return a.pontos > b.pontos;
    if (a.tempoCs != b.tempoCs) return a.tempoCs < b.tempoCs;
    return a.idResultado < b.idResultado;
}

bool SameFigures(const RankEntry& a, const RankEntry& b) {
    return a.certas == b.certas && a.pontos == b.pontos && a.tempoCs == b.tempoCs;
}

// The best lines of the prize with an id above `afterId`, in ranking order.
std::vector<RankEntry> ReadEntries(Connection& db, int64_t prizeId, int64_t afterId) {
    Statement& st = db.Prepare(
                          "SELECT id_resultado, id_usuario, numero_respostas_certas, "
                          "numero_pontos_total, tempo_total_cs FROM melhores_resultados "
                          "WHERE id_premio = ? AND id_resultado > ? ORDER BY "
                          "numero_respostas_certas DESC, numero_pontos_total DESC, "
                          "tempo_total_cs ASC, id_resultado ASC")
                        .Bind(prizeId, afterId);
    std::vector<RankEntry> out;
    while (st.Step())
        out.push_back({st.Int(0), st.Int(1), static_cast<int32_t>(st.Int(2)),
                       static_cast<int32_t>(st.Int(3)), static_cast<int32_t>(st.Int(4)), 0});
    st.Reset();
    return out;
}

// The stamp the lines themselves give, as Ranking::Stamp reads it from the database.
RankingStamp StampOf(const std::vector<int64_t>& ids, int64_t claimed, int64_t nicknames) {
    RankingStamp s;
    for (int64_t id : ids) s.maxId = std::max(s.maxId, id);
    for (int64_t id : ids)
        if (id > s.maxId - Ranking::kJanelaRecentes) ++s.recentes;
    s.reivindicados = claimed;
    s.nicknames = nicknames;
    return s;
}

bool SameLines(const RankingStamp& a, const RankingStamp& b) {
    return a.maxId == b.maxId && a.recentes == b.recentes;
}

// A JSON string: plain printable ASCII as it is (nicknames and dates, nearly always), anything
// else through the JSON writer, which escapes it and replaces bytes that are not UTF-8.
void AppendText(std::string& out, std::string_view s) {
    bool plain = std::all_of(s.begin(), s.end(),
                             [](char c) { return c >= 0x20 && c < 0x7f && c != '"' && c != '\\'; });
    if (!plain) {
        out += Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
        return;
    }
    out += '"';
    out += s;
    out += '"';
}

void AppendNumber(std::string& out, std::string_view key, int64_t v) {
    out += key;
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    out.append(digits, end);
}

void AppendLine(std::string& out, const RankingLine& l) {
    AppendNumber(out, "{\"id_resultado\":", l.idResultado);
    AppendNumber(out, ",\"id_usuario\":", l.idUsuario);
    out += ",\"nickname\":";
    AppendText(out, l.nickname);
    AppendNumber(out, ",\"numero_respostas_certas\":", l.certas);
    AppendNumber(out, ",\"numero_pontos_total\":", l.pontos);
    AppendNumber(out, ",\"tempo_total\":", l.tempoCs);
    AppendNumber(out, ",\"tempo_total_centisegundos\":", l.tempoCs);
    out += ",\"data_resultado\":";
    AppendText(out, l.dataResultado);
    out += ",\"data_reivindicacao\":";
    AppendText(out, l.dataReivindicacao);
    out += '}';
}

// The lines of the ranking's index from the line with these figures and id on (?2 to ?5), as
// four ranges of the index (the rest of its tie, of its points, of its right answers, then the
// lines below), each cut to a page: together they hold the page's lines, read from
// neighbouring index entries, which carry the nickname. The largest page's size is written
// into the text so that PostgreSQL's plan for it does not depend on a value it cannot see. The
// ranges are asked in ranking order and the first ?6 rows kept, unsorted: the names are taken
// by player, so the order only spares reading further (both databases read the parts of a
// UNION ALL in turn), and a line that were not among them would be looked up by id.
const std::string& PageFromSql() {
    static const std::string sql = [] {
        const std::string limit = " LIMIT " + std::to_string(RankingStore::kLinhasPagina);
        const std::string columns =
            "SELECT id_usuario, nickname FROM melhores_resultados WHERE id_premio = ?1 AND ";
        const char* ranges[][2] = {
            {"numero_respostas_certas = ?2 AND numero_pontos_total = ?3 AND tempo_total_cs = ?4 "
             "AND id_resultado >= ?5",
             "id_resultado"},
            {"numero_respostas_certas = ?2 AND numero_pontos_total = ?3 AND tempo_total_cs > ?4",
             "tempo_total_cs, id_resultado"},
            {"numero_respostas_certas = ?2 AND numero_pontos_total < ?3",
             "numero_pontos_total DESC, tempo_total_cs, id_resultado"},
            {"numero_respostas_certas < ?2",
             "numero_respostas_certas DESC, numero_pontos_total DESC, tempo_total_cs, "
             "id_resultado"},
        };
        std::string q = "SELECT id_usuario, nickname FROM (";
        int n = 0;
        for (const auto& [where, order] : ranges) {
            if (n) q += " UNION ALL ";
            q += "SELECT * FROM (" + columns + where + " ORDER BY " + order + limit + ") s" +
                 std::to_string(++n);
        }
        return q + ") u LIMIT ?6";
    }();
    return sql;
}

// Nicknames of up to a page of players by id, in one statement.
const std::string& ByIdSql() {
    static const std::string sql = [] {
        std::string q = "SELECT id, nickname FROM utilizadores WHERE id IN (";
        for (size_t i = 1; i <= RankingStore::kLinhasPagina; ++i)
            q += (i > 1 ? ", ?" : "?") + std::to_string(i);
        return q + ")";
    }();
    return sql;
}

}  // namespace

std::unordered_map<int64_t, std::string> RankingStore::Nicknames(Connection& db, int64_t prizeId,
                                                                 std::span<const RankEntry> page) {
    std::unordered_map<int64_t, std::string> out;
    if (page.empty()) return out;
    page = page.first(std::min(page.size(), kLinhasPagina));
    const RankEntry& first = page.front();
    Statement& st = db.Prepare(PageFromSql())
                        .Bind(prizeId, first.certas, first.pontos, first.tempoCs, first.idResultado,
                              static_cast<int64_t>(page.size()));
    while (st.Step()) out.emplace(st.Int(0), st.Text(1));
    st.Reset();
    // A line the database has moved since this version was kept (a page of an earlier
    // version, or a better result that came meanwhile) is not among them: its player is looked
    // up by id.
    std::array<int64_t, kLinhasPagina> missing{};  // 0 names nobody
    size_t n = 0;
    for (const RankEntry& e : page)
        if (!out.count(e.idUsuario)) missing[n++] = e.idUsuario;
    if (n == 0) return out;
    Statement& byId = db.Prepare(ByIdSql());
    std::apply([&](auto... v) { byId.Bind(v...); }, missing);
    while (byId.Step()) out.emplace(byId.Int(0), byId.Text(1));
    byId.Reset();
    return out;
}

int64_t RankingSnapshot::IndexOf(int64_t userId, const RankEntry* figures) const {
    if (figures) {
        auto at = std::lower_bound(linhas.begin(), linhas.end(), *figures, Before);
        if (at != linhas.end() && at->idUsuario == userId &&
            at->idResultado == figures->idResultado)
            return at - linhas.begin();
    }
    for (size_t i = 0; i < linhas.size(); ++i)
        if (linhas[i].idUsuario == userId) return static_cast<int64_t>(i);
    return -1;
}

std::shared_ptr<RankingStore::Prize> RankingStore::Entry(int64_t prizeId) {
    std::lock_guard lock(mutex_);
    for (auto it = prizes_.begin(); it != prizes_.end(); ++it)
        if ((*it)->id == prizeId) {
            prizes_.splice(prizes_.begin(), prizes_, it);
            return prizes_.front();
        }
    auto e = std::make_shared<Prize>();
    e->id = prizeId;
    prizes_.push_front(e);
    if (prizes_.size() > kPremios) prizes_.pop_back();
    return e;
}

std::shared_ptr<const RankingSnapshot> RankingStore::Current(Connection& db, int64_t prizeId,
                                                             const RankingStamp& stamp) {
    std::shared_ptr<Prize> e = Entry(prizeId);
    std::lock_guard lock(e->mutex);
    const RankingSnapshot* last = e->versions.empty() ? nullptr : e->versions.back().get();
    if (last && SameLines(last->stamp, stamp)) return e->versions.back();

    auto next = std::make_shared<RankingSnapshot>();
    if (!last) {
        next->linhas = ReadEntries(db, prizeId, 0);
    } else {
        // Only the lines changed since the last version (each player's line moves only
        // upwards, and a new one has a newer id) plus the recent window, where a line whose
        // transaction committed late may have appeared; merged into the kept order.
        std::vector<RankEntry> fresh =
            ReadEntries(db, prizeId, last->stamp.maxId - Ranking::kJanelaRecentes);
        std::unordered_set<int64_t> moved;
        for (const RankEntry& f : fresh) moved.insert(f.idUsuario);
        next->linhas.reserve(last->linhas.size() + fresh.size());
        auto f = fresh.begin();
        for (const RankEntry& old : last->linhas) {
            if (moved.count(old.idUsuario)) continue;
            while (f != fresh.end() && Before(*f, old)) next->linhas.push_back(*f++);
            next->linhas.push_back(old);
        }
        next->linhas.insert(next->linhas.end(), f, fresh.end());
    }
    if (db.HasError()) return last ? e->versions.back() : std::make_shared<RankingSnapshot>();
    std::vector<int64_t> ids;
    ids.reserve(next->linhas.size());
    int32_t rank = 0;
    for (size_t i = 0; i < next->linhas.size(); ++i) {
        RankEntry& l = next->linhas[i];
        if (i == 0 || !SameFigures(l, next->linhas[i - 1])) ++rank;
        l.posicao = rank;
        ids.push_back(l.idResultado);
    }
    next->stamp = StampOf(ids, stamp.reivindicados, stamp.nicknames);
    next->versao = std::to_string(next->stamp.maxId) + "-" + std::to_string(next->stamp.recentes);
    e->versions.push_back(next);
    if (e->versions.size() > kVersoes) e->versions.erase(e->versions.begin());
    return next;
}

std::shared_ptr<const RankingSnapshot> RankingStore::Kept(int64_t prizeId,
                                                          const std::string& versao) {
    std::shared_ptr<Prize> e;
    {
        std::lock_guard lock(mutex_);
        for (const auto& p : prizes_)
            if (p->id == prizeId) e = p;
    }
    if (!e) return nullptr;
    std::lock_guard lock(e->mutex);
    for (const auto& v : e->versions)
        if (v->versao == versao) return v;
    return nullptr;
}

std::shared_ptr<const std::string> RankingStore::LinesText(Connection& db, int64_t prizeId,
                                                           const RankingStamp& stamp) {
    std::shared_ptr<Prize> e = Entry(prizeId);
    std::lock_guard lock(e->mutex);
    if (e->text && e->textStamp == stamp) return e->text;
    auto text = std::make_shared<std::string>();
    if (e->text) text->reserve(e->text->size() + 4096);
    std::vector<int64_t> ids;
    int64_t claimed = 0;
    *text += '[';
    Ranking::ForEachLine(db, prizeId, [&](const RankingLine& l) {
        if (!ids.empty()) *text += ',';
        AppendLine(*text, l);
        ids.push_back(l.idResultado);
        if (!l.dataReivindicacao.empty()) ++claimed;
    });
    *text += ']';
    if (db.HasError()) return std::make_shared<const std::string>("[]");
    e->text = std::move(text);
    e->textStamp = StampOf(ids, claimed, stamp.nicknames);
    return e->text;
}

}  // namespace agente::server
