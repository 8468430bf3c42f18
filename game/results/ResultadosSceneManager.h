// The results list ("ResultadosScene"): one card per prize with results for the logged-in
// player, a page at a time, each card opening that prize's final ranking.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/results/ResultadoPremiosListaResponse.h"
#include "game/results/ResultadosPaginacao.h"

namespace agente {

class ResultadosSceneManager : public engine::Component {
public:
    engine::Handle<engine::Text> txtTitulo;
    engine::Handle<engine::Text> txtInfo;
    engine::Handle<engine::ScrollView> scrollView;  // the cards' view, when the scene has one
    engine::Handle<engine::RectTransform> content;
    // Makes one card under the container; its root should carry a ResultadoPremioCardUI.
    std::function<engine::GameObject*(engine::GameObject* parent)> cardTemplate;
    engine::Handle<engine::Button> btnVoltar;
    ResultadosPaginacao paginacao;

    int itensPorPagina = 35;
    std::optional<ResultadoPremiosListaResponse> respostaCache;
    int paginaAtual = 0;
    int totalPaginas = 0;

    // Opens the final ranking of prize `idPremio` (the cards call it).
    void AbrirResultadosScene2PorPremio(int idPremio);
    // The list's answer.
    void OnPremiosResultados(bool ok, std::optional<ResultadoPremiosListaResponse> resposta,
                             const std::string& msg);
    void MostrarPagina();
    void IrParaPagina(int pagina);

protected:
    void Start() override;

private:
    void Info(const std::string& texto);
    // Writes a claim made on a card into the answer the cards are built from.
    void MarcarReivindicado(int idPremio, int idResultado, const std::string& data);
    void Carregar();
};

}  // namespace agente
