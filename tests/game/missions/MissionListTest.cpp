// The catalogue client and store, the mission list's loading flow (cache reuse, failures, the
// free-attempt sync and its fallback, absent prizes), the balance label, the sign-up from a card
// (balance and count, the token shop, a time-out that re-reads the state) and the bounded queue
// the cards' state requests wait in.
#include <gtest/gtest.h>

#include "engine/core/Platform.h"
#include "engine/core/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/missions/PremiosApiService.h"
#include "game/net/ApiResultHolder.h"
#include "game/session/SessionStore.h"
#include "tests/game/missions/MissionsHarness.h"
#include "tests/game/missions/PictureSupport.h"

using agente::MissionCardUI;
using agente::PremioModelDTO;
using agente::PremiosRuntimeStore;
using namespace missionstest;

namespace {

// Fixture for the catalogue and list tests. It adds one direct call to the catalogue client, so
// that the client's outcomes can be checked without opening the mission list scene.
class MissionListTest : public MissionsTest {
public:
    // One catalogue call through the client, as the list makes it.
    agente::ApiResultHolder<std::vector<PremioModelDTO>> GetPremios() {
        // The routine runs over later frames, so this holder means nothing until finished turns
        // true. The wait below comes before the return for that reason.
        agente::ApiResultHolder<std::vector<PremioModelDTO>> r;
        auto* owner = MakeRequester(World());
        owner->StartRoutine(agente::PremiosApiService::Instance(World())->GetPremios(r.Callback()));
        EXPECT_TRUE(RunUntil([&] { return r.finished; }));
        return r;
    }
};

TEST_F(MissionListTest, TheCatalogueClientsOutcomesAndTexts) {
    // In a refused row the count is not compared, because no list is handed over at all. In the
    // third row two of the four entries are null and are dropped, which leaves 2. An absent
    // premios key counts as an empty list, while a string where a number belongs fails the whole
    // answer.
    const struct {
        testsupport::ScriptedServer::Reply reply;
        bool ok;
        size_t count;
        const char* message;  // the whole message, or its start when it ends in "..."
    } cases[] = {
        {Json(R"({"ok":true,"msg":"","premios":[]})"), true, 0, "Prémios carregados."},
        {Json(R"({"ok":true})"), true, 0, "Prémios carregados."},
        {Json(R"({"ok":true,"msg":"Lista","premios":[null,{"id_premio":4},null,{"id_premio":2}]})"),
         true, 2, "Lista"},
        {Json(" \n "), false, 0, "Resposta vazia da API de prémios."},
        {Json("null"), false, 0, "Resposta inválida."},
        {Json(R"({"ok":false,"msg":"  "})"), false, 0, "Falha ao carregar prémios."},
        {Json(R"({"ok":false,"msg":"Manutenção"})"), false, 0, "Manutenção"},
        // Unreadable answers and HTTP errors reach the player in the frame's own words; the
        // parser's and the transport's descriptions go to the log.
        {Json("<html>"), false, 0, "Erro a interpretar JSON: a resposta do servidor não é válida."},
        {Json(R"({"ok":true,"premios":[{"id_premio":"4"}]})"), false, 0,
         "Erro a interpretar JSON: a resposta do servidor não é válida."},
        {Json("{}", 503), false, 0, "O servidor do jogo recusou o pedido. Tente mais tarde."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.body);
        // A standing reply, replaced on each pass, so every row meets its own answer.
        server.On("GET", kPremiosPath, c.reply);
        auto r = GetPremios();
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.answer.has_value(), c.ok);
        // A failed call must hold no value, which the line above checks. Only a successful one has
        // a size to read.
        if (r.answer) {
            EXPECT_EQ(r.answer->size(), c.count);
        }
        std::string expected = c.message;
        if (expected.ends_with("..."))
            EXPECT_TRUE(r.message.starts_with(expected.substr(0, expected.size() - 3)))
                << r.message;
        else
            EXPECT_EQ(r.message, expected);
    }
    // The survivors keep the server's order.
    server.On("GET", kPremiosPath,
              Json(R"({"ok":true,"premios":[null,{"id_premio":4},null,{"id_premio":2}]})"));
    // The ids are sent as 4 then 2, so a client that sorted them would be caught as well as one
    // that kept the nulls.
    auto r = GetPremios();
    ASSERT_TRUE(r.answer);
    EXPECT_EQ((*r.answer)[0].id_premio, 4);
    EXPECT_EQ((*r.answer)[1].id_premio, 2);
    // The log carries the full address the client built from the scripted server's base and the
    // catalogue path.
    EXPECT_TRUE(harness.Logs().Contains("URL get_premios final -> " + server.Url(kPremiosPath)));
}

