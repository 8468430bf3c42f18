// The result detail ("DetalheResultadoScene"): a summary line of one result and, below it, one
// block per question with the three hypotheses, the answer given and the right one. Blocks are
// built in code and grow with their text.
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
#include "game/results/ResultadoDetalheDTO.h"

namespace agente {

class DetalheResultadoSceneManager : public engine::Component {
public:
    static constexpr const char* kVoltarScene = SceneNames::kResultadosScene2;
    static constexpr float kAlturaMinimaBloco = 180;

    engine::Handle<engine::Text> txtTitulo;
    engine::Handle<engine::Text> txtResumo;
    engine::Handle<engine::ScrollView> scrollView;
    engine::Handle<engine::RectTransform> content;
    engine::Handle<engine::Button> btnVoltar;

    void OnDetalhe(bool ok, std::optional<ResultadoDetalheDTO> resultado, const std::string& msg);

    static std::string TextoResumo(const ResultadoDetalheDTO& r);
    static std::string TextoPergunta(const PerguntaDetalheDTO& q);

protected:
    void Start() override;

private:
    void Resumo(const std::string& texto);
    void CriarBloco(const PerguntaDetalheDTO& q);
};

}  // namespace agente
