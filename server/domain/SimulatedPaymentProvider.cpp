// The default, simulated payment provider.
#include "server/domain/SimulatedPaymentProvider.h"

#include "server/core/SecureToken.h"
#include "server/core/Text.h"

namespace agente::server {

// An order starts as 'criado', becomes 'aprovado' when Checkout is called with `pay`, and
// 'capturado' in CaptureOrder. The id returned is the key both of them look the order up by.
Result<std::string> SimulatedPaymentProvider::CreateOrder(Connection& db, int64_t amountCents,
                                                          std::string_view currency,
                                                          std::string_view description,
                                                          const std::string& now) {
    std::string id = SecureToken::NewOrderId("SIM-");
    db.Prepare(
          "INSERT INTO pagamentos_simulados (order_id, valor_centimos, moeda, descricao, estado, "
          "criado_em) VALUES (?, ?, ?, ?, 'criado', ?)")
        .Bind(id, amountCents, currency, description, now)
        .Run();
    if (db.HasError()) return Result<std::string>::Fail("Erro ao criar o pagamento.");
    return Result<std::string>::Ok(id);
}

// May be repeated for the same order: a second call finds no 'aprovado' row to update, drops its
// new id and returns the capture id stored the first time.
Result<std::string> SimulatedPaymentProvider::CaptureOrder(Connection& db, std::string_view orderId,
                                                           const std::string& now) {
    (void)now;
    // Atomic on its own: of two captures at once, one turns the approved order into captured.
    db.Prepare(
          "UPDATE pagamentos_simulados SET estado = 'capturado', capture_id = ? "
          "WHERE order_id = ? AND estado = 'aprovado'")
        .Bind(SecureToken::NewOrderId("CAP-"), orderId)
        .Run();
    // Reading the row back, instead of counting updated rows, tells three cases apart: no such
    // order, one not yet paid, and one captured by this call or an earlier one.
    Statement& st = db.Prepare(
                          "SELECT estado, COALESCE(capture_id, '') FROM pagamentos_simulados "
                          "WHERE order_id = ?")
                        .Bind(orderId);
    if (!st.Step()) return Result<std::string>::Fail("Pagamento não encontrado.");
    std::string estado = st.Text(0), capture = st.Text(1);
    st.Reset();
    if (estado != "capturado")
        return Result<std::string>::Fail(
            "O pagamento ainda não foi concluído. Conclua-o na página de pagamento e volte a "
            "confirmar.");
    return Result<std::string>::Ok(capture);
}

// Serves both the first view of the page and the press of its button. Paying again changes nothing
// and shows the completed page.
CheckoutPage SimulatedPaymentProvider::Checkout(Connection& db, std::string_view orderId, bool pay,
                                                const std::string& now) {
    CheckoutPage page;
    page.title = "Pagamento simulado";
    Statement& st = db.Prepare(
                          "SELECT valor_centimos, moeda, descricao, estado FROM "
                          "pagamentos_simulados WHERE order_id = ?")
                        .Bind(orderId);
    if (!st.Step()) {
        page.status = 404;
        page.paragraphs = {"Pagamento não encontrado."};
        return page;
    }
    int64_t cents = st.Int(0);
    std::string moeda = st.Text(1), descricao = st.Text(2), estado = st.Text(3);
    st.Reset();
    // The state is tested here and again in the UPDATE, since the row may have moved on after it
    // was read: without the second test, a late press could take a captured order back to
    // 'aprovado'.
    if (pay && estado == "criado") {
        db.Prepare(
              "UPDATE pagamentos_simulados SET estado = 'aprovado', aprovado_em = ? "
              "WHERE order_id = ? AND estado = 'criado'")
            .Bind(now, orderId)
            .Run();
        estado = "aprovado";
    }
    // For example, 250 cents in EUR reads "2.50 EUR", both in the text and on the button.
    std::string amount = Text::FormatHundredths(cents) + " " + moeda;
    page.paragraphs = {descricao, "Valor a pagar: " + amount, "Encomenda: " + std::string(orderId)};
    // The button's caption and order id are filled only while the order is unpaid. Approved and
    // captured orders share the other branch.
    if (estado == "criado") {
        page.payCaption = "Pagar " + amount;
        page.orderId = std::string(orderId);
        page.afterButton = {
            "Este é um pagamento simulado do servidor de referência: nenhum valor é cobrado."};
    } else {
        page.paragraphs.push_back(
            "Pagamento concluído. Volte ao jogo e carregue em 'Confirmar Pagamento' para "
            "receber os tokens.");
    }
    return page;
}

}  // namespace agente::server
