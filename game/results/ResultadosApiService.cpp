// ResultadosApiService's frame options, its three endpoints and the normalisation of what they
// answer.
#include "game/results/ResultadosApiService.h"

#include "engine/util/Text.h"
#include "game/results/ResultadoTexto.h"

namespace agente {
namespace {

// Overwrites the hundredths field that the results screens format with the total time the server
// sent, whatever it held before. Missing entries are skipped and stay missing, so positions in the
// list do not shift.
void CopiarTempo(std::vector<std::optional<ResultadoLinhaApi>>& linhas) {
    for (auto& linha : linhas)
        if (linha) linha->tempo_total_centisegundos = linha->tempo_total;
}

// Normalises an answer that arrived with success; a refusal reaches the caller as it came.
template <class T, class Normalise>
ApiDone<T> NormalizandoSeOk(ApiDone<T> onDone, Normalise normalise) {
    // The caller's callback moves into the returned one, which keeps it alive until the answer
    // arrives.
    return [onDone = std::move(onDone), normalise](bool ok, std::optional<T> answer,
                                                   const std::string& msg) {
        // Normalising comes before the move on the next line, so the caller receives the corrected
        // record. A success without a record passes through untouched.
        if (ok && answer) normalise(*answer);
        // An empty callback is tolerated: the answer is then dropped.
        if (onDone) onDone(ok, std::move(answer), msg);
    };
}

}  // namespace

// Built on the first call and shared afterwards, so the returned reference stays valid. A single
// request can override the outcome style, as ReivindicarPremio does.
const ApiClientOptions& ResultadosApiService::Options() {
    static const ApiClientOptions options{.instance = InstanceKind::Placed,
                                          .outcome = OutcomeStyle::Gated};
    return options;
}

void ResultadosApiService::NormalizarPremiosLista(ResultadoPremiosListaResponse& lista) {
    for (auto& premio : lista.premios)
        if (premio) CopiarTempo(premio->vencedores);
}

// Works in place and can run twice with the same result: times are copied again, and a nickname
// already filled in is no longer blank.
void ResultadosApiService::NormalizarResultadoPremio(ResultadoPremioResumoApi& resumo) {
    CopiarTempo(resumo.ranking);
    CopiarTempo(resumo.vencedores);
    for (auto& inscrito : resumo.inscritos)
        if (inscrito && engine::IsBlank(inscrito->nickname))
            inscrito->nickname = ResultadoTexto::kSemNickname;
}

engine::Routine ResultadosApiService::GetPremiosResultados(
    int idUsuario, ApiDone<ResultadoPremiosListaResponse> onDone) const {
    ApiRequest request =
        ApiRequest::Get(getPremiosResultadosUrl + "?id_usuario=" + std::to_string(idUsuario))
            // The server lists only the session's own player's prizes.
            .Auth(AuthStyle::BearerHeader)
            .LogUrl("URL get_premios_resultados final -> ")
            .LogAnswer("Resposta get_premios_resultados.php -> ");
    return Request<ResultadoPremiosListaResponse>(
        std::move(request), NormalizandoSeOk(std::move(onDone), NormalizarPremiosLista));
}

engine::Routine ResultadosApiService::GetResultadosPorPremio(
    int idPremio, ApiDone<ResultadoPremioResumoApi> onDone) const {
    ApiRequest request =
        ApiRequest::Get(getResultadosUrl + "?id_premio=" + std::to_string(idPremio))
            .LogUrl("URL get_resultados final -> ")
            .LogAnswer("Resposta get_resultados.php -> ");
    return Request<ResultadoPremioResumoApi>(
        std::move(request), NormalizandoSeOk(std::move(onDone), NormalizarResultadoPremio));
}

// Asks by player or by line, not both: with emTornoDe above 0, desdePosicao is not sent. For
// limite 35 and emTornoDe 12 the query ends "&limite=35&em_torno_de=12". The answer goes back as
// it came; ResumoDaPagina normalises it later.
engine::Routine ResultadosApiService::GetRankingPagina(
    int idPremio, int desdePosicao, int limite, int emTornoDe, const std::string& versao,
    ApiDone<ResultadoRankingPaginaApi> onDone) const {
    std::string url = getRankingPaginaUrl + "?id_premio=" + std::to_string(idPremio) +
                      "&limite=" + std::to_string(limite);
    url += emTornoDe > 0 ? "&em_torno_de=" + std::to_string(emTornoDe)
                         : "&desde_posicao=" + std::to_string(desdePosicao);
    // The version is the server's own text: sent back only when it cannot change the query.
    bool versaoSimples = !versao.empty() && versao.size() <= 64 &&
                         versao.find_first_not_of("0123456789-") == std::string::npos;
    // A version that is empty, longer than 64 characters or holds anything but digits and '-' is
    // left out, and the request still goes.
    if (versaoSimples) url += "&versao=" + versao;
    ApiRequest request = ApiRequest::Get(url)
                             .LogUrl("URL get_ranking_pagina final -> ")
                             .LogAnswer("Resposta get_ranking_pagina.php -> ");
    return Request<ResultadoRankingPaginaApi>(std::move(request), std::move(onDone));
}

// Moves the texts, the prize, the winners and the sign-ups out of `p`, so a caller may afterwards
// rely on its numbers, versao and linhas but not on those members.
ResultadoPremioResumoApi ResultadosApiService::ResumoDaPagina(ResultadoRankingPaginaApi& p,
                                                              std::vector<int>& ranks) {
    ResultadoPremioResumoApi r;
    r.ok = p.ok;
    r.msg = std::move(p.msg);
    r.premio = std::move(p.premio);
    r.tipo_resultado = std::move(p.tipo_resultado);
    r.mensagem = std::move(p.mensagem);
    r.cancelada_sem_inscritos = p.cancelada_sem_inscritos;
    r.tem_resultados = p.tem_resultados;
    r.tem_inscritos = p.tem_inscritos;
    r.pode_abrir_detalhe_resultado = p.pode_abrir_detalhe_resultado;
    r.valor_por_vencedor = p.valor_por_vencedor;
    r.vencedores = std::move(p.vencedores);
    r.inscritos = std::move(p.inscritos);
    ranks.clear();
    for (const auto& l : p.linhas) {
        // A missing line gets neither a ranking entry nor a rank, which keeps the two lists the
        // same length and aligned by index.
        if (!l) continue;
        ResultadoLinhaApi linha;
        linha.id_resultado = l->id_resultado;
        linha.id_usuario = l->id_usuario;
        linha.nickname = l->nickname;
        linha.numero_respostas_certas = l->certas;
        linha.numero_pontos_total = l->pontos;
        linha.tempo_total = l->tempo;
        r.ranking.push_back(std::move(linha));
        ranks.push_back(l->posicao);
    }
    // Must follow the loop, since it fills the screen time of the lines just added from their
    // tempo_total.
    NormalizarResultadoPremio(r);
    return r;
}

// The outcome style set here replaces the service's default, so that a refusal still hands over
// its record along with the message.
engine::Routine ResultadosApiService::ReivindicarPremio(
    int idResultado, ApiDone<ReivindicarPremioResponse> onDone) const {
    ApiRequest request = ApiRequest::Post(reivindicarPremioUrl)
                             .Auth(AuthStyle::FormField)
                             .Field("id_resultado", std::to_string(idResultado))
                             .Outcome(OutcomeStyle::GatedWithRecord)
                             .LogAnswer("Resposta reivindicar_premio.php -> ");
    return Request<ReivindicarPremioResponse>(std::move(request), std::move(onDone));
}

}  // namespace agente
