// The token shop against a scripted server: the labels in the device's culture, the permissive
// price reading, the buy and confirm checks, the checkout URL handed to the browser, the button
// rule during calls and in maintenance, and the balance the main menu then shows.
#include "game/menu/ComprarTokensManager.h"
#include "tests/game/menu/MenuHarness.h"

using namespace menutest;
using agente::ComprarTokensManager;

namespace {

// Drives the shop scene through its widgets and checks the labels, the forms sent and the stored
// balance. A test scripts the server's replies, opens the scene, then types and clicks, while the
// helpers poll the manager's two busy flags to know when the configuration or a call has ended.
// Replies must be scripted before the step that requests them. The order id ties the steps
// together: the create reply sets it, the checkout address and the capture form carry it, and a
// successful capture clears it.
constexpr const char* kCreatePath = "/api/paypal_create_order.php";
constexpr const char* kCapturePath = "/api/paypal_capture_order.php";
// The id contains a space and an ampersand so that its raw form and its encoded form in the
// address can be told apart. The amounts agree with each other: 5 tokens at 2.50 make 12.50.
constexpr const char* kOrder =
    R"({"ok":true,"msg":"Pagamento criado.","paypal_order_id":"SIM-1 2&x",)"
    R"("valor_eur":"12.50","numero_tokens":5,"preco_por_token":"2.50"})";

// Wraps the amount as given, so callers pass it already formatted with a comma, as in "7,50".
std::string Total(const char* amount) {
    return std::string("<color=#FFFFFF>Preço total:</color> <color=#FFD400>") + amount +
           " €</color>";
}
std::string Unit(const char* amount) {
    return std::string("<color=#FFFFFF>Preço de 1 token:</color> <color=#FFD400>") + amount +
           " €</color>";
}

class ComprarTokensTest : public MenuTest {
public:
    // Looked up on each call because opening the scene again brings a new manager, which would
    // leave a stored pointer stale.
    ComprarTokensManager* Shop() { return World().FindObjectOfType<ComprarTokensManager>(); }
    std::string Feedback() { return Label("txtFeedback"); }
    engine::Button* Button(const char* name) { return Widget<engine::Button>(name); }

