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
    // Shown when the browser cannot open the payment page: its address and a copy button.
    engine::Handle<engine::Text> txtEnderecoPagamento;
    engine::Handle<engine::Button> btnCopiarEndereco;
    // How long the browser's helper may take to say it failed before the page counts as open.
    float esperaNavegadorSegundos = 3.0f;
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
    // The copy button: the payment page's address to the clipboard.
    void CopiarEndereco();
    // The number typed: 0 without an input, for blank text, text that is not a whole number and
    // negative numbers.
    int LerNumeroTokens() const;
    // Whether the server said it is in maintenance in this visit.
    bool EmManutencao() const { return emManutencao_; }

    static std::string TextoPrecoUnitario(float preco);
    static std::string TextoPrecoTotal(float total);
    // The amount of an order as the server wrote it ("12.50"), in the screen's money format;
    // "?" when it is missing or not a number.
    static std::string TextoValor(const std::string& valorEur);
    // A whole number written as text ("+5", "-3", "12"); nothing for anything else.
    static bool LerInteiro(const std::string& text, int& out);

protected:
    void Start() override;

private:
    engine::Routine CarregarConfiguracaoApp();
    engine::Routine CriarOrderApi(int n);
    engine::Routine CapturarOrderApi(std::string orderId);
    // Waits for the browser's answer: opened, or failed (the address and the copy button).
    engine::Routine AbrirPagamento(std::string url, std::string valor);
    void MostrarEndereco(const std::string& url);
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
    // The payment page of the pending order.
    std::string enderecoPagamento_;
};

}  // namespace agente
