// The prize detail's controller: loads the prize the opener chose, shows its figures and its
// scrolling description, loads the six pictures in parallel into the thumbnails and the large
// picture, opens the viewer on the large picture's tap, and leads back to whoever opened it.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/missions/PremioDetalheDTO.h"

namespace agente {

class ImageViewerPopup;

class DetalhesPremioManager : public engine::Component {
public:
    using Sprite = std::shared_ptr<const engine::Picture>;

    engine::Handle<engine::Image> imgGrande;
    std::array<engine::Handle<engine::Image>, 6> imgThumb;  // imgThumb1 … imgThumb6
    engine::Handle<engine::Text> txtIdNome;
    engine::Handle<engine::Text> txtValor;
    engine::Handle<engine::Text> txtInscritos;
    engine::Handle<engine::Text> txtInicio;
    engine::Handle<engine::Text> txtFim;
    engine::Handle<engine::Text> txtCustoTokens;
    engine::Handle<engine::Text> txtDescricaoTexto;
    engine::Handle<engine::ScrollView> scrollDescricao;
    engine::Handle<engine::Button> btnVoltar;
    engine::Handle<engine::Text> txtBtnVoltar;
    Sprite placeholderGrande;
    Sprite placeholderThumb;
    engine::Handle<ImageViewerPopup> imageViewerPopup;
    std::array<Sprite, 7> sprites;  // slots 1 to 6 for imagem1 … imagem6
    std::optional<PremioDetalheDTO> premioAtual;

    void CarregarDetalhe();
    void OnPremioRecebido(bool ok, std::optional<PremioDetalheDTO> p, const std::string& msg);
    // The thumbnail tap: slot `idx` large, or the large placeholder.
    void MostrarImagem(int idx);
    void OnClickImagemGrande();
    void OnClickVoltar();
    // The picture load has ended (every slot reported).
    bool ImagensCarregadas() const { return imagensCarregadas_; }

    static std::string TextoTitulo(int id, const std::string& nome);
    static std::string TextoValor(float valor);

protected:
    void Start() override;

private:
    void MostrarMoldura(engine::Image* thumb, bool visivel);
    engine::Routine CarregarTodasAsImagensEmParalelo();
    engine::Routine EsperarEAbrirViewer(uint64_t abertura);
    void AplicarSprite(engine::Image* img, const Sprite& s);
    void Titulo(const std::string& texto);

    bool imagensCarregadas_ = false;
};

}  // namespace agente
