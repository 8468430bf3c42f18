// The token shop's controller: the unit price and total in the device's culture, the price and
// maintenance from the app configuration, and the two-step purchase (the server creates an order
// and the checkout opens in the system browser; after paying, the player confirms and the server
// captures it and returns the new balance).
#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace agente {

class ComprarTokensManager : public engine::Component {
public:
    engine::Handle<engine::InputField> inputNumeroTokens;
    engine::Handle<engine::Text> txtPrecoUnitario;
    engine::Handle<engine::Text> txtPrecoTotal;
    engine::Handle<engine::Text> txtFeedback;
    engine::Handle<engine::Text> txtTokensAtuais;
    engine::Handle<engine::Button> btnComprar;
    engine::Handle<engine::Button> btnConfirmarPagamento;
    engine::Handle<engine::Button> btnVoltar;
    std::string configuracaoUrl;
    float precoPorToken = 2.5f;
    int minTokensPorCompra = 1;
    int maxTokensPorCompra = 1000;
    // The order created in this visit and not yet confirmed; never stored.
    std::string paypalOrderIdAtual;
    bool operacaoEmCurso = false;
    bool configuracaoEmCurso = false;

    ComprarTokensManager();

    // The buy button.
    void Comprar();
    // The confirm button.
    void ConfirmarPagamento();
    // The back button: the main menu, unless a call is under way.
    void VoltarMenu();
    // The number typed: 0 without an input, for blank text, text that is not a whole number and
    // negative numbers.
    int LerNumeroTokens() const;
    // Whether the server said it is in maintenance in this visit.
    bool EmManutencao() const { return emManutencao_; }

    static std::string TextoTokensAtuais(int saldo);
    static std::string TextoPrecoUnitario(float preco);
    static std::string TextoPrecoTotal(float total);
    // A whole number written as text ("+5", "-3", "12"); nothing for anything else.
    static bool LerInteiro(const std::string& text, int& out);

protected:
    void Start() override;

private:
    engine::Routine CarregarConfiguracaoApp();
    engine::Routine CriarOrderApi(int n);
    engine::Routine CapturarOrderApi(std::string orderId);
    void AtualizarSaldo();
    void AtualizarPrecos();
    void AtualizarTotal();
    // The three buttons are usable exactly when no call is under way; buy and confirm stay off
    // in maintenance.
    void AtualizarBotoes();
    void MostrarConfirmar(bool visivel);
    void Feedback(const std::string& text);
    void FeedbackErro(const std::string& text);

    bool emManutencao_ = false;
};

}  // namespace agente
