// The image viewer's states and the fit of a picture to the canvas.
#include "game/missions/ImageViewerPopup.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace agente {

// Drives a picture viewer that is either closed, loading or showing one entry of a list. Awake
// wires the buttons and hides the panel; AbrirLoading then shows a waiting state, and Abrir
// supplies the pictures. Opening and closing both advance a counter, which lets a caller waiting
// to fill the viewer notice that its opening is no longer current. List changes and arrow steps
// end in MostrarImagem, which draws the current entry, updates the arrows and fits the picture to
// the canvas.
void ImageViewerPopup::Awake() {
    Ligar();
}

void ImageViewerPopup::Ligar() {
    engine::Handle<ImageViewerPopup> self(this);
    auto wire = [&self](engine::Button* b, void (ImageViewerPopup::*op)()) {
        if (!b) return;
        b->onClick.RemoveAllListeners();
        // The listener outlives this call, so it copies the handle and the method pointer rather
        // than keeping the outer lambda's reference.
        b->onClick.AddListener([self, op] {
            if (auto* v = self.Get()) (v->*op)();
        });
    };
    wire(btnPrev.Get(), &ImageViewerPopup::Anterior);
    wire(btnNext.Get(), &ImageViewerPopup::Seguinte);
    wire(btnFechar.Get(), &ImageViewerPopup::Fechar);
    if (auto* r = root.Get()) r->SetActive(false);
}

bool ImageViewerPopup::Aberto() const {
    auto* r = root.Get();
    // A viewer without a root counts as closed.
    return r && r->ActiveSelf();
}

uint64_t ImageViewerPopup::AbrirLoading() {
    ++abertura_;
    if (auto* r = root.Get()) r->SetActive(true);
    // Hides the picture left from the previous opening, which would otherwise show behind the
    // loading text.
    if (auto* img = imgVisualizacao.Get()) img->GetGameObject().SetActive(false);
    if (auto* t = txtLoading.Get()) {
        t->GetGameObject().SetActive(true);
        t->SetText("A carregar...");
    }
    if (auto* b = btnPrev.Get()) b->GetGameObject().SetActive(false);
    if (auto* b = btnNext.Get()) b->GetGameObject().SetActive(false);
    return abertura_;
}

void ImageViewerPopup::Abrir(std::vector<Sprite> lista, int indiceInicial) {
    // Returns before the counter moves, so an empty list leaves a pending loading state valid.
    if (lista.empty()) return;
    // Filling the viewer counts as a new opening: if AbrirLoading gave 4, this makes it 5, and
    // anything still waiting on 4 stops.
    ++abertura_;
    AtualizarLista(std::move(lista), indiceInicial);
    if (auto* r = root.Get()) r->SetActive(true);
    // Draws again with the panel active, since AtualizarLista may have drawn while it was hidden.
    MostrarImagem();
}

void ImageViewerPopup::AtualizarLista(std::vector<Sprite> lista, int indiceInicial) {
    if (lista.empty()) return;
    imagens = std::move(lista);
    // For three pictures, index 7 becomes 2 and -1 becomes 0. The empty check above matters here,
    // because std::clamp needs its upper bound not to be below the lower one.
    indiceAtual = std::clamp(indiceInicial, 0, int(imagens.size()) - 1);
    MostrarImagem();
}

void ImageViewerPopup::Fechar() {
    // Advancing the number on close keeps a late picture from reopening the panel.
    ++abertura_;
    if (auto* r = root.Get()) r->SetActive(false);
}

void ImageViewerPopup::Anterior() {
    if (indiceAtual <= 0) return;
    --indiceAtual;
    MostrarImagem();
}

void ImageViewerPopup::Seguinte() {
    // Written as a sum so that an empty list also stops here: 0 + 1 >= 0.
    if (indiceAtual + 1 >= int(imagens.size())) return;
    ++indiceAtual;
    MostrarImagem();
}

// An arrow at the end of the list stays active as an object but cannot be pressed and loses its
// label, so only its text disappears.
void ImageViewerPopup::Seta(engine::Button* botao, engine::Text* texto, bool ativa,
                            const char* rotulo) {
    if (botao) {
        botao->GetGameObject().SetActive(true);
        botao->interactable = ativa;
    }
    if (texto) texto->SetText(ativa ? rotulo : "");
}

void ImageViewerPopup::MostrarImagem() {
    engine::Image* img = imgVisualizacao.Get();
    // `imagens` and `indiceAtual` are public, so the index is checked again before use.
    if (!img || imagens.empty() || indiceAtual < 0 || indiceAtual >= int(imagens.size())) return;
    const Sprite& picture = imagens[size_t(indiceAtual)];
    // An empty picture leaves the screen as it was, including a visible loading text.
    if (!picture || picture->Empty()) return;
    if (auto* t = txtLoading.Get()) t->GetGameObject().SetActive(false);
    img->GetGameObject().SetActive(true);
    img->picture = picture;
    img->preserveAspect = true;
    // With three pictures, index 0 enables only next, index 1 both, and index 2 only previous.
    Seta(btnPrev.Get(), txtPrev.Get(), indiceAtual > 0, "<");
    Seta(btnNext.Get(), txtNext.Get(), indiceAtual < int(imagens.size()) - 1, ">");
    auto* rect = engine::RectTransform::Of(img->GetGameObject());
    engine::Canvas* canvas = rect ? rect->RootCanvas() : nullptr;
    // Without a root canvas there is nothing to fit to, and the rectangle keeps its size.
    if (rect && canvas)
        rect->SetSize(
            TamanhoAjustado({float(picture->width), float(picture->height)}, canvas->Size()));
}

// Uses the smaller of the two ratios so that both sides fit. A 1000 by 500 picture on a 1920 by
// 1080 canvas gives 1.5744 and 1.7712, so it is drawn at about 1574 by 787.
engine::Vector2f ImageViewerPopup::TamanhoAjustado(engine::Vector2f picture,
                                                   engine::Vector2f canvas) {
    // Avoids dividing by zero for a picture without a size.
    if (picture.x <= 0 || picture.y <= 0) return picture;
    // Enlarged as well as reduced: a viewer showing a small picture at its own pixel size would
    // show it smaller than the page it was opened from.
    float s = std::min(0.82f * canvas.x / picture.x, 0.82f * canvas.y / picture.y);
    return {picture.x * s, picture.y * s};
}

}  // namespace agente