TEST_F(MissionListTest, TheStoreIsValidForStrictlyLessThanItsSeconds) {
    // One default item is enough, but the list must not be empty: an empty list does not count as
    // a valid cache, however fresh it is.
    auto lista = std::make_shared<std::vector<PremioModelDTO>>(1);
    const engine::FakeWallClock& clock = harness.Clock();
    // Before the first Set there is nothing to reuse, so the store is not valid for any part of
    // the 60 seconds.
    EXPECT_FALSE(PremiosRuntimeStore::Of(harness.Services()).TemCacheValida(60, clock));
    PremiosRuntimeStore::Of(harness.Services()).Set(lista, clock);
    EXPECT_EQ(PremiosRuntimeStore::Of(harness.Services()).Get(), lista);  // kept, not copied
    // The age limit is exclusive: with 60 seconds allowed, an age of 59.9 still passes and an age
    // of exactly 60 does not.
    const struct {
        double after;
        bool valid;
    } cases[] = {{0, true}, {59.9, true}, {60, false}, {61, false}};
    for (const auto& c : cases) {
        // Each row gets its own clock, offset from the moment of Set. The harness clock stays put,
        // so the ages do not add up from row to row.
        engine::FakeWallClock later(clock.LocalNow().AddSeconds(c.after));
        EXPECT_EQ(PremiosRuntimeStore::Of(harness.Services()).TemCacheValida(60, later), c.valid)
            << c.after;
    }
    PremiosRuntimeStore::Of(harness.Services())
        .Set(std::make_shared<std::vector<PremioModelDTO>>(), clock);
    // The age is zero here, so only the emptiness of the list can make the answer false.
    EXPECT_FALSE(PremiosRuntimeStore::Of(harness.Services()).TemCacheValida(60, clock));
    // A null list is stored as an empty one, so that Get can be dereferenced, and the update time
    // is still stamped.
    PremiosRuntimeStore::Of(harness.Services()).Set(nullptr, clock);
    EXPECT_TRUE(PremiosRuntimeStore::Of(harness.Services()).Get()->empty());
    EXPECT_EQ(PremiosRuntimeStore::Of(harness.Services()).UltimaAtualizacao(), clock.LocalNow());
    // Clear puts the update time back to the minimum date, the same value that stands for never
    // updated.
    PremiosRuntimeStore::Of(harness.Services()).Clear();
    EXPECT_EQ(PremiosRuntimeStore::Of(harness.Services()).UltimaAtualizacao(),
              engine::MinLocalDateTime());
}

TEST_F(MissionListTest, CardsFollowTheServersOrderAndAFailureEmptiesOrKeepsTheList) {
    LogIn();
    // Every card asks for its state, so a standing reply must exist before the list opens.
    server.On("GET", kEstadoPath, Json(Estado(0, false, false)));
    // The ids are neither ascending nor descending, so any sorting on the way to the cards would
    // show.
    OpenList({{.id = 9}, {.id = 3}, {.id = 5}});
    std::vector<int> ids;
    for (MissionCardUI* c : Manager()->Cards()) ids.push_back(c->premio->id_premio);
    EXPECT_EQ(ids, (std::vector<int>{9, 3, 5}));

    // Without the cache allowed, a failure on the next opening leaves the list empty.
    server.On("GET", kPremiosPath, Json("{}", 500));
    World().LoadSceneNow("JogarScene");
    // The manager belongs to the scene just loaded, so it is checked for null before its flag is
    // read.
    ASSERT_TRUE(RunUntil([&] { return Manager() && Manager()->CarregamentoTerminado(); }));
    EXPECT_TRUE(Manager()->Cards().empty());
    EXPECT_TRUE(harness.Logs().Contains("[JogarScene] Falha ao carregar prémios da API: "));

    // With the cache allowed and fresh, the cached cards show first and stay on a failure.
    World().LoadSceneNow("JogarScene");
    // The flag has to be set between the load and the first frame. The list would otherwise begin
    // loading with the cache not allowed, as in the opening above.
    Manager()->usarCacheLocalSeExistir = true;
    harness.Step();
    ASSERT_TRUE(RunUntil([&] { return Manager()->CarregamentoTerminado(); }));
    EXPECT_TRUE(harness.Logs().Contains("[JogarScene] Usar prémios em cache."));
    // The three prizes come from the first opening. The failed opening in between emptied the
    // screen but left the store as it was, and the server still answers 500 here.
    EXPECT_EQ(Manager()->Cards().size(), 3u);

    // An empty catalogue: no cards, a warning.
    server.On("GET", kPremiosPath, Json(R"({"ok":true,"premios":[]})"));
    World().LoadSceneNow("JogarScene");
    ASSERT_TRUE(RunUntil([&] { return Manager() && Manager()->CarregamentoTerminado(); }));
    EXPECT_TRUE(Manager()->Cards().empty());
    EXPECT_TRUE(harness.Logs().Contains("[JogarScene] Não existem prémios para mostrar."));
}

