// The default, simulated payment provider.
#include "server/domain/SimulatedPaymentProvider.h"

#include "server/core/SecureToken.h"
#include "server/core/Text.h"
#include "server/http/HtmlPage.h"

namespace agente::server {

// Keeps each simulated order as a row of pagamentos_simulados that moves from criado to aprovado
// to capturado. CreateOrder inserts the row and returns the id that the other calls need; Checkout
// shows the page and approves the order when the player pays; CaptureOrder completes an approved
// order and returns its capture id. Each UPDATE names the state it starts from, so repeating a
// step does not move the order twice.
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

Result<std::string> SimulatedPaymentProvider::CaptureOrder(Connection& db, std::string_view orderId,
                                                           const std::string& now) {
    (void)now;
    // Atomic on its own: of two captures at once, one turns the approved order into captured.
    db.Prepare(
          "UPDATE pagamentos_simulados SET estado = 'capturado', capture_id = ? "
          "WHERE order_id = ? AND estado = 'aprovado'")
        .Bind(SecureToken::NewOrderId("CAP-"), orderId)
        .Run();
    // The row read back decides the answer, not the UPDATE. A repeated capture changes nothing,
    // finds capturado and returns the first capture id; the id generated for the repeat is
    // dropped.
    Statement& st = db.Prepare(
                          "SELECT estado, COALESCE(capture_id, '') FROM pagamentos_simulados "
                          "WHERE order_id = ?")
                        .Bind(orderId);
    if (!st.Step()) return Result<std::string>::Fail("Pagamento não encontrado.");
    std::string estado = st.Text(0), capture = st.Text(1);
    st.Reset();
    // An order still in criado ends here, since the UPDATE touches only approved ones.
    if (estado != "capturado")
        return Result<std::string>::Fail(
            "O pagamento ainda não foi concluído. Conclua-o na página de pagamento e volte a "
            "confirmar.");
    return Result<std::string>::Ok(capture);
}

// Without `pay` this only displays the order. With it, a new order is approved first and the page
// then shows the outcome.
Reply SimulatedPaymentProvider::Checkout(Connection& db, std::string_view orderId, bool pay,
                                         const std::string& now) {
    const char* title = "Pagamento simulado";
    Statement& st = db.Prepare(
                          "SELECT valor_centimos, moeda, descricao, estado FROM "
                          "pagamentos_simulados WHERE order_id = ?")
                        .Bind(orderId);
    if (!st.Step())
        return Reply::Html(
            HtmlPage::Render(title, HtmlPage::Paragraph("Pagamento não encontrado.")), 404);
    int64_t cents = st.Int(0);
    std::string moeda = st.Text(1), descricao = st.Text(2), estado = st.Text(3);
    st.Reset();
    // Sending the form again for an approved or captured order skips the update and shows the
    // completed page.
    if (pay && estado == "criado") {
        db.Prepare(
              "UPDATE pagamentos_simulados SET estado = 'aprovado', aprovado_em = ? "
              "WHERE order_id = ? AND estado = 'criado'")
            .Bind(now, orderId)
            .Run();
        // Keeps the local copy in step with the row, so the page below shows the conclusion
        // instead of the pay button.
        estado = "aprovado";
    }
    std::string amount = Text::FormatHundredths(cents) + " " + moeda;
    // Paragraph escapes its text, so these values go in raw; the form below is assembled by hand
    // and escapes its own values.
    std::string body = HtmlPage::Paragraph(descricao) +
                       HtmlPage::Paragraph("Valor a pagar: " + amount) +
                       HtmlPage::Paragraph("Encomenda: " + std::string(orderId));
    if (estado == "criado") {
        body +=
            "<form method=\"post\" action=\"/api/paypal_checkout.php\">"
            "<input type=\"hidden\" name=\"order_id\" value=\"" +
            Text::HtmlEscape(orderId) + "\"><button type=\"submit\">Pagar " +
            Text::HtmlEscape(amount) + "</button></form>" +
            HtmlPage::Paragraph(
                "Este é um pagamento simulado do servidor de referência: nenhum valor é "
                "cobrado.");
    } else {
        body += HtmlPage::Paragraph(
            "Pagamento concluído. Volte ao jogo e carregue em 'Confirmar Pagamento' para "
            "receber os tokens.");
    }
    return Reply::Html(HtmlPage::Render(title, body));
}

}  // namespace agente::server
