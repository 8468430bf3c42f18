// The token shop.
#include "game/menu/ComprarTokensManager.h"

#include <charconv>
#include <chrono>
#include <limits>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/net/UrlOpener.h"
#include "engine/scene/World.h"
#include "engine/storage/Preferences.h"
#include "engine/util/MoneyText.h"
#include "engine/util/NumberParse.h"
#include "engine/util/Text.h"
#include "game/menu/ConfiguracaoApp.h"
#include "game/menu/MainMenuManager.h"
#include "game/menu/PaypalApi.h"
#include "game/nav/SceneNames.h"
#include "game/net/ApiResultHolder.h"
#include "game/session/SessionStore.h"

namespace agente {
namespace {

// Sells tokens through a PayPal order in two steps. Comprar checks the amount and CriarOrderApi
// creates the order, keeps its id and address and hands the page to AbrirPagamento; once the
// player has paid, ConfirmarPagamento starts CapturarOrderApi, which stores the new balance.
// operacaoEmCurso lets one server request run at a time, and it is released before the browser is
// opened, so the player can confirm while that is still pending. The price and the maintenance
// state come from a configuration loaded in the background.
std::string OrFallback(const std::string& message, const char* fallback) {
    return engine::IsBlank(message) ? std::string(fallback) : message;
}

}  // namespace

ComprarTokensManager::ComprarTokensManager() : configuracaoUrl(ConfiguracaoApp::UrlPadrao()) {}

std::string ComprarTokensManager::TextoPrecoUnitario(float preco) {
    return "<color=#FFFFFF>Preço de 1 token:</color> <color=#FFD400>" + engine::FormatEuros(preco) +
           "</color>";
}

std::string ComprarTokensManager::TextoPrecoTotal(float total) {
    return "<color=#FFFFFF>Preço total:</color> <color=#FFD400>" + engine::FormatEuros(total) +
           "</color>";
}

// An amount that FormatEurosText cannot format is shown as "?", so the payment messages still
// appear.
std::string ComprarTokensManager::TextoValor(const std::string& valorEur) {
    return engine::FormatEurosText(valorEur).value_or("?");
}

// Reads a whole number with an optional sign, ignoring blanks around it: " +12 " gives 12, while
// "12a" and an empty text fail. On failure out is left untouched.
bool ComprarTokensManager::LerInteiro(const std::string& text, int& out) {
    std::string_view digits = engine::Trim(text);
    bool negative = false;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
        negative = digits[0] == '-';
        digits.remove_prefix(1);
    }
    // The sign is already removed, so a digit must follow. Without this check from_chars would
    // accept a second minus, as in "+-5".
    if (digits.empty() || digits[0] < '0' || digits[0] > '9') return false;
    long long value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size()) return false;
    if (negative) value = -value;
    // The wider type lets the range be tested after negation: "-2147483648" is read as 2147483648,
    // which does not fit an int until its sign is back.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return false;
    out = int(value);
    return true;
}

// Missing, unreadable and negative input all count as 0, which makes the displayed total zero
// instead of negative.
int ComprarTokensManager::LerNumeroTokens() const {
    const engine::InputField* input = inputNumeroTokens.Get();
    if (!input) return 0;
    int n = 0;
    if (!LerInteiro(input->GetText(), n) || n < 0) return 0;
    return n;
}

void ComprarTokensManager::Start() {
    AtualizarSaldo();
    AtualizarPrecos();
    if (auto* input = inputNumeroTokens.Get())
        input->onValueChanged.AddListener([this](const std::string&) {
            AtualizarTotal();
            Feedback("");
        });
    // Replacing the listeners, instead of adding one, leaves a single action on the button, so one
    // press starts one purchase.
    if (auto* b = btnComprar.Get()) b->onClick.ReplaceListeners([this] { Comprar(); });
    if (auto* b = btnConfirmarPagamento.Get())
        b->onClick.ReplaceListeners([this] { ConfirmarPagamento(); });
    if (auto* b = btnVoltar.Get()) b->onClick.ReplaceListeners([this] { VoltarMenu(); });
    if (auto* b = btnCopiarEndereco.Get())
        b->onClick.ReplaceListeners([this] { CopiarEndereco(); });
    // There is nothing to confirm or copy until an order exists, so both parts start hidden.
    MostrarConfirmar(false);
    MostrarEndereco("");
    AtualizarBotoes();
    // Prices are already on screen with the initial value; the routine redraws them when the
    // configuration arrives.
    StartRoutine(CarregarConfiguracaoApp());
}

