// Prize pictures on the card and on the detail screen against a scripted server: the
// placeholder and the viewer's loading state, a cached picture on the first frame, failures
// leaving their slots empty, one loaded slot shown alone, a second tap starting nothing new; the
// detail's texts, the back targets and the viewer's wait that gives up.
#include <gtest/gtest.h>

#include "engine/core/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/missions/DetalhesPremioManager.h"
#include "game/missions/ImageViewerPopup.h"
#include "game/missions/PremioDetalheContext.h"
#include "tests/game/missions/MissionsHarness.h"
#include "tests/game/missions/PictureSupport.h"

using agente::DetalhesPremioManager;
using agente::ImageViewerPopup;
using agente::MissionCardUI;
using agente::RemoteImageCache;
using namespace missionstest;

namespace {

// The bytes are not checked: passing "<html>" gives a reply that claims to be a PNG and cannot be
// decoded. With `hold` the server keeps the answer back until ReleaseHeld.
testsupport::ScriptedServer::Reply Picture(std::string bytes, bool hold = false) {
    auto r = Json(std::move(bytes));
    r.contentType = "image/png";
    r.hold = hold;
    return r;
}

class PicturesTest : public MissionsTest {
public:
    ImageViewerPopup* Viewer() { return World().FindObjectOfType<ImageViewerPopup>(true); }
    // A card of prize 4 whose picture paths the server answers as given (imagem1 … imagem6).
    MissionCardUI* OpenCard(const std::vector<std::string>& paths) {
        // The body is written by hand because Prize knows only imagem1. The prize starts on 3
        // June, after the fixture's clock, so it has not begun.
        LogIn();
        server.On("GET", kEstadoPath, Json(Estado(4, false, false)));
        std::string body =
            R"({"ok":true,"premios":[{"id_premio":4,"custo_tokens":10,)"
            R"("data_inicio":"2026-06-03 10:00:00","data_termino":"2026-06-04 10:00:00")";
        // Keys count from 1, so paths[0] becomes imagem1. The paths go in untouched, spaces
        // included, and an empty list sends no picture key at all.
        for (size_t i = 0; i < paths.size(); ++i)
            body += ",\"imagem" + std::to_string(i + 1) + "\":\"" + paths[i] + "\"";
        body += "}]}";
        server.On("GET", kPremiosPath, Json(body));
        World().LoadSceneNow("JogarScene");
        // Stops as soon as the card exists, when its pictures may still be on their way; callers
        // then wait on loadingImagens or on the held request.
        EXPECT_TRUE(RunUntil([&] { return Card(4) != nullptr; }));
        return Card(4);
    }
};

TEST_F(PicturesTest, ACardWithoutPicturesShowsThePlaceholderAndTheViewerKeepsLoading) {
    MissionCardUI* card = OpenCard({});
    ASSERT_TRUE(RunUntil([&] { return !card->imagens->loadingImagens; }));
    EXPECT_EQ(card->imagens->imgPremio->picture, card->imagens->placeholderImagem);
    card->imagens->OnClickImagemPremio();
    EXPECT_TRUE(Viewer()->Aberto());
    // The frames run at 30 a second, so 200 of them are about 6.7 s. Opened from a card with no
    // pictures, the viewer stays open and loading beyond that wait, unlike the detail's viewer,
    // which closes.
    harness.RunFrames(200);  // past the 5 s wait
    EXPECT_TRUE(Viewer()->Aberto());
    EXPECT_TRUE(Viewer()->txtLoading->GetGameObject().ActiveSelf());
}

TEST_F(PicturesTest, FailedSlotsStayEmptyAndTheOthersShowInSlotOrder) {
    // Two kinds of failure: an error status, and a success whose bytes are no picture. The third
    // path has spaces around it in the catalogue, so it loads only if they are trimmed before the
    // request.
    server.On("GET", "/img/a.png", Json("nada", 404));
    server.On("GET", "/img/b.png", Picture("<html>"));
    server.On("GET", "/img/c.png", Picture(Png(6, 3)));
    MissionCardUI* card = OpenCard({"/img/a.png", "img/b.png", " /img/c.png "});
    ASSERT_TRUE(RunUntil([&] { return !card->imagens->loadingImagens; }));
    // The valid list leaves out the empty slots: with slots 1 and 2 failed and slot 3 loaded, it
    // has one entry, and its width of 6 marks it as c.png.
    auto validos = card->imagens->ObterSpritesValidos();
    ASSERT_EQ(validos.size(), 1u);
    EXPECT_EQ(validos[0]->width, 6);
    EXPECT_EQ(card->imagens->imgPremio->picture,
              validos[0]);  // only imagem3 loaded: it is the picture
    EXPECT_EQ(card->imagens->spritesPremio[0], nullptr);
    EXPECT_EQ(card->imagens->spritesPremio[1], nullptr);
    // Clicking through the button also covers its wiring to the viewer, which a direct call to
    // OnClickImagemPremio would pass by.
    ASSERT_TRUE(card->imagens->imgPremio->GetGameObject().GetComponent<engine::Button>()->Click());
    EXPECT_TRUE(Viewer()->Aberto());
    // The viewer takes the six again (the failed ones are asked for once more).
    ASSERT_TRUE(RunUntil([&] { return !Viewer()->imagens.empty(); }));
    EXPECT_EQ(Viewer()->imagens.size(), 1u);
    EXPECT_EQ(Viewer()->imgVisualizacao->picture, validos[0]);
}

// A card out of view holds no picture (the cache alone keeps them, within its budget); back in
// view it shows its picture again, downloaded again when the cache let it go meanwhile.
TEST_F(PicturesTest, ACardOutOfViewLetsItsPicturesGoAndTakesThemBackInView) {
    server.On("GET", "/img/a.png", Picture(Png(6, 3)));
    server.On("GET", "/img/b.png", Picture(Png(5, 5)));
    MissionCardUI* card = OpenCard({"/img/a.png", "/img/b.png"});
    // Both conditions are needed: loadingImagens also turns false when a load ends with nothing.
    ASSERT_TRUE(RunUntil(
        [&] { return !card->imagens->loadingImagens && card->imagens->spritesPremio[0]; }));
    EXPECT_EQ(card->imagens->spritesPremio[1], nullptr) << "the card keeps its own picture alone";
    // Called directly, in place of scrolling the card out of view. The card must drop its slot as
    // well as its shown picture, or it would still hold the image after the cache let it go.
    card->MostrarConteudo(false);
    EXPECT_EQ(card->imagens->spritesPremio[0], nullptr);
    EXPECT_EQ(card->imagens->imgPremio->picture, card->imagens->placeholderImagem);

    // Another picture takes the budget meanwhile: the card's own is evicted.
    RemoteImageCache& cache = RemoteImageCache::Of(harness.Services());
    // The budget has to be too small for both pictures. In four-byte pixels a.png is 6 × 3 × 4 =
    // 72 bytes and b.png 5 × 5 × 4 = 100, together 172.
    cache.SetBudgetBytes(100);
    bool outra = false;
    // The load is a routine and needs a component to run it; a separate requester keeps the card
    // out of it. The callback writes to a local, so the test waits for it before going on.
    missionstest::MakeRequester(World())->StartRoutine(cache.LoadSprite(
        harness.Services(), server.Url("/img/b.png"),
        [&](RemoteImageCache::Sprite) { outra = true; }, RemoteImageCache::kTimeoutSeconds));
    ASSERT_TRUE(RunUntil([&] { return outra; }));
    // The cache is asked by the full URL. This proves the eviction, without which the card could
    // take its picture back from the cache and the second download below would not happen.
    EXPECT_FALSE(cache.TryGetSprite(server.Url("/img/a.png")));
    card->MostrarConteudo(true);
    ASSERT_TRUE(RunUntil([&] { return card->imagens->spritesPremio[0] != nullptr; }));
    EXPECT_EQ(card->imagens->imgPremio->picture, card->imagens->spritesPremio[0]);
    EXPECT_EQ(card->imagens->imgPremio->picture->width, 6);
    // One request when the card first loaded and one after the eviction.
    EXPECT_EQ(server.RequestsTo("/img/a.png").size(), 2u);
}

TEST_F(PicturesTest, TappingWhileLoadingWaitsAndASecondTapStartsNoSecondLoad) {
    // The held reply freezes the card in its loading state, so both taps surely land while the
    // picture is under way.
    server.On("GET", "/img/a.png", Picture(Png(4, 4), true));
    MissionCardUI* card = OpenCard({"/img/a.png"});
    // A held count of 1 means the request has reached the server; before that, a tap might come
    // ahead of the load.
    ASSERT_TRUE(RunUntil([&] { return server.HeldCount() == 1; }));
    EXPECT_TRUE(card->imagens->loadingImagens);
    card->imagens->OnClickImagemPremio();
    card->imagens->OnClickImagemPremio();
    EXPECT_TRUE(Viewer()->txtLoading->GetGameObject().ActiveSelf());
    server.ReleaseHeld();
    ASSERT_TRUE(RunUntil([&] { return !Viewer()->imagens.empty(); }));
    EXPECT_FALSE(Viewer()->txtLoading->GetGameObject().ActiveSelf());
    // One request covers the card's own load, both taps and the viewer's load.
    EXPECT_EQ(server.RequestsTo("/img/a.png").size(), 1u);

    // Back on the list: the cached main picture is on the card from its first frame.
    World().LoadSceneNow("JogarScene");
    // The wait ends on the frame the card appears and the checks follow with no further step, so a
    // picture that came even one frame later would fail them.
    ASSERT_TRUE(RunUntil([&] { return Card(4) != nullptr; }));
    ASSERT_NE(Card(4)->imagens->spritesPremio[0], nullptr);
    EXPECT_EQ(Card(4)->imagens->imgPremio->picture, Card(4)->imagens->spritesPremio[0]);
    EXPECT_EQ(server.RequestsTo("/img/a.png").size(), 1u);
}

// Pictures that arrive after the player closed the loading viewer, or opened it on another
// card's pictures, leave it as the player left it.
TEST_F(PicturesTest, PicturesArrivingLateNeverReopenTheViewerOrReplaceAnotherCards) {
    // Each round has its own picture paths. The cache outlives a scene load, so a path used twice
    // would be answered from it in the second round and nothing would be held.
    for (bool fechado : {true, false}) {
        SCOPED_TRACE(fechado ? "closed while loading" : "opened on another card");
        const std::string a = fechado ? "/img/late1.png" : "/img/late2.png";
        const std::string b = fechado ? "/img/other1.png" : "/img/other2.png";
        server.On("GET", a, Picture(Png(4, 4), true));
        server.On("GET", b, Picture(Png(7, 3)));
        LogIn();
        server.On("GET", kEstadoPath, Json(Estado(4, false, false)));
        server.On("GET", kPremiosPath,
                  Json(Catalogue({{.id = 4, .imagem1 = a}, {.id = 5, .imagem1 = b}})));
        World().LoadSceneNow("JogarScene");
        // The starting point is card 5 with its picture loaded and card 4 with its request held,
        // so the late arrival can only be card 4's.
        ASSERT_TRUE(RunUntil([&] {
            return Card(4) && Card(5) && !Card(5)->imagens->loadingImagens &&
                   server.HeldCount() == 1;
        }));
        Card(4)->imagens->OnClickImagemPremio();
        ASSERT_TRUE(Viewer()->txtLoading->GetGameObject().ActiveSelf());
        // The player's move while card 4 is still loading: close the viewer, or open it on card 5.
        if (fechado)
            ASSERT_TRUE(Viewer()->btnFechar->Click());
        else
            Card(5)->imagens->OnClickImagemPremio();
        // Taken after the player's move and before the release, so any later difference comes from
        // the late picture.
        const bool abertoAntes = Viewer()->Aberto();
        const auto imagensAntes = Viewer()->imagens;
        server.ReleaseHeld();
        // First card 4's load ends, then ten more frames give a late callback the time to touch
        // the viewer.
        ASSERT_TRUE(RunUntil([&] { return !Card(4)->imagens->loadingImagens; }));
        harness.RunFrames(10);
        EXPECT_EQ(Viewer()->Aberto(), abertoAntes);
        // Checks the set-up itself: the viewer must be shut in the closing round and open in the
        // other, or the comparison above would prove nothing.
        EXPECT_NE(abertoAntes, fechado);
        EXPECT_EQ(Viewer()->imagens, imagensAntes);
        if (!fechado) {
            ASSERT_EQ(Viewer()->imagens.size(), 1u);
            // The width tells the pictures apart: 7 is card 5's, 4 would be card 4's.
            EXPECT_EQ(Viewer()->imagens[0]->width, 7) << "still the other card's picture";
        }
    }
}

class DetalheTest : public MissionsTest {
public:
    // Hides the list's Manager() for these tests. The inherited helpers, such as OpenList and
    // AllStatesLoaded, still use the list's own, as the function is not virtual.
    DetalhesPremioManager* Manager() { return World().FindObjectOfType<DetalhesPremioManager>(); }
    // The named object must exist in the open scene and have a text, as neither is checked.
    std::string Text(const char* name) {
        return World().Find(name, true)->GetComponent<engine::Text>()->GetText();
    }
    // The prize id can reach the scene through the context or through the preferences. A `stored`
    // of 0 writes nothing and leaves an earlier stored id in place, while the flag for the way
    // back is written every time. Both must be set before the scene loads.
    void Open(int selected, int stored, int voltarResultados) {
        agente::PremioDetalheContext::Of(harness.Services()).SelectedPremioId = selected;
        if (stored) Prefs().SetInt("premio_detalhe_id", stored);
        Prefs().SetInt("premio_detalhe_voltar_resultados", voltarResultados);
        World().LoadSceneNow("DetalhesPremioScene");
        harness.Step();
    }
};

// The first case gives the id through the context and goes back to the list; the second has only
// the stored id and goes back to the results. The amounts fix the format: 12.5 becomes "12,50" and
// 1000 becomes "1000,00", with no thousands separator.
TEST_F(DetalheTest, TheFiguresTheTitleFormAndTheBackTargets) {
    const struct {
        int selected, stored, voltar;
        std::string premio;
        const char* titulo;
        const char* valor;
        const char* botao;
        const char* destino;
    } cases[] = {
        {7, 0, 0, R"({"id_premio":7,"nome_premio":"Bicicleta","valor_premio":12.5})", "Bicicleta",
         "Valor: 12,50 €", "Voltar", "JogarScene"},
        {-1, 12345, 1, R"({"id_premio":12345,"nome_premio":"Iate","valor_premio":1000})", "Iate",
         "Valor: 1000,00 €", "Voltar a Resultados", "ResultadosScene2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.titulo);
        // The substr drops the closing brace of the case's prize so that the shared fields can
        // follow inside the same object; the last two braces then close the prize and the whole
        // reply.
        server.On(
            "GET", kDetalhePath,
            Json(R"({"ok":true,"msg":"","premio":)" + c.premio.substr(0, c.premio.size() - 1) +
                 R"(,"numero_inscricoes":3,"contador_inscricoes":1,"custo_tokens":5,)"
                 R"("data_inicio":"2026-06-03 10:00:00","data_termino":"x","descricao":"Uma )"
                 R"(descrição longa"}})"));
        Open(c.selected, c.stored, c.voltar);
        ASSERT_TRUE(RunUntil([&] { return Manager()->premioAtual.has_value(); }));
        // The last request is the one to read, since the earlier round has asked the same path.
        EXPECT_EQ(server.RequestsTo(kDetalhePath).back().QueryParam("id_premio"),
                  std::to_string(c.stored ? c.stored : c.selected));
        EXPECT_EQ(Text("txtIdNome"), c.titulo);
        EXPECT_EQ(Text("txtValor"), c.valor);
        EXPECT_EQ(Text("txtInscritos"), "Inscritos: 1 / 3 mínimo");
        // A date that parses is turned to day/month/year without seconds; one that does not, such
        // as "x" on the next line, is shown as it came.
        EXPECT_EQ(Text("txtInicio"), "Começa a: 03/06/2026 10:00");
        EXPECT_EQ(Text("txtFim"), "Termina a: x");
        EXPECT_EQ(Text("txtCustoTokens"), "Custo de tokens: 5");
        EXPECT_EQ(Text("txtDescricaoTexto"), "Uma descrição longa");
        EXPECT_EQ(Manager()->txtBtnVoltar->GetText(), c.botao);
        ASSERT_TRUE(Manager()->btnVoltar->Click());
        ASSERT_TRUE(WaitScene(c.destino));
    }
}

