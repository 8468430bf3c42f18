// The question report's dialogue.
#include "game/results/ReportePerguntaDialogo.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/results/ResultadoDetalheApi.h"

namespace agente {

// Abrir ties the dialogue to one question, choosing a reason enables the send button, and Enviar
// starts EnviarPedido, which waits for the server. envioEmCurso is true from Enviar until the
// answer; meanwhile it blocks a second send and a new Abrir. Success closes the popup and runs the
// caller's callback, while failure shows the message and lets the player send again.
void ReportePerguntaDialogo::Start() {
    if (auto* d = dropdownMotivo.Get()) {
        // The prompt takes position 0, so the reasons start at 1: value 1 is kMotivos[0], and 0
        // means nothing chosen.
        std::vector<std::string> textos = {kEscolha};
        for (const Motivo& m : kMotivos) textos.push_back(m.texto);
        d->SetOptions(textos);
        d->onValueChanged.ReplaceListeners([this](int) { AtualizarEnviar(); });
    }
    if (auto* b = btnEnviar.Get()) b->onClick.ReplaceListeners([this] { Enviar(); });
    if (auto* b = btnCancelar.Get()) b->onClick.ReplaceListeners([this] { Fechar(); });
}

bool ReportePerguntaDialogo::Aberto() const {
    const engine::GameObject* p = popup.Get();
    return p && p->ActiveSelf();
}

void ReportePerguntaDialogo::Abrir(int idResultado, int idPergunta, int indice,
                                   std::function<void(const std::string&)> reportada) {
    // A report on its way finishes first: its answer belongs to its own question.
    if (envioEmCurso) return;
    idResultado_ = idResultado;
    idPergunta_ = idPergunta;
    reportada_ = std::move(reportada);
    if (auto* t = txtTitulo.Get()) t->SetText("Reportar a pergunta " + std::to_string(indice));
    // The listener is not run here; AtualizarEnviar is called below, once everything is reset.
    if (auto* d = dropdownMotivo.Get()) d->SetValueWithoutNotify(0);
    if (auto* t = txtFeedback.Get()) t->SetText("");
    if (auto* p = popup.Get()) p->SetActive(true);
    AtualizarEnviar();
}

void ReportePerguntaDialogo::Fechar() {
    // Only hides the popup. A request on its way goes on, and Abrir stays blocked until it ends.
    if (auto* p = popup.Get()) p->SetActive(false);
}

void ReportePerguntaDialogo::AtualizarEnviar() {
    const engine::Dropdown* d = dropdownMotivo.Get();
    bool escolhido = d && d->Value() > 0;
    if (auto* b = btnEnviar.Get()) b->interactable = escolhido && !envioEmCurso;
}

void ReportePerguntaDialogo::Enviar() {
    const engine::Dropdown* d = dropdownMotivo.Get();
    if (envioEmCurso || !d || d->Value() <= 0 || size_t(d->Value()) > kMotivos.size()) return;
    const ResultadoDetalheApi* api = ResultadoDetalheApi::Instance(GetWorld());
    if (!api) {
        if (auto* t = txtFeedback.Get()) t->SetText(kFalhou);
        return;
    }
    envioEmCurso = true;
    AtualizarEnviar();
    if (auto* t = txtFeedback.Get()) {
        t->SetText(kEnviando);
        // A failed attempt leaves this text red, so the colour is set back.
        t->color = engine::Color::White();
    }
    // Ids and code are passed by value, so the coroutine keeps its own copies while it waits.
    StartRoutine(EnviarPedido(idResultado_, idPergunta_, kMotivos[size_t(d->Value() - 1)].codigo));
}

engine::Routine ReportePerguntaDialogo::EnviarPedido(int idResultado, int idPergunta,
                                                     std::string motivo) {
    const ResultadoDetalheApi* api = ResultadoDetalheApi::Instance(GetWorld());
    bool ok = false;
    std::string mensagem;
    if (api) {
        engine::Routine pedido = api->ReportarPergunta(
            idResultado, idPergunta, motivo,
            [&](bool sucesso, std::optional<ReportarPerguntaResponse>, const std::string& msg) {
                // Writing to these locals by reference works because the coroutine's frame keeps
                // them alive during the co_await below.
                ok = sucesso;
                mensagem = msg;
            });
        co_await pedido;
    }
    // Cleared before both outcomes: the callback may call Abrir again, and AtualizarEnviar reads
    // it.
    envioEmCurso = false;
    engine::Log::Info("[ReportePerguntaDialogo] pergunta " + std::to_string(idPergunta) +
                      (ok ? " reportada: " : " não reportada: ") + mensagem);
    if (ok) {
        Fechar();
        // Moved out before it runs, so a callback that reopens the dialogue can store a new one
        // without it being overwritten.
        auto reportada = std::move(reportada_);
        reportada_ = nullptr;
        if (reportada) reportada(mensagem);
        co_return;
    }
    if (auto* t = txtFeedback.Get()) {
        // The message is also empty when there was no API to ask.
        t->SetText(mensagem.empty() ? std::string(kFalhou) : mensagem);
        t->color = engine::Color::Red();
    }
    // The chosen reason is still selected, so this enables the send button for another try.
    AtualizarEnviar();
}

}  // namespace agente