TEST_F(MissionListTest, ASlowCatalogueShowsTheLoadingTextUntilTheCardsOrTheFailure) {
    LogIn();
    server.On("GET", kEstadoPath, Json(Estado(0, false, false)));
    // Both ends of the wait are covered: an answer with two prizes, and an error that leaves no
    // cards.
    const struct {
        std::string body;
        int status;
        size_t cards;
    } cases[] = {
        {Catalogue({{.id = 2}, {.id = 6}}), 200, 2},
        {"{}", 500, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        auto reply = Held(c.body);
        // The reply is held back first and given its status afterwards, so the 500 is just as slow
        // as the success.
        reply.status = c.status;
        server.On("GET", kPremiosPath, reply);
        World().LoadSceneNow("JogarScene");
        harness.Step();
        // Once the server holds the request, the list is known to be in the middle of its call.
        // The extra frames then show that the loading text stays up and does not merely flash.
        ASSERT_TRUE(RunUntil([&] { return server.HeldCount() == 1; }));
        harness.RunFrames(3);
        // The label is looked up while loading and the same object is read again after the
        // release, when it must be inactive in both cases.
        engine::GameObject* label = World().Find("txtCarregamento", true);
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->ActiveSelf());
        EXPECT_EQ(label->GetComponent<engine::Text>()->GetText(), "A carregar missões...");
        server.ReleaseHeld();
        ASSERT_TRUE(RunUntil([&] { return Manager()->CarregamentoTerminado(); }));
        EXPECT_EQ(Manager()->Cards().size(), c.cards);
        // The loading text has to go on a failure too, or the player would go on waiting for a
        // list that has already given up.
        EXPECT_FALSE(label->ActiveSelf());
    }
}

TEST_F(MissionListTest, TheFreeAttemptSyncGoesOnePrizeAtATimeWithItsFallback) {
    LogIn();
    server.On("GET", kEstadoPath, Json(Estado(0, false, false)));
    // Prize 1 answers with a limit of 5; prize 2 fails and falls back to that limit.
    server.Once("POST", kTentativasPath,
                Json(R"({"ok":true,"tentativas_usadas":2,"tentativas_restantes":-1,)"
                     R"("limite_tentativas_diarias":5})"));
    server.Once("POST", kTentativasPath, Json(R"({"ok":false,"msg":"erro"})"));
    // A cost of 0 or below makes a prize free. Prize 7 costs 10, so it sits between the two free
    // ones and must be skipped: two requests, not three.
    OpenList({{.id = 1, .custo = 0}, {.id = 7, .custo = 10}, {.id = 2, .custo = -1}});
    auto* m = Manager();
    auto asked = server.RequestsTo(kTentativasPath);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].FormField("id_premio"), "1");
    EXPECT_EQ(asked[1].FormField("id_premio"), "2");
    EXPECT_EQ(asked[0].Header("Authorization"), std::string("Bearer ") + kToken);
    // The limit is shared by the whole list: the 5 in prize 1's answer becomes the daily number
    // that prizes without an answer fall back on.
    EXPECT_EQ(m->tentativasPremioGratisPorDia, 5);
    EXPECT_EQ(m->ObterTentativasPremioGratisRestantes(1), 0);  // -1 raised to 0
    EXPECT_EQ(m->ObterTentativasPremioGratisUsadasHoje(1), 2);
    // Nothing is left after the raise to 0, so prize 1 cannot be played, although its limit of 5
    // exceeds the 2 used.
    EXPECT_FALSE(m->PodeJogarPremioGratis(1));
    // The refused prize starts from the shared limit with nothing used: 5 left, 0 used.
    EXPECT_EQ(m->ObterTentativasPremioGratisRestantes(2), 5);
    EXPECT_EQ(m->ObterTentativasPremioGratisUsadasHoje(2), 0);
    // A failed sync still marks its prize as loaded, so nothing waits on it for ever. Prize 7 was
    // never asked about, so it stays unloaded, yet it still reports the limit of 5 and may be
    // played.
    EXPECT_TRUE(m->TentativasGratisServidorCarregadas(2));
    EXPECT_FALSE(m->TentativasGratisServidorCarregadas(7));
    EXPECT_EQ(m->ObterTentativasPremioGratisRestantes(7), 5);
    EXPECT_TRUE(m->PodeJogarPremioGratis(7));
    EXPECT_TRUE(harness.Logs().Contains(
        "[JogarScene] Falha ao obter tentativas grátis do servidor para o prémio 2. Vai usar "
        "fallback visual e deixar o backend validar."));
    // A registered attempt moves both counters of the prize: used goes from 0 to 1 and left from 5
    // to 4.
    m->RegistarTentativaPremioGratis(2);
    EXPECT_EQ(m->ObterTentativasPremioGratisUsadasHoje(2), 1);
    EXPECT_EQ(m->ObterTentativasPremioGratisRestantes(2), 4);
    EXPECT_TRUE(harness.Logs().Contains("Premio=2 | usadasHoje=1 | restantes=4"));

    // No free prize: no request. No token: the client refuses without sending.
    size_t before = server.RequestsTo(kTentativasPath).size();
    OpenList({{.id = 7, .custo = 10}});
    EXPECT_EQ(server.RequestsTo(kTentativasPath).size(), before);
    agente::SessionStore(Prefs()).SetAuthToken("");
    OpenList({{.id = 1, .custo = 0}});
    EXPECT_EQ(server.RequestsTo(kTentativasPath).size(), before);
    // Without a token the free prize takes the same fallback as a refused one, so it ends up
    // loaded although nothing was sent.
    EXPECT_TRUE(Manager()->TentativasGratisServidorCarregadas(1));
}

