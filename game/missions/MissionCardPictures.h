// A mission card's pictures: the prize's picture on the card (a cached one at once, else the
// placeholder, then the first of its six that loads), let go while the card is out of view, and
// the shared image viewer with all six when the picture is tapped. It sits beside the card's
// `MissionCardUI` on the card's object; its routines end with the card.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "game/missions/PremioModelDTO.h"

namespace agente {

class ImageViewerPopup;

class MissionCardPictures : public engine::Component {
public:
    using Sprite = std::shared_ptr<const engine::Picture>;

    // Controls (each may be missing).
    engine::Handle<engine::Image> imgPremio;
    engine::Handle<ImageViewerPopup> imageViewerPopup;
    Sprite placeholderImagem;

    // Slot i holds the picture of imagem(i+1).
    std::array<Sprite, 6> spritesPremio;
    bool loadingImagens = false;

    // Called by the card's Setup: the prize (it lives in the list's catalogue) and whether the
    // card is in view now. Finds the viewer.
    void Setup(const PremioModelDTO* p, bool emVista);
    bool Preparado() const { return premio_ != nullptr; }
    // Wires the picture control once it exists: makes it clickable and shows the best picture
    // there is (a cached main picture, one loaded already, or the placeholder).
    void AplicarControlos();
    // The card came into view: its picture from the cache at once, downloaded when the cache let
    // it go. Out of view it lets its pictures go (the cache keeps them within its budget).
    void EntrarEmVista();
    void SairDeVista();

    void GarantirPopupViewer();
    void ConfigurarCliqueImagem();
    void MostrarImagemPrincipalOMaisRapidoPossivel();
    // The card's pictures from the cache, downloaded when they are not there; the card keeps
    // the first that loads, and all six only for the viewer (`todas`).
    engine::Routine PrecarregarImagensEmParalelo(bool todas = false);
    std::vector<Sprite> ObterSpritesValidos() const;
    void OnClickImagemPremio();
    std::string ResolverUrlImagem(const std::string& caminho) const;

private:
    engine::Routine EsperarImagensEAbrir(uint64_t abertura);
    engine::Routine CarregarEAbrir(uint64_t abertura);
    void MostrarImagem(const Sprite& s);
    void SoltarImagens();

    const PremioModelDTO* premio_ = nullptr;
    bool emVista_ = true;
};

}  // namespace agente
