// The results list.
#include "game/results/ResultadosSceneManager.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/storage/Preferences.h"
#include "game/nav/ResultadosContext.h"
#include "game/results/ResultadoPremioCardUI.h"
#include "game/results/ResultadosApiService.h"
#include "game/results/ResultadosManager.h"
#include "game/results/ResultadosRanking.h"
#include "game/session/SessionStore.h"

namespace agente {

// Asks the server once for the logged-in player's prizes, keeps the answer in respostaCache and
// builds the cards of one page at a time from it. Control runs from Start through Carregar to the
// callback OnPremiosResultados, which sets the cache and the page counters and then draws; later
// page turns enter through IrParaPagina. The pager reads paginaAtual and totalPaginas through the
// lambdas given to Configurar, so code that changes them calls paginacao.Atualizar afterwards.
// Cards are destroyed on a page turn, so a claim made on one is written back to the cache.
void ResultadosSceneManager::Start() {
    // The page size must be positive before anything is drawn: with 0 the loop in MostrarPagina
    // would cover no prize, and a negative value would turn into a huge size_t.
    if (itensPorPagina <= 0) itensPorPagina = 35;
    if (auto* t = txtTitulo.Get()) t->SetText("Resultados");
    Info("A carregar resultados...");
    if (auto* b = btnVoltar.Get())
        b->onClick.ReplaceListeners(
            [this] { GetWorld().LoadScene(ResultadosManager::kMainMenuScene); });
    paginacao.Configurar([this] { return paginaAtual; }, [this] { return totalPaginas; },
                         [this](int p) { IrParaPagina(p); });
    paginacao.Atualizar(paginaAtual, totalPaginas);
    Carregar();
}

void ResultadosSceneManager::Info(const std::string& texto) {
    if (auto* t = txtInfo.Get()) t->SetText(texto);
}

void ResultadosSceneManager::Carregar() {
    // A missing id reads as 0, so a player without a stored session stops here with a message and
    // no request is sent.
    int idUsuario = Services().preferences.GetInt(SessionStore::kIdUsuario, 0);
    if (idUsuario <= 0) return Info("Sessão inválida.");
    const ResultadosApiService* api = ResultadosApiService::Instance(GetWorld());
    if (!api) return Info("Erro: ResultadosApiService não encontrado.");
    StartRoutine(api->GetPremiosResultados(
        idUsuario, [this](bool ok, std::optional<ResultadoPremiosListaResponse> r,
                          const std::string& msg) { OnPremiosResultados(ok, std::move(r), msg); }));
}

void ResultadosSceneManager::OnPremiosResultados(
    bool ok, std::optional<ResultadoPremiosListaResponse> resposta, const std::string& msg) {
    // Both counters go back to 0 before the answer is looked at, so a failed or empty answer
    // leaves the pager with no pages and a good one opens on its first page.
    paginaAtual = 0;
    totalPaginas = 0;
    if (!ok || !resposta) {
        respostaCache.reset();
        engine::Log::Warning("[ResultadosSceneManager] Falha ao carregar resultados: " + msg);
        Info("Não foi possível carregar os resultados.");
    } else if (resposta->premios.empty()) {
        respostaCache.reset();
        Info("Ainda não existem resultados disponíveis.");
    } else {
        respostaCache = std::move(resposta);
        totalPaginas =
            ResultadosRanking::TotalPaginas(int(respostaCache->premios.size()), itensPorPagina);
        Info("Selecione uma missão para ver os detalhes.");
    }
    MostrarPagina();
    paginacao.Atualizar(paginaAtual, totalPaginas);
}

// The page number is zero-based and used as given; one past the end leaves the list empty, because
// the loop in MostrarPagina then starts beyond the last prize.
void ResultadosSceneManager::IrParaPagina(int pagina) {
    paginaAtual = pagina;
    MostrarPagina();
    paginacao.Atualizar(paginaAtual, totalPaginas);
}

void ResultadosSceneManager::MostrarPagina() {
    engine::RectTransform* container = content.Get();
    if (!container) return;
    engine::GameObject& holder = container->GetGameObject();
    // This has to stay a reference to the holder's own list: the loop below ends because Destroy
    // shortens that list, and a copy would never become empty.
    const auto& filhos = holder.Children();
    while (!filhos.empty()) GetWorld().Destroy(filhos.back());
    // A new page is read from its first card, wherever the last one was left.
    if (auto* view = scrollView.Get()) view->SetVerticalNormalizedPosition(1);
    // Checked only after the old cards are gone, so a failed or empty answer clears the list
    // instead of leaving earlier prizes on it.
    if (!respostaCache || !cardTemplate) return;
    int meuUserId = Services().preferences.GetInt(SessionStore::kIdUsuario, -1);
    const auto& premios = respostaCache->premios;
    // With 35 per page and 80 prizes, page 2 starts at index 70 and stops at 79, where the list's
    // size ends the loop before the page is full.
    size_t inicio = size_t(paginaAtual) * size_t(itensPorPagina);
    for (size_t i = inicio; i < premios.size() && i < inicio + size_t(itensPorPagina); ++i) {
        // A null entry still takes up its place in the page, so such a page shows fewer cards
        // rather than borrowing one from the next.
        if (!premios[i]) continue;
        engine::GameObject* card = cardTemplate(&holder);
        if (!card) continue;
        card->SetName("Premio_" + std::to_string(premios[i]->id_premio));
        auto* ui = card->GetComponent<ResultadoPremioCardUI>();
        if (!ui) {
            engine::Log::Warning(
                "[ResultadosSceneManager] O cartão criado não tem ResultadoPremioCardUI.");
            continue;
        }
        // The callback runs long after this loop, so it captures the id by value and not a
        // reference into the cache, which a new answer would replace.
        int idPremio = premios[i]->id_premio;
        ui->onReivindicado = [this, idPremio](int idResultado, const std::string& data) {
            MarcarReivindicado(idPremio, idResultado, data);
        };
        ui->Setup(premios[i], meuUserId, [this](int id) { AbrirResultadosScene2PorPremio(id); });
    }
}

// Prize and result must both match. The loops do not stop at the first match, so a prize listed
// twice gets the date in both entries and a rebuilt page agrees with the claim.
void ResultadosSceneManager::MarcarReivindicado(int idPremio, int idResultado,
                                                const std::string& data) {
    if (!respostaCache) return;
    for (auto& premio : respostaCache->premios) {
        if (!premio || premio->id_premio != idPremio) continue;
        for (auto& v : premio->vencedores)
            if (v && v->id_resultado == idResultado) v->data_reivindicacao = data;
    }
}

void ResultadosSceneManager::AbrirResultadosScene2PorPremio(int idPremio) {
    ResultadosContext::AbrirRanking(GetWorld(), Services().preferences, idPremio, -1, false);
}

}  // namespace agente