TEST_F(MissionListTest, TheBalanceLabelReadsNumeroTokensFirst) {
    // When both keys exist numero_tokens wins, so 12 is shown and not 99. With only tokens stored
    // its 7 is shown, and with neither the label reads 0.
    const struct {
        int numero;  // -1: absent
        int tokens;  // -1: absent
        int shown;
    } cases[] = {{12, 99, 12}, {-1, 7, 7}, {-1, -1, 0}};
    for (const auto& c : cases) {
        // Both keys are removed first, or a value stored by the previous row would stand in for
        // one this row wants absent.
        Prefs().DeleteKey("numero_tokens");
        Prefs().DeleteKey("tokens");
        if (c.numero >= 0) Prefs().SetInt("numero_tokens", c.numero);
        if (c.tokens >= 0) Prefs().SetInt("tokens", c.tokens);
        // The label is filled as the list opens, so the scene is opened again for every row, with
        // no prizes needed.
        OpenList({});
        EXPECT_EQ(World().Find("txtTokens")->GetComponent<engine::Text>()->GetText(),
                  agente::SessionStore::TextoSaldo(c.shown));
    }
    // The rows above compare against TextoSaldo itself, so its exact markup is pinned once here.
    EXPECT_EQ(agente::SessionStore::TextoSaldo(3),
              "<color=#FFFFFF>Os seus tokens:</color> <color=#FFD400>3</color>");
}

// Adds the start shared by the sign-up tests: one prize costing 10, two players signed up out of a
// minimum of five, and a stored balance of 30.
class SignUpTest : public MissionListTest {
public:
    MissionCardUI* OpenOne(const std::string& estado) {
        LogIn(7, 30);
        server.On("GET", kEstadoPath, Json(estado));
        OpenList({{.id = 4,
                   .custo = 10,
                   .inicio = "2026-06-03 10:00:00",
                   .termino = "2026-06-04 10:00:00",
                   .contador = 2,
                   .minimo = 5}});
        // The card is handed over only after its state has arrived, because the balance and the
        // sign-up status that the tests build on come with that answer.
        EXPECT_TRUE(RunUntil([&] { return AllStatesLoaded(); }));
        return Card(4);
    }
    // A sign-up takes two presses: the first opens the confirmation and the second sends the
    // request. Each must be accepted, so a disabled button fails the test here.
    void Confirm(MissionCardUI* card) {
        ASSERT_TRUE(card->btnAcao->Click());
        ASSERT_TRUE(card->btnConfirmarAcao->Click());
    }
};

