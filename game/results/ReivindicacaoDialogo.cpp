// The claim's dialogue.
#include "game/results/ReivindicacaoDialogo.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/util/NumberFormat.h"

namespace agente {
namespace {

// One popup serves the question and both outcomes. Perguntar, Concluida and Falhou set the pending
// action confirmar_, then call Mostrar, which fills the texts and rewires the buttons. The confirm
// button runs whatever action is pending, so an outcome's "OK", with none, just closes. The static
// Confirmar and Resultado find the scene's dialogue and pass the call on to it.
std::string Valor(float valor) {
    // A value of 0 or less adds nothing, so the sentence goes straight from the prize's name to
    // its full stop.
    return valor > 0 ? " (" + engine::FormatDecimalPt(valor, 2) + " €)" : "";
}

}  // namespace

std::string ReivindicacaoDialogo::TextoPergunta(const std::string& premio, float valor) {
    return "Vai reivindicar o prémio «" + premio + "»" + Valor(valor) +
           ". Depois de confirmar, a equipa contacta-o pelo email da sua conta para combinar a "
           "entrega.";
}

std::string ReivindicacaoDialogo::TextoConcluida(const std::string& premio, float valor,
                                                 bool emailEnviado) {
    return "Reivindicou o prémio «" + premio + "»" + Valor(valor) + ". " +
           (emailEnviado ? "Enviámos-lhe um email com os próximos passos; a equipa contacta-o "
                           "para combinar a entrega."
                         : "A equipa contacta-o pelo email da sua conta para combinar a entrega.");
}

bool ReivindicacaoDialogo::Aberto() const {
    const engine::GameObject* p = popup.Get();
    return p && p->ActiveSelf();
}

void ReivindicacaoDialogo::Mostrar(const char* titulo, const std::string& texto,
                                   const char* confirmar, bool comCancelar) {
    if (auto* t = txtTitulo.Get()) t->SetText(titulo);
    if (auto* t = txtTexto.Get()) t->SetText(texto);
    if (auto* b = btnConfirmar.Get()) {
        if (auto* l = b->Label()) l->SetText(confirmar);
        engine::Handle<ReivindicacaoDialogo> self(this);
        b->onClick.ReplaceListeners([self] {
            ReivindicacaoDialogo* d = self.Get();
            if (!d) return;
            // The action is moved to a local first because Fechar clears confirmar_. The member is
            // then set to null explicitly, as a moved-from std::function is not guaranteed to be
            // empty.
            std::function<void()> acao = std::move(d->confirmar_);
            d->confirmar_ = nullptr;
            // Closing comes before the action: if the action shows an outcome in this same popup,
            // a later Fechar would hide it.
            d->Fechar();
            if (acao) acao();
        });
    }
    if (auto* b = btnCancelar.Get()) {
        // Set on each call, since the popup is reused: an outcome hides the button and the next
        // question must bring it back.
        b->GetGameObject().SetActive(comCancelar);
        engine::Handle<ReivindicacaoDialogo> self(this);
        b->onClick.ReplaceListeners([self] {
            if (auto* d = self.Get()) d->Fechar();
        });
    }
    if (auto* p = popup.Get()) p->SetActive(true);
}

void ReivindicacaoDialogo::Perguntar(const std::string& premio, float valor,
                                     std::function<void()> confirmar) {
    confirmar_ = std::move(confirmar);
    Mostrar(kTituloPergunta, TextoPergunta(premio, valor), "Reivindicar", true);
}

void ReivindicacaoDialogo::Concluida(const std::string& premio, float valor, bool emailEnviado) {
    // "OK" is the confirm button under another label, so an action left over from a question would
    // run the claim again.
    confirmar_ = nullptr;
    Mostrar(kTituloFeito, TextoConcluida(premio, valor, emailEnviado), "OK", false);
}

void ReivindicacaoDialogo::Falhou(const std::string& mensagem) {
    confirmar_ = nullptr;
    Mostrar(kTituloFalhou,
            mensagem.empty()
                ? std::string("Não foi possível reivindicar o prémio. Tente novamente.")
                : "Não foi possível reivindicar o prémio: " + mensagem,
            "OK", false);
}

void ReivindicacaoDialogo::Fechar() {
    // Cancelling lands here too, and the claim is dropped without running.
    confirmar_ = nullptr;
    if (auto* p = popup.Get()) p->SetActive(false);
}

void ReivindicacaoDialogo::Confirmar(engine::World& world, const std::string& premio, float valor,
                                     std::function<void()> confirmar) {
    auto* d = world.FindObjectOfType<ReivindicacaoDialogo>(true);
    // A dialogue without a popup counts as none: the question could not be seen, and the claim
    // would wait for a press that never comes.
    if (!d || !d->popup) {
        confirmar();
        return;
    }
    d->Perguntar(premio, valor, std::move(confirmar));
}

void ReivindicacaoDialogo::Resultado(engine::World& world, bool ok, const std::string& premio,
                                     float valor, bool emailEnviado, const std::string& mensagem) {
    auto* d = world.FindObjectOfType<ReivindicacaoDialogo>(true);
    if (!d) return;
    if (ok)
        d->Concluida(premio, valor, emailEnviado);
    else
        d->Falhou(mensagem);
}

}  // namespace agente
