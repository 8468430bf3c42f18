// The ranking of one prize.
#include "game/results/ResultadosScene2Manager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/TextMeasurer.h"
#include "engine/ui/TextScale.h"
#include "engine/ui/UiBuilder.h"
#include "engine/util/DateText.h"
#include "engine/util/MoneyText.h"
#include "engine/util/Text.h"
#include "game/missions/PremioDetalheContext.h"
#include "game/missions/RemoteImageCache.h"
#include "game/nav/ResultadosContext.h"
#include "game/net/ApiResultHolder.h"
#include "game/net/Capacidades.h"
#include "game/net/ServerConfig.h"
#include "game/results/DetalheResultadoContext.h"
#include "game/results/ReivindicacaoDialogo.h"
#include "game/results/ResultadoLinhaButton.h"
#include "game/results/ResultadoPremioCardUI.h"
#include "game/results/ResultadoTexto.h"
#include "game/results/ResultadosApiService.h"
#include "game/results/ResultadosRanking.h"
#include "game/session/SessionStore.h"

namespace agente {
namespace {

// Counts the entries that hold a winner; the list's size would also count the missing ones.
int VencedoresPresentes(const ResultadoPremioResumoApi& r) {
    return int(std::count_if(r.vencedores.begin(), r.vencedores.end(),
                             [](const auto& v) { return v.has_value(); }));
}

}  // namespace

// Prepares the scene before anything is requested: stored choice, one-time notice, listeners, then
// the top area and paging in their empty state. Carregar comes last because its error paths and
// its answers write to these same controls.
void ResultadosScene2Manager::Start() {
    // The page size is a divisor further on, so zero or a negative value must be replaced before
    // any page is worked out.
    if (itensPorPagina <= 0) itensPorPagina = 35;
    engine::Preferences& prefs = Services().preferences;
    // Without a stored user the id is -1, which the later "above 0" tests treat as no player.
    meuUserId = prefs.GetInt(SessionStore::kIdUsuario, -1);
    ResultadosContext::Of(Services()).Resolver(prefs);
    std::string aviso = prefs.GetString(ResultadosContext::kChaveAviso, "");
    if (!aviso.empty()) {
        // The notice is removed and saved as soon as it is read, so it appears on one visit and
        // not on the next.
        prefs.DeleteKey(ResultadosContext::kChaveAviso);
        prefs.SaveOrLog();
    }
    if (auto* t = txtAviso.Get()) {
        t->SetText(aviso);
        t->GetGameObject().SetActive(!aviso.empty());
    }
    if (auto* b = btnVoltar.Get()) b->onClick.ReplaceListeners([this] { Voltar(); });
    if (auto* b = btnPremioTopo.Get())
        b->onClick.ReplaceListeners([this] { AbrirDetalhesPremio(); });
    if (auto* img = imgPremioTopo.Get()) {
        img->picture = placeholderPremioTopo;
        img->preserveAspect = true;
    }
    if (auto* t = txtInfoTopo.Get()) t->SetText("");
    // The paging controls get functions rather than values, because both numbers change with each
    // answer and are read at the moment a control is used.
    paginacao.Configurar([this] { return paginaAtual; }, [this] { return totalPaginas; },
                         [this](int p) { IrParaPagina(p); });
    AtualizarTopo();
    paginacao.Atualizar(paginaAtual, totalPaginas);
    Carregar();
}

void ResultadosScene2Manager::Header(const std::string& texto) {
    if (auto* t = txtHeader.Get()) t->SetText(texto);
}

// Checks the choice and the service, then loads in one of two ways: page by page when the server
// announces that ability, otherwise the whole ranking at once. Both ways end in OnResultados for
// the first answer.
void ResultadosScene2Manager::Carregar() {
    if (auto* t = txtTitulo.Get())
        t->SetText(ResultadosContext::Of(Services()).IsProvisorio ? "Resultados provisórios"
                                                                  : "Resultados da missão");
    int premio = ResultadosContext::Of(Services()).SelectedPremioId;
    if (premio <= 0) return Header("Prémio inválido.");
    const ResultadosApiService* api = ResultadosApiService::Instance(GetWorld());
    if (!api) return Header("Erro: ResultadosApiService não encontrado.");
    Header("A carregar os resultados...");
    // This flag decides later who numbers the lines and whether a page change needs a request, so
    // it is set before either request starts.
    porPaginas_ = Capacidades::Tem(GetWorld(), Capacidades::kRankingPagina);
    if (porPaginas_) return PedirPagina(1, meuUserId > 0 ? meuUserId : 0);
    StartRoutine(api->GetResultadosPorPremio(
        premio, [this](bool ok, std::optional<ResultadoPremioResumoApi> r, const std::string& msg) {
            OnResultados(ok, std::move(r), msg);
        }));
}

// Requests one page of lines. desdePosicao counts from 1 and is ignored when emTornoDe is above 0.
// The version of the last accepted page goes along, so that successive pages come from the same
// ranking.
void ResultadosScene2Manager::PedirPagina(int desdePosicao, int emTornoDe) {
    const ResultadosApiService* api = ResultadosApiService::Instance(GetWorld());
    if (!api) return Header("Erro: ResultadosApiService não encontrado.");
    // Each request takes a new number and OnPagina accepts the latest alone. If requests 4 and 5
    // are both pending, the answer to 4 is dropped even when it arrives last.
    uint64_t pedido = ++pedidoPagina_;
    StartRoutine(api->GetRankingPagina(
        ResultadosContext::Of(Services()).SelectedPremioId, desdePosicao, itensPorPagina, emTornoDe,
        versao_,
        [this, pedido](bool ok, std::optional<ResultadoRankingPaginaApi> p,
                       const std::string& msg) { OnPagina(pedido, ok, std::move(p), msg); }));
}

// The first page goes through OnResultados like a whole ranking; later pages replace just the
// lines, their ranks and the page numbers.
void ResultadosScene2Manager::OnPagina(uint64_t pedido, bool ok,
                                       std::optional<ResultadoRankingPaginaApi> pagina,
                                       const std::string& msg) {
    if (pedido != pedidoPagina_) return;
    // An empty cache marks the first page. A failed first load leaves it empty, so the next answer
    // counts as the first again.
    bool primeira = !respostaCache;
    if (!ok || !pagina) {
        if (primeira) return OnResultados(false, std::nullopt, msg);
        // A later page that did not come: the page shown stays.
        engine::Log::Warning("[ResultadosScene2Manager] Falha ao carregar a página: " + msg);
        return;
    }
    std::vector<int> ranks;
    ResultadoPremioResumoApi resumo = ResultadosApiService::ResumoDaPagina(*pagina, ranks);
    linhasDesde_ = std::max(0, pagina->desde_posicao - 1);
    totalLinhas_ = std::max(0, pagina->total);
    versao_ = pagina->versao;
    if (primeira) {
        // Set before OnResultados, which does not number the lines itself in page mode but builds
        // the rows from these ranks.
        ranks_ = std::move(ranks);
        return OnResultados(true, std::move(resumo), msg);
    }
    // The prize, winners and sign-ups of the first answer stay, and with them a claim date written
    // since by ReivindicarTopo.
    respostaCache->ranking = std::move(resumo.ranking);
    ranks_ = std::move(ranks);
    totalPaginas = ResultadosRanking::TotalPaginas(totalLinhas_, itensPorPagina);
    // Follows what the server sent, not what was asked: lines from 35 at 35 a page are page 1. The
    // inner max keeps the upper bound from falling below 0 when there are no pages, which
    // std::clamp does not allow.
    paginaAtual = std::clamp(linhasDesde_ / itensPorPagina, 0, std::max(0, totalPaginas - 1));
    MostrarPagina();
    paginacao.Atualizar(paginaAtual, totalPaginas);
}

void ResultadosScene2Manager::Voltar() {
    GetWorld().LoadScene(ResultadosContext::Of(Services()).IsProvisorio ? kJogarScene
                                                                        : kResultadosScene);
}

// Prefers the id in the answer and falls back on the selected prize, so it can work without an
// answer; with no id above 0 it does nothing.
void ResultadosScene2Manager::AbrirDetalhesPremio() {
    int id = respostaCache && respostaCache->premio
                 ? respostaCache->premio->id_premio
                 : ResultadosContext::Of(Services()).SelectedPremioId;
    if (id <= 0) return;
    PremioDetalheContext::Of(Services()).Definir(Services().preferences, id, true);
    GetWorld().LoadScene(kDetalhesPremioScene);
}

void ResultadosScene2Manager::AbrirDetalheResultado(int idResultado) {
    // The chosen result is recorded before the scene change, so it is in place when the detail
    // scene starts.
    DetalheResultadoContext::Of(Services()).Escolher(Services().preferences, idResultado);
    GetWorld().LoadScene(ResultadoLinhaButton::kDetalheScene);
}

// Builds the line from the answer's prize alone; the selected id plays no part. The amount per
// winner is added from two present winners on, as with a single one there is nothing to share.
std::string ResultadosScene2Manager::TextoHeader(const ResultadoPremioResumoApi& r,
                                                 int premioSelecionado) {
    (void)premioSelecionado;
    if (!r.premio) return "Prémio sem dados";
    const PremioModelDTO& p = *r.premio;
    std::string texto = "Prémio: " + p.nome_premio +
                        " | Data final: " + engine::FormatDateTimeTextPt(p.data_termino);
    if (VencedoresPresentes(r) >= 2)
        texto += " | Prémio por vencedor: " + engine::FormatEuros(r.valor_por_vencedor);
    return texto;
}

// "1º  Ana | 8 certas | 900 pontos | 00:07.50": words, not letters, for each figure.
std::string ResultadosScene2Manager::TextoLinha(int rank, const ResultadoLinhaApi& l) {
    // The time shown is the normalised field, so a line must have passed through
    // NormalizarResultadoPremio first. A blank nickname is not replaced here, as the placeholder
    // is not asked for.
    return std::to_string(rank) + "º  " + ResultadoTexto::Nickname(l.nickname) + " | " +
           engine::Contagem(l.numero_respostas_certas, "certa", "certas") + " | " +
           engine::Contagem(l.numero_pontos_total, "ponto", "pontos") + " | " +
           ResultadoTexto::FormatarTempo(l.tempo_total_centisegundos);
}

// Gives winners without a claim date the one on their ranking line, matched by id_resultado. The
// claim button is judged from the winners' list, so this has to run before AtualizarTopo. Lines
// made by ResumoDaPagina get no date from it, so there it has nothing to copy.
void ResultadosScene2Manager::CopiarDatasReivindicacao(ResultadoPremioResumoApi& r) {
    for (auto& v : r.vencedores) {
        if (!v || !engine::IsBlank(v->data_reivindicacao)) continue;
        for (const auto& l : r.ranking) {
            if (l && l->id_resultado == v->id_resultado) {
                if (!engine::IsBlank(l->data_reivindicacao))
                    v->data_reivindicacao = l->data_reivindicacao;
                // The first line with the same id settles it, even when its own date is blank.
                break;
            }
        }
    }
}

// Takes the whole ranking or the first page and rebuilds the screen: cache, ranks, header, top
// area, page count, rows, paging. The cache and line counts come first because the later steps
// read them.
void ResultadosScene2Manager::OnResultados(bool ok,
                                           std::optional<ResultadoPremioResumoApi> resposta,
                                           const std::string& msg) {
    paginaAtual = 0;
    if (!ok || !resposta) {
        // With the cache empty, the calls below clear the rows and hide the prize buttons, so
        // nothing of an earlier answer stays beside the error.
        respostaCache.reset();
        ranks_.clear();
        totalPaginas = 0;
        engine::Log::Warning("[ResultadosScene2Manager] Falha ao carregar ranking: " + msg);
        MostrarPagina();
        AtualizarTopo();
        paginacao.Atualizar(paginaAtual, totalPaginas);
        Header("Não foi possível carregar o ranking.");
        return;
    }
    respostaCache = std::move(resposta);
    ResultadoPremioResumoApi& r = *respostaCache;
    CopiarDatasReivindicacao(r);
    if (!porPaginas_) {
        // With the whole ranking held, ranks and counts come from the list itself and the held
        // lines begin at 0. In page mode OnPagina has already set these three.
        ranks_ = ResultadosRanking::RanksDensos(r.ranking);
        linhasDesde_ = 0;
        totalLinhas_ = int(r.ranking.size());
    }
    Header(TextoHeader(r, ResultadosContext::Of(Services()).SelectedPremioId));
    AtualizarTopo();
    // A paid prize the player won, its ranking final: a moment of celebration.
    if (!ResultadosContext::Of(Services()).IsProvisorio && r.premio &&
        ResultadoPremioCardUI::PremioPago(&*r.premio) &&
        ResultadoPremioCardUI::ObterMeuResultadoVencedor(&r.vencedores, meuUserId))
        if (auto* c = celebracao.Get()) c->Burst();
    if (r.InscricoesInsuficientes()) {
        // Sign-ups are paged locally, as the answer holds them complete. With none the count is 0
        // and is raised to 1, because the message row still needs a page.
        int n = ResultadosRanking::TotalPaginas(int(r.inscritos.size()), itensPorPagina);
        totalPaginas = n > 0 ? n : 1;
    } else if (r.SemResultados()) {
        totalPaginas = 1;
    } else if (totalLinhas_ > 0) {
        totalPaginas = ResultadosRanking::TotalPaginas(totalLinhas_, itensPorPagina);
        // In page mode the server has already chosen the page: lines from 70 at 35 a page give
        // page 2. Otherwise the first line of the player is looked up in the full list.
        paginaAtual =
            porPaginas_ ? std::min(linhasDesde_ / itensPorPagina, totalPaginas - 1)
                        : ResultadosRanking::PaginaDoJogador(r.ranking, meuUserId, itensPorPagina);
    } else {
        totalPaginas = 0;
    }
    MostrarPagina();
    paginacao.Atualizar(paginaAtual, totalPaginas);
}

void ResultadosScene2Manager::IrParaPagina(int pagina) {
    if (totalPaginas <= 0) return;
    pagina = std::clamp(pagina, 0, totalPaginas - 1);
    // Pages of the ranking come from the server one at a time; the sign-ups and messages of
    // the answer are all here.
    if (porPaginas_ && respostaCache && !respostaCache->InscricoesInsuficientes() &&
        !respostaCache->SemResultados() && pagina * itensPorPagina != linhasDesde_)
        return PedirPagina(pagina * itensPorPagina + 1, 0);
    paginaAtual = pagina;
    MostrarPagina();
    paginacao.Atualizar(paginaAtual, totalPaginas);
}

// Adds an empty place to the list and records what it will show; ConstruirLinha fills it later. On
// success the new entry is the last of linhas_, which MostrarRanking relies on to add the player
// and result data. Null means there is no template and nothing was added.
engine::GameObject* ResultadosScene2Manager::CriarLinha(engine::GameObject& holder,
                                                        const std::string& nome,
                                                        const std::string& texto, engine::Color cor,
                                                        float altura, bool ativa) {
    if (!rowTemplate) return nullptr;
    // The row's place in the list, under its name; what it draws (the template's row) is made
    // inside it when it first comes into view.
    // (The list's layout takes the rectangle's height as the row's: one component a place.)
    // Rows are placed from these heights, so a line that wraps (a large text size, a narrow
    // window) makes its row taller here.
    altura = std::max(altura, AlturaTexto(holder, texto));
    engine::RectTransform* rect = engine::UiBuilder::AddRect(&holder, nome);
    engine::GameObject* row = &rect->GetGameObject();
    rect->SetSize({rowWidth, altura});
    // Entries are added in the same order as the places, so one index serves both linhas_ and the
    // places measured for vista_.
    linhas_.push_back({row, texto, cor, altura, ativa});
    return row;
}

// Measures the wrapped text at the user's text scale. The width is the list's own, or rowWidth
// while the list has none yet, less the horizontal padding: a list 900 wide with 40 of padding
// wraps at 860.
float ResultadosScene2Manager::AlturaTexto(const engine::GameObject& holder,
                                           const std::string& texto) const {
    const engine::RectTransform* lista = engine::RectTransform::Of(holder);
    const float largura = lista && lista->Size().x > 0 ? lista->Size().x : rowWidth;
    const int tamanho = engine::TextScale::Apply(*this, rowFontSize);
    return engine::TextMeasurer::Current()
               .Measure(texto, tamanho, false, 1.0f, std::max(1.0f, largura - rowTextPadding.x))
               .y +
           rowTextPadding.y;
}

// Fills a place with the template's row the first time it is needed, so a long page costs no more
// rows than have come into view.
void ResultadosScene2Manager::ConstruirLinha(size_t indice) {
    Linha& l = linhas_[indice];
    if (l.construida) return;
    // Marked before the attempt, so a place whose template yields nothing is not tried again every
    // frame.
    l.construida = true;
    engine::GameObject* lugar = l.lugar.Get();
    engine::GameObject* row = lugar && rowTemplate ? rowTemplate(lugar) : nullptr;
    if (!row) return;
    if (auto* rect = engine::RectTransform::Of(*row)) rect->Stretch();
    // A row with this component names its own label, button and background; for any other the
    // label and button are searched among its children, and the background is left alone.
    auto* linha = row->GetComponent<ResultadoLinhaButton>();
    engine::Text* label =
        linha ? linha->texto.Get() : row->GetComponentInChildren<engine::Text>(true);
    engine::Button* button =
        linha ? linha->button.Get() : row->GetComponentInChildren<engine::Button>(true);
    if (label) {
        label->SetText(l.texto);
        label->color = l.cor;
    }
    if (button) {
        // Whatever the template had wired is removed, so a row without a result does nothing when
        // pressed.
        button->onClick.RemoveAllListeners();
        button->interactable = l.ativa;
    }
    if (l.minha && corFundoMeuUser)
        if (auto* fundo = linha ? linha->fundo.Get() : nullptr) fundo->color = *corFundoMeuUser;
    if (l.idResultado && button) {
        // The id is copied for the listener because `l` refers into linhas_, which is emptied when
        // the next page is built.
        int id = *l.idResultado;
        button->onClick.ReplaceListeners([this, id] { AbrirDetalheResultado(id); });
    }
}

void ResultadosScene2Manager::LinhaMensagem(engine::GameObject& holder, const std::string& texto) {
    // Twice the normal row height leaves room for a sentence, and AlturaTexto can still make it
    // taller.
    CriarLinha(holder, "LinhaMensagem", texto, corInformativa, 2 * rowHeight, false);
}

void ResultadosScene2Manager::MostrarPagina() {
    // Building and the first view update happen in the same call, so the visible rows have their
    // content without waiting for the next LateUpdate.
    MontarPagina();
    AtualizarVista();
}

// Discards the previous page completely before adding rows, then picks what to show in this order:
// sign-ups, no results, an empty ranking, the ranking. Each of the first three returns once its
// rows are added.
void ResultadosScene2Manager::MontarPagina() {
    // A scroll still waiting from the previous page would move the new one, so it is stopped
    // first.
    if (rotinaScroll_) {
        StopRoutine(rotinaScroll_);
        rotinaScroll_ = 0;
    }
    minhaLinhaRect.Reset();
    minhaLinhaIndexNaPagina = -1;
    linhas_.clear();
    vista_.Clear();
    // The padding may still stand in for hidden rows of the old page; the new rows must start from
    // the layout's own values.
    RestaurarPadding();
    // Notes the frame in which the page was built; AtualizarVista counts from it before it hides
    // any place.
    framePagina_ = GetWorld().Time().frameCount;
    porOcultar_ = true;
    engine::RectTransform* container = content.Get();
    if (!container) return;
    engine::GameObject& holder = container->GetGameObject();
    // A reference to the live child list: the loop below ends because destroying a child takes it
    // out of this list.
    const auto& filhos = holder.Children();
    while (!filhos.empty()) GetWorld().Destroy(filhos.back());
    // A new page is read from its top; the player's own row is scrolled to afterwards.
    if (auto* view = scrollView.Get()) view->SetVerticalNormalizedPosition(1);
    if (!respostaCache) return;
    const ResultadoPremioResumoApi& r = *respostaCache;
    // These bounds serve the sign-ups, which are held complete: page 2 at 35 covers indices 70 to
    // 104. MostrarRanking works out its own.
    size_t inicio = size_t(paginaAtual) * size_t(itensPorPagina);
    size_t fim = inicio + size_t(itensPorPagina);
    if (r.InscricoesInsuficientes()) {
        if (r.inscritos.empty()) {
            LinhaMensagem(holder,
                          engine::IsBlank(r.mensagem)
                              ? "Não houve resultados nesta missão, por inscrições insuficientes."
                              : r.mensagem);
            return;
        }
        for (size_t i = inicio; i < r.inscritos.size() && i < fim; ++i) {
            if (!r.inscritos[i]) continue;
            const ResultadoInscritoApi& s = *r.inscritos[i];
            // Named by its position in the whole list, counted from 1, so the names keep counting
            // from one page to the next.
            CriarLinha(
                holder, "Inscrito_" + std::to_string(i + 1),
                ResultadoTexto::Nickname(s.nickname, true) + " | " +
                    engine::Contagem(s.tokens_devolvidos, "token devolvido", "tokens devolvidos"),
                corNormal, rowHeight, false);
        }
        return;
    }
    if (r.SemResultados()) {
        // A provisional ranking may still receive results, so its text says "not yet" and the
        // server's message is not used.
        if (ResultadosContext::Of(Services()).IsProvisorio)
            LinhaMensagem(holder, "Ainda não houve missões realizadas.");
        else
            LinhaMensagem(holder, engine::IsBlank(r.mensagem) ? "Não houve resultados nesta missão."
                                                              : r.mensagem);
        return;
    }
    if (r.ranking.empty()) {
        LinhaMensagem(holder, "Ainda não houve missões realizadas.");
        return;
    }
    MostrarRanking(holder);
}

// Turns the current slice of the held lines into rows and remembers the first one that belongs to
// the player, for the scroll that follows.
void ResultadosScene2Manager::MostrarRanking(engine::GameObject& holder) {
    const ResultadoPremioResumoApi& r = *respostaCache;
    // Each line needs a rank at the same index. Lists of different length are numbered again from
    // the lines held, which keeps the loop within bounds.
    if (ranks_.size() != r.ranking.size()) ranks_ = ResultadosRanking::RanksDensos(r.ranking);
    // The lines held begin at linhasDesde_ of the whole ranking (0 unless read by pages).
    size_t inicio = size_t(std::max(0, paginaAtual * itensPorPagina - linhasDesde_));
    // Limits the slice to the lines held. For page 2 at 35, a full ranking gives 70 to 105, while
    // a page whose held lines begin at 70 gives 0 to 35.
    size_t fim = std::min(r.ranking.size(), inicio + size_t(itensPorPagina));
    bool podeAbrir = r.pode_abrir_detalhe_resultado == 1;
    int indiceNaPagina = 0;
    // The position on the page advances over missing entries too, although they get no row.
    for (size_t i = inicio; i < fim; ++i, ++indiceNaPagina) {
        if (!r.ranking[i]) continue;
        const ResultadoLinhaApi& l = *r.ranking[i];
        // Without a player the id is -1, and the first test keeps a line that carries the same
        // value from being marked.
        bool meu = meuUserId > 0 && l.id_usuario == meuUserId;
        // The player's own colour takes precedence over the winners' colour, even at rank 1.
        engine::Color cor = meu ? corMeuUser : (ranks_[i] == 1 ? corVencedor : corNormal);
        engine::GameObject* row =
            CriarLinha(holder, "Linha_" + std::to_string(linhasDesde_ + i + 1),
                       TextoLinha(ranks_[i], l), cor, rowHeight, podeAbrir);
        if (!row) continue;
        linhas_.back().minha = meu;
        if (podeAbrir) linhas_.back().idResultado = l.id_resultado;
        // A player can have several lines; the first on the page is the one scrolled to.
        if (meu && !minhaLinhaRect) {
            minhaLinhaRect = engine::RectTransform::Of(*row);
            minhaLinhaIndexNaPagina = indiceNaPagina;
        }
    }
    // Started even when the player has no line here; the routine then ends without moving the
    // list.
    rotinaScroll_ = StartRoutine(ScrollParaJogador());
}

// Puts back the layout's own padding, once one has been recorded, in place of the enlarged one
// that AjustarPadding sets.
void ResultadosScene2Manager::RestaurarPadding() {
    engine::RectTransform* container = content.Get();
    auto* layout =
        container ? container->GetGameObject().GetComponent<engine::VerticalLayout>() : nullptr;
    if (layout && paddingProprio_) layout->padding = *paddingProprio_;
}

// Records where each row lies with every row present, either by calculation or from a full layout
// pass. AtualizarVista calls it with at least one row, which the spacing count below depends on.
void ResultadosScene2Manager::MedirLinhas(engine::RectTransform& container) {
    vista_.Clear();
    engine::GameObject& holder = container.GetGameObject();
    auto* layout = holder.GetComponent<engine::VerticalLayout>();
    auto* fitter = holder.GetComponent<engine::ContentSizeFitter>();
    if (layout && layout->Enabled() && layout->columns <= 1 && fitter && fitter->Enabled() &&
        fitter->verticalFit == engine::ContentSizeFitter::FitMode::PreferredSize) {
        // A list fitted to its rows, one column: the places follow from the rows' heights, the
        // spacing and the padding, as the layout will stack them, with no layout pass.
        if (!paddingProprio_) paddingProprio_ = layout->padding;
        const engine::Padding& base = *paddingProprio_;
        float total = base.top + base.bottom;
        for (const Linha& l : linhas_) total += l.altura;
        total += layout->spacing * float(linhas_.size() - 1);
        float topo = base.top;
        for (const Linha& l : linhas_) {
            // Heights count from the bottom edge. Two rows of 40 with spacing 10 and padding 5
            // above and below make a total of 100, so the first row lies at 55 and the second at
            // 5.
            vista_.Add(engine::UiRect{0, total - topo - l.altura, 0, l.altura});
            topo += l.altura + layout->spacing;
        }
        // The height is set and remembered together, so the comparison in AtualizarVista does not
        // ask for another measurement straight away.
        container.SetHeight(total);
        alturaConteudo_ = total;
        return;
    }
    // Otherwise every row in the layout, as the page was built, to take their places from it.
    for (auto& linha : linhas_)
        if (engine::GameObject* o = linha.lugar.Get(); o && !o->ActiveSelf()) o->SetActive(true);
    // With every row active again, the extra padding would count the hidden ones twice.
    RestaurarPadding();
    engine::LayoutRebuilder::ForceRebuild(holder);
    for (auto& linha : linhas_) {
        engine::GameObject* o = linha.lugar.Get();
        auto* rect = o ? engine::RectTransform::Of(*o) : nullptr;
        // A place without a rectangle still gets an empty entry; otherwise the later indices would
        // no longer match linhas_.
        vista_.Add(rect ? rect->RectInParent() : engine::UiRect{});
    }
    alturaConteudo_ = container.RectInParent().height;
}

// Keeps the content's height while rows are switched off, so the scroll position does not jump.
void ResultadosScene2Manager::AjustarPadding() {
    engine::RectTransform* container = content.Get();
    auto* layout =
        container ? container->GetGameObject().GetComponent<engine::VerticalLayout>() : nullptr;
    if (!layout || vista_.Count() == 0) return;
    if (!paddingProprio_) paddingProprio_ = layout->padding;
    // The stacked extent of the rows left out above and below the run in view (each row's height
    // and the spacing after it), from the places measured with every row in.
    const size_t n = vista_.Count();
    auto [de, ate] = vista_.Shown();
    const engine::UiRect& primeira = vista_.Place(0);
    const engine::UiRect& ultima = vista_.Place(n - 1);
    float acima = 0, abaixo = 0;
    // With no row in view, the padding above takes the whole stack, from the top of the first row
    // to the bottom of the last.
    if (de >= ate) {
        acima = primeira.y + primeira.height - ultima.y;
    } else {
        const engine::UiRect& topo = vista_.Place(de);
        // With three rows of 40, spacing 10 and padding 5, the places are 105, 55 and 5. If the
        // middle one alone is shown, 50 is added above and 50 below: 55 + 40 + 55 is still 150.
        acima = (primeira.y + primeira.height) - (topo.y + topo.height);
        abaixo = vista_.Place(ate - 1).y - ultima.y;
    }
    // Starts again from the recorded padding, so that repeated calls do not add up.
    layout->padding = *paddingProprio_;
    layout->padding.top += acima;
    layout->padding.bottom += abaixo;
}

// Checked every frame, because scrolling and size changes do not call this class themselves.
void ResultadosScene2Manager::LateUpdate() {
    AtualizarVista();
}

// Decides which rows are built and active for the current scroll position. It measures first if
// needed, then follows the view, and corrects the padding last.
void ResultadosScene2Manager::AtualizarVista() {
    if (linhas_.empty()) return;
    engine::ScrollView* view = scrollView.Get();
    engine::RectTransform* container = content.Get();
    engine::RectTransform* viewport = view ? view->viewport.Get() : nullptr;
    // A scroll view without a viewport of its own is measured by its own rectangle.
    if (view && !viewport) viewport = engine::RectTransform::Of(view->GetGameObject());
    if (!container || !viewport) {
        // No view to scroll: every row is drawn.
        for (size_t i = 0; i < linhas_.size(); ++i) ConstruirLinha(i);
        return;
    }
    // Measured again when the page's height changes (the padding keeps it, to a rounding, while
    // rows come and go).
    if (vista_.Count() != linhas_.size() ||
        std::fabs(container->RectInParent().height - alturaConteudo_) > 0.5f)
        MedirLinhas(*container);
    if (!vista_.Ordered()) {  // places that do not fall down the list: every row stays in
        for (size_t i = 0; i < linhas_.size(); ++i) ConstruirLinha(i);
        return;
    }
    // A new page's places first go through one whole frame in view (so that they start and leave
    // the per-frame passes, which a place never out of view would stay in); then those out of
    // view leave the layout.
    const bool recente = GetWorld().Time().frameCount < framePagina_ + 2;
    bool mudou = false;
    vista_.Update(container->RectInParent().y, viewport->RectInParent().height,
                  [this, &mudou, recente](size_t i, bool visivel) {
                      engine::GameObject* o = linhas_[i].lugar.Get();
                      if (!o) return;
                      // Content is made before the place is switched on, so a row does not appear
                      // empty.
                      if (visivel) ConstruirLinha(i);
                      // Skips places already in the right state and, on a recent page, those that
                      // should be hidden; the sweep below catches up on them.
                      if (o->ActiveSelf() == visivel || (!visivel && recente)) return;
                      o->SetActive(visivel);
                      mudou = true;
                  });
    // Runs once per page, at the first update after the recent frames, and goes through every
    // place because hiding was held back until then.
    if (!recente && porOcultar_) {
        porOcultar_ = false;
        auto [de, ate] = vista_.Shown();
        for (size_t i = 0; i < linhas_.size(); ++i) {
            engine::GameObject* o = linhas_[i].lugar.Get();
            if (o && (i < de || i >= ate) && o->ActiveSelf()) {
                o->SetActive(false);
                mudou = true;
            }
        }
    }
    // The padding depends on which rows are active, so it is recalculated when one has changed and
    // left alone otherwise.
    if (mudou) AjustarPadding();
}

// Waits two frames after the page is built, then brings the player's first row into view. It ends
// quietly if the view, the list or the row is gone or was not there.
engine::Routine ResultadosScene2Manager::ScrollParaJogador() {
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    // Cleared once the waiting is over, so MontarPagina does not try to stop a routine that has
    // nothing left to wait for.
    rotinaScroll_ = 0;
    engine::ScrollView* view = scrollView.Get();
    engine::RectTransform* container = content.Get();
    engine::RectTransform* linha = minhaLinhaRect.Get();
    if (!view || !container || !linha) co_return;
    // The layout is rebuilt from the topmost parent, because the view's size can depend on
    // anything above it and the sizes read next must be current.
    engine::GameObject* raiz = &view->GetGameObject();
    while (raiz->Parent()) raiz = raiz->Parent();
    engine::LayoutRebuilder::ForceRebuild(*raiz);
    float h = view->ContentSize().y;
    float v = view->ViewportSize().y;
    engine::UiRect r = linha->RectInParent();
    // Turns a position counted from the bottom into a distance from the top: in content 1000 high,
    // a row at 560 with height 40 begins 400 down.
    float topoLinha = container->Size().y - (r.y + r.height);
    view->SetVerticalNormalizedPosition(
        ResultadosRanking::PosicaoScroll(h, v, minhaLinhaIndexNaPagina, topoLinha, rowHeight));
}

void ResultadosScene2Manager::RotuloAcao(const std::string& texto) {
    // Without an assigned label the button's own is used and kept for later calls.
    if (!txtBtnAcaoTopo && btnAcaoTopo) txtBtnAcaoTopo = btnAcaoTopo->Label();
    if (auto* t = txtBtnAcaoTopo.Get()) t->SetText(texto);
}

// Draws the prize area from the cached answer. Without a prize it hides both buttons and clears
// the text, which is also the state before the first answer.
void ResultadosScene2Manager::AtualizarTopo() {
    bool temPremio = respostaCache && respostaCache->premio;
    if (auto* b = btnPremioTopo.Get()) b->GetGameObject().SetActive(temPremio);
    if (auto* b = btnAcaoTopo.Get()) b->GetGameObject().SetActive(temPremio);
    if (!temPremio) {
        if (auto* t = txtInfoTopo.Get()) t->SetText("");
        return;
    }
    const PremioModelDTO& p = *respostaCache->premio;
    if (auto* t = txtInfoTopo.Get())
        t->SetText("Prémio: " + p.nome_premio +
                   "\nData final: " + engine::FormatDateTimeTextPt(p.data_termino));
    if (auto* img = imgPremioTopo.Get()) {
        img->preserveAspect = true;
        std::string url = RemoteImageCache::ResolverUrlImagem(
            p.imagem1, ServerConfig::BaseUrl(Services().settings));
        RemoteImageCache::Sprite sprite;
        // A picture already in the cache is shown at once; otherwise the placeholder stands while
        // it loads, and for good when there is no address.
        if (!url.empty() && RemoteImageCache::Of(Services()).TryGetSprite(url, &sprite)) {
            img->picture = sprite;
        } else {
            img->picture = placeholderPremioTopo;
            // The picture replaces the placeholder when it arrives; a failure leaves it.
            if (!url.empty())
                StartRoutine(RemoteImageCache::Of(Services())
                                 .LoadSprite(
                                     Services(), url,
                                     [this](RemoteImageCache::Sprite s) {
                                         if (auto* i = imgPremioTopo.Get(); i && s)
                                             i->picture = std::move(s);
                                     },
                                     RemoteImageCache::kTimeoutSeconds));
        }
    }
    ConfigurarBotaoAcaoTopo();
}

std::string ResultadosScene2Manager::NomePremio() const {
    return respostaCache && respostaCache->premio ? respostaCache->premio->nome_premio : "";
}

// The part per winner comes first when it is above 0: a prize of 100 with 50 per winner gives 50.
// Otherwise it is the full value, or 0 without a prize.
float ResultadosScene2Manager::ValorReivindicado() const {
    if (!respostaCache) return 0;
    // Shared by two or more winners, each claims their part.
    if (respostaCache->valor_por_vencedor > 0) return respostaCache->valor_por_vencedor;
    return respostaCache->premio ? respostaCache->premio->valor_premio : 0;
}

// Puts the button in one of three states: already claimed, claimable, or plain details. It runs
// again before and after a claim, so each call sets the label, the listeners and whether it can be
// pressed from scratch.
void ResultadosScene2Manager::ConfigurarBotaoAcaoTopo() {
    engine::Button* b = btnAcaoTopo.Get();
    if (!b || !respostaCache || !respostaCache->premio) return;
    // Without this, each further call would add a listener and one press would run several
    // actions.
    b->onClick.RemoveAllListeners();
    ResultadoPremioResumoApi& r = *respostaCache;
    const PremioModelDTO* premio = &*r.premio;
    bool reivindicado =
        ResultadoPremioCardUI::JaReivindicadoPorMim(premio, &r.vencedores, meuUserId);
    estiloAcaoTopo.Aplicar(*b, reivindicado);
    if (reivindicado) {
        RotuloAcao("Reivindicado");
        b->interactable = false;
    } else if (ResultadoPremioCardUI::PodeReivindicar(premio, &r.vencedores, meuUserId)) {
        RotuloAcao(reivindicacaoTopoEmCurso ? "A Reivindicar..." : "Reivindicar");
        b->interactable = !reivindicacaoTopoEmCurso;
        // The dialog's answer may come after this scene is gone. The handle then gives null and no
        // claim is started.
        engine::Handle<ResultadosScene2Manager> self(this);
        b->onClick.AddListener([this, self] {
            ReivindicacaoDialogo::Confirmar(GetWorld(), NomePremio(), ValorReivindicado(), [self] {
                if (auto* m = self.Get()) m->StartRoutine(m->ReivindicarTopo());
            });
        });
    } else {
        RotuloAcao("Detalhes");
        b->interactable = true;
        b->onClick.AddListener([this] { AbrirDetalhesPremio(); });
    }
}

// Sends one claim and waits for it. On success it writes the claim date into the cached answer,
// which is what the button is judged by afterwards.
engine::Routine ResultadosScene2Manager::ReivindicarTopo() {
    // Two dialogs could both be confirmed; the second claim stops here while the first is running.
    if (reivindicacaoTopoEmCurso || !respostaCache) co_return;
    ResultadoLinhaApi* meu =
        ResultadoPremioCardUI::ObterMeuResultadoVencedor(&respostaCache->vencedores, meuUserId);
    if (!meu) co_return;
    const ResultadosApiService* api = ResultadosApiService::Instance(GetWorld());
    if (!api) {
        engine::Log::Warning(
            "[ResultadosScene2Manager] ResultadosApiService.Instance não encontrado.");
        co_return;
    }
    // `meu` points into the cached answer, which can be replaced during the wait, so the id is
    // copied now and the pointer is not used again.
    int idResultado = meu->id_resultado;
    // Set before the button is redrawn, so that it shows "A Reivindicar..." and cannot be pressed
    // during the wait.
    reivindicacaoTopoEmCurso = true;
    ConfigurarBotaoAcaoTopo();
    ApiResultHolder<ReivindicarPremioResponse> holder;
    engine::Routine pedido = api->ReivindicarPremio(idResultado, holder.Callback());
    co_await pedido;
    // Cleared before the outcome is examined, so both success and failure leave the button usable
    // again.
    reivindicacaoTopoEmCurso = false;
    // The request's routine can end without the holder having received an answer; that is logged,
    // and no result dialog opens.
    if (!holder.finished) {
        engine::Log::Warning(
            "[ResultadosScene2Manager] A reivindicação não terminou corretamente.");
    } else if (holder.ok && holder.answer && holder.answer->ok && respostaCache) {
        std::string data = holder.answer->data_reivindicacao;
        // When the server confirms without a date, the device's current time takes its place, so
        // the claimed result does not keep a blank one.
        if (engine::IsBlank(data)) data = Services().clock.LocalNow().Format();
        // Both lists can hold the same result, so the date goes to every entry with this id in
        // each of them.
        for (auto& v : respostaCache->vencedores)
            if (v && v->id_resultado == idResultado) v->data_reivindicacao = data;
        for (auto& l : respostaCache->ranking)
            if (l && l->id_resultado == idResultado) l->data_reivindicacao = data;
        ReivindicacaoDialogo::Resultado(GetWorld(), true, NomePremio(), ValorReivindicado(),
                                        holder.answer->email_premiado_ok != 0, holder.message);
    } else {
        engine::Log::Warning("[ResultadosScene2Manager] Falha ao reivindicar prémio: " +
                             holder.message);
        if (holder.finished)
            ReivindicacaoDialogo::Resultado(GetWorld(), false, "", 0, false, holder.message);
    }
    // Redraws the button from the new state: the claimed style after a success, or the claim
    // action again after a failure.
    ConfigurarBotaoAcaoTopo();
}

}  // namespace agente
