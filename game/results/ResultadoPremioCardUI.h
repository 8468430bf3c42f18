// One prize of the results list: its picture, a text with the prize, its end date and its
// winners (the player's own name in green), a main button that opens the prize's ranking, and an
// action button that opens it too ("Detalhes") or claims the prize for a winner of a paid prize
// ("Reivindicar" → "A Reivindicar..." → "Reivindicado"). The claim rules live here; the ranking's
// top block applies the same ones.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/results/ResultadoBotaoEstilo.h"
#include "game/results/ResultadoPremioListaItem.h"

namespace agente {

class ResultadoPremioCardUI : public engine::Component {
public:
    using Vencedores = std::vector<std::optional<ResultadoLinhaApi>>;

    engine::Handle<engine::Button> btnPrincipal;
    engine::Handle<engine::Button> btnDetalhes;
    engine::Handle<engine::Text> txtBtnDetalhes;  // found among btnDetalhes' children when unset
    engine::Handle<engine::Text> txtInfo;
    engine::Handle<engine::Image> imgPremio;
    std::shared_ptr<const engine::Picture> placeholderPremio;

    std::string baseImagensUrl;  // the game server's base URL when the card is created
    uint64_t rotinaImagem = 0;
    std::optional<ResultadoPremioListaItem> premioAtual;
    int meuUserIdAtual = -1;
    std::function<void(int)> onAbrirResultados2Atual;
    bool reivindicacaoEmCurso = false;
    ResultadoBotaoEstilo estiloBotao;
    // Told the claimed result's id and claim date after a successful claim: the card holds a copy
    // of the list's prize, and the list builds its cards again from its own answer on every page.
    std::function<void(int idResultado, const std::string& data)> onReivindicado;

    static constexpr const char* kCorMeu = "#00FF00";
    static constexpr const char* kCorOutro = "#FFD400";

    // Shows `premio` for player `meuUserId`; the buttons open the ranking through
    // `onAbrirResultados2` with the prize id. An absent prize is ignored.
    void Setup(std::optional<ResultadoPremioListaItem> premio, int meuUserId,
               std::function<void(int)> onAbrirResultados2);
    // Seconds a card's picture may take to arrive.
    static constexpr double kTimeoutImagem = 10;

    // The claim, started by the action button.
    engine::Routine ReivindicarPremio();
    // The text on the card (markup included).
    static std::string TextoCard(const ResultadoPremioListaItem& premio, int meuUserId);
    // The picture the card shows: the first of imagem1..imagem6 that is not blank, absolute.
    static std::string UrlImagemPremio(const PremioModelDTO& premio, std::string_view base);

    // The claim rules for prize `premio`, its winners and player `u`.
    static ResultadoLinhaApi* ObterMeuResultadoVencedor(Vencedores* vencedores, int u);
    static bool PremioPago(const PremioModelDTO* premio);
    static bool JaReivindicadoPorMim(const PremioModelDTO* premio, Vencedores* vencedores, int u);
    static bool PodeReivindicar(const PremioModelDTO* premio, Vencedores* vencedores, int u);

protected:
    void Awake() override;

private:
    // Downloads and decodes the card's picture, shown in place of the placeholder; a failure
    // leaves the placeholder.
    engine::Routine CarregarImagem(std::string url);
    void ConfigurarBotaoAcao();
    void AtualizarTexto();
    void DefinirRotulo(const std::string& texto);
};

}  // namespace agente
