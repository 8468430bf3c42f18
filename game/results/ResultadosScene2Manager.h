// The ranking of one prize ("ResultadosScene2"): a header, a top block with the prize's picture
// and an action button (details, or the claim of a winner), and a paged list of rows: the
// players with dense ranks and the logged-in player's own line marked, the sign-ups of a mission
// that did not run, or one message. Rows open the result detail when the server allows it.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include "game/nav/SceneNames.h"

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/ConfettiBurst.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/ScrollVisibility.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayout.h"
#include "game/results/ResultadoBotaoEstilo.h"
#include "game/results/ResultadoPremioResumoApi.h"
#include "game/results/ResultadoRankingPaginaApi.h"
#include "game/results/ResultadosPaginacao.h"

namespace agente {

class ResultadosScene2Manager : public engine::Component {
public:
    static constexpr const char* kJogarScene = SceneNames::kJogarScene;
    static constexpr const char* kResultadosScene = SceneNames::kResultadosScene;
    static constexpr const char* kDetalhesPremioScene = SceneNames::kDetalhesPremioScene;

    engine::Handle<engine::Text> txtTitulo;
    engine::Handle<engine::Text> txtHeader;
    // A word for the player the opener left (ResultadosContext::kChaveAviso), and the shower
    // of confetti for a prize the player won.
    engine::Handle<engine::Text> txtAviso;
    engine::Handle<engine::ConfettiBurst> celebracao;
    engine::Handle<engine::Button> btnPremioTopo;
    engine::Handle<engine::Image> imgPremioTopo;
    std::shared_ptr<const engine::Picture> placeholderPremioTopo;
    engine::Handle<engine::Text> txtInfoTopo;
    engine::Handle<engine::Button> btnAcaoTopo;
    engine::Handle<engine::Text> txtBtnAcaoTopo;  // found among btnAcaoTopo's children when unset
    engine::Handle<engine::ScrollView> scrollView;
    engine::Handle<engine::RectTransform> content;
    // Makes one row under the container: a label and a button (a ResultadoLinhaButton on it).
    std::function<engine::GameObject*(engine::GameObject* parent)> rowTemplate;
    engine::Handle<engine::Button> btnVoltar;
    ResultadosPaginacao paginacao;

    int itensPorPagina = 35;
    engine::Color corNormal{1, 1, 1, 1};
    engine::Color corVencedor{1, 0.83f, 0, 1};
    engine::Color corMeuUser{0, 1, 0, 1};
    engine::Color corInformativa{1, 1, 1, 1};
    // The background of the player's own rows (the rest keep the template's).
    std::optional<engine::Color> corFundoMeuUser;
    float rowWidth = 690;
    float rowHeight = 35;
    // The row template's label: its font size, and the room the row's padding leaves beside
    // and above and below it (a row is as tall as its text needs).
    int rowFontSize = 20;
    engine::Vector2f rowTextPadding{24, 12};
    int meuUserId = -1;
    std::optional<ResultadoPremioResumoApi> respostaCache;
    int paginaAtual = 0;
    int totalPaginas = 0;
    engine::Handle<engine::RectTransform> minhaLinhaRect;
    int minhaLinhaIndexNaPagina = -1;
    bool reivindicacaoTopoEmCurso = false;
    ResultadoBotaoEstilo estiloAcaoTopo;

    void Voltar();
    void AbrirDetalhesPremio();
    // Opens the detail of result `idResultado`.
    void AbrirDetalheResultado(int idResultado);
    void OnResultados(bool ok, std::optional<ResultadoPremioResumoApi> resposta,
                      const std::string& msg);
    void IrParaPagina(int pagina);
    void MostrarPagina();
    engine::Routine ReivindicarTopo();
    std::string NomePremio() const;
    // The value the player's claim is for: their share when the prize is shared.
    float ValorReivindicado() const;

    // "Prémio: … | Data final: …", with the value per winner when two or more share the prize;
    // "Prémio sem dados" without a prize.
    static std::string TextoHeader(const ResultadoPremioResumoApi& r, int premioSelecionado);
    // A ranking row's text for a line of rank `rank`.
    static std::string TextoLinha(int rank, const ResultadoLinhaApi& linha);
    // Each winner without a claim date takes the one of its ranking line (same result id).
    static void CopiarDatasReivindicacao(ResultadoPremioResumoApi& r);

protected:
    void Start() override;
    // Only the rows in view (and a margin) take part in the layout and the drawing, from the
    // scroll offset and the rows' places measured once per page: a frame costs what moved into
    // or out of view, whatever the page's length.
    void LateUpdate() override;

private:
    void Carregar();
    void Header(const std::string& texto);
    void AtualizarTopo();
    void ConfigurarBotaoAcaoTopo();
    void RotuloAcao(const std::string& texto);
    void MostrarRanking(engine::GameObject& holder);
    engine::GameObject* CriarLinha(engine::GameObject& holder, const std::string& nome,
                                   const std::string& texto, engine::Color cor, float altura,
                                   bool ativa);
    void LinhaMensagem(engine::GameObject& holder, const std::string& texto);
    // The height a row's text needs at the list's width and the run's text size.
    float AlturaTexto(const engine::GameObject& holder, const std::string& texto) const;
    engine::Routine ScrollParaJogador();

    // A server that announces "ranking_pagina" sends the page shown, not the whole ranking.
    void PedirPagina(int desdePosicao, int emTornoDe);
    void OnPagina(uint64_t pedido, bool ok, std::optional<ResultadoRankingPaginaApi> pagina,
                  const std::string& msg);

    // The page's rows in order, which of them are in view, and the content layout's own padding:
    // the rows out of view leave the layout, and the padding stands in for them so the rows in
    // view keep their places and the list its height. A row's place is made with the page; what
    // it draws, the first time it comes into view.
    struct Linha {
        engine::Handle<engine::GameObject> lugar;  // the row's place, named after it
        std::string texto;
        engine::Color cor;
        float altura = 0;
        bool ativa = false;              // its button opens something
        bool minha = false;              // the logged-in player's
        std::optional<int> idResultado;  // the result its button opens
        bool construida = false;         // what it draws was made
    };
    void MontarPagina();
    void AtualizarVista();
    void ConstruirLinha(size_t indice);
    void MedirLinhas(engine::RectTransform& container);
    void AjustarPadding();
    void RestaurarPadding();
    std::vector<Linha> linhas_;
    int64_t framePagina_ = 0;  // the frame the page was made in
    bool porOcultar_ = false;  // its places out of view are still in the layout
    engine::ScrollVisibility vista_;
    float alturaConteudo_ = -1;
    std::optional<engine::Padding> paddingProprio_;

    std::vector<int> ranks_;  // dense ranks of respostaCache's ranking
    bool porPaginas_ = false;
    int linhasDesde_ = 0;        // index in the whole ranking of respostaCache's first line
    int totalLinhas_ = 0;        // lines of the whole ranking
    std::string versao_;         // the ranking the pages are cut from
    uint64_t pedidoPagina_ = 0;  // only the answer to the latest page asked is shown
    uint64_t rotinaScroll_ = 0;
};

}  // namespace agente
