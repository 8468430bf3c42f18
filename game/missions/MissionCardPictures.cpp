// The mission card's pictures: the main picture, the loads through the image cache, the viewer.
#include "game/missions/MissionCardPictures.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "game/missions/ImageViewerPopup.h"
#include "game/missions/RemoteImageCache.h"
#include "game/net/ServerConfig.h"

namespace agente {

std::string MissionCardPictures::ResolverUrlImagem(const std::string& caminho) const {
    return RemoteImageCache::ResolverUrlImagem(caminho, ServerConfig::BaseUrl(Services().settings));
}

void MissionCardPictures::Setup(const PremioModelDTO* p, bool emVista) {
    premio_ = p;
    emVista_ = emVista;
    GarantirPopupViewer();
}

void MissionCardPictures::AplicarControlos() {
    ConfigurarCliqueImagem();
    MostrarImagemPrincipalOMaisRapidoPossivel();
    // Built after its pictures arrived: the first one there is its picture.
    std::vector<Sprite> validos = ObterSpritesValidos();
    if (!validos.empty()) MostrarImagem(spritesPremio[0] ? spritesPremio[0] : validos.front());
}

void MissionCardPictures::EntrarEmVista() {
    emVista_ = true;
    MostrarImagemPrincipalOMaisRapidoPossivel();
    if (!spritesPremio[0]) StartRoutine(PrecarregarImagensEmParalelo());
}

void MissionCardPictures::SairDeVista() {
    emVista_ = false;
    SoltarImagens();
}

void MissionCardPictures::SoltarImagens() {
    spritesPremio = {};
    if (auto* img = imgPremio.Get()) img->picture = placeholderImagem;
}

void MissionCardPictures::GarantirPopupViewer() {
    if (imageViewerPopup.Get()) return;
    imageViewerPopup = GetWorld().FindObjectOfType<ImageViewerPopup>(true);
}

void MissionCardPictures::ConfigurarCliqueImagem() {
    engine::Image* img = imgPremio.Get();
    if (!img) return;
    engine::Button* b = img->GetGameObject().GetComponent<engine::Button>();
    if (!b) b = img->GetGameObject().AddComponent<engine::Button>();
    b->onClick.RemoveAllListeners();
    engine::Handle<MissionCardPictures> self(this);
    b->onClick.AddListener([self] {
        if (auto* c = self.Get()) c->OnClickImagemPremio();
    });
    b->colors.SetAll(engine::Color::White());
    b->transition = engine::Selectable::Transition::None;
}

void MissionCardPictures::MostrarImagem(const Sprite& s) {
    if (auto* img = imgPremio.Get()) {
        img->picture = s;
        img->preserveAspect = true;
    }
}

void MissionCardPictures::MostrarImagemPrincipalOMaisRapidoPossivel() {
    if (!imgPremio.Get() || !premio_) return;
    Sprite s;
    if (RemoteImageCache::Of(Services()).TryGetSprite(ResolverUrlImagem(premio_->imagem1), &s)) {
        MostrarImagem(s);
        spritesPremio[0] = s;
    } else if (placeholderImagem) {
        MostrarImagem(placeholderImagem);
    }
}

engine::Routine MissionCardPictures::PrecarregarImagensEmParalelo(bool todas) {
    if (loadingImagens || !premio_) co_return;
    loadingImagens = true;
    // Cleared on every path, also when the card goes away mid-load.
    struct Flag {
        bool& f;
        ~Flag() { f = false; }
    } flag{loadingImagens};
    const PremioModelDTO& p = *premio_;
    const std::string* caminhos[] = {&p.imagem1, &p.imagem2, &p.imagem3,
                                     &p.imagem4, &p.imagem5, &p.imagem6};
    auto feitos = std::make_shared<std::array<bool, 6>>();
    engine::Handle<MissionCardPictures> self(this);
    if (!todas) {
        // The list's card needs one picture: the first that loads, tried in slot order, one
        // download at a time.
        for (int i = 0; i < 6; ++i) {
            std::string url = ResolverUrlImagem(*caminhos[i]);
            if (url.empty()) continue;
            Sprite s;
            if (!RemoteImageCache::Of(Services()).TryGetSprite(url, &s)) {
                engine::Routine load =
                    RemoteImageCache::Of(Services())
                        .LoadSprite(
                            Services(), url, [&s](Sprite got) { s = std::move(got); },
                            RemoteImageCache::kTimeoutSeconds);
                co_await load;
            }
            if (!s || s->Empty()) continue;
            if (!emVista_) co_return;  // out of view meanwhile: it keeps nothing
            spritesPremio = {};
            spritesPremio[size_t(i)] = s;
            MostrarImagem(s);
            co_return;
        }
        if (placeholderImagem && imgPremio.Get()) MostrarImagem(placeholderImagem);
        co_return;
    }
    for (int i = 0; i < 6; ++i) {
        std::string url = ResolverUrlImagem(*caminhos[i]);
        Sprite s;
        if (url.empty()) {
            (*feitos)[size_t(i)] = true;
        } else if (RemoteImageCache::Of(Services()).TryGetSprite(url, &s)) {
            spritesPremio[size_t(i)] = s;
            if (i == 0 && imgPremio.Get() && imgPremio->picture != s) MostrarImagem(s);
            (*feitos)[size_t(i)] = true;
        } else {
            StartRoutine(RemoteImageCache::Of(Services())
                             .LoadSprite(
                                 Services(), url,
                                 [self, i, feitos](Sprite got) {
                                     (*feitos)[size_t(i)] = true;
                                     auto* c = self.Get();
                                     // A card that went out of view meanwhile keeps nothing.
                                     if (!c || !c->emVista_) return;
                                     c->spritesPremio[size_t(i)] = got;
                                     if (i == 0 && got) c->MostrarImagem(got);
                                 },
                                 RemoteImageCache::kTimeoutSeconds));
        }
    }
    // A named awaitable: g++ 12 destroys a co_await temporary twice, which here released the
    // shared flags one time too many.
    engine::WaitUntil todasCarregadas([feitos] {
        for (bool f : *feitos)
            if (!f) return false;
        return true;
    });
    co_await todasCarregadas;
    std::vector<Sprite> validos = ObterSpritesValidos();
    if (!validos.empty())
        MostrarImagem(validos.front());
    else if (placeholderImagem && imgPremio.Get())
        MostrarImagem(placeholderImagem);
}

std::vector<MissionCardPictures::Sprite> MissionCardPictures::ObterSpritesValidos() const {
    std::vector<Sprite> out;
    for (const Sprite& s : spritesPremio)
        if (s && !s->Empty()) out.push_back(s);
    return out;
}

void MissionCardPictures::OnClickImagemPremio() {
    GarantirPopupViewer();
    ImageViewerPopup* viewer = imageViewerPopup.Get();
    if (!viewer) return;
    uint64_t abertura = viewer->AbrirLoading();
    // In view the card holds its first picture alone: the viewer takes all six, from the cache
    // or downloaded again.
    if (loadingImagens)
        StartRoutine(EsperarImagensEAbrir(abertura));
    else
        StartRoutine(CarregarEAbrir(abertura));
}

engine::Routine MissionCardPictures::CarregarEAbrir(uint64_t abertura) {
    engine::Routine load = PrecarregarImagensEmParalelo(true);
    co_await load;
    engine::Routine wait = EsperarImagensEAbrir(abertura);
    co_await wait;
}

// Fills the viewer this card's click opened in its loading state, unless the player closed it
// or opened it elsewhere meanwhile.
engine::Routine MissionCardPictures::EsperarImagensEAbrir(uint64_t abertura) {
    float contador = 0;
    while (true) {
        ImageViewerPopup* viewer = imageViewerPopup.Get();
        if (!viewer || viewer->Abertura() != abertura) co_return;
        std::vector<Sprite> validos = ObterSpritesValidos();
        if (!validos.empty()) {
            viewer->Abrir(std::move(validos), 0);
            co_return;
        }
        if (!(contador < 5)) co_return;  // gives up: the viewer stays in its loading state
        contador += 0.1f;
        co_await engine::WaitSeconds(0.1);
    }
}

}  // namespace agente