TEST_F(DetalheTest, FailuresLandOnTheTitle) {
    Open(-1, 0, 0);
    // Open does not clear a stored id, so the key is removed by hand and the scene opened again.
    // With -1 in the context and no key there is no prize to ask for, and the title says so
    // without any wait.
    Prefs().DeleteKey("premio_detalhe_id");
    Open(-1, 0, 0);
    EXPECT_EQ(Text("txtIdNome"), "Prémio inválido.");
    server.On("GET", kDetalhePath, Json(R"({"ok":false,"msg":"Não existe."})"));
    Open(9, 0, 0);
    // The title shows a fixed sentence when the server refuses; the server's own message goes to
    // the log.
    ASSERT_TRUE(RunUntil([&] { return Text("txtIdNome") == "Prémio não encontrado."; }));
    EXPECT_TRUE(harness.Logs().Contains("Não existe."));
    EXPECT_EQ(Manager()->imgGrande->picture, Manager()->placeholderGrande);
}

TEST_F(DetalheTest, PicturesFillTheirSlotsAndTheViewerWaitsThenGivesUp) {
    server.On("GET", "/img/d.png", Picture(Png(9, 5)));
    server.On("GET", kDetalhePath,
              Json(R"({"ok":true,"premio":{"id_premio":3,"imagem4":"/img/d.png"}})"));
    Open(3, 0, 0);
    ASSERT_TRUE(RunUntil([&] { return Manager()->ImagensCarregadas(); }));
    // Two countings meet here: `sprites` is indexed by slot number, so imagem4 is sprites[4],
    // while `imgThumb` starts at 0, so the same slot is imgThumb[3].
    auto shown = Manager()->sprites[4];
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(Manager()->imgGrande->picture, shown);
    EXPECT_EQ(Manager()->imgThumb[3]->picture, shown);
    EXPECT_EQ(Manager()->imgThumb[0]->picture, Manager()->placeholderThumb);
    // Only the slot with a picture is drawn: no blank boxes beside it.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Manager()->imgThumb[size_t(i)]->GetGameObject().ActiveInHierarchy(), i == 3)
            << "slot " << i + 1;
    // MostrarImagem takes the slot number, counted from 1. Moving to an empty slot first makes the
    // thumbnail's click below prove that it brings the picture back.
    Manager()->MostrarImagem(1);  // an empty slot: the placeholder
    EXPECT_EQ(Manager()->imgGrande->picture, Manager()->placeholderGrande);
    ASSERT_TRUE(Manager()->imgThumb[3]->GetGameObject().GetComponent<engine::Button>()->Click());
    EXPECT_EQ(Manager()->imgGrande->picture, shown);
    auto* viewer = World().FindObjectOfType<ImageViewerPopup>(true);
    ASSERT_TRUE(Manager()->imgGrande->GetGameObject().GetComponent<engine::Button>()->Click());
    ASSERT_TRUE(RunUntil([&] { return !viewer->imagens.empty(); }));
    EXPECT_EQ(viewer->imagens.size(), 1u);
    EXPECT_EQ(viewer->imgVisualizacao->picture, shown);

    // No pictures at all: the viewer waits about five seconds, then closes.
    server.On("GET", kDetalhePath, Json(R"({"ok":true,"premio":{"id_premio":3}})"));
    // Loading the scene again replaces its objects, so the viewer has to be looked up anew before
    // it is used.
    Open(3, 0, 0);
    // With no pictures the load still counts as finished, so the viewer opens with nothing left to
    // arrive.
    ASSERT_TRUE(RunUntil([&] { return Manager()->ImagensCarregadas(); }));
    viewer = World().FindObjectOfType<ImageViewerPopup>(true);
    Manager()->OnClickImagemGrande();
    EXPECT_TRUE(viewer->Aberto());
    harness.RunFrames(140);  // 4.7 s
    EXPECT_TRUE(viewer->Aberto());
    // Each 0.1 s wait ends on a frame boundary, so the give-up lands a little past 5 s.
    int frames = 0;
    // The limit of 120 frames, four seconds, turns a viewer that does not close into a failed
    // check and not an endless loop.
    while (viewer->Aberto() && frames < 120) {
        harness.Step();
        ++frames;
    }
    EXPECT_FALSE(viewer->Aberto());
}

