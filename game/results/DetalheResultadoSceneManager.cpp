// The result detail.
#include "game/results/DetalheResultadoSceneManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/util/DateText.h"
#include "game/results/DetalheResultadoContext.h"
#include "game/results/ResultadoDetalheApi.h"
#include "game/results/ResultadoTexto.h"

namespace agente {

void DetalheResultadoSceneManager::Start() {
    if (auto* b = btnVoltar.Get())
        b->onClick.ReplaceListeners([this] { GetWorld().LoadScene(kVoltarScene); });
    if (auto* t = txtTitulo.Get()) t->SetText("Perguntas da missão");
    int id = DetalheResultadoContext::Of(Services()).ResultadoEscolhido(Services().preferences);
    engine::Log::Info("[DetalheResultado] resultadoId=" + std::to_string(id));
    if (id <= 0) return Resumo("Não foi possível carregar o detalhe do resultado.");
    const ResultadoDetalheApi* api = ResultadoDetalheApi::Instance(GetWorld());
    if (!api) return Resumo("Erro: ResultadoDetalheApi não encontrado.");
    StartRoutine(api->GetDetalhePorResultadoId(
        id, [this](bool ok, std::optional<ResultadoDetalheDTO> r, const std::string& msg) {
            OnDetalhe(ok, std::move(r), msg);
        }));
}

void DetalheResultadoSceneManager::Resumo(const std::string& texto) {
    if (auto* t = txtResumo.Get()) t->SetText(texto);
}

std::string DetalheResultadoSceneManager::TextoResumo(const ResultadoDetalheDTO& r) {
    return "Prémio: " + r.nome_premio + " | Agente: " + ResultadoTexto::Nickname(r.nickname) +
           " | Certas: " + std::to_string(r.numero_respostas_certas) + " | " +
           "Pontos: " + std::to_string(r.numero_pontos_total) + " | " +
           "Tempo: " + ResultadoTexto::FormatarTempo(r.tempo_total_centisegundos) +
           " | Data do resultado: " + engine::FormatDateTimeTextPt(r.data_resultado);
}

std::string DetalheResultadoSceneManager::TextoPergunta(const PerguntaDetalheDTO& q) {
    return "<b>Pergunta " + std::to_string(q.indice) + "</b>\n\n" + q.pergunta + "\n\nA) " +
           q.hipotese1 + "\nB) " + q.hipotese2 + "\nC) " + q.hipotese3 +
           "\n\nResposta dada: " + q.resposta_dada + " | Certa: " + q.resposta_certa;
}

void DetalheResultadoSceneManager::OnDetalhe(bool ok, std::optional<ResultadoDetalheDTO> resultado,
                                             const std::string& msg) {
    if (!ok || !resultado) {
        engine::Log::Warning("[DetalheResultado] " + msg);
        return Resumo("Não foi possível carregar o detalhe da missão.");
    }
    Resumo(TextoResumo(*resultado));
    engine::RectTransform* container = content.Get();
    if (container) {
        const auto& filhos = container->GetGameObject().Children();
        while (!filhos.empty()) GetWorld().Destroy(filhos.back());
    }
    for (const auto& q : resultado->perguntas)
        if (q) CriarBloco(*q);
    if (!container) return;
    // Each block's text wraps at the block's width, which the first pass gives it; its height
    // follows from there.
    engine::GameObject* raiz = &container->GetGameObject();
    while (raiz->Parent()) raiz = raiz->Parent();
    engine::LayoutRebuilder::ForceRebuild(*raiz);
    for (engine::GameObject* bloco : container->GetGameObject().Children()) {
        engine::GameObject* textoObj = nullptr;
        for (engine::GameObject* c : bloco->Children())
            if (c->Name() == "Texto") textoObj = c;
        auto* texto = textoObj ? textoObj->GetComponent<engine::Text>() : nullptr;
        if (!texto) continue;
        float h = std::max(kAlturaMinimaBloco, texto->PreferredHeight() + 40);
        auto* layout = bloco->GetComponent<engine::LayoutElement>();
        layout->minHeight = h;
        layout->preferredHeight = h;
        engine::RectTransform::Of(*bloco)->SetHeight(h);
    }
    engine::LayoutRebuilder::ForceRebuild(*raiz);
    if (auto* view = scrollView.Get()) view->SetVerticalNormalizedPosition(1);
}

void DetalheResultadoSceneManager::CriarBloco(const PerguntaDetalheDTO& q) {
    engine::RectTransform* container = content.Get();
    if (!container) {
        engine::Log::Error("[DetalheResultado] content está NULL.");
        return;
    }
    engine::Log::Info("[DetalheResultado] A criar bloco de texto da pergunta idx=" +
                      std::to_string(q.indice) + " id=" + std::to_string(q.id_pergunta));
    engine::World& world = GetWorld();
    engine::GameObject* bloco =
        world.CreateObject("Pergunta_" + std::to_string(q.indice), &container->GetGameObject());
    auto* rect = bloco->AddComponent<engine::RectTransform>();
    rect->anchorMin = {0, 1};
    rect->anchorMax = {1, 1};
    rect->pivot = {0.5f, 1};
    rect->anchoredPosition = {0, 0};
    rect->sizeDelta = {0, 100};
    auto* fundo = bloco->AddComponent<engine::Image>();
    fundo->color = engine::Color{1, 1, 1, 0.08f};
    auto* layout = bloco->AddComponent<engine::LayoutElement>();
    layout->minHeight = kAlturaMinimaBloco;
    layout->preferredHeight = kAlturaMinimaBloco;
    layout->flexibleHeight = 0;

    engine::GameObject* textoObj = world.CreateObject("Texto", bloco);
    auto* textoRect = textoObj->AddComponent<engine::RectTransform>();
    textoRect->Stretch(20, 20, 20, 20);
    auto* texto = textoObj->AddComponent<engine::Text>();
    texto->fontSize = 24;
    texto->color = engine::Color::White();
    texto->alignment = engine::Alignment::UpperLeft;
    texto->wrap = true;
    texto->clipOverflow = false;
    texto->SetText(TextoPergunta(q));
}

}  // namespace agente