void ComprarTokensManager::AtualizarSaldo() {
    int saldo = SessionStore(Services().preferences).Saldo();
    if (auto* t = txtTokensAtuais.Get()) t->SetText(SessionStore::TextoSaldo(saldo));
}

void ComprarTokensManager::AtualizarPrecos() {
    if (auto* t = txtPrecoUnitario.Get()) t->SetText(TextoPrecoUnitario(precoPorToken));
    AtualizarTotal();
}

void ComprarTokensManager::AtualizarTotal() {
    float total = precoPorToken * float(LerNumeroTokens());
    if (auto* t = txtPrecoTotal.Get()) t->SetText(TextoPrecoTotal(total));
}

// A running operation locks all three buttons. Maintenance locks buying and confirming but leaves
// the way back open.
void ComprarTokensManager::AtualizarBotoes() {
    bool livre = !operacaoEmCurso;
    if (auto* b = btnComprar.Get()) b->interactable = livre && !emManutencao_;
    if (auto* b = btnConfirmarPagamento.Get()) b->interactable = livre && !emManutencao_;
    if (auto* b = btnVoltar.Get()) b->interactable = livre;
}

void ComprarTokensManager::MostrarConfirmar(bool visivel) {
    if (auto* b = btnConfirmarPagamento.Get()) b->GetGameObject().SetActive(visivel);
}

void ComprarTokensManager::Feedback(const std::string& text) {
    if (auto* t = txtFeedback.Get()) {
        t->SetText(text);
        t->color = engine::Color::Green();
    }
}

// A refusal drawn in the success green reads as a success: refusals take the error colour.
void ComprarTokensManager::FeedbackErro(const std::string& text) {
    if (auto* t = txtFeedback.Get()) {
        t->SetText(text);
        t->color = engine::Color::Red();
    }
}

engine::Routine ComprarTokensManager::CarregarConfiguracaoApp() {
    if (configuracaoEmCurso) co_return;
    configuracaoEmCurso = true;
    // Awaited as a named routine: no temporary of the call lives across the wait.
    engine::Routine pedido = ConfiguracaoApp::Carregar(
        GetWorld(), configuracaoUrl, {"[ComprarTokensManager] ", "Erro a interpretar JSON: "},
        [this](const ConfiguracaoAppResponse& config) {
            // A blank, unreadable, zero or negative price keeps the present one, so "0" does not
            // make tokens look free.
            if (!engine::IsBlank(config.preco_token)) {
                std::optional<double> preco = engine::ParseInvariantNumber(config.preco_token);
                if (preco && *preco > 0) precoPorToken = float(*preco);
            }
            // Redrawn even when the price did not change, and before the maintenance notice.
            AtualizarPrecos();
            if (ConfiguracaoApp::EmManutencao(config)) {
                emManutencao_ = true;
                FeedbackErro(MainMenuManager::kManutencaoMsg);
                AtualizarBotoes();
            }
        });
    co_await pedido;
    configuracaoEmCurso = false;
}

// The checks run from the cheapest local one to the presence of the API, and the flag that blocks
// a second purchase is set only in CriarOrderApi.
void ComprarTokensManager::Comprar() {
    if (operacaoEmCurso) return;
    Feedback("");
    if (!SessionStore(Services().preferences).HasAuthToken()) {
        FeedbackErro("Sessão inválida. Faça login novamente.");
        return;
    }
    int n = LerNumeroTokens();
    if (n < minTokensPorCompra) {
        FeedbackErro("Tem de comprar pelo menos " + std::to_string(minTokensPorCompra) + " token.");
        return;
    }
    if (n > maxTokensPorCompra) {
        FeedbackErro("Não pode comprar mais de " + std::to_string(maxTokensPorCompra) +
                     " tokens de uma vez.");
        return;
    }
    if (!PaypalApi::Instance(GetWorld())) {
        FeedbackErro("Erro: PaypalApi não encontrado.");
        return;
    }
    StartRoutine(CriarOrderApi(n));
}