TEST_F(SignUpTest, ASignUpLowersTheBalanceAndCountsThePlayer) {
    MissionCardUI* card = OpenOne(Estado(4, false, false, 30));
    server.On("POST", kInscreverPath,
              Json(R"({"ok":true,"msg":"Inscrição feita.","id_premio":4,"numero_tokens":20})"));
    ASSERT_TRUE(card->btnAcao->Click());
    // The confirmation states what the sign-up costs against the balance.
    EXPECT_EQ(card->txtConfirmacao->GetText(),
              "A inscrição custa 10 tokens e tem 30 tokens. Se a missão não reunir o mínimo de "
              "inscritos, os tokens são devolvidos.");
    ASSERT_TRUE(card->btnConfirmarAcao->Click());
    // Both conditions are needed: inscrito shows that the answer was applied, and the cleared flag
    // shows that the request has ended.
    ASSERT_TRUE(RunUntil([&] { return card->inscrito && !card->pedidoEntrarEmCurso; }));
    auto sent = server.RequestsTo(kInscreverPath);
    ASSERT_EQ(sent.size(), 1u);
    // Exactly two fields go out, in this order. The cost is not sent, and the new balance is taken
    // from the answer.
    ASSERT_EQ(sent[0].form.size(), 2u);
    EXPECT_EQ(sent[0].form[0], (std::pair<std::string, std::string>{"auth_token", kToken}));
    EXPECT_EQ(sent[0].form[1], (std::pair<std::string, std::string>{"id_premio", "4"}));
    // The new balance goes to both keys, so the label reads 20 whichever of them it finds.
    EXPECT_EQ(Prefs().GetInt("numero_tokens"), 20);
    EXPECT_EQ(Prefs().GetInt("tokens"), 20);
    EXPECT_EQ(World().Find("txtTokens")->GetComponent<engine::Text>()->GetText(),
              agente::SessionStore::TextoSaldo(20));
    // The answer carries no count, so the card adds the player itself: 2 becomes 3.
    EXPECT_EQ(card->premio->contador_inscricoes, 3);
    EXPECT_EQ(card->txtMensagem->GetText(), "*** Inscrito ***");
    EXPECT_EQ(card->btnAcaoText->GetText(), "Inscrito");
    EXPECT_FALSE(card->btnAcao->interactable);
    // The handler is called directly because the disabled button would swallow a press. It has its
    // own guard against a player who is already signed up.
    card->OnClickAcao();
    EXPECT_EQ(card->txtMensagem->GetText(), "Já está inscrito.");
}

TEST_F(SignUpTest, AConfirmationWithTooFewTokensSaysSoBeforeAnythingIsSent) {
    // The state answer brings a balance of 1, which replaces the 30 stored at login. It is below
    // the cost of 10, and it also brings out the singular "1 token".
    MissionCardUI* card = OpenOne(Estado(4, false, false, 1));
    ASSERT_TRUE(card->btnAcao->Click());
    EXPECT_EQ(card->txtConfirmacao->GetText(),
              "A inscrição custa 10 tokens e tem 1 token. Faltam-lhe tokens: pode comprá-los na "
              "loja.");
    EXPECT_TRUE(server.RequestsTo(kInscreverPath).empty());
}

