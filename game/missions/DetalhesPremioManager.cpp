// The prize detail: the prize's figures, pictures, viewer and way back.
#include "game/missions/DetalhesPremioManager.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/util/DateText.h"
#include "engine/util/MoneyText.h"
#include "game/missions/ImageViewerPopup.h"
#include "game/missions/PremioDetalheApi.h"
#include "game/missions/PremioDetalheContext.h"
#include "game/missions/RemoteImageCache.h"
#include "game/missions/TextoAjustado.h"
#include "game/missions/ThumbClickHandler.h"
#include "game/nav/SceneNames.h"
#include "game/net/ServerConfig.h"

namespace agente {

// The prize's name alone: its id is the server's business.
std::string DetalhesPremioManager::TextoTitulo(int id, const std::string& nome) {
    (void)id;
    return nome;
}

std::string DetalhesPremioManager::TextoValor(float valor) {
    return "Valor: " + engine::FormatEuros(valor);
}

// Wires the controls first and starts the load last. The listeners hold a handle rather than
// `this`, so a click that arrives after the component is gone finds null and does nothing.
void DetalhesPremioManager::Start() {
    engine::Handle<DetalhesPremioManager> self(this);
    if (auto* b = btnVoltar.Get()) {
        // Clearing first keeps one listener per button, otherwise a single tap could run the
        // action twice.
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([self] {
            if (auto* m = self.Get()) m->OnClickVoltar();
        });
    }
    // A viewer that is already wired wins over the search. If none is found either,
    // OnClickImagemGrande simply returns.
    if (!imageViewerPopup.Get())
        imageViewerPopup = GetWorld().FindObjectOfType<ImageViewerPopup>(true);
    // Thumbnails are indexed from 0 but slots from 1: imgThumb[0] is configured as slot 1, which
    // MostrarImagem looks up in sprites[1].
    for (int i = 0; i < 6; ++i) {
        engine::Image* thumb = imgThumb[size_t(i)].Get();
        if (!thumb) continue;
        thumb->raycastTarget = true;
        auto* handler = thumb->GetGameObject().GetComponent<ThumbClickHandler>();
        // An existing handler is reused, so a thumbnail does not end up with two that both react
        // to a tap.
        if (!handler) handler = thumb->GetGameObject().AddComponent<ThumbClickHandler>();
        handler->Configurar(this, i + 1);
    }
    // The large picture is made tappable by putting a button on the same object, added only if it
    // has none.
    if (engine::Image* grande = imgGrande.Get()) {
        auto* b = grande->GetGameObject().GetComponent<engine::Button>();
        if (!b) b = grande->GetGameObject().AddComponent<engine::Button>();
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([self] {
            if (auto* m = self.Get()) m->OnClickImagemGrande();
        });
        // White state colours and no transition keep the button from tinting or swapping the
        // picture it sits on.
        b->colors.SetAll(engine::Color::White());
        b->transition = engine::Selectable::Transition::None;
    }
    CarregarDetalhe();
}

// The same label serves as title and status line, so loading and error messages are replaced by
// the prize's name once it arrives.
void DetalhesPremioManager::Titulo(const std::string& texto) {
    TextoAjustado::Definir(txtIdNome.Get(), texto);
}

void DetalhesPremioManager::AplicarSprite(engine::Image* img, const Sprite& s) {
    // A null sprite leaves the image as it was instead of blanking it, so an unset placeholder
    // keeps the current picture.
    if (!img || !s) return;
    img->picture = s;
    img->preserveAspect = true;
    img->color = engine::Color::White();
}

// Validates the prize id and the API before asking for anything. Each early exit puts its message
// in the title and the placeholder in the large picture, and no request is sent.
void DetalhesPremioManager::CarregarDetalhe() {
    int id = PremioDetalheContext::Of(Services()).Resolver(Services().preferences);
    if (id <= 0) {
        Titulo("Prémio inválido.");
        AplicarSprite(imgGrande.Get(), placeholderGrande);
        return;
    }
    const PremioDetalheApi* api = PremioDetalheApi::Instance(GetWorld());
    if (!api) {
        Titulo("Erro: PremioDetalheApi não encontrado.");
        AplicarSprite(imgGrande.Get(), placeholderGrande);
        return;
    }
    Titulo("A carregar prémio...");
    // Placeholders go in before the request. The large one also acts as a marker: the image loader
    // compares against placeholderGrande to tell whether a real picture has been shown yet.
    for (auto& thumb : imgThumb) AplicarSprite(thumb.Get(), placeholderThumb);
    AplicarSprite(imgGrande.Get(), placeholderGrande);
    engine::Handle<DetalhesPremioManager> self(this);
    // The answer comes back through a handle, so one that arrives after this component is gone is
    // dropped.
    StartRoutine(api->GetPremioDetalhe(
        id, [self](bool ok, std::optional<PremioDetalheDTO> p, const std::string& msg) {
            if (auto* m = self.Get()) m->OnPremioRecebido(ok, std::move(p), msg);
        }));
}

void DetalhesPremioManager::OnPremioRecebido(bool ok, std::optional<PremioDetalheDTO> p,
                                             const std::string& msg) {
    // An ok answer without a prize counts as a failure too. premioAtual is left untouched in that
    // case and no image load starts.
    if (!ok || !p) {
        Titulo("Prémio não encontrado.");
        AplicarSprite(imgGrande.Get(), placeholderGrande);
        engine::Log::Warning("[DetalhesPremioManager] " + msg);
        return;
    }
    // Stored before use because the image routine reads premioAtual. `d` refers into it, so it
    // must not outlive a replacement of the stored prize.
    premioAtual = std::move(p);
    const PremioDetalheDTO& d = *premioAtual;
    Titulo(TextoTitulo(d.id_premio, d.nome_premio));
    if (auto* t = txtValor.Get()) t->SetText(TextoValor(d.valor_premio));
    if (auto* t = txtInscritos.Get())
        t->SetText("Inscritos: " + std::to_string(d.contador_inscricoes) + " / " +
                   std::to_string(d.numero_inscricoes) + " mínimo");
    if (auto* t = txtInicio.Get())
        t->SetText("Começa a: " + engine::FormatDateTimeTextPt(d.data_inicio));
    if (auto* t = txtFim.Get())
        t->SetText("Termina a: " + engine::FormatDateTimeTextPt(d.data_termino));
    if (auto* t = txtCustoTokens.Get())
        t->SetText("Custo de tokens: " + std::to_string(d.custo_tokens));
    if (auto* t = txtDescricaoTexto.Get()) {
        t->wrap = true;
        t->SetText(d.descricao);
    }
    if (auto* s = scrollDescricao.Get()) {
        // The layout is rebuilt first so that the scroll position is applied to the height of the
        // new description, not the previous one.
        engine::LayoutRebuilder::ForceRebuild(s->GetGameObject());
        s->SetVerticalNormalizedPosition(1);
    }
    // Reads the same preference as OnClickVoltar, which keeps the caption in step with the scene
    // the button opens.
    if (auto* t = txtBtnVoltar.Get())
        t->SetText(PremioDetalheContext::VoltarResultados(Services().preferences)
                       ? "Voltar a Resultados"
                       : "Voltar");
    StartRoutine(CarregarTodasAsImagensEmParalelo());
}

// A thumbnail sits in a frame of its own (its parent): a slot without a picture hides both.
void DetalhesPremioManager::MostrarMoldura(engine::Image* thumb, bool visivel) {
    if (!thumb) return;
    // Without a parent the thumbnail's own object is switched instead.
    engine::GameObject& alvo =
        thumb->GetGameObject().Parent() ? *thumb->GetGameObject().Parent() : thumb->GetGameObject();
    if (alvo.ActiveSelf() != visivel) alvo.SetActive(visivel);
}

// Starts one load per slot without awaiting it, then waits on a shared set of flags until all six
// slots have reported, whether with a picture, without one or from the cache. Only then is the
// large picture settled.
engine::Routine DetalhesPremioManager::CarregarTodasAsImagensEmParalelo() {
    imagensCarregadas_ = false;
    if (!premioAtual) co_return;
    // Value-initialised, so each flag starts false; index 0 is unused. Ownership is shared because
    // a load's callback can run after this routine or component has gone.
    auto feitos = std::make_shared<std::array<bool, 7>>();
    engine::Handle<DetalhesPremioManager> self(this);
    std::string base = ServerConfig::BaseUrl(Services().settings);
    // `slot` indexes sprites and the flags directly, while the prize's images and the thumbnails
    // use slot - 1.
    for (int slot = 1; slot <= 6; ++slot) {
        std::string url = RemoteImageCache::ResolverUrlImagem(premioAtual->Imagem(slot - 1), base);
        engine::Image* thumb = imgThumb[size_t(slot - 1)].Get();
        Sprite s;
        MostrarMoldura(thumb, !url.empty());
        // An empty slot is marked done at once, otherwise the wait below would never end.
        if (url.empty()) {
            (*feitos)[size_t(slot)] = true;
        } else if (RemoteImageCache::Of(Services()).TryGetSprite(url, &s)) {
            // A cache hit fills the slot immediately and, as long as the large picture still shows
            // its placeholder, that one too.
            sprites[size_t(slot)] = s;
            AplicarSprite(thumb, s);
            if (imgGrande.Get() && imgGrande->picture == placeholderGrande)
                AplicarSprite(imgGrande.Get(), s);
            (*feitos)[size_t(slot)] = true;
        } else {
            // Started, not awaited, so the loop moves on to the next slot and the downloads
            // overlap.
            StartRoutine(RemoteImageCache::Of(Services())
                             .LoadSprite(
                                 Services(), url,
                                 [self, slot, feitos](Sprite got) {
                                     (*feitos)[size_t(slot)] = true;
                                     // The flag is set before this check, so a slot counts as
                                     // reported even when the component is gone.
                                     auto* m = self.Get();
                                     if (!m) return;
                                     // A failed load stores null, which the later searches skip.
                                     m->sprites[size_t(slot)] = got;
                                     // A picture that did not arrive leaves no blank box behind.
                                     m->MostrarMoldura(m->imgThumb[size_t(slot - 1)].Get(),
                                                       bool(got));
                                     if (!got) return;
                                     m->AplicarSprite(m->imgThumb[size_t(slot - 1)].Get(), got);
                                     engine::Image* g = m->imgGrande.Get();
                                     // The first picture to arrive replaces the placeholder; later
                                     // arrivals find a real picture there and leave it.
                                     if (g && (!g->picture || g->picture == m->placeholderGrande))
                                         m->AplicarSprite(g, got);
                                 },
                                 RemoteImageCache::kTimeoutSeconds));
        }
    }
    // A named awaitable: g++ 12 destroys a co_await temporary twice, which here released the
    // shared flags one time too many.
    engine::WaitUntil todasCarregadas([feitos] {
        // One unreported slot is enough to keep waiting.
        for (int i = 1; i <= 6; ++i)
            if (!(*feitos)[size_t(i)]) return false;
        return true;
    });
    co_await todasCarregadas;
    // Arrival order is random, so the final choice goes by slot: if slot 3 came first and slot 1
    // later, slot 1 ends up large. With no usable picture the placeholder is used.
    Sprite primeiro;
    for (int i = 1; i <= 6 && !primeiro; ++i)
        if (sprites[size_t(i)] && !sprites[size_t(i)]->Empty()) primeiro = sprites[size_t(i)];
    AplicarSprite(imgGrande.Get(), primeiro ? primeiro : placeholderGrande);
    // Set last, so ImagensCarregadas turns true only after the large picture has been settled.
    imagensCarregadas_ = true;
}

void DetalhesPremioManager::MostrarImagem(int idx) {
    engine::Image* grande = imgGrande.Get();
    if (!grande) return;
    // The range test comes first and short-circuits, so an index such as 0 or 7 never reaches the
    // array lookup and gives the placeholder.
    bool valido = idx >= 1 && idx <= 6 && sprites[size_t(idx)] && !sprites[size_t(idx)]->Empty();
    AplicarSprite(grande, valido ? sprites[size_t(idx)] : placeholderGrande);
}

void DetalhesPremioManager::OnClickImagemGrande() {
    ImageViewerPopup* viewer = imageViewerPopup.Get();
    if (!viewer) return;
    // AbrirLoading runs before the routine starts and shows the loading panel at once; its number
    // ties this wait to this click.
    StartRoutine(EsperarEAbrirViewer(viewer->AbrirLoading()));
}

// Fills the viewer the click opened in its loading state, unless the player closed it or opened
// it again meanwhile (each click waits for its own opening).
engine::Routine DetalhesPremioManager::EsperarEAbrirViewer(uint64_t abertura) {
    // Adds up the waits, not measured time, so the limit of 5 is approximate.
    float contador = 0;
    while (true) {
        // Rebuilt on each pass because pictures may arrive between passes. Gaps are closed up:
        // with slots 2 and 5 loaded and slot 5 shown large, the list has two entries and posicao
        // is 1.
        std::vector<Sprite> validos;
        int posicao = 0;
        engine::Image* grande = imgGrande.Get();
        for (int i = 1; i <= 6; ++i) {
            const Sprite& s = sprites[size_t(i)];
            if (!s || s->Empty()) continue;
            // Compares pointers, not contents. While the large picture is the placeholder nothing
            // matches and the viewer starts at 0.
            if (grande && grande->picture == s) posicao = int(validos.size());
            validos.push_back(s);
        }
        ImageViewerPopup* viewer = imageViewerPopup.Get();
        // The viewer is fetched anew after each wait, since it may have been destroyed or moved to
        // another opening number meanwhile.
        if (!viewer || viewer->Abertura() != abertura) co_return;
        // One usable picture is enough to open; pictures that arrive later are not added to this
        // opening.
        if (!validos.empty()) {
            viewer->Abrir(std::move(validos), posicao);
            co_return;
        }
        // Tested after the pictures, so the last pass still gets its chance to open before the
        // viewer is closed.
        if (!(contador < 5)) {
            viewer->Fechar();
            co_return;
        }
        contador += 0.1f;
        co_await engine::WaitSeconds(0.1);
    }
}

void DetalhesPremioManager::OnClickVoltar() {
    bool resultados = PremioDetalheContext::VoltarResultados(Services().preferences);
    GetWorld().LoadScene(resultados ? SceneNames::kResultadosScene2 : SceneNames::kJogarScene);
}

}  // namespace agente