// A picture that arrives after the player closed the loading viewer leaves it closed.
TEST_F(DetalheTest, APictureArrivingAfterTheViewerClosedLeavesItClosed) {
    server.On("GET", "/img/tarde.png", Picture(Png(5, 5), true));
    server.On("GET", kDetalhePath,
              Json(R"({"ok":true,"premio":{"id_premio":3,"imagem1":"/img/tarde.png"}})"));
    Open(3, 0, 0);
    // The request must already be held when the viewer opens and closes, so that the picture
    // arrives strictly after the close.
    ASSERT_TRUE(RunUntil([&] { return server.HeldCount() == 1; }));
    auto* viewer = World().FindObjectOfType<ImageViewerPopup>(true);
    Manager()->OnClickImagemGrande();
    ASSERT_TRUE(viewer->Aberto());
    ASSERT_TRUE(viewer->btnFechar->Click());
    server.ReleaseHeld();
    ASSERT_TRUE(RunUntil([&] { return Manager()->ImagensCarregadas(); }));
    // Ten frames beyond the end of the load, so that a callback still waiting would show its
    // effect before the checks.
    harness.RunFrames(10);
    EXPECT_FALSE(viewer->Aberto());
    // The late picture must not be put in the viewer either, even though it stays closed.
    EXPECT_TRUE(viewer->imagens.empty());
}

