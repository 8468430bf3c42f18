// The result detail ("DetalheResultadoScene"): a summary line of one result and, below it, one
// block per question with the three hypotheses, the answer given and the right one, marked right
// or wrong by shape and colour. Blocks are built in code and grow with their text. With a server
// that takes question reports and a player logged in, each block offers "Reportar pergunta".
#pragma once
#include <optional>
#include <string>
#include "game/nav/SceneNames.h"

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/nav/SceneNames.h"
#include "game/results/ReportePerguntaDialogo.h"
#include "game/results/ResultadoDetalheDTO.h"

namespace agente {

class DetalheResultadoSceneManager : public engine::Component {
public:
    static constexpr const char* kVoltarScene = SceneNames::kResultadosScene2;
    static constexpr float kAlturaMinimaBloco = 180;
    static constexpr const char* kReportar = "Reportar pergunta";
    static constexpr const char* kReportada = "Pergunta reportada";

    engine::Handle<engine::Text> txtTitulo;
    engine::Handle<engine::Text> txtResumo;
    engine::Handle<engine::ScrollView> scrollView;
    engine::Handle<engine::RectTransform> content;
    engine::Handle<engine::Button> btnVoltar;
    // The scene's report dialogue; without one no block offers the report.
    engine::Handle<ReportePerguntaDialogo> reporte;

    void OnDetalhe(bool ok, std::optional<ResultadoDetalheDTO> resultado, const std::string& msg);

    static std::string TextoResumo(const ResultadoDetalheDTO& r);
    static std::string TextoPergunta(const PerguntaDetalheDTO& q);
    // "✔ Resposta certa" or "✘ Resposta errada" under the block's text; empty when the server
    // did not say which answer was right.
    static std::string TextoMarca(const PerguntaDetalheDTO& q, bool daltonismo);

protected:
    void Start() override;

private:
    void Resumo(const std::string& texto);
    void CriarBloco(const PerguntaDetalheDTO& q);
    bool PodeReportar(const PerguntaDetalheDTO& q) const;

    int idResultado_ = 0;
};

}  // namespace agente
