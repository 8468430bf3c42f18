// The mission list: loading flow, free-attempt sync, rendering and preload.
#include "game/missions/JogarSceneManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/WallClock.h"
#include "engine/net/Reachability.h"
#include "engine/scene/World.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/LayoutRebuilder.h"
#include "game/missions/MissionCardUI.h"
#include "game/missions/PremiosApiService.h"
#include "game/missions/PremiosRuntimeStore.h"
#include "game/missions/RemoteImageCache.h"
#include "game/missions/TentativasGratisApi.h"
#include "game/net/ApiResultHolder.h"
#include "game/net/ServerConfig.h"
#include "game/session/SessionStore.h"

namespace agente {

// Loads the prize list and keeps a scrolling column of mission cards up to date. Start prepares
// the request queue and runs FluxoCarregamento, which shows a valid cached list first and then
// asks the server in either case. Both paths fetch the free-attempt counts before Renderizar
// builds the cards, so the cards can read them from the maps here. Each rendering restarts two
// routines, one that refreshes the cards every second and one that hands out turns for their state
// requests. LateUpdate tracks which cards are in view, which also limits the refresh.
void JogarSceneManager::DeclareSettings(engine::Settings& settings) {
    settings.Declare(kPedidosEmCursoSetting, "4",
                     "Mission-state requests the mission list's cards may have in flight at once");
}

JogarSceneManager::JogarSceneManager() = default;

void JogarSceneManager::Start() {
    // Declared before the setting is read below; the fallback of 4 there matches the declared
    // default.
    DeclareSettings(Services().settings);
    // A base address set beforehand is kept; only an empty one is filled from the settings.
    if (apiBaseUrl.empty()) apiBaseUrl = ServerConfig::BaseUrl(Services().settings);
    // Must exist before the loading flow starts, because Renderizar starts the state requests only
    // when there is a queue.
    filaEstados_ =
        std::make_shared<RequestSlots>(Services().settings.GetInt(kPedidosEmCursoSetting, 4));
    if (auto* b = btnVoltar.Get()) {
        engine::Handle<JogarSceneManager> self(this);
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([self] {
            if (auto* m = self.Get()) m->Voltar();
        });
    }
    AtualizarTxtTokens();
    MostrarCarregamento(true);
    StartRoutine(FluxoCarregamento());
}

void JogarSceneManager::MostrarCarregamento(bool visivel) {
    engine::Text* label = txtCarregamento.Get();
    if (!label) return;
    // The text is set before the label is activated, so it does not appear with an old text.
    if (visivel) label->SetText(kTextoCarregamento);
    if (label->GetGameObject().ActiveSelf() != visivel) label->GetGameObject().SetActive(visivel);
}

void JogarSceneManager::AtualizarTxtTokens() {
    auto* label = txtTokens.Get();
    if (!label) return;
    label->SetText(SessionStore::TextoSaldo(SessionStore(Services().preferences).Saldo()));
}

bool JogarSceneManager::TemInternet() const {
    return Services().reachability.IsReachable();
}

engine::Routine JogarSceneManager::IniciarMissao(engine::World& world, int idUsuario, int idPremio,
                                                 OnInicio onDone) {
    // Without a start function the caller gets an empty routine and onDone is not called.
    if (!iniciarMissao) return {};
    return iniciarMissao(world, idUsuario, idPremio, std::move(onDone));
}

void JogarSceneManager::AbrirRankingProvisorio(int idPremio) {
    if (abrirRankingProvisorio) abrirRankingProvisorio(idPremio);
}

std::string JogarSceneManager::ResolverUrlImagem(const std::string& caminho) const {
    return RemoteImageCache::ResolverUrlImagem(caminho, apiBaseUrl);
}

void JogarSceneManager::AbrirRegras() {
    GetWorld().LoadScene(SceneNames::kRegrasScene);
}

void JogarSceneManager::Voltar() {
    GetWorld().LoadScene(nomeMainMenuScene);
}

bool JogarSceneManager::PremioEhGratis(const PremioModelDTO* premio) const {
    return premio && premio->EhTreinoGratis();
}

bool JogarSceneManager::TentativasGratisServidorCarregadas(int idPremio) const {
    return tentativasGratisCarregadas.count(idPremio) > 0;
}

// An id without an entry gets the full daily limit, and a negative count from the server reads as
// 0.
int JogarSceneManager::ObterTentativasPremioGratisRestantes(int idPremio) const {
    auto it = tentativasGratisRestantesServidor.find(idPremio);
    return it == tentativasGratisRestantesServidor.end() ? tentativasPremioGratisPorDia
                                                         : std::max(0, it->second);
}

int JogarSceneManager::ObterTentativasPremioGratisUsadasHoje(int idPremio) const {
    auto it = tentativasGratisUsadasServidor.find(idPremio);
    // A missing or negative count reads as 0 attempts used.
    return it != tentativasGratisUsadasServidor.end() && it->second >= 0 ? it->second : 0;
}

// Until the count for this prize is loaded, play is allowed and the decision is left to the
// server; afterwards at least one attempt must remain.
bool JogarSceneManager::PodeJogarPremioGratis(int idPremio) const {
    return !TentativasGratisServidorCarregadas(idPremio) ||
           ObterTentativasPremioGratisRestantes(idPremio) > 0;
}

// Counts an attempt locally so the cards need not ask the server again. With a limit of 3 and 1
// used, it stores 2 used and 1 remaining. Remaining is worked out from the limit, not by lowering
// the stored value, and stops at 0.
void JogarSceneManager::RegistarTentativaPremioGratis(int idPremio) {
    // With no loaded count there is nothing to add to, and writing one would invent a total.
    if (!TentativasGratisServidorCarregadas(idPremio)) return;
    int usadas = ObterTentativasPremioGratisUsadasHoje(idPremio) + 1;
    int restantes = std::max(0, tentativasPremioGratisPorDia - usadas);
    tentativasGratisUsadasServidor[idPremio] = usadas;
    tentativasGratisRestantesServidor[idPremio] = restantes;
    engine::Log::Info(
        "[JogarScene] Tentativa grátis sincronizada localmente após sucesso API. "
        "Premio=" +
        std::to_string(idPremio) + " | usadasHoje=" + std::to_string(usadas) +
        " | restantes=" + std::to_string(restantes));
}

// Reads the cards from the content's direct children and skips children that have no card
// component.
std::vector<MissionCardUI*> JogarSceneManager::Cards() const {
    std::vector<MissionCardUI*> out;
    if (auto* parent = contentParent.Get())
        for (auto* child : parent->GetGameObject().Children())
            if (auto* card = child->GetComponent<MissionCardUI>()) out.push_back(card);
    return out;
}

engine::Routine JogarSceneManager::FluxoCarregamento() {
    bool mostrouCache = false;
    if (usarCacheLocalSeExistir &&
        PremiosRuntimeStore::Of(Services()).TemCacheValida(60, Services().clock)) {
        engine::Log::Info("[JogarScene] Usar prémios em cache.");
        auto lista = PremiosRuntimeStore::Of(Services()).Get();
        if (!lista->empty()) {
            // Runs alongside the flow, so the cards do not wait for their pictures.
            if (precarregarImagens) StartRoutine(PrecarregarImagens(lista));
            // Awaited before rendering because the cards may ask for the attempt counts as soon as
            // they are set up. Keep the routine in a named variable, since g++ 12 destroys a
            // co_await temporary twice.
            engine::Routine sync = SincronizarTentativasGratis(lista);
            co_await sync;
            Renderizar(lista);
            // Stays false for an empty cached list, so a server failure is then treated as having
            // nothing to show.
            mostrouCache = true;
        }
    }
    // Runs even after a cached list was shown, so the cache only bridges the wait. The argument
    // says whether a failure may clear the cards.
    engine::Routine servidor = CarregarDoServidor(!mostrouCache);
    co_await servidor;
    // Renderizar hides the label only when it has prizes; this covers empty lists and failures.
    MostrarCarregamento(false);
    carregamentoTerminado_ = true;
}

engine::Routine JogarSceneManager::CarregarDoServidor(bool mostrarFalhaSeNaoHouverNada) {
    const PremiosApiService* api = PremiosApiService::Instance(GetWorld());
    if (!api) {
        engine::Log::Error("[JogarScene] PremiosApiService.Instance está NULL.");
        co_return;
    }
    // Lives in the coroutine's frame, so it is still there when the answer is delivered during the
    // wait.
    ApiResultHolder<std::vector<PremioModelDTO>> result;
    engine::Routine pedido = api->GetPremios(result.Callback());
    co_await pedido;
    // Tells a request that ended without reporting apart from one that reported a failure.
    if (!result.finished) {
        engine::Log::Error("[JogarScene] A chamada dos prémios não terminou corretamente.");
        co_return;
    }
    if (result.ok && result.answer) {
        // One shared list serves the store, the preload, the attempt sync and the cards, so they
        // all see the same objects.
        auto lista = std::make_shared<std::vector<PremioModelDTO>>(std::move(*result.answer));
        PremiosRuntimeStore::Of(Services()).Set(lista, Services().clock);
        if (precarregarImagens) StartRoutine(PrecarregarImagens(lista));
        engine::Routine sync = SincronizarTentativasGratis(lista);
        co_await sync;
        Renderizar(lista);
        co_return;
    }
    engine::Log::Error("[JogarScene] Falha ao carregar prémios da API: " + result.message);
    // After a failure, cards from the cache stay on screen; only when none were shown is the
    // content cleared.
    if (mostrarFalhaSeNaoHouverNada) RemoverCards();
}

engine::Routine JogarSceneManager::SincronizarTentativasGratis(
    std::shared_ptr<std::vector<PremioModelDTO>> lista) {
    const TentativasGratisApi* api = TentativasGratisApi::GetOrCreateInstance(GetWorld());
    if (!api || !lista) co_return;
    // Emptied before the first wait, so while requests are pending a prize not yet answered counts
    // as not loaded and may be played.
    tentativasGratisRestantesServidor.clear();
    tentativasGratisUsadasServidor.clear();
    tentativasGratisCarregadas.clear();
    // By id, not by reference: the list may be replaced while a request waits.
    std::vector<int> gratis;
    for (const PremioModelDTO& p : *lista)
        if (p.EhTreinoGratis()) gratis.push_back(p.id_premio);
    // One request at a time; rendering waits for the whole loop, so each free prize adds its round
    // trip to the delay.
    for (int id : gratis) {
        ApiResultHolder<TentativasGratisApi::TentativasGratisResponse> r;
        engine::Routine pedido = api->GetTentativas(id, r.Callback());
        co_await pedido;
        // Both the transport result and the answer's own ok must hold before the numbers are used.
        if (r.finished && r.ok && r.answer && r.answer->ok) {
            tentativasGratisUsadasServidor[id] = r.answer->tentativas_usadas;
            tentativasGratisRestantesServidor[id] = r.answer->tentativas_restantes;
            tentativasGratisCarregadas.insert(id);
            // The limit is shared by all free prizes, so the last good answer sets it.
            tentativasPremioGratisPorDia = r.answer->limite_tentativas_diarias;
        } else {
            // A failed request still marks the prize as loaded, with the full limit remaining. If
            // an earlier answer set the limit to 3, this prize shows 3 left, and local attempts
            // are counted from there.
            tentativasGratisUsadasServidor[id] = 0;
            tentativasGratisRestantesServidor[id] = tentativasPremioGratisPorDia;
            tentativasGratisCarregadas.insert(id);
            engine::Log::Warning(
                "[JogarScene] Falha ao obter tentativas grátis do servidor para o "
                "prémio " +
                std::to_string(id) + ". Vai usar fallback visual e deixar o backend validar.");
        }
    }
}

void JogarSceneManager::RemoverCards() {
    auto* parent = contentParent.Get();
    if (!parent) return;
    // A copy of the child list, so destroying objects cannot disturb the iteration.
    std::vector<engine::GameObject*> children = parent->GetGameObject().Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) GetWorld().Destroy(*it);
}

