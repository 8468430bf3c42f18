// The report of a question from a result's detail: the player picks a reason from the short list
// and sends it; "Enviar" waits for a reason and is pressed once per report. The answer closes the
// dialogue (and the question's button then says it was reported) or is told on it.
#pragma once
#include <array>
#include <functional>
#include <string>

#include "engine/async/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"

namespace agente {

class ReportePerguntaDialogo : public engine::Component {
public:
    struct Motivo {
        const char* codigo;  // as the server knows it
        const char* texto;   // as the player reads it
    };
    // The list the server accepts, in the order it is offered.
    static constexpr std::array<Motivo, 5> kMotivos = {{
        {"resposta_errada", "Resposta certa errada"},
        {"pergunta_confusa", "Pergunta confusa"},
        {"erro_escrita", "Erros de escrita"},
        {"desatualizada", "Informação desatualizada"},
        {"outro", "Outro motivo"},
    }};
    static constexpr const char* kEscolha = "Escolha o motivo";
    static constexpr const char* kEnviando = "A enviar o reporte...";
    static constexpr const char* kFalhou = "Não foi possível enviar o reporte. Tente novamente.";

    engine::Handle<engine::GameObject> popup;
    engine::Handle<engine::Text> txtTitulo;
    engine::Handle<engine::Dropdown> dropdownMotivo;
    engine::Handle<engine::Text> txtFeedback;
    engine::Handle<engine::Button> btnEnviar;
    engine::Handle<engine::Button> btnCancelar;

    bool envioEmCurso = false;

    // Opens for question number `indice` (id `idPergunta`) of result `idResultado`, no reason
    // chosen; `reportada(mensagem)` runs once the server holds the report (new or not).
    void Abrir(int idResultado, int idPergunta, int indice,
               std::function<void(const std::string&)> reportada);
    void Fechar();
    bool Aberto() const;
    // "Enviar": sends the chosen reason; nothing without one, or while a report is on its way.
    void Enviar();

protected:
    void Start() override;

private:
    void AtualizarEnviar();
    engine::Routine EnviarPedido(int idResultado, int idPergunta, std::string motivo);

    int idResultado_ = 0, idPergunta_ = 0;
    std::function<void(const std::string&)> reportada_;
};

}  // namespace agente