// A long prize name stays within the title's box, above the picture, shrunk and then cut.
TEST_F(DetalheTest, ALongPrizeNameStaysAboveThePicture) {
    for (const NomeLongo& c : NomesLongos()) {
        SCOPED_TRACE(c.what);
        server.On("GET", kDetalhePath,
                  Json(R"({"ok":true,"premio":{"id_premio":3,"nome_premio":")" + c.nome + "\"}}"));
        Open(3, 0, 0);
        ASSERT_TRUE(RunUntil([&] { return Manager()->premioAtual.has_value(); }));
        auto* titulo = World().Find("txtIdNome", true)->GetComponent<engine::Text>();
        // Rectangles are in canvas units with y growing upwards: `y` is the bottom edge and `y +
        // height` the top.
        auto rect = [&](const std::string& name) {
            return engine::RectTransform::Of(*World().Find(name, true))->CanvasRect();
        };
        engine::UiRect box = rect("txtIdNome");
        // Measures the text and not just its box, since a text can be taller than the box it is
        // given. The half unit allows for rounding, here and in the checks below.
        EXPECT_LE(titulo->PreferredHeight(), box.height + 0.5f) << titulo->GetText();
        // The bottom of the title's box must be at or above the top edge of the picture's frame.
        EXPECT_GE(box.y, rect("MolduraGrande").y + rect("MolduraGrande").height - 0.5f);
        const std::string& shown = titulo->GetText();
        // The full title for this prize, built by the screen's own function, is what the shown
        // text is compared with.
        const std::string inteiro = agente::DetalhesPremioManager::TextoTitulo(3, c.nome);
        if (c.cabeInteiro) {
            EXPECT_EQ(shown, inteiro);
            EXPECT_EQ(titulo->fontSize, 36);
        } else {
            EXPECT_LT(titulo->fontSize, 36);
            // A long name may end in two ways: whole at a smaller size, or cut, with at least one
            // byte kept before the "...". The rfind from position 0 tests that the kept part is
            // the beginning of the full title.
            EXPECT_TRUE(shown == inteiro ||
                        (shown.size() > 3 && shown.substr(shown.size() - 3) == "..." &&
                         inteiro.rfind(shown.substr(0, shown.size() - 3), 0) == 0))
                << shown;
        }
    }
}