void JogarSceneManager::Renderizar(const std::shared_ptr<std::vector<PremioModelDTO>>& lista) {
    // Done before the empty check, so an empty list also clears the old cards.
    RemoverCards();
    if (!lista || lista->empty()) {
        engine::Log::Warning("[JogarScene] Não existem prémios para mostrar.");
        return;
    }
    // Each card is set up with a raw pointer into this vector, so the list is held here while its
    // cards are shown. It must not be resized in that time.
    listaMostrada_ = lista;
    cardsMostrados_.clear();
    // Forces a new measurement. Otherwise a new list with the same number of cards and the same
    // height would keep the old places.
    vista_.Clear();
    // Hidden here so that cached cards are not covered by the loading text while the server is
    // still being asked.
    MostrarCarregamento(false);
    auto* parent = contentParent.Get();
    for (PremioModelDTO& p : *lista) {
        if (!missionCardTemplate || !parent) return;
        MissionCardUI* card = missionCardTemplate(&parent->GetGameObject(), p);
        // A template that gives no card is skipped, so positions in cardsMostrados_ count cards
        // made, not prizes in the list.
        if (!card) continue;
        card->Setup(&p, this);
        cardsMostrados_.emplace_back(card);
    }
    // The layout is settled before scrolling, so the position applies to the new content's height.
    engine::LayoutRebuilder::ForceRebuild(parent->GetGameObject());
    if (auto* scroll = scrollRect.Get()) scroll->SetVerticalNormalizedPosition(1);
    // Rendering can happen twice, from the cache and then from the server. Without stopping the
    // old routine, each card would be refreshed twice a second.
    if (rotinaTick_) StopRoutine(rotinaTick_);
    rotinaTick_ = StartRoutine(TicarCards());
    if (rotinaEstados_) StopRoutine(rotinaEstados_);
    // Without a queue no turns are handed out, and 0 records that no routine is running.
    rotinaEstados_ = filaEstados_ ? StartRoutine(PedirEstados()) : 0;
}

