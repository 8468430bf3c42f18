// The mission list drawn in a real window at 720 × 1280 and at 1280 × 720, against a scripted
// server with pictures: each card's action button is drawn in its mission's colour where its
// rectangle says, inside the window. AGENTE_SHOTS_DIR keeps the screenshots.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Platform.h"
#include "engine/image/ImageDecoder.h"
#include "engine/render/WindowService.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/missions/JogarSceneManager.h"
#include "game/missions/MissionCardUI.h"
#include "game/missions/RemoteImageCache.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SceneBuilders.h"
#include "game/session/SessionStore.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/TestDisplay.h"

namespace {

using testsupport::ScriptedServer;

// Builds a PNG in memory, opaque, with constant green and blue. Red climbs from left to right by
// up to 59, since column x adds x * 60 / w in whole numbers: with w = 320 and r = 30 it runs from
// 30 to 89.
std::string Png(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = uint8_t(r + (i / 4 % size_t(w)) * 60 / size_t(w));
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = 255;
    }
    std::string out;
    // stb hands the encoded bytes to the callback with `&out` as its context, so the callback
    // appends to `out`. The last argument is the row stride in bytes, four per pixel with no
    // padding.
    stbi_write_png_to_func(
        [](void* c, void* d, int n) {
            static_cast<std::string*>(c)->append((const char*)d, size_t(n));
        },
        &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

ScriptedServer::Reply Reply(std::string body, const char* type = "application/json") {
    ScriptedServer::Reply r;
    r.body = std::move(body);
    r.contentType = type;
    return r;
}

// The pixel of `p` at the middle of `rect`, with the canvas scaled by `k` into the window.
const uint8_t* Middle(const engine::Picture& p, const engine::UiRect& rect, float k) {
    int x = int((rect.x + rect.width / 2) * k);
    // Canvas y grows upwards while picture rows count down from the top, hence the flip: with a
    // height of 1280 and k = 1, a middle at y = 1000 falls on row 279.
    int y = p.height - 1 - int((rect.y + rect.height / 2) * k);
    // A middle outside the picture gives null rather than a read out of bounds, so callers must
    // check before using the pixel.
    if (x < 0 || y < 0 || x >= p.width || y >= p.height) return nullptr;
    return &p.rgba[(size_t(y) * size_t(p.width) + size_t(x)) * 4];
}

// The parameter is the window's shape: true for landscape, false for portrait.
class MissionListRenderTest : public ::testing::TestWithParam<bool> {};

TEST_P(MissionListRenderTest, CardsAreDrawnWithTheirActionButtonsInTheirColours) {
    const bool landscape = GetParam();
    std::string why;
    // Without a display the test is skipped with the reason, not failed.
    if (!testsupport::EnsureDisplay(why)) GTEST_SKIP() << why;
    ScriptedServer server;
    // Three missions whose dates differ around the clock set below, noon on 2 June 2026: the first
    // runs that same day, the second starts two days later, the third began the day before.
    server.On("GET", "/api/get_premios.php",
              Reply(R"({"ok":true,"premios":[)"
                    R"({"id_premio":1,"nome_premio":"Treino diário","custo_tokens":0,)"
                    R"("data_inicio":"2026-06-02 00:00:00","data_termino":"2026-06-02 23:59:59",)"
                    R"("imagem1":"/img/1.png"},)"
                    R"({"id_premio":2,"nome_premio":"Auscultadores","custo_tokens":5,)"
                    R"("numero_inscricoes":3,"contador_inscricoes":1,)"
                    R"("data_inicio":"2026-06-04 10:00:00","data_termino":"2026-06-06 10:00:00",)"
                    R"("imagem1":"/img/2.png"},)"
                    R"({"id_premio":3,"nome_premio":"Consola","custo_tokens":10,)"
                    R"("data_inicio":"2026-06-01 10:00:00","data_termino":"2026-06-04 10:00:00",)"
                    R"("imagem1":"/img/3.png"}]})"));
    server.On("GET", "/api/get_estado_missao_utilizador.php",
              Reply(R"({"ok":true,"inscrito":false,"numero_tokens":40,"eh_treino_gratis":true,)"
                    R"("tentativas_restantes":8})"));
    server.On("POST", "/api/get_tentativas_gratis.php",
              Reply(R"({"ok":true,"tentativas_restantes":8,"limite_tentativas_diarias":8})"));
    // One picture wide, one square and one tall, at the paths the prize list names in `imagem1`.
    server.On("GET", "/img/1.png", Reply(Png(320, 200, 30, 120, 200), "image/png"));
    server.On("GET", "/img/2.png", Reply(Png(300, 300, 160, 60, 160), "image/png"));
    server.On("GET", "/img/3.png", Reply(Png(200, 320, 200, 170, 40), "image/png"));

    testsupport::GameHarness harness(server.BaseUrl());
    harness.Clock().Set({2026, 6, 2, 12, 0, 0});
    // The landscape case changes the platform's orientation through static calls, so each case
    // resets the display state before its window is created.
    engine::Platform::ResetDisplayState();
    engine::WindowOptions options;
    options.vsync = false;
    options.audio = false;
    auto window = engine::WindowService::Create(options, harness.Services().input);
    ASSERT_TRUE(window.ok()) << window.message;
    engine::World& world = harness.World();
    world.AddService(window->get());
    auto& prefs = world.Services().preferences;
    // Seeds a player who is already logged in, since the list scene is loaded directly and the
    // login scene never runs. The 40 tokens match the balance in the scripted mission state.
    prefs.SetInt("id_usuario", 7);
    prefs.SetInt("numero_tokens", 40);
    agente::SessionStore(prefs).SetAuthToken("TOKEN");
    agente::RegisterGameScenes(world);
    agente::CreateBootKeptObjects(world);
    world.LoadSceneNow("JogarScene");
    auto* m = world.FindObjectOfType<agente::JogarSceneManager>();
    // The cards are fetched anew on each check, and the wait ends only when all three exist, have
    // their state loaded and are no longer loading pictures. A screenshot taken sooner could catch
    // a half-filled list.
    ASSERT_TRUE(harness.RunUntil([&] {
        auto cards = m->Cards();
        if (cards.size() != 3) return false;
        for (auto* c : cards)
            if (!c->estadoCarregado || c->imagens->loadingImagens) return false;
        return true;
    }));
    if (landscape) {
        // A desktop window turned on its side after the menus asked for portrait.
        engine::Platform::SetAllowed({false, false, true, true});
        engine::Platform::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
    }
    // Gives the layout and the window a few frames to follow the turn before the screenshot.
    harness.RunFrames(5);
    const char* name = landscape ? "missoes-1280x720.png" : "missoes-720x1280.png";
    std::string file = harness.Data().File(name);
    ASSERT_TRUE((*window)->Screenshot(file).ok);
    // An unset variable and an empty one both mean that no copy is kept.
    if (const char* keep = std::getenv("AGENTE_SHOTS_DIR"); keep && *keep)
        std::filesystem::copy_file(file, std::filesystem::path(keep) / name,
                                   std::filesystem::copy_options::overwrite_existing);
    auto shot = engine::ImageDecoder::DecodeFile(file);
    ASSERT_TRUE(shot.ok()) << shot.message;
    // Confirms that the window really took the requested shape before any pixel is looked up in
    // it.
    EXPECT_EQ((*shot)->width, landscape ? 1280 : 720);
    EXPECT_EQ((*shot)->height, landscape ? 720 : 1280);

    // Window pixels per canvas unit, read after the turn because the scale may depend on the
    // window's shape.
    float k = world.FindObjectOfType<engine::Canvas>()->ScaleFactor();
    struct Expect {
        int id;
        uint8_t r, g, b;  // the action button's fill
    } expects[] = {{1, 0x6E, 0xE7, 0xFF}, {2, 0xFF, 0xD4, 0x00}};
    for (const auto& e : expects) {
        SCOPED_TRACE(e.id);
        auto* card =
            world.Find("Card_" + std::to_string(e.id), true)->GetComponent<agente::MissionCardUI>();
        // An inactive button would still have a rectangle but would not be drawn, so the colour
        // check needs it active.
        ASSERT_TRUE(card->btnAcao->GetGameObject().ActiveInHierarchy());
        engine::UiRect r = engine::RectTransform::Of(card->btnAcao->GetGameObject())->CanvasRect();
        // Left of the label, inside the fill.
        r.width = 40;
        // With the width cut to 40, the middle lies 20 canvas units from the button's left edge: a
        // button at x = 100 is sampled at x = 120, times k.
        const uint8_t* px = Middle(**shot, r, k);
        if (!px) continue;  // below the window in landscape: the list scrolls
        // Each channel may be off by 12 either way: for card 2, green 0xD4 is 212, so 200 to 224
        // passes.
        EXPECT_NEAR(px[0], e.r, 12);
        EXPECT_NEAR(px[1], e.g, 12);
        EXPECT_NEAR(px[2], e.b, 12);
    }
    // Every card fits wholly in the list's view, in either shape, so a player can see a card's
    // title and its buttons at once.
    float vista = engine::RectTransform::Of(m->scrollRect->GetGameObject())->CanvasRect().height;
    // Both heights are in canvas units, so no scaling is needed. Only size is compared, so a card
    // scrolled out of view is checked too.
    for (auto* card : m->Cards())
        EXPECT_LE(engine::RectTransform::Of(card->GetGameObject())->CanvasRect().height, vista)
            << card->GetGameObject().Name();
    // Locals are destroyed in reverse order, the window before the harness, so the world must let
    // go of its raw pointer first.
    world.RemoveService(window->get());
}

// The lambda turns the parameter into the test name's suffix, Portrait or Landscape, in place of a
// bare index.
INSTANTIATE_TEST_SUITE_P(Shapes, MissionListRenderTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Landscape" : "Portrait"; });

}  // namespace
