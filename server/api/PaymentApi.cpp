// The token shop.
#include "server/api/PaymentApi.h"

#include "server/core/ServerLog.h"
#include "server/core/Text.h"
#include "server/domain/Settings.h"
#include "server/domain/TokenLedger.h"
#include "server/http/HtmlPage.h"
#include "server/storage/Transaction.h"

namespace agente::server {

namespace {

// Sells tokens through two JSON calls and a browser page. The create call checks the amount
// against the configured bounds, prices it, opens an order with the payment provider and stores it
// in `encomendas` as 'criada'. The checkout page shows the provider's step for an order id. The
// capture call then moves the row to 'capturada' and credits the ledger in one transaction. That
// row is the state the calls share: the capture takes the token count from it, not from the
// request, and its `estado` keeps an order from being credited twice.
Json DoCreateOrder(ApiRequest& req) {
    auto auth = req.Authenticate();
    if (!auth) return Reply::Refuse(Sessions::kRefused);
    Connection& db = req.Db();
    if (Settings::InMaintenance(db)) return Reply::Refuse("Servidor em manutenção.");
    auto n = Text::ParseInt(Text::Trim(req.Field("numero_tokens")));
    if (!n) return Reply::Refuse("Número de tokens inválido.");
    int64_t min = Settings::GetInt(db, "min_tokens_compra");
    int64_t max = Settings::GetInt(db, "max_tokens_compra");
    if (*n < min)
        return Reply::Refuse("Tem de comprar pelo menos " + std::to_string(min) +
                             (min == 1 ? " token." : " tokens."));
    if (*n > max)
        return Reply::Refuse("Não pode comprar mais de " + std::to_string(max) +
                             " tokens de uma vez.");
    // Amounts are whole cents, so the product needs no rounding: a price of 50 and 10 tokens give
    // a total of 500.
    int64_t price = Settings::TokenPriceCents(db);
    int64_t total = price * *n;
    std::string currency = Settings::Get(db, "moeda");

    Transaction tx(db);
    auto order = req.Ctx().payments->CreateOrder(
        db, total, currency, std::to_string(*n) + " tokens de agente", req.Now());
    if (!order) return Reply::Refuse(order.message);
    // The row keeps the price and total used for this order, so a later change of the configured
    // price does not alter it.
    db.Prepare(
          "INSERT INTO encomendas (paypal_order_id, id_usuario, numero_tokens, preco_centimos, "
          "valor_centimos, moeda, estado, criada_em) VALUES (?, ?, ?, ?, ?, ?, 'criada', ?)")
        .Bind(*order, auth->userId, *n, price, total, currency, req.Now())
        .Run();
    if (!tx.Commit()) return Reply::Refuse("Não foi possível criar o pagamento. Tente novamente.");
    Json j = Reply::Envelope(true, "Pagamento criado.");
    j["paypal_order_id"] = *order;
    j["valor_eur"] = Text::FormatHundredths(total);
    j["numero_tokens"] = *n;
    j["preco_por_token"] = Text::FormatHundredths(price);
    j["moeda"] = currency;
    return j;
}

Json DoCaptureOrder(ApiRequest& req) {
    auto auth = req.Authenticate();
    if (!auth) return Reply::Refuse(Sessions::kRefused);
    Connection& db = req.Db();
    std::string orderId = Text::Trim(req.Field("paypal_order_id"));
    if (orderId.empty()) return Reply::Refuse("Não existe pagamento para confirmar.");
    // Overwrites the caller's four variables and resets the statement before returning. It runs a
    // second time when another capture wins, to pick up what that one stored.
    auto findOrder = [&](int64_t& id, int64_t& tokens, std::string& estado, std::string& capture) {
        Statement& st = db.Prepare(
                              "SELECT id, numero_tokens, estado, COALESCE(paypal_capture_id, '') "
                              "FROM encomendas WHERE paypal_order_id = ? AND id_usuario = ?")
                            .Bind(orderId, auth->userId);
        bool found = st.Step();
        if (found) {
            id = st.Int(0);
            tokens = st.Int(1);
            estado = st.Text(2);
            capture = st.Text(3);
        }
        st.Reset();
        return found;
    };
    int64_t id = 0, tokens = 0;
    std::string estado, capture;
    // Another player's order reads as unknown.
    if (!findOrder(id, tokens, estado, capture)) return Reply::Refuse("Pagamento não encontrado.");
    // Captures by reference, so after the second findOrder it answers with the capture id now in
    // the row. `numero_tokens` is the player's present balance here, while the create call uses
    // the same key for the size of the order.
    auto already = [&] {
        Json j = Reply::Envelope(true, "Este pagamento já tinha sido confirmado.");
        j["paypal_capture_id"] = capture;
        j["numero_tokens"] = TokenLedger::Balance(db, auth->userId);
        return j;
    };
    if (estado == "capturada") return already();

    // Runs before the local transaction opens, so two requests for one order can both get past the
    // check above. The UPDATE's condition on 'criada' then lets only one of them go on to the
    // credit.
    auto captured = req.Ctx().payments->CaptureOrder(db, orderId, req.Now());
    if (!captured) return Reply::Refuse(captured.message);

    Transaction tx(db);
    db.Prepare(
          "UPDATE encomendas SET estado = 'capturada', paypal_capture_id = ?, capturada_em = ? "
          "WHERE id = ? AND estado = 'criada'")
        .Bind(*captured, req.Now(), id)
        .Run();
    if (db.Changes() != 1) {
        // A capture running at the same moment credited it first.
        findOrder(id, tokens, estado, capture);
        return already();
    }
    // The credit shares the transaction with the change of state: committing one without the other
    // would leave a paid order without tokens, or tokens for an order still open to capture.
    auto balance =
        TokenLedger::Apply(db, auth->userId, tokens, "compra_tokens", orderId, req.Now());
    if (!balance || !tx.Commit())
        return Reply::Refuse("Não foi possível confirmar o pagamento. Tente novamente.");
    ServerLog::Info("[PaymentApi] encomenda " + orderId + " paga: +" + std::to_string(tokens) +
                    " tokens para o jogador " + std::to_string(auth->userId));
    Json j = Reply::Envelope(true, "Pagamento confirmado. Tokens creditados.");
    j["paypal_capture_id"] = *captured;
    j["numero_tokens"] = *balance;
    return j;
}

constexpr const char* kCheckoutPath = "/api/paypal_checkout.php";

// The provider's page in the layout every browser page has; its pay button posts back here.
Reply Html(const CheckoutPage& page) {
    std::string body;
    for (const std::string& p : page.paragraphs) body += HtmlPage::Paragraph(p);
    // Without a caption there is no form, and the page is only its paragraphs. The order id goes
    // inside an attribute, so it is escaped first.
    if (page.payCaption) {
        body += std::string("<form method=\"post\" action=\"") + kCheckoutPath +
                "\"><input type=\"hidden\" name=\"order_id\" value=\"" +
                Text::HtmlEscape(page.orderId) + "\"><button type=\"submit\">" +
                Text::HtmlEscape(*page.payCaption) + "</button></form>";
    }
    for (const std::string& p : page.afterButton) body += HtmlPage::Paragraph(p);
    return Reply::Html(HtmlPage::Render(page.title, body), page.status);
}

Reply Checkout(ApiRequest& req) {
    bool pay = req.Http().method == "POST";
    return Html(
        req.Ctx().payments->Checkout(req.Db(), Text::Trim(req.Field("order_id")), pay, req.Now()));
}

}  // namespace

void PaymentApi::Register(Router& router) {
    router.AddJson(Method::Post, "/api/paypal_create_order.php", DoCreateOrder, false);
    router.AddJson(Method::Post, "/api/paypal_capture_order.php", DoCaptureOrder, false);
    // Both methods reach the same handler, which tells them apart itself: a GET shows the order's
    // page, and a POST from the page's button asks for the payment.
    router.AddPage(Method::Get, kCheckoutPath, Checkout);
    router.AddPage(Method::Post, kCheckoutPath, Checkout);
}

}  // namespace agente::server
