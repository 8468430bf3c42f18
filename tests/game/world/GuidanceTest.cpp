// Guidance aids: the surface arrow and the flat arrow, the arrow's fade through its colour
// override, the diagnostic probe, and the mini radar's markers, visibility and search.
#include "engine/core/Log.h"
#include "engine/scene/Camera.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/world/ArrowDebugProbe.h"
#include "game/world/ArrowFadeGate.h"
#include "game/world/ArrowToTarget.h"
#include "game/world/ArrowToUfo3D.h"
#include "game/world/MiniRadarWorldMap.h"
#include "tests/game/world/FlightWorld.h"

namespace agente::testing {
namespace {

using engine::Quaternion;
using engine::Vector2f;
using engine::Vector3;

// Adds nothing to FlightWorld. It only gives the arrow, fade and probe tests a suite name of their
// own, while the radar tests use a fixture with more set-up.
class GuidanceTest : public FlightWorld {};

// The ship sits on the +y axis, so the surface there is the x-z plane and the expected heading is
// the ship-to-UFO offset with its y part dropped. For the UFO at {50, 90, 0} the offset is {50,
// -16, 0}, which leaves {1, 0, 0}.
TEST_F(GuidanceTest, SurfaceArrowPointsAlongTheSurfaceAndHoldsWhenTheUfoIsOverhead) {
    auto* ship = world->CreateObject("Nave");
    ship->GetTransform().localPosition = {0, 106, 0};
    auto* ufo = world->CreateObject("UFO");
    auto* arrowObj = world->CreateObject("Seta");
    auto* arrow = arrowObj->AddComponent<ArrowToUfo3D>();
    arrow->planetaCentro = planeta;
    arrow->nave = ship;
    arrow->ufo = ufo;
    // The order of the cases matters: one arrow lives through the whole table, so the two overhead
    // cases are checked against the heading that "far round the planet" left behind.
    struct Case {
        const char* name;
        Vector3 ufoAt;
        Vector3 forward;  // expected; zero: unchanged from the previous case
    } cases[] = {
        {"ahead and below the horizon", {50, 90, 0}, {1, 0, 0}},
        {"far round the planet", {-30, -100, -30}, Vector3{-1, 0, -1}.Normalized()},
        {"straight above", {0, 300, 0}, {}},
        {"straight below", {0, -106, 0}, {}},
        {"behind", {0, 100, -40}, {0, 0, -1}},
    };
    // Seeded from the arrow's starting pose, so that a case without a direction would have
    // something to compare with even if it came first.
    Vector3 previous = arrowObj->GetTransform().Forward();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ufo->GetTransform().localPosition = c.ufoAt;
        Frames(1);
        // Straight above, the offset is {0, 194, 0}. Nothing of it lies in the surface plane, so
        // there is no direction to turn to and the old heading must stay.
        Vector3 expected = c.forward == Vector3::Zero() ? previous : c.forward;
        ExpectNear(arrowObj->GetTransform().Forward(), expected, 1e-4f);
        // The up axis must stay on the surface normal in each case, which catches an arrow that
        // tilts toward a UFO far above or below it.
        ExpectNear(arrowObj->GetTransform().Up(), {0, 1, 0}, 1e-4f);
        previous = arrowObj->GetTransform().Forward();
    }
}

// The tree covers three places a renderer can sit: a direct child, a grandchild and an inactive
// child. The pivot carries a component that is not a renderer, to show that hiding leaves such
// components alone.
TEST_F(GuidanceTest, SurfaceArrowHidesItsRenderersButKeepsTurning) {
    auto* ship = world->CreateObject("Nave");
    ship->GetTransform().localPosition = {0, 106, 0};
    auto* ufo = world->CreateObject("UFO");
    auto* arrowObj = world->CreateObject("Seta");
    auto* body = world->CreateObject("Corpo", arrowObj);
    auto* tip = world->CreateObject("Ponta", body);
    auto* hidden = world->CreateObject("Sombra", arrowObj);
    auto* pivot = world->CreateObject("Pivo", arrowObj);  // no drawable part of its own
    // Made inactive before the arrow component exists, so a search that skipped inactive objects
    // would gather two renderers instead of three.
    hidden->SetActive(false);
    std::vector<engine::MeshRenderer*> parts;
    for (auto* o : {body, tip, hidden}) parts.push_back(o->AddComponent<engine::MeshRenderer>());
    auto* pivotTint = pivot->AddComponent<engine::ColorOverride>();
    auto* arrow = arrowObj->AddComponent<ArrowToUfo3D>();
    arrow->planetaCentro = planeta;
    arrow->nave = ship;
    arrow->ufo = ufo;

    // No frame has run yet, so the renderer list has to be complete by the time this call returns,
    // not only after a first update.
    arrow->SetVisible(false);
    EXPECT_EQ(arrow->renderers.size(), 3u);  // the hidden part's renderer is gathered too
    for (auto* r : parts) EXPECT_FALSE(r->Enabled()) << r->GetGameObject().Name();
    // Objects keep their own shown state; nothing but renderers is switched.
    EXPECT_TRUE(body->ActiveSelf());
    // Being active in the hierarchy also requires the body and the arrow object above the tip to
    // be active, so this one check covers the whole chain.
    EXPECT_TRUE(tip->ActiveInHierarchy());
    EXPECT_TRUE(pivot->ActiveSelf());
    EXPECT_TRUE(pivotTint->Enabled());
    EXPECT_TRUE(arrowObj->ActiveSelf());
    ufo->GetTransform().localPosition = {0, 100, 40};
    Frames(1);
    ExpectNear(arrowObj->GetTransform().Forward(), {0, 0, 1}, 1e-4f);

    // Showing must reach the inactive part's renderer as well. Otherwise that part would stay
    // invisible if its object were activated later.
    arrow->SetVisible(true);
    for (auto* r : parts) EXPECT_TRUE(r->Enabled()) << r->GetGameObject().Name();
    EXPECT_FALSE(hidden->ActiveSelf());  // hidden on purpose: it stays hidden
}

TEST_F(GuidanceTest, FlatArrowTurnsOnlyAboutTheVertical) {
    auto* ship = world->CreateObject("Nave");
    ship->GetTransform().localPosition = {1, 2, 3};
    auto* target = world->CreateObject("Alvo");
    auto* arrowObj = world->CreateObject("Seta");
    auto* arrow = arrowObj->AddComponent<ArrowToTarget>();
    arrow->nave = ship;
    arrow->alvo = target;
    // Yaw is in degrees from +z toward +x, taken from the ship at {1, 2, 3}. The first target is
    // offset by {10, 48, 10}; without the height that is equal parts x and z, so 45. The third is
    // offset by {-10, 0, 0}, so 270.
    struct Case {
        Vector3 target;
        float yaw;
    } cases[] = {{{11, 50, 13}, 45}, {{1, -9, -7}, 180}, {{-9, 2, 3}, 270}, {{1, 2, 3}, 270}};
    for (const auto& c : cases) {  // the last: no direction, heading kept
        target->GetTransform().localPosition = c.target;
        Frames(1);
        // The expected vector has no y part, so a height difference of 48 units must not pitch the
        // arrow up.
        ExpectNear(arrowObj->GetTransform().Forward(),
                   Quaternion::AngleAxis(c.yaw, {0, 1, 0}) * Vector3::Forward(), 1e-4f);
    }
}

TEST_F(GuidanceTest, FadeWritesOnlyThePartsOwnOverride) {
    auto* arrowObj = world->CreateObject("Seta");
    auto* part = world->CreateObject("Corpo", arrowObj);
    auto* look = part->AddComponent<engine::Image>();
    look->color = {0.2f, 0.4f, 0.6f, 1};
    // Has the same colour as the faded part but no link to the gate, so a fade that leaked beyond
    // its own part would show here.
    auto* other = world->CreateObject("Outra")->AddComponent<engine::Image>();
    other->color = look->color;

    auto* fade = arrowObj->AddComponent<ArrowFadeGate>();
    fade->arrowRenderer = part;  // linked after creation: the first frame applies "before"
    Frames(1);
    EXPECT_EQ(look->DrawColor(), (engine::Color{0.2f, 0.4f, 0.6f, 0}));
    // Checked with no frame in between: showing and hiding must write the override during the call
    // itself.
    fade->Mostrar();
    EXPECT_EQ(look->DrawColor(), (engine::Color{0.2f, 0.4f, 0.6f, 1}));
    // Changed after the first frame has already applied the old value, so Esconder has to read the
    // field when it is called and not a copy taken at the start.
    fade->alphaAntes = 0.25f;
    fade->Esconder();
    EXPECT_EQ(look->DrawColor(), (engine::Color{0.2f, 0.4f, 0.6f, 0.25f}));
    EXPECT_EQ(other->DrawColor(), other->color);  // the shared look is untouched
    // By now the opacity has been written three times, by the first frame, Mostrar and Esconder.
    // All of them must share one override, not add one each.
    EXPECT_EQ(part->GetComponents<engine::ColorOverride>().size(), 1u);
    Frames(5);  // nothing else changes it
    // Exact comparison is fine here because 0.25 has an exact float representation.
    EXPECT_EQ(look->DrawColor().a, 0.25f);
}

TEST_F(GuidanceTest, FadeKeepsThePartsHueAndSetsExactlyTheOpacity) {
    enum class Kind { Mesh, Image, Nothing };
    // The gate's opacity replaces the part's own and is not multiplied with it: a mesh of alpha
    // 0.5 must end at 1 when shown, where multiplying would leave 0.5. The red, green and blue
    // values stay those of the part.
    struct Case {
        const char* name;
        Kind kind;
        engine::Color own;  // the material's or the image's own colour
        engine::Color before, after;
    } cases[] = {
        {"a see-through mesh shows fully",
         Kind::Mesh,
         {1, 0.8f, 0, 0.5f},
         {1, 0.8f, 0, 0},
         {1, 0.8f, 0, 1}},
        {"a see-through image shows fully",
         Kind::Image,
         {0.2f, 0.4f, 0.6f, 0.3f},
         {0.2f, 0.4f, 0.6f, 0},
         {0.2f, 0.4f, 0.6f, 1}},
        {"no drawable part: white", Kind::Nothing, {}, {1, 1, 1, 0}, {1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rebuild();
        auto* arrowObj = world->CreateObject("Seta");
        auto* part = world->CreateObject("Corpo", arrowObj);
        // Kind::Nothing matches neither branch, so that part keeps no drawable component and the
        // gate has no colour to take over.
        if (c.kind == Kind::Mesh)
            part->AddComponent<engine::MeshRenderer>()->material.color = c.own;
        else if (c.kind == Kind::Image)
            part->AddComponent<engine::Image>()->color = c.own;
        auto* fade = arrowObj->AddComponent<ArrowFadeGate>();
        fade->arrowRenderer = part;
        Frames(1);
        // An assertion that stops the test, because the next lines dereference the override.
        ASSERT_NE(fade->Override(), nullptr);
        EXPECT_EQ(fade->Override()->Apply(c.own), c.before);
        fade->Mostrar();
        EXPECT_EQ(fade->Override()->Apply(c.own), c.after);
    }
}

// The two parts are invisible for opposite reasons. Corpo has an enabled renderer on an inactive
// object, and Ponta has a disabled renderer on an active one, so the report must keep visivel and
// ligado apart.
TEST_F(GuidanceTest, DebugProbeReportsTheArrowAndItsRenderers) {
    auto* arrowObj = world->CreateObject("Seta");
    arrowObj->GetTransform().localPosition = {1, 2, 3};
    auto* body = world->CreateObject("Corpo", arrowObj);
    body->AddComponent<engine::MeshRenderer>();
    body->SetActive(false);
    auto* tip = world->CreateObject("Ponta", arrowObj);
    auto* tipRenderer = tip->AddComponent<engine::MeshRenderer>();
    tipRenderer->material.blend = engine::MeshMaterial::Blend::Alpha;
    tipRenderer->layer = 5;
    tipRenderer->SetEnabled(false);
    auto* tint = tip->AddComponent<engine::ColorOverride>();
    // The reported opacity must include the override: Ponta is expected at 0.25, while Corpo,
    // which has no override, is expected at 1.00.
    tint->color = engine::Color::White().WithAlpha(0.25f);
    world->CreateObject("Pivo", arrowObj);  // nothing to draw: not reported
    auto* cameraObj = world->CreateObject("Main Camera");
    cameraObj->SetTag("MainCamera");
    // Clears only bit 5 of the mask, so the camera leaves out Ponta on layer 5 and still draws
    // Corpo on layer 0. This gives one camara=não and one camara=sim.
    cameraObj->AddComponent<engine::Camera>()->cullingMask = ~(1u << 5);
    arrowObj->AddComponent<ArrowDebugProbe>();
    // Must exist before the frame runs, since the probe's lines are expected during that frame.
    engine::LogCapture log;
    Frames(1);
    EXPECT_TRUE(
        log.Contains("[ArrowDebugProbe] Seta ativo=sim ativoNaCena=sim pos=(1.00, 2.00, 3.00)"))
        << log.Text();
    EXPECT_TRUE(
        log.Contains("[ArrowDebugProbe] parte Corpo visivel=não ligado=sim "
                     "sombra=desligada material=iluminado/opaco opacidade=1.00 camada=0 "
                     "camara=sim"))
        << log.Text();
    EXPECT_TRUE(
        log.Contains("[ArrowDebugProbe] parte Ponta visivel=não ligado=não "
                     "sombra=desligada material=iluminado/transparente opacidade=0.25 "
                     "camada=5 camara=não"))
        << log.Text();
    EXPECT_FALSE(log.Contains("parte Pivo")) << log.Text();
}

class RadarTest : public FlightWorld {
protected:
    // Links only the map and the two markers. The planet, ship and UFO are left for the radar to
    // find by itself. Tests that call Rebuild must call this afterwards, because the pointers
    // below belong to the current world.
    void Build() {
        auto* canvas = world->CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        auto* mapObj = world->CreateObject("Mapa", canvas);
        map = mapObj->AddComponent<engine::RectTransform>();
        // These sizes fix the numbers expected below: the map reaches 200 to each side and 100 up
        // and down, and a marker's half size is 5.
        map->sizeDelta = {400, 200};
        auto blip = [&](const char* name) {
            auto* r = world->CreateObject(name, mapObj)->AddComponent<engine::RectTransform>();
            r->sizeDelta = {10, 10};
            return r;
        };
        blipNave = blip("BlipNave");
        blipUfo = blip("BlipUfo");
        ship = world->CreateObject("Nave");
        ufo = world->CreateObject("UFO");
        radar = world->CreateObject("Radar")->AddComponent<MiniRadarWorldMap>();
        radar->mapaRect = map;
        radar->blipNave = blipNave;
        radar->blipUfo = blipUfo;
    }
    // Normalizes first, so a case may give a direction of any length and the ship still ends 106
    // from the origin.
    void ShipAt(Vector3 normal) { ship->GetTransform().localPosition = normal.Normalized() * 106; }

    engine::RectTransform* map = nullptr;
    engine::RectTransform* blipNave = nullptr;
    engine::RectTransform* blipUfo = nullptr;
    engine::GameObject* ship = nullptr;
    engine::GameObject* ufo = nullptr;
    MiniRadarWorldMap* radar = nullptr;
};

TEST_F(RadarTest, MarkerPositionsOnTheMap) {
    // A full turn of longitude spans the 400 width and pole to pole spans the 200 height. A
    // quarter east is 100, plus the shift of -100 gives 0. The north pole gives 100, flipped to
    // -100, then held at -95 by the marker's half size, or at -92 with a margin of 3. Sideways,
    // positions wrap instead of being held: 0 + 250 becomes -150.
    struct Case {
        const char* name;
        Vector3 normal;
        bool inverterX, inverterY;
        float offsetX, margem;
        Vector2f expected;
    } cases[] = {
        {"default map case", {0, 0, 1}, false, true, -100, 0, {-100, 0}},
        {"a quarter east", {1, 0, 0}, false, true, -100, 0, {0, 0}},
        {"a quarter west lands on the left edge", {-1, 0, 0}, false, true, -100, 0, {-200, 0}},
        {"flipped sideways", {1, 0, 0}, true, true, -100, 0, {-200, 0}},
        {"north pole drawn at the bottom, held inside",
         {0, 1, 0},
         false,
         true,
         -100,
         0,
         {-100, -95}},
        {"with an extra margin", {0, 1, 0}, false, true, -100, 3, {-100, -92}},
        {"north pole upright at the top", {0, 1, 0}, false, false, -100, 0, {-100, 95}},
        {"30 degrees south", {0, -0.5f, 0.8660254f}, false, true, -100, 0, {-100, 33.3333f}},
        {"a shift past the right edge comes back from the left",
         {0, 0, 1},
         false,
         true,
         250,
         0,
         {-150, 0}},
        {"a shift past the left edge comes back from the right",
         {0, 0, 1},
         false,
         true,
         -250,
         0,
         {150, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rebuild();
        Build();
        radar->inverterX = c.inverterX;
        radar->inverterY = c.inverterY;
        radar->offsetGlobalX = c.offsetX;
        radar->margemExtra = c.margem;
        ShipAt(c.normal);
        Frames(1);
        EXPECT_NEAR(blipNave->anchoredPosition.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(blipNave->anchoredPosition.y, c.expected.y, 1e-3f);
    }
    // The second value lies several widths out: -1100 needs 400 added three times to reach 100, so
    // a single correction would not be enough.
    EXPECT_NEAR(MiniRadarWorldMap::WrapHorizontal(250, 400), -150, 1e-4f);
    EXPECT_NEAR(MiniRadarWorldMap::WrapHorizontal(-1100, 400), 100, 1e-4f);
}

TEST_F(RadarTest, UfoMarkerOnlyWhileTheMissionRunsAndTheUfoIsShown) {
    Build();
    ShipAt({0, 0, 1});
    ufo->GetTransform().localPosition = {106, 0, 0};
    MissionState::Of(services.Services()).MissaoAtiva = false;
    Frames(1);
    EXPECT_TRUE(blipNave->GetGameObject().ActiveSelf());
    EXPECT_FALSE(blipUfo->GetGameObject().ActiveSelf());
    MissionState::Of(services.Services()).MissaoAtiva = true;
    Frames(1);
    EXPECT_TRUE(blipUfo->GetGameObject().ActiveSelf());
    // The UFO is a quarter turn east, which is 100 on this map. Landing on 0 relies on the radar's
    // default shift of -100, since this test sets none.
    EXPECT_NEAR(blipUfo->anchoredPosition.x, 0, 1e-3f);
    ufo->SetActive(false);
    Frames(1);
    EXPECT_FALSE(blipUfo->GetGameObject().ActiveSelf());
    // The search is switched off as well, or the radar could find the planet again. The UFO is
    // then shown once more, so only the missing planet can explain its hidden marker.
    radar->planetaCentro = nullptr;
    radar->procurarAutomaticamente = false;
    ufo->SetActive(true);
    Frames(1);
    EXPECT_FALSE(blipNave->GetGameObject().ActiveSelf());
    EXPECT_FALSE(blipUfo->GetGameObject().ActiveSelf());
}

TEST_F(RadarTest, FindsReferencesByTagThenNameOncePerSecond) {
    Build();
    ship->SetName("Outra");  // not found by name...
    ship->SetTag("Player");  // ...but by tag
    // Removed before the first frame, so that the first search fails for the UFO and logs NULL for
    // it.
    world->Destroy(ufo);
    engine::LogCapture log;
    Frames(1);
    EXPECT_TRUE(log.Contains("[MiniRadarWorldMap] planetaCentro=Planeta | nave=Outra | ufo=NULL"))
        << log.Text();
    EXPECT_EQ(radar->nave.Get(), ship);
    // The first frame ends at 0.02 s, and the next search is due one second after that.
    EXPECT_NEAR(radar->proximaTentativaProcura, 1.02f, 1e-4f);

    auto* late = world->CreateObject("UFO");  // found by name: no object carries the tag
    Frames(40);                               // 0.82 s: not yet searched again
    EXPECT_FALSE(radar->ufo);
    // Brings the total to 51 frames, or 1.02 s, which is when the second search is due.
    Frames(10);
    EXPECT_EQ(radar->ufo.Get(), late);
    EXPECT_EQ(log.Text().find("ufo=UFO"), std::string::npos);  // later searches log nothing
}

}  // namespace
}  // namespace agente::testing
