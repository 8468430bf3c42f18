// The password-recovery form.
#include "game/account/ForgotPasswordManager.h"

#include "engine/scene/World.h"
#include "engine/util/Text.h"
#include "game/account/EmailRule.h"
#include "game/account/ForgotPasswordApi.h"
#include "game/nav/SceneNames.h"
#include "game/net/ApiResultHolder.h"

namespace agente {

// Runs the password-recovery form: a press of send is checked locally, then a coroutine awaits the
// server and shows the outcome. The single feedback text carries every stage, each message
// replacing the one before, green for progress and success and red for refusals.
void ForgotPasswordManager::Start() {
    SetFeedback("");
}

void ForgotPasswordManager::SetFeedback(const std::string& text) {
    if (!txtFeedback) return;
    txtFeedback->color = engine::Color::Green();
    txtFeedback->SetText(text);
}

// A refusal drawn in the success green reads as a success: refusals take the error colour.
void ForgotPasswordManager::SetFeedbackErro(const std::string& text) {
    if (!txtFeedback) return;
    txtFeedback->color = engine::Color::Red();
    txtFeedback->SetText(text);
}

void ForgotPasswordManager::Enviar() {
    SetFeedback("");
    std::string email(engine::Trim(inputEmail ? inputEmail->GetText() : std::string()));
    if (email.empty()) return SetFeedbackErro("O email é obrigatório.");
    if (!EmailRule::IsValidEmail(email)) return SetFeedbackErro("Email inválido.");
    if (!ForgotPasswordApi::Instance(GetWorld()))
        return SetFeedbackErro("Erro: ForgotPasswordApi não encontrado.");
    SetFeedback("A enviar pedido de recuperação...");
    StartRoutine(EnviarPedido(std::move(email)));
}

// The email is taken by value because the coroutine still needs it after Enviar has returned.
engine::Routine ForgotPasswordManager::EnviarPedido(std::string email) {
    // Lives in the coroutine's frame, so the callback can write to it during the await; if the
    // callback did not run, finished stays false and the general error is shown.
    ApiResultHolder<ForgotPasswordResponse> holder;
    if (ForgotPasswordApi* api = ForgotPasswordApi::Instance(GetWorld())) {
        engine::Routine pedido = api->EnviarPedido(email, holder.Callback());
        co_await pedido;
    }
    // Shown as it came, even when blank.
    if (!holder.finished)
        SetFeedbackErro("Erro no pedido de recuperação.");
    else if (holder.Succeeded())
        SetFeedback(holder.answer->msg);
    else
        SetFeedbackErro(holder.message);
}

void ForgotPasswordManager::Voltar() {
    GetWorld().LoadScene(SceneNames::kLoginScene);
}

}  // namespace agente