TEST_F(SignUpTest, RefusalsShowTheirTextOrOpenTheTokenShop) {
    // SEM_TOKENS is a code and not a text for the player, so it leads to the shop. Other messages
    // are shown as they came, and an empty one is replaced by a general text.
    const struct {
        std::string body;
        const char* mensagem;  // nullptr: the token shop opens
    } cases[] = {
        {R"({"ok":false,"msg":"SEM_TOKENS"})", nullptr},
        {R"({"ok":false,"msg":"Já está inscrito nesta missão."})",
         "Já está inscrito nesta missão."},
        {R"({"ok":false,"msg":""})", "Falha ao inscrever."},
        {R"({"ok":false,"msg":"Token inválido ou expirado."})", "Token inválido ou expirado."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // Every row opens the list afresh: the shop row leaves the scene, and the others leave
        // their message on the card.
        MissionCardUI* card = OpenOne(Estado(4, false, false, 30));
        server.On("POST", kInscreverPath, Json(c.body));
        Confirm(card);
        if (!c.mensagem) {
            // Said on the card first, so the jump to the shop has its reason.
            ASSERT_TRUE(RunUntil([&] {
                return card->txtMensagem->GetText() ==
                       "Não tem tokens suficientes: a inscrição custa 10 tokens. A abrir a loja "
                       "de tokens...";
            })) << card->txtMensagem->GetText();
            EXPECT_FALSE(card->btnAcao->interactable) << "no second sign-up meanwhile";
            ASSERT_TRUE(WaitScene("ComprarTokensScene"));
            continue;
        }
        ASSERT_TRUE(RunUntil([&] { return !card->pedidoEntrarEmCurso; }));
        // One more frame after the request has ended, so that the checks on the text and the scene
        // see the settled result.
        harness.Step();
        EXPECT_EQ(card->txtMensagem->GetText(), c.mensagem);
        EXPECT_FALSE(card->inscrito);
        EXPECT_EQ(World().CurrentSceneName(), "JogarScene");
        // A refusal costs nothing: the stored balance is still 30.
        EXPECT_EQ(Prefs().GetInt("numero_tokens"), 30);
    }
}

TEST_F(SignUpTest, ASignUpThatTimesOutReadsTheStateInsteadOfSendingAgain) {
    // One second keeps the wait for the time-out short. It is set before the scene opens, so it
    // applies to the requests made there.
    ASSERT_TRUE(harness.Services().settings.Set("http_default_timeout_seconds", "1").ok);
    MissionCardUI* card = OpenOne(Estado(4, false, false, 30));
    server.On("POST", kInscreverPath, Held(R"({"ok":true,"numero_tokens":20})"));
    // The server took the sign-up; its answer never came back.
    server.On("GET", kEstadoPath, Json(Estado(4, true, false, 20)));
    // The card has already asked for its state once, so a new read can only be told by a rise over
    // this number.
    size_t estados = server.RequestsTo(kEstadoPath).size();
    Confirm(card);
    EXPECT_EQ(card->btnAcaoText->GetText(), "Inscrever");
    EXPECT_FALSE(card->btnAcao->interactable);
    EXPECT_FALSE(card->btnAcao->Click());  // a second press while it waits does nothing
    // The new request is awaited before estadoCarregado is looked at, since the first read had set
    // that flag and it would prove nothing by itself.
    ASSERT_TRUE(RunUntil([&] { return server.RequestsTo(kEstadoPath).size() > estados; }));
    ASSERT_TRUE(RunUntil([&] { return card->estadoCarregado; }));
    server.ReleaseHeld();
    EXPECT_TRUE(card->inscrito);
    // Still one sign-up request after the time-out: sending it again could charge the player
    // twice, so the state is read instead.
    EXPECT_EQ(server.RequestsTo(kInscreverPath).size(), 1u);
    EXPECT_EQ(Prefs().GetInt("numero_tokens"), 20);
    EXPECT_EQ(card->txtMensagem->GetText(), "*** Inscrito ***");
    // The landed sign-up counts the player on the card, as an answered one does.
    EXPECT_EQ(card->premio->contador_inscricoes, 3);
    // The label follows the count on the next frame, so the text is read only after a step.
    harness.Step();
    EXPECT_NE(card->txtInscritos->GetText().find(">3</color> / "), std::string::npos)
        << card->txtInscritos->GetText();
}

TEST_F(MissionListTest, StateRequestsWaitInABoundedQueue) {
    LogIn();
    ASSERT_TRUE(harness.Services().settings.Set("mission_state_requests_in_flight", "3").ok);
    // With the answers held, requests pile up at the server and the number open at once can be
    // counted.
    server.On("GET", kEstadoPath, Held(Estado(0, false, false)));
    std::vector<Prize> many;
    for (int i = 1; i <= 12; ++i) many.push_back({.id = i});
    server.On("GET", kPremiosPath, Json(Catalogue(many)));
    World().LoadSceneNow("JogarScene");
    ASSERT_TRUE(RunUntil([&] { return Manager()->Cards().size() == 12; }));
    // Let the held answers go a batch at a time, each batch once it fills the three places: never
    // more than three are open at once, and no fourth goes out while they are.
    int most = 0, mostInFlight = 0;
    size_t released = 0;
    while (released < 12) {
        // Twelve requests in places of three make four full batches. The minimum covers a last
        // batch that would be smaller.
        const int batch = int(std::min<size_t>(3, 12 - released));
        ASSERT_TRUE(RunUntil([&] {
            // The peaks are taken inside the condition, so they are sampled on every poll and not
            // just once the batch is complete.
            mostInFlight = std::max(mostInFlight, Manager()->FilaEstados()->InFlight());
            most = std::max(most, server.HeldCount());
            return server.HeldCount() == batch;
        })) << "released "
            << released;
        // This wait is meant to run out. With 3 released and 3 held, a seventh request within the
        // short time would mean that the limit was passed.
        EXPECT_FALSE(RunUntil(
            [&] { return server.RequestsTo(kEstadoPath).size() > released + size_t(batch); },
            0.05));
        // Counted before the release, so the next pass compares against all the requests let go so
        // far.
        released += size_t(batch);
        server.ReleaseHeld();
    }
    ASSERT_TRUE(RunUntil([&] { return AllStatesLoaded(); }));
    // The peak must be exactly 3: more would break the limit, and fewer would mean that places
    // were left unused.
    EXPECT_EQ(most, 3);
    EXPECT_EQ(mostInFlight, 3);
    EXPECT_EQ(server.RequestsTo(kEstadoPath).size(), 12u);
    // Each finished request gives its place back, or the queue would slowly run out of them.
    EXPECT_EQ(Manager()->FilaEstados()->InFlight(), 0);
}

}  // namespace

