// The image viewer: a panel over the screen that shows a prize's pictures one at a time, fitted
// within 82% of the canvas and never enlarged, with previous and next arrows that stop at the
// ends, a close button and a loading state for while the pictures are still on their way.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/input/Vector2f.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace agente {

class ImageViewerPopup : public engine::Component {
public:
    using Sprite = std::shared_ptr<const engine::Picture>;

    engine::Handle<engine::GameObject> root;
    engine::Handle<engine::GameObject> background;
    engine::Handle<engine::Image> imgVisualizacao;
    engine::Handle<engine::Button> btnPrev;
    engine::Handle<engine::Button> btnNext;
    engine::Handle<engine::Button> btnFechar;
    engine::Handle<engine::Text> txtPrev;
    engine::Handle<engine::Text> txtNext;
    engine::Handle<engine::Text> txtLoading;
    std::vector<Sprite> imagens;
    int indiceAtual = 0;

    // Wires the arrows and the close button (replacing their listeners) and hides the panel.
    // The scene builder calls it once the controls are set.
    void Ligar();

    // Shows the panel with "A carregar..." and neither the picture nor the arrows; gives the
    // number of this opening (see Abertura).
    uint64_t AbrirLoading();
    // Shows the panel on `lista` at the index clamped into range; nothing for an empty list.
    void Abrir(std::vector<Sprite> lista, int indiceInicial);
    // As Abrir, without showing the panel.
    void AtualizarLista(std::vector<Sprite> lista, int indiceInicial);
    void Fechar();
    void Anterior();
    void Seguinte();
    bool Aberto() const;
    // A new number at every opening and closing: what waits for pictures to fill a loading
    // viewer opens it only while the number is still the one its AbrirLoading gave, so a viewer
    // closed meanwhile, or opened again elsewhere, is left as the player left it.
    uint64_t Abertura() const { return abertura_; }

    // A picture of `picture` pixels on a canvas of `canvas` units: scaled by the smallest of 1,
    // 82% of the canvas width over its width and 82% of the canvas height over its height.
    static engine::Vector2f TamanhoAjustado(engine::Vector2f picture, engine::Vector2f canvas);

protected:
    void Awake() override;

private:
    uint64_t abertura_ = 0;

    void MostrarImagem();
    void Seta(engine::Button* botao, engine::Text* texto, bool ativa, const char* rotulo);
};

}  // namespace agente
