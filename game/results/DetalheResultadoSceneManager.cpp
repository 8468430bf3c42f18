// The result detail.
#include "game/results/DetalheResultadoSceneManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/VerticalLayout.h"
#include "engine/util/DateText.h"
#include "engine/util/Text.h"
#include "game/net/Capacidades.h"
#include "game/results/DetalheResultadoContext.h"
#include "game/results/ResultadoDetalheApi.h"
#include "game/results/ResultadoTexto.h"
#include "game/session/Acessibilidade.h"
#include "game/session/SessionStore.h"

namespace agente {

// Start finds the chosen result's id, requests its detail and leaves the rest of the screen to
// OnDetalhe, which runs with the answer. OnDetalhe writes the summary, removes the old blocks, has
// CriarBloco build one per question and then lays out the tree. The summary line doubles as the
// error line: both early exits of Start and a failed answer write their message there through
// Resumo. idResultado_ must be set before the answer is handled, because PodeReportar and the
// report button read it.
void DetalheResultadoSceneManager::Start() {
    if (auto* b = btnVoltar.Get())
        b->onClick.ReplaceListeners([this] { GetWorld().LoadScene(kVoltarScene); });
    if (auto* t = txtTitulo.Get()) t->SetText("Perguntas da missão");
    int id = DetalheResultadoContext::Of(Services()).ResultadoEscolhido(Services().preferences);
    engine::Log::Info("[DetalheResultado] resultadoId=" + std::to_string(id));
    // With nothing chosen the id is -1. Leaving here keeps idResultado_ at 0.
    if (id <= 0) return Resumo("Não foi possível carregar o detalhe do resultado.");
    idResultado_ = id;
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

std::string DetalheResultadoSceneManager::TextoMarca(const PerguntaDetalheDTO& q, bool daltonismo) {
    // Without a right answer there is nothing to compare, and a given answer would otherwise be
    // marked wrong.
    if (engine::IsBlank(q.resposta_certa)) return "";
    // The two texts must match exactly: "B" against "B" is right, "B" against "C" or against an
    // empty answer is wrong.
    bool certa = q.resposta_dada == q.resposta_certa;
    Acessibilidade::Marca m = Acessibilidade::MarcaResposta(certa, daltonismo);
    return std::string(m.simbolo) + (certa ? " Resposta certa" : " Resposta errada");
}

bool DetalheResultadoSceneManager::PodeReportar(const PerguntaDetalheDTO& q) const {
    // The cheap local checks come first; the server's capability and the login are looked up only
    // when the dialogue and both ids are there. An id of 0, the DTO's default when none was read,
    // rules the report out.
    return reporte.Get() && q.id_pergunta > 0 && idResultado_ > 0 &&
           Capacidades::Tem(GetWorld(), Capacidades::kReportarPergunta) &&
           SessionStore(Services().preferences).HasAuthToken();
}

void DetalheResultadoSceneManager::OnDetalhe(bool ok, std::optional<ResultadoDetalheDTO> resultado,
                                             const std::string& msg) {
    // An answer that claims success but carries no result is handled as a failure, so the
    // dereferences below always have a value.
    if (!ok || !resultado) {
        engine::Log::Warning("[DetalheResultado] " + msg);
        return Resumo("Não foi possível carregar o detalhe da missão.");
    }
    Resumo(TextoResumo(*resultado));
    engine::RectTransform* container = content.Get();
    if (container) {
        // The loop takes the last child until the list is empty, so it depends on Destroy removing
        // the object from Children() at once. If the removal were put off, back() would keep
        // giving the same child and the loop would not end.
        const auto& filhos = container->GetGameObject().Children();
        while (!filhos.empty()) GetWorld().Destroy(filhos.back());
    }
    // Null entries in the list are skipped and leave no gap, as each block is named and titled by
    // its own indice.
    for (const auto& q : resultado->perguntas)
        if (q) CriarBloco(*q);
    if (!container) return;
    // Each block stacks its text, its mark and its report button inside a 20-unit margin and is
    // as tall as they are, at least kAlturaMinimaBloco: it follows its text's width and size.
    engine::GameObject* raiz = &container->GetGameObject();
    while (raiz->Parent()) raiz = raiz->Parent();
    // The layout is forced from the topmost ancestor before the scroll position is set, so that
    // position applies to the new blocks' real heights and not to those of the previous content.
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
    // The anchors run from x 0 to x 1 and sizeDelta has x 0, so the block is as wide as the
    // container. Its text wraps to that width, less the padding.
    rect->anchorMin = {0, 1};
    rect->anchorMax = {1, 1};
    rect->pivot = {0.5f, 1};
    rect->anchoredPosition = {0, 0};
    rect->sizeDelta = {0, 100};
    auto* fundo = bloco->AddComponent<engine::Image>();
    fundo->color = engine::Color{1, 1, 1, 0.08f};
    auto* layout = bloco->AddComponent<engine::LayoutElement>();
    layout->minHeight = kAlturaMinimaBloco;
    layout->flexibleHeight = 0;
    auto* pilha = bloco->AddComponent<engine::VerticalLayout>();
    pilha->padding = {20, 20, 20, 20};
    pilha->spacing = 12;
    pilha->controlChildHeight = true;

    // Adds one text row to the block and returns it, so the caller can adjust it further, as the
    // mark does with bold. It captures by reference and is used only inside this call.
    auto texto = [&](const char* nome, const std::string& conteudo, engine::Color cor) {
        engine::GameObject* o = world.CreateObject(nome, bloco);
        o->AddComponent<engine::RectTransform>();
        auto* t = o->AddComponent<engine::Text>();
        t->fontSize = 24;
        t->color = cor;
        t->alignment = engine::Alignment::UpperLeft;
        t->wrap = true;
        t->clipOverflow = false;
        t->SetText(conteudo);
        return t;
    };
    texto("Texto", TextoPergunta(q), engine::Color::White());
    const bool daltonismo = Acessibilidade(Services().preferences).MarcadoresDaltonismo();
    // An empty mark creates no object at all; an empty row would still cost the stack its 12-unit
    // spacing.
    if (std::string marca = TextoMarca(q, daltonismo); !marca.empty()) {
        // The same comparison as in TextoMarca, repeated to get the colour that belongs to the
        // mark's text.
        bool certa = q.resposta_dada == q.resposta_certa;
        texto("Marca", marca, Acessibilidade::MarcaResposta(certa, daltonismo).cor)->bold = true;
    }
    // The button is the last row, so leaving here still gives a complete block.
    if (!PodeReportar(q)) return;
    engine::GameObject* o = world.CreateObject("btnReportar", bloco);
    o->AddComponent<engine::RectTransform>();
    auto* alto = o->AddComponent<engine::LayoutElement>();
    alto->minHeight = alto->preferredHeight = 56;
    o->AddComponent<engine::Image>()->color = engine::Color{1, 1, 1, 0.12f};
    auto* botao = o->AddComponent<engine::Button>();
    // The Image must already be on the object, since it is looked up here as the button's graphic.
    botao->targetGraphic = engine::Handle<engine::Graphic>(o->GetComponent<engine::Image>());
    engine::GameObject* rotuloObj = world.CreateObject("Label", o);
    rotuloObj->AddComponent<engine::RectTransform>()->Stretch(16, 0, 16, 0);
    auto* rotulo = rotuloObj->AddComponent<engine::Text>();
    rotulo->fontSize = 22;
    rotulo->color = engine::Color{1.0f, 0.831f, 0.0f, 1};
    rotulo->alignment = engine::Alignment::MiddleCenter;
    rotulo->SetText(kReportar);
    // A handle and not the raw pointer: the report's answer comes after a request, and by then the
    // block may have been destroyed. Get() then gives null and the callback does nothing.
    engine::Handle<engine::Button> self(botao);
    // Copied because q refers into the result that OnDetalhe owns, which is gone by the time the
    // button is pressed.
    const int id = q.id_pergunta, indice = q.indice;
    botao->onClick.AddListener([this, self, id, indice] {
        ReportePerguntaDialogo* d = reporte.Get();
        if (!d) return;
        d->Abrir(idResultado_, id, indice, [self](const std::string&) {
            if (engine::Button* b = self.Get()) {
                // Reached only when the report succeeded. After a cancelled or failed one the
                // button stays active and the player can try again.
                b->interactable = false;
                if (engine::Text* l = b->Label()) l->SetText(kReportada);
            }
        });
    });
}

}  // namespace agente