TEST_F(DetalheTest, EveryPartOfTheDetailStaysOnScreenAndApartInEitherShape) {
    server.On("GET", kDetalhePath,
              Json(R"({"ok":true,"premio":{"id_premio":3,"descricao":"Uma descrição"}})"));
    // The screen size is shared by the whole process, so it is remembered here and put back at the
    // end for the tests that follow.
    const int largura = engine::Platform::ScreenWidth(), altura = engine::Platform::ScreenHeight();
    for (auto [w, h] : {std::pair{720, 1280}, std::pair{1280, 720}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // The size is set before the scene opens, so the scene is laid out for this shape from the
        // start.
        engine::Platform::SetScreenSize(w, h);
        Open(3, 0, 0);
        ASSERT_TRUE(RunUntil([&] { return Manager()->premioAtual.has_value(); }));
        // The limits are the canvas's own size and not the window's pixels, as the rectangles are
        // in canvas units.
        engine::Vector2f tela = World().FindObjectOfType<engine::Canvas>()->Size();
        auto rect = [&](const std::string& name) {
            return engine::RectTransform::Of(*World().Find(name, true))->CanvasRect();
        };
        std::vector<std::string> partes = {"txtIdNome", "MolduraGrande", "PainelInfo",
                                           "scrollDescricao", "btnVoltar"};
        for (int i = 1; i <= 6; ++i) partes.push_back("MolduraThumb" + std::to_string(i));
        for (const std::string& nome : partes) {
            engine::UiRect r = rect(nome);
            EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= tela.x + 0.5f &&
                        r.y + r.height <= tela.y + 0.5f)
                << nome << " leaves the screen";
        }
        // The description scrolls under the figures, clear of the way back (below it in a
        // portrait window, beside the title in a landscape one), and the picture clear of both.
        engine::UiRect descricao = rect("scrollDescricao");
        EXPECT_GE(rect("PainelInfo").y, descricao.y + descricao.height - 0.5f);
        // Two boxes are apart when they are clear of each other on at least one axis. An overlap
        // of up to half a unit passes: an edge at 100 against one at 99.6 is accepted.
        auto apart = [](const engine::UiRect& a, const engine::UiRect& b) {
            return a.x + a.width <= b.x + 0.5f || b.x + b.width <= a.x + 0.5f ||
                   a.y + a.height <= b.y + 0.5f || b.y + b.height <= a.y + 0.5f;
        };
        EXPECT_TRUE(apart(rect("btnVoltar"), descricao));
        EXPECT_TRUE(apart(rect("MolduraGrande"), descricao));
        EXPECT_TRUE(apart(rect("MolduraGrande"), rect("PainelInfo")));
        EXPECT_TRUE(apart(rect("txtIdNome"), rect("btnVoltar")));
        if (w > h) {
            EXPECT_FLOAT_EQ(tela.y, 720) << "the landscape reference, not a shrunk portrait";
        } else {
            // In portrait the top of the button must be at or under the bottom of the description;
            // being merely apart, say side by side, is not enough.
            EXPECT_LE(rect("btnVoltar").y + rect("btnVoltar").height, descricao.y + 0.5f);
        }
    }
    engine::Platform::SetScreenSize(largura, altura);
}

}  // namespace