engine::Routine ComprarTokensManager::CriarOrderApi(int n) {
    operacaoEmCurso = true;
    AtualizarBotoes();
    Feedback("A criar pagamento PayPal...");
    // The holder lives in this routine's frame, which stays alive across the wait, so the callback
    // has somewhere to leave its answer.
    ApiResultHolder<PaypalCreateOrderResponse> holder;
    if (const PaypalApi* api = PaypalApi::Instance(GetWorld())) {
        engine::Routine pedido = api->CreateOrder(n, holder.Callback());
        co_await pedido;
    }
    // A lost session ended the scene.
    if (GetGameObject().Frozen()) co_return;
    // Released before the outcome is examined, so every failure exit below leaves the buttons
    // usable.
    operacaoEmCurso = false;
    AtualizarBotoes();
    if (!holder.finished) {
        FeedbackErro("Erro ao criar pagamento.");
        co_return;
    }
    // Succeeded is tested first because the answer is dereferenced right after it.
    if (!holder.Succeeded() || !holder.answer->ok) {
        FeedbackErro(OrFallback(holder.message, "Falha ao criar pagamento."));
        co_return;
    }
    const PaypalCreateOrderResponse& order = *holder.answer;
    // An order without an id has no checkout page and nothing to confirm.
    if (engine::IsBlank(order.paypal_order_id)) {
        engine::Log::Warning("[ComprarTokens] A resposta create order não tem paypal_order_id.");
        FeedbackErro("Falha ao criar pagamento.");
        co_return;
    }
    // Looked up again, since the pointer used for the request was obtained before the wait.
    const PaypalApi* api = PaypalApi::Instance(GetWorld());
    if (!api) {
        FeedbackErro("Erro: PaypalApi não encontrado.");
        co_return;
    }
    // Stored only after all the checks, so a failed attempt does not overwrite an earlier order
    // that can still be confirmed.
    paypalOrderIdAtual = order.paypal_order_id;
    std::string url = api->GetCheckoutUrl(order.paypal_order_id);
    engine::Log::Info("[ComprarTokens] Checkout URL -> " + url);
    // Must be set before AbrirPagamento starts, because that routine compares its own address with
    // this one to learn whether it is still current.
    enderecoPagamento_ = url;
    MostrarConfirmar(true);
    StartRoutine(AbrirPagamento(url, TextoValor(order.valor_eur)));
}

// xdg-open accepts the address at once and only fails later, when the desktop has no browser:
// the page counts as open only once its helper did not fail within a few seconds.
engine::Routine ComprarTokensManager::AbrirPagamento(std::string url, std::string valor) {
    // Hides the address a previous order may have left on screen. Both parameters are taken by
    // value because the caller's locals end while this routine waits.
    MostrarEndereco("");
    engine::UrlOpener& browser = Services().urls;
    engine::Status opened = browser.Open(url);
    std::string why = opened.message;
    bool falhou = !opened;
    if (opened) {
        Feedback("A abrir a página de pagamento no navegador...");
        // Real time: the browser takes the focus, and game time stands still without it.
        auto limite = std::chrono::steady_clock::now() +
                      std::chrono::milliseconds(int(esperaNavegadorSegundos * 1000));
        // Ends when the opener leaves Pending or the time limit passes. Both captured references
        // stay valid, as the routine's frame outlives the wait.
        co_await engine::WaitUntil([&browser, &limite] {
            return browser.LastOpenState() != engine::UrlOpener::OpenState::Pending ||
                   std::chrono::steady_clock::now() >= limite;
        });
        // Only a reported failure counts: a helper still pending at the limit is taken as an open
        // page.
        falhou = browser.LastOpenState(&why) == engine::UrlOpener::OpenState::Failed;
    }
    // A newer order replaced this one while the browser was being asked.
    if (url != enderecoPagamento_) co_return;
    if (falhou) {
        // The order exists: the player can still pay it and confirm, so say what went wrong.
        engine::Log::Warning("[ComprarTokens] Não foi possível abrir o checkout: " + why);
        FeedbackErro("Não foi possível abrir o navegador. Para pagar " + valor +
                     ", abra este endereço noutro navegador e depois carregue em «Confirmar "
                     "pagamento»:");
        MostrarEndereco(url);
        co_return;
    }
    Feedback("Página de pagamento aberta no navegador. Valor: " + valor +
             ". Depois de pagar, carregue em «Confirmar pagamento».");
}