engine::Routine JogarSceneManager::PedirEstados() {
    // Walks the cards from first to last and joins the queue for one card at a time, so the upper
    // cards ask first.
    for (size_t i = 0; i < cardsMostrados_.size(); ++i) {
        RequestSlots::Ticket vez = RequestSlots::Join(filaEstados_);
        // The ticket is captured by reference, which is valid because it lives in this coroutine's
        // frame during the wait.
        engine::WaitUntil suaVez([&vez] { return vez.Granted(); });
        // The card is looked up only after the wait, as it may have been destroyed while its turn
        // was pending.
        co_await suaVez;
        // A card gone meanwhile gives its turn back as the ticket goes.
        if (MissionCardUI* card = cardsMostrados_[i].Get()) card->PedirEstado(std::move(vez));
    }
}

engine::Routine JogarSceneManager::TicarCards() {
    while (true) {
        // The run in view once the view is measured (the rest stand still until they come back
        // into view); before that, or when the places do not fall down the list, every card that
        // shows its content.
        const bool porVista =
            vista_.Measured() && vista_.Ordered() && vista_.Count() == cardsMostrados_.size();
        // The range is half open: a view of (2, 6) refreshes cards 2 to 5.
        const size_t inicio = porVista ? vista_.Shown().first : 0;
        const size_t fim = porVista ? vista_.Shown().second : cardsMostrados_.size();
        for (size_t i = inicio; i < fim; ++i)
            if (MissionCardUI* card = cardsMostrados_[i].Get(); card && card->ConteudoVisivel())
                card->AtualizarUI();
        co_await engine::WaitSeconds(1);
    }
}