namespace {

TEST_F(SignUpTest, AStateAnswerSentBeforeASignUpDoesNotBringTheOldBalanceBack) {
    LogIn(7, 30);
    // One state request at a time, in card order, so the scripted answers meet their cards.
    ASSERT_TRUE(World().Services().settings.Set("mission_state_requests_in_flight", "1").ok);
    // Card 5's state is answered late, with the balance from before card 4's sign-up.
    server.On("GET", kEstadoPath, Json(Estado(4, false, false, 30)));
    // The one-time replies come before the standing one: card 4 gets the immediate answer and card
    // 5 the held one.
    server.Once("GET", kEstadoPath, Json(Estado(4, false, false, 30)));
    server.Once("GET", kEstadoPath, Held(Estado(5, false, false, 30)));
    OpenList({{.id = 4, .inicio = "2026-06-03 10:00:00", .termino = "2026-06-04 10:00:00"},
              {.id = 5, .inicio = "2026-06-03 10:00:00", .termino = "2026-06-04 10:00:00"}});
    // Card 5's request must already be at the server before the sign-up begins, or its answer
    // would not be an old one.
    ASSERT_TRUE(RunUntil([&] { return Card(4)->estadoCarregado && server.HeldCount() == 1; }));
    server.On("POST", kInscreverPath, Json(R"({"ok":true,"numero_tokens":20})"));
    Confirm(Card(4));
    ASSERT_TRUE(RunUntil([&] { return Card(4)->inscrito; }));
    // The late answer still says 30. It loads card 5's state, but the 20 from the sign-up has to
    // survive it.
    server.ReleaseHeld();
    ASSERT_TRUE(RunUntil([&] { return Card(5)->estadoCarregado; }));
    EXPECT_EQ(Prefs().GetInt("numero_tokens"), 20);
    EXPECT_EQ(World().Find("txtTokens")->GetComponent<engine::Text>()->GetText(),
              agente::SessionStore::TextoSaldo(20));
}

TEST_F(MissionListTest, CardsAreBuiltWhenTheyFirstComeIntoViewAndHiddenWhenTheyLeaveIt) {
    LogIn();
    server.On("GET", kEstadoPath, Json(Estado(0, true, false)));
    std::vector<Prize> many;
    for (int i = 1; i <= 30; ++i) many.push_back({.id = i});
    OpenList(many);
    ASSERT_TRUE(RunUntil([&] { return AllStatesLoaded(); }));
    harness.RunFrames(2);
    // A card that was never in view has no content object, so null counts as not shown, just like
    // inactive content.
    auto shown = [&](int id) {
        auto* c = Card(id)->conteudo.Get();
        return c && c->ActiveSelf();
    };
    EXPECT_TRUE(shown(1));
    EXPECT_FALSE(shown(30));
    // Never in view yet: nothing of it is built, its state is kept all the same.
    EXPECT_EQ(Card(30)->txtInicio.Get(), nullptr);
    EXPECT_TRUE(Card(30)->estadoCarregado);
    int before = 0;
    for (int i = 1; i <= 30; ++i) before += shown(i);
    // The bound is loose on purpose: it shows that only a small part of the 30 cards is live,
    // without fixing how many fit on the screen.
    EXPECT_LT(before, 10);
    Manager()->scrollRect->SetVerticalNormalizedPosition(0);  // the bottom
    harness.RunFrames(2);
    EXPECT_TRUE(shown(30));
    // The state arrived before the card was built, so building it must apply what was kept: the
    // player is signed up and the button already reads "Jogar".
    EXPECT_EQ(Card(30)->btnAcaoText->GetText(), "Jogar");
    EXPECT_FALSE(shown(1));
    // A hidden card stands still while the clock runs, and catches up as it comes back.
    EXPECT_EQ(Card(1)->txtMensagem->GetText(), "*** Inscrito ***");
    std::string fim = Card(1)->txtFim->GetText();
    // Enough frames for the time text of a visible card to change, so an unchanged text shows that
    // the hidden card is not being updated.
    harness.RunFrames(75);
    EXPECT_EQ(Card(1)->txtFim->GetText(), fim);
    Manager()->scrollRect->SetVerticalNormalizedPosition(1);
    // A single frame has to be enough to show the card and refresh its text, or the player would
    // see the old time for a moment.
    harness.Step();
    EXPECT_TRUE(shown(1));
    EXPECT_NE(Card(1)->txtFim->GetText(), fim);
    EXPECT_NE(Card(1)->txtInicio->GetText().find("Estado: "), std::string::npos);

    // Half way down only the middle shows, one run of cards.
    Manager()->scrollRect->SetVerticalNormalizedPosition(0.5f);
    harness.RunFrames(2);
    EXPECT_FALSE(shown(1));
    EXPECT_FALSE(shown(30));
    // The middle of 30 cards falls between 15 and 16, so either of them may be the one in view.
    EXPECT_TRUE(shown(15) || shown(16));
    std::vector<int> middle;
    for (int i = 1; i <= 30; ++i)
        if (shown(i)) middle.push_back(i);
    ASSERT_FALSE(middle.empty());
    // The first and last ids span as many numbers as there are cards only when none is missing: 14
    // to 17 gives 4, which needs four cards.
    EXPECT_EQ(middle.back() - middle.front() + 1, int(middle.size()));

    // A new list of the same length, shown where the old one stood, is measured again: its
    // cards come into view although the scroll offset did not move.
    Manager()->scrollRect->SetVerticalNormalizedPosition(1);
    harness.RunFrames(2);
    ASSERT_TRUE(shown(1));
    // Thirty copies of one prize, told apart only by the ids 101 to 130. Length and layout match
    // the old list, so neither can hint that the content is new.
    auto other = std::make_shared<std::vector<agente::PremioModelDTO>>(30, *Card(1)->premio);
    for (int i = 0; i < 30; ++i) (*other)[size_t(i)].id_premio = 101 + i;
    Manager()->Renderizar(other);
    harness.RunFrames(2);
    EXPECT_TRUE(shown(101));
    EXPECT_FALSE(shown(130));
}

// A wide window lays the list out for its width: two cards side by side at the type's designed
// size (the landscape reference), and a portrait window stacks them in one column again.
TEST_F(MissionListTest, AWideWindowShowsTheCardsInTwoColumns) {
    LogIn();
    server.On("GET", kEstadoPath, Json(Estado(0, true, false)));
    // The screen size belongs to the platform and not to this test's world, so it is kept here and
    // put back at the end for the tests that follow.
    const int largura = engine::Platform::ScreenWidth(), altura = engine::Platform::ScreenHeight();
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{720, 1280}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        engine::Platform::SetScreenSize(w, h);
        // Opened again after each change of size, so the list is laid out from the start for that
        // window.
        OpenList({{.id = 1}, {.id = 2}, {.id = 3}});
        ASSERT_TRUE(RunUntil([&] { return AllStatesLoaded(); }));
        harness.RunFrames(2);
        auto rect = [&](int id) {
            return engine::RectTransform::Of(Card(id)->GetGameObject())->CanvasRect();
        };
        auto* canvas = World().FindObjectOfType<engine::Canvas>();
        if (w > h) {
            EXPECT_FLOAT_EQ(canvas->Size().y, 720) << "the landscape reference: type at its size";
            EXPECT_FLOAT_EQ(rect(1).y, rect(2).y) << "side by side";
            // Card 2 must begin beyond the right edge of card 1, so the two neither overlap nor
            // touch.
            EXPECT_GT(rect(2).x, rect(1).x + rect(1).width);
            // Canvas y grows upwards, so a lower row has the smaller y.
            EXPECT_LT(rect(3).y, rect(1).y) << "the third starts the next row";
        } else {
            EXPECT_FLOAT_EQ(rect(1).x, rect(2).x) << "one column";
            EXPECT_LT(rect(2).y, rect(1).y);
        }
    }
    engine::Platform::SetScreenSize(largura, altura);
}

}  // namespace