void ComprarTokensManager::MostrarEndereco(const std::string& url) {
    if (auto* t = txtEnderecoPagamento.Get()) {
        t->SetText(url);
        t->GetGameObject().SetActive(!url.empty());
    }
    if (auto* b = btnCopiarEndereco.Get()) b->GetGameObject().SetActive(!url.empty());
}

// Copies the stored address and not the label's text, so it works even when the scene has no
// label.
void ComprarTokensManager::CopiarEndereco() {
    if (enderecoPagamento_.empty()) return;
    if (Services().input.GetClipboard().SetText(enderecoPagamento_))
        Feedback(
            "Endereço copiado. Cole-o no navegador e, depois de pagar, carregue em "
            "«Confirmar pagamento».");
    else
        FeedbackErro("Não foi possível copiar o endereço. Escreva-o no navegador.");
}

// Needs an order id kept by CriarOrderApi; it survives a failed capture, so the player can press
// again.
void ComprarTokensManager::ConfirmarPagamento() {
    if (operacaoEmCurso) return;
    Feedback("");
    if (!SessionStore(Services().preferences).HasAuthToken()) {
        FeedbackErro("Sessão inválida.");
        return;
    }
    if (engine::IsBlank(paypalOrderIdAtual)) {
        FeedbackErro("Não existe pagamento pendente.");
        return;
    }
    if (!PaypalApi::Instance(GetWorld())) {
        FeedbackErro("Erro: PaypalApi não encontrado.");
        return;
    }
    StartRoutine(CapturarOrderApi(paypalOrderIdAtual));
}

// Takes the id by value, because the member it comes from is cleared further down.
engine::Routine ComprarTokensManager::CapturarOrderApi(std::string orderId) {
    operacaoEmCurso = true;
    AtualizarBotoes();
    Feedback("A confirmar pagamento...");
    ApiResultHolder<PaypalCaptureOrderResponse> holder;
    if (const PaypalApi* api = PaypalApi::Instance(GetWorld())) {
        engine::Routine pedido = api->CaptureOrder(orderId, holder.Callback());
        co_await pedido;
    }
    // In a frozen scene the routine stops without touching the screen or releasing the operation.
    if (GetGameObject().Frozen()) co_return;
    operacaoEmCurso = false;
    AtualizarBotoes();
    if (!holder.finished) {
        FeedbackErro("Erro ao confirmar pagamento.");
        co_return;
    }
    if (!holder.Succeeded() || !holder.answer->ok) {
        // The order stays pending: the player can pay and confirm again.
        FeedbackErro(OrFallback(holder.message, "Falha ao confirmar pagamento."));
        co_return;
    }
    // The server sends the resulting balance, not the number bought, so it replaces the stored one
    // and is not added to it.
    int saldo = holder.answer->numero_tokens;
    auto& prefs = Services().preferences;
    SessionStore(prefs).GuardarSaldo(saldo);
    prefs.SaveOrLog();
    AtualizarSaldo();
    paypalOrderIdAtual.clear();
    // Clearing the address also makes an AbrirPagamento that is still waiting stop at its
    // comparison, so it cannot write over the success message.
    enderecoPagamento_.clear();
    MostrarConfirmar(false);
    MostrarEndereco("");
    if (auto* input = inputNumeroTokens.Get()) input->SetText("");
    AtualizarTotal();
    // Set last: emptying the field above may run the onValueChanged listener, which blanks the
    // feedback.
    Feedback("Pagamento confirmado com sucesso. Tokens atualizados: " + std::to_string(saldo));
}

// Refused during an operation, because leaving the scene would abandon the routine that is waiting
// for the server's answer.
void ComprarTokensManager::VoltarMenu() {
    if (operacaoEmCurso) return;
    GetWorld().LoadScene(SceneNames::kMainMenuScene);
}

}  // namespace agente