void JogarSceneManager::MedirCards() {
    vista_.Clear();
    for (const auto& handle : cardsMostrados_) {
        MissionCardUI* card = handle.Get();
        auto* rect = card ? engine::RectTransform::Of(card->GetGameObject()) : nullptr;
        // A missing card adds an empty rectangle, so indices stay aligned with cardsMostrados_ and
        // the count matches. A shorter list would make LateUpdate measure again every frame.
        vista_.Add(rect ? rect->RectInParent() : engine::UiRect{});
    }
}

// Runs after the frame's updates and switches the content of cards on or off as they enter or
// leave the view.
void JogarSceneManager::LateUpdate() {
    engine::ScrollView* scroll = scrollRect.Get();
    engine::RectTransform* content = contentParent.Get();
    if (!scroll || !content || cardsMostrados_.empty()) return;
    engine::RectTransform* viewport = scroll->viewport.Get();
    // A scroll view without its own viewport uses its own rectangle.
    if (!viewport) viewport = engine::RectTransform::Of(scroll->GetGameObject());
    if (!viewport) return;
    const engine::UiRect dentro = content->RectInParent();  // in the viewport's space
    // The cards' places are measured once per list (and again if the list's height changes); a
    // frame whose scroll offset did not move costs nothing more.
    if (vista_.Count() != cardsMostrados_.size() || dentro.height != alturaConteudo_) {
        MedirCards();
        alturaConteudo_ = dentro.height;
    }
    // The index passed back is the order in which MedirCards added the places, so it leads
    // straight to the card.
    vista_.Update(dentro.y, viewport->RectInParent().height, [this](size_t i, bool visivel) {
        if (MissionCardUI* card = cardsMostrados_[i].Get()) card->MostrarConteudo(visivel);
    });
}

engine::Routine JogarSceneManager::PrecarregarImagens(
    std::shared_ptr<std::vector<PremioModelDTO>> lista) {
    if (!lista) co_return;
    // The addresses are collected before the first wait, so the loop below no longer depends on
    // the prizes.
    std::vector<std::string> urls;
    for (const PremioModelDTO& p : *lista) {
        const std::string* caminhos[] = {&p.imagem1, &p.imagem2, &p.imagem3,
                                         &p.imagem4, &p.imagem5, &p.imagem6};
        // A free training prize preloads all six pictures, any other only its first.
        int n = p.EhTreinoGratis() ? 6 : 1;
        for (int i = 0; i < n; ++i) urls.push_back(ResolverUrlImagem(*caminhos[i]));
    }
    for (const std::string& url : urls) {
        // Checked just before each load, so a picture cached meanwhile by another load, or listed
        // twice, is not fetched again.
        if (url.empty() || RemoteImageCache::Of(Services()).TryGetSprite(url)) continue;
        engine::Routine load =
            RemoteImageCache::Of(Services())
                .LoadSprite(Services(), url, nullptr, RemoteImageCache::kTimeoutSeconds);
        // Pictures load one after another, which keeps the preload to one download at a time; the
        // timeout limits how long one can hold up the rest.
        co_await load;
    }
}

}  // namespace agente
