// The claim's question and answer: before a claim the player is asked to confirm it, with the
// prize and its value; after it, told what was claimed and what happens next, or why it failed.
// One per results screen, shared by the prize cards and the ranking's top block; without one a
// claim goes ahead at once.
#pragma once
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine {
class World;
}

namespace agente {

class ReivindicacaoDialogo : public engine::Component {
public:
    static constexpr const char* kTituloPergunta = "Reivindicar o prémio?";
    static constexpr const char* kTituloFeito = "Prémio reivindicado";
    static constexpr const char* kTituloFalhou = "Reivindicação não registada";

    engine::Handle<engine::GameObject> popup;
    engine::Handle<engine::Text> txtTitulo;
    engine::Handle<engine::Text> txtTexto;
    engine::Handle<engine::Button> btnConfirmar;
    engine::Handle<engine::Button> btnCancelar;

    // Asks; `confirmar` runs once on "Reivindicar" (a second press does nothing).
    void Perguntar(const std::string& premio, float valor, std::function<void()> confirmar);
    // The claim's outcome, with a single "OK".
    void Concluida(const std::string& premio, float valor, bool emailEnviado);
    void Falhou(const std::string& mensagem);
    void Fechar();
    bool Aberto() const;

    // Confirms with the scene's dialogue, or goes ahead when the scene has none.
    static void Confirmar(engine::World& world, const std::string& premio, float valor,
                          std::function<void()> confirmar);
    // Tells the outcome through the scene's dialogue, when it has one.
    static void Resultado(engine::World& world, bool ok, const std::string& premio, float valor,
                          bool emailEnviado, const std::string& mensagem);

    static std::string TextoPergunta(const std::string& premio, float valor);
    static std::string TextoConcluida(const std::string& premio, float valor, bool emailEnviado);

private:
    void Mostrar(const char* titulo, const std::string& texto, const char* confirmar,
                 bool comCancelar);

    std::function<void()> confirmar_;
};

}  // namespace agente
