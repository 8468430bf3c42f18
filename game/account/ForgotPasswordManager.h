// The password-recovery scene's controller: checks the email, asks the server to start a reset
// and shows the server's answer as it came.
#pragma once
#include <string>

#include "engine/async/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace agente {

class ForgotPasswordManager : public engine::Component {
public:
    // Screen elements; both optional.
    engine::Handle<engine::InputField> inputEmail;
    engine::Handle<engine::Text> txtFeedback;

    // The send button: every press that passes the checks sends a request.
    void Enviar();
    // Opens the login scene.
    void Voltar();

protected:
    void Start() override;

private:
    engine::Routine EnviarPedido(std::string email);
    void SetFeedback(const std::string& text);
    void SetFeedbackErro(const std::string& text);
};

}  // namespace agente