    void OpenShop(const std::string& config = "") {
        // An empty config leaves the reply already scripted for that path in place.
        if (!config.empty()) server.On("GET", kConfigPath, Json(config));
        Open("ComprarTokensScene");
        // Waiting here means the price and the maintenance state are settled before a test reads
        // them. A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(RunUntil([&] { return !Shop()->configuracaoEmCurso; }));
    }
    // Waits for the call under way to end.
    bool CallEnded() {
        return RunUntil([&] { return !Shop()->operacaoEmCurso; });
    }
    // Suits purchases that finish in this scene, including those refused before any request. Tests
    // with a held reply or a change of scene type and click by themselves.
    void Buy(const std::string& number) {
        Type("inputNumeroTokens", number);
        ASSERT_TRUE(Click("btnComprar"));
        ASSERT_TRUE(CallEnded());
    }
};

TEST_F(ComprarTokensTest, TheLabelsUseADecimalCommaAndTheTotalFollowsTheInput) {
    LogIn(7, "Falcao", 12);
    OpenShop();
    EXPECT_EQ(Label("txtTokensAtuais"),
              "<color=#FFFFFF>Os seus tokens:</color> <color=#FFD400>12</color>");
    EXPECT_EQ(Label("txtPrecoUnitario"), Unit("2,50"));
    // With the default price of 2.50, "3" gives 7,50 and "1000" gives 2500,00 with no thousands
    // separator. Outer spaces and a plus sign are accepted. Negative numbers, fractions, letters
    // and a number too large for 32 bits count as zero tokens.
    const std::pair<const char*, const char*> cases[] = {
        {"", "0,00"},    {"abc", "0,00"},     {"-5", "0,00"},
        {"2.5", "0,00"}, {"3", "7,50"},       {" 4 ", "10,00"},
        {"+2", "5,00"},  {"1000", "2500,00"}, {"99999999999", "0,00"},
    };
    for (auto [typed, total] : cases) {
        SCOPED_TRACE(typed);
        // There is no click here: typing alone has to recompute the total.
        Type("inputNumeroTokens", typed);
        EXPECT_EQ(Label("txtPrecoTotal"), Total(total));
    }
    EXPECT_FALSE(Widget<engine::Button>("btnConfirmarPagamento")->GetGameObject().ActiveSelf());
}

TEST_F(ComprarTokensTest, TheServersPriceIsReadPermissivelyAndOnlyWhenAboveZero) {
    // Outer spaces, a sign and an exponent are accepted. Zero, negative, unreadable, empty and
    // absent prices keep the default 2,50. The comma in "2,50" is not taken as a decimal mark: it
    // is passed over, the digits read as 250, and the label shows 250,00.
    const std::pair<const char*, const char*> cases[] = {
        {R"("preco_token":"3.5")", "3,50"},    {R"("preco_token":" +1.25e0 ")", "1,25"},
        {R"("preco_token":"0")", "2,50"},      {R"("preco_token":"-1")", "2,50"},
        {R"("preco_token":"abc")", "2,50"},    {R"("preco_token":"")", "2,50"},
        {R"("preco_token":"2,50")", "250,00"}, {R"("msg":"")", "2,50"},
    };
    for (auto [member, unit] : cases) {
        SCOPED_TRACE(member);
        LogIn();
        OpenShop(std::string(R"({"ok":true,)") + member + "}");
        EXPECT_EQ(Label("txtPrecoUnitario"), Unit(unit));
        // For one token the total equals the unit price, which shows that the calculation uses the
        // price just read and not only the label.
        Type("inputNumeroTokens", "1");
        EXPECT_EQ(Label("txtPrecoTotal"), Total(unit));
    }
    // A configuration the shop cannot use keeps the default and only warns.
    LogIn();
    // Clearing the log ties the warning found below to this opening.
    harness.Logs().Clear();
    OpenShop("<html></html>");
    EXPECT_EQ(Label("txtPrecoUnitario"), Unit("2,50"));
    EXPECT_TRUE(harness.Logs().Contains("[ComprarTokensManager] Erro a interpretar JSON: "));
    EXPECT_TRUE(Button("btnComprar")->interactable);
}

TEST_F(ComprarTokensTest, BuyingChecksTheSessionAndTheLimitsBeforeAskingTheServer) {
    server.On("POST", kCreatePath, Json(kOrder));
    struct Case {
        const char* typed;
        bool token;
        const char* feedback;  // nullptr: the order is created
    };
    // The limits are inclusive: 1 and 1000 create an order, 0 and 1001 do not. The row without a
    // token uses a valid number, so that only the session can be the reason for the refusal.
    const Case cases[] = {
        {"5", false, "Sessão inválida. Faça login novamente."},
        {"", true, "Tem de comprar pelo menos 1 token."},
        {"letras", true, "Tem de comprar pelo menos 1 token."},
        {"-3", true, "Tem de comprar pelo menos 1 token."},
        {"0", true, "Tem de comprar pelo menos 1 token."},
        {"1001", true, "Não pode comprar mais de 1000 tokens de uma vez."},
        {"1000", true, nullptr},
        {"1", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        LogIn();
        if (!c.token) agente::SessionStore(Prefs()).SetAuthToken("");
        OpenShop();
        // The server keeps the requests of earlier passes, so each pass compares against the count
        // it started with.
        size_t before = server.RequestsTo(kCreatePath).size();
        Buy(c.typed);
        if (c.feedback) {
            EXPECT_EQ(Feedback(), c.feedback);
            EXPECT_EQ(server.RequestsTo(kCreatePath).size(), before);
        } else {
            ASSERT_EQ(server.RequestsTo(kCreatePath).size(), before + 1);
            auto sent = server.RequestsTo(kCreatePath).back();
            testsupport::ScriptedServer::Fields expected = {{"auth_token", kToken},
                                                            {"numero_tokens", c.typed}};
            // The whole form is compared, so an unexpected extra field fails as well as a missing
            // one.
            EXPECT_EQ(sent.form, expected);
        }
        // Refusals in the error colour, the checkout that opened in green.
        EXPECT_EQ(Widget<engine::Text>("txtFeedback")->color,
                  c.feedback ? engine::Color::Red() : engine::Color::Green());
    }
}

TEST_F(ComprarTokensTest, ACreatedOrderOpensTheCheckoutInTheBrowser) {
    LogIn();
    server.On("POST", kCreatePath, Json(kOrder));
    OpenShop();
    Buy("5");
    ASSERT_EQ(browser.opened.size(), 1u);
    // The space becomes %20 and the ampersand %26. Left raw, the ampersand would end order_id and
    // begin another query parameter.
    EXPECT_EQ(browser.opened[0], server.Url("/api/paypal_checkout.php?order_id=SIM-1%202%26x"));
    // The manager keeps the id unencoded, as the capture form sends it later.
    EXPECT_EQ(Shop()->paypalOrderIdAtual, "SIM-1 2&x");
    EXPECT_EQ(Feedback(),
              "Página de pagamento aberta no navegador. Valor: 12,50 €. Depois de pagar, carregue "
              "em «Confirmar pagamento».");
    EXPECT_FALSE(Button("btnCopiarEndereco")->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Button("btnConfirmarPagamento")->GetGameObject().ActiveSelf());
    EXPECT_TRUE(harness.Logs().Contains("[ComprarTokens] Checkout URL -> "));
    // The checkout address is logged, but the login token must not appear anywhere in the log.
    EXPECT_FALSE(harness.Logs().Contains(kToken));

    // Without an amount the message shows a question mark; a second order replaces the first.
    server.On("POST", kCreatePath,
              Json(R"({"ok":true,"msg":"","paypal_order_id":"SIM-2","numero_tokens":2})"));
    Buy("2");
    EXPECT_EQ(Feedback(),
              "Página de pagamento aberta no navegador. Valor: ?. Depois de pagar, carregue em "
              "«Confirmar pagamento».");
    EXPECT_EQ(Shop()->paypalOrderIdAtual, "SIM-2");
}

// Whether the browser could not be started or its helper gave up after starting (a desktop
// without a browser), the player is told so, gets the address with a copy button, and the order
// waits for its confirmation.
TEST_F(ComprarTokensTest, ABrowserThatCannotOpenIsSaidSoAndTheAddressCanBeCopied) {
    for (bool depoisDeArrancar : {false, true}) {
        SCOPED_TRACE(depoisDeArrancar ? "the helper failed" : "nothing started");
        LogIn();
        // The fake browser and its failure settings outlast a pass, so each pass sets them all
        // again.
        browser.opened.clear();
        // failWith makes the start itself fail, while failAfterStartWith lets it start and reports
        // the error later. Each pass uses one and blanks the other.
        browser.failWith = depoisDeArrancar ? "" : "xdg-open: No such file or directory";
        browser.failAfterStartWith = depoisDeArrancar ? "xdg-open terminou com o código 3." : "";
        server.On("POST", kCreatePath, Json(kOrder));
        OpenShop();
        Buy("5");
        // The end of the call is not enough here, since the late failure can arrive after it. The
        // test waits until the interim "A abrir" text has been replaced.
        ASSERT_TRUE(
            harness.RunUntil([&] { return Feedback().find("A abrir") == std::string::npos; }));
        EXPECT_EQ(Feedback(),
                  "Não foi possível abrir o navegador. Para pagar 12,50 €, abra este endereço "
                  "noutro navegador e depois carregue em «Confirmar pagamento»:");
        EXPECT_EQ(Widget<engine::Text>("txtFeedback")->color, engine::Color::Red());
        const std::string url = server.Url("/api/paypal_checkout.php?order_id=SIM-1%202%26x");
        EXPECT_EQ(Label("txtEnderecoPagamento"), url);
        EXPECT_EQ(Feedback().find("xdg-open"), std::string::npos)
            << "the opener's reason is for the log";
        EXPECT_TRUE(harness.Logs().Contains("xdg-open"));
        EXPECT_EQ(Shop()->paypalOrderIdAtual, "SIM-1 2&x");
        EXPECT_TRUE(Button("btnConfirmarPagamento")->GetGameObject().ActiveSelf());

        Click("btnCopiarEndereco");
        EXPECT_EQ(harness.Services().input.GetClipboard().GetText(), url);
        // rfind with position 0 tests for a prefix, so the rest of the message may change freely.
        EXPECT_EQ(Feedback().rfind("Endereço copiado.", 0), 0u) << Feedback();
    }
}

TEST_F(ComprarTokensTest, ARefusedOrderShowsTheServersWordsOrTheFallback) {
    // The replies all have status 200, so the outcome rests on the body. An empty msg gives the
    // fallback, an empty body counts as an invalid reply, and an ok without an order id is a
    // failure whose own msg is not shown.
    const std::pair<std::string, const char*> cases[] = {
        {R"({"ok":false,"msg":"Servidor em manutenção."})", "Servidor em manutenção."},
        {R"({"ok":false,"msg":""})", "Falha ao criar pagamento."},
        {"", "Resposta inválida."},
        // Accepted, but without an order there is nothing to pay.
        {R"({"ok":true,"msg":"Pagamento criado."})", "Falha ao criar pagamento."},
    };
    for (const auto& [answer, feedback] : cases) {
        SCOPED_TRACE(feedback);
        LogIn();
        server.On("POST", kCreatePath, Json(answer, 200));
        OpenShop();
        Buy("5");
        EXPECT_EQ(Feedback(), feedback);
        EXPECT_TRUE(browser.opened.empty());
        EXPECT_FALSE(Button("btnConfirmarPagamento")->GetGameObject().ActiveSelf());
    }
}

TEST_F(ComprarTokensTest, ConfirmingChecksTheSessionAndThePendingOrder) {
    LogIn();
    OpenShop();
    // Called directly, because the confirm button is hidden while there is no order and a click
    // could not reach this check.
    Shop()->ConfirmarPagamento();
    EXPECT_EQ(Feedback(), "Não existe pagamento pendente.");
    // Setting an id by hand gets past the pending order check, so the missing token is what stops
    // the second attempt.
    Shop()->paypalOrderIdAtual = "SIM-9";
    agente::SessionStore(Prefs()).SetAuthToken("");
    Shop()->ConfirmarPagamento();
    EXPECT_EQ(Feedback(), "Sessão inválida.");
    // A few frames give a request sent by mistake time to reach the server before the list is
    // checked.
    harness.RunFrames(3);
    EXPECT_TRUE(server.RequestsTo(kCapturePath).empty());
}

TEST_F(ComprarTokensTest, AFailedCaptureKeepsTheOrderAndASuccessfulOneUpdatesTheBalance) {
    LogIn(7, "Falcao", 12);
    server.On("POST", kCreatePath, Json(kOrder));
    OpenShop();
    Buy("5");

    struct Case {
        std::string answer;
        int status;
        const char* feedback;
    };
    // A msg of one space counts as empty and gives the fallback. Status 500 is a failure even
    // though the body says ok.
    const Case failures[] = {
        {R"({"ok":false,"msg":"O pagamento ainda não foi concluído."})", 200,
         "O pagamento ainda não foi concluído."},
        {R"({"ok":false,"msg":" "})", 200, "Falha ao confirmar pagamento."},
        {R"({"ok":true})", 500, "O servidor do jogo recusou o pedido. Tente mais tarde."},
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(c.feedback);
        // Scripting the same path again replaces its reply, so a single order is retried against
        // each answer in turn.
        server.On("POST", kCapturePath, Json(c.answer, c.status));
        ASSERT_TRUE(Click("btnConfirmarPagamento"));
        ASSERT_TRUE(CallEnded());
        EXPECT_EQ(Feedback(), c.feedback);
        // The id and the button have to survive a failure, or the player could not confirm a
        // payment that completes later.
        EXPECT_EQ(Shop()->paypalOrderIdAtual, "SIM-1 2&x");
        EXPECT_TRUE(Button("btnConfirmarPagamento")->GetGameObject().ActiveSelf());
        EXPECT_EQ(Prefs().GetInt("numero_tokens"), 12);
    }
    // After the failures, the last retry still carries the same order id, in its raw form.
    auto sent = server.RequestsTo(kCapturePath).back();
    testsupport::ScriptedServer::Fields expected = {{"auth_token", kToken},
                                                    {"paypal_order_id", "SIM-1 2&x"}};
    EXPECT_EQ(sent.form, expected);

    // numero_tokens in this reply is the new balance, not the amount bought: 12 held plus 5 bought
    // make 17.
    server.On(
        "POST", kCapturePath,
        Json(
            R"({"ok":true,"msg":"Pagamento confirmado.","paypal_capture_id":"CAP-1","numero_tokens":17})"));
    ASSERT_TRUE(Click("btnConfirmarPagamento"));
    ASSERT_TRUE(CallEnded());
    EXPECT_EQ(Feedback(), "Pagamento confirmado com sucesso. Tokens atualizados: 17");
    EXPECT_EQ(Prefs().GetInt("numero_tokens"), 17);
    EXPECT_EQ(Prefs().GetInt("tokens"), 17);
    EXPECT_EQ(Label("txtTokensAtuais"),
              "<color=#FFFFFF>Os seus tokens:</color> <color=#FFD400>17</color>");
    // With the id cleared, a further confirmation would meet the "no pending payment" answer
    // instead of sending the same order again.
    EXPECT_EQ(Shop()->paypalOrderIdAtual, "");
    EXPECT_FALSE(Button("btnConfirmarPagamento")->GetGameObject().ActiveSelf());
    // The input is emptied too, and the total goes back to zero with it.
    EXPECT_EQ(Widget<engine::InputField>("inputNumeroTokens")->GetText(), "");
    EXPECT_EQ(Label("txtPrecoTotal"), Total("0,00"));

    // The main menu reads the new balance.
    ASSERT_TRUE(Click("btnVoltar"));
    ASSERT_TRUE(WaitScene("MainMenuScene"));
    harness.Step();
    EXPECT_EQ(Label("txtTokens"),
              "<color=#FFFFFF>Os seus tokens:</color> <color=#FFD400>17</color>");
}

TEST_F(ComprarTokensTest, TheButtonsRestDuringACallAndTheBackButtonWaitsForIt) {
    LogIn();
    server.On("POST", kCreatePath, Held(kOrder));
    OpenShop();
    Type("inputNumeroTokens", "5");
    ASSERT_TRUE(Click("btnComprar"));
    // A held request shows that the call has reached the server and is still open, so the checks
    // below run in the middle of it.
    ASSERT_TRUE(RunUntil([&] { return server.HeldCount() == 1; }));
    EXPECT_EQ(Feedback(), "A criar pagamento PayPal...");
    for (const char* name : {"btnComprar", "btnConfirmarPagamento", "btnVoltar"})
        EXPECT_FALSE(Button(name)->interactable) << name;
    // The methods are called directly because disabled buttons would not pass a click on. The
    // manager itself has to refuse both while a call is running.
    Shop()->VoltarMenu();
    Shop()->Comprar();
    harness.RunFrames(3);
    EXPECT_EQ(World().CurrentSceneName(), "ComprarTokensScene");
    server.ReleaseHeld();
    ASSERT_TRUE(CallEnded());
    // Exactly one request means the second Comprar was dropped, not queued until the first ended.
    EXPECT_EQ(server.RequestsTo(kCreatePath).size(), 1u);
    for (const char* name : {"btnComprar", "btnConfirmarPagamento", "btnVoltar"})
        EXPECT_TRUE(Button(name)->interactable) << name;
    ASSERT_TRUE(Click("btnVoltar"));
    EXPECT_TRUE(WaitScene("MainMenuScene"));
}

TEST_F(ComprarTokensTest, MaintenanceDisablesBuyingAndConfirmingButNotTheWayBack) {
    LogIn();
    server.On("POST", kCreatePath, Held(kOrder));
    server.On("GET", kConfigPath, Held(R"({"ok":true,"manutencao":" s ","preco_token":"3"})"));
    // OpenShop would wait for the configuration, which is held here, so the scene is opened
    // without it.
    Open("ComprarTokensScene");
    // A purchase already under way when the configuration says maintenance.
    Type("inputNumeroTokens", "5");
    ASSERT_TRUE(Click("btnComprar"));
    // The two held requests are the configuration and the order, both open at once.
    ASSERT_TRUE(RunUntil([&] { return server.HeldCount() == 2; }));
    server.ReleaseHeld();
    // Both flags are awaited since the replies may be handled in either order. The end of the
    // purchase must not turn the buttons back on after maintenance has been announced.
    ASSERT_TRUE(RunUntil([&] { return !Shop()->configuracaoEmCurso && !Shop()->operacaoEmCurso; }));
    // The flag is read without regard to outer spaces or case: " s " here and "S" in the next test
    // both mean maintenance.
    EXPECT_TRUE(Shop()->EmManutencao());
    EXPECT_FALSE(Button("btnComprar")->interactable);
    EXPECT_FALSE(Button("btnConfirmarPagamento")->interactable);
    EXPECT_TRUE(Button("btnVoltar")->interactable);
    // The price in the same reply is still applied during maintenance.
    EXPECT_EQ(Label("txtPrecoUnitario"), Unit("3,00"));
    EXPECT_FALSE(Click("btnComprar"));
    ASSERT_TRUE(Click("btnVoltar"));
    EXPECT_TRUE(WaitScene("MainMenuScene"));
}

TEST_F(ComprarTokensTest, MaintenanceShowsItsMessage) {
    LogIn();
    OpenShop(R"({"ok":true,"manutencao":"S"})");
    EXPECT_EQ(Feedback(), "Servidor em manutenção.");
    EXPECT_FALSE(Button("btnComprar")->interactable);
    // Typing clears the feedback, and the buttons stay off.
    Type("inputNumeroTokens", "4");
    EXPECT_EQ(Feedback(), "");
    EXPECT_FALSE(Button("btnComprar")->interactable);
}

TEST_F(ComprarTokensTest, ALostSessionOnThePurchaseEndsAtTheLogin) {
    LogIn();
    // A refusal with this msg is treated as a lost session and not as an ordinary failed order.
    server.On("POST", kCreatePath, Json(R"({"ok":false,"msg":"Sessão expirada. Inicie sessão."})"));
    OpenShop();
    // Buy is not used because it goes on asking the shop's manager whether the call has ended, and
    // that manager goes away with the scene.
    Type("inputNumeroTokens", "5");
    ASSERT_TRUE(Click("btnComprar"));
    ASSERT_TRUE(WaitScene("LoginScene"));
    // The login screen receives the game's own fixed text through the preferences, not the
    // server's wording.
    EXPECT_EQ(Prefs().GetString(agente::SessionStore::kLoginPendingErrorMsg),
              "A sua sessão expirou. Faça login novamente.");
    EXPECT_TRUE(browser.opened.empty());
}

}  // namespace
