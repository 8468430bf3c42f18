// UFO placement: anchor eligibility (names and latitude), the effective minimum distance, the
// search stages and the last resort, height and upright rotation, region name and event, and
// what the spawner does when it starts.
#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "game/missions/PremioAtualRuntime.h"
#include "game/scenes/PremioAtualFonte.h"
#include "game/world/UfoSpawnManager.h"
#include "tests/game/world/FlightWorld.h"

namespace agente::testing {
namespace {

using engine::Vector3;

// The centre lies off the origin, so any step that takes a position for a direction without first
// subtracting the centre gives a wrong normal and shows up in the checks.
const Vector3 kCentro{10, -5, 3};

// Each test runs in the same order. Build makes a fresh world with a linked spawner, the test then
// adds anchors and changes fields, and the first Frames(1) starts the spawner, which places the
// UFO once. Changes made after that frame only reach later RespawnUfo calls. Results are read back
// from the UFO's position, the events list and the captured log.
class UfoSpawnManagerTest : public FlightWorld {
protected:
    // Can be called several times in one test: the world is rebuilt and the events are cleared, so
    // each case counts from zero. The scale is the diameter, 200 for a radius of 100. The ship is
    // put only 50 from the centre because the tests use just its direction from there.
    void Build(float raio = 100, Vector3 shipNormal = {0, 0, 1}) {
        Rebuild();
        events.clear();
        planeta->GetTransform().localPosition = kCentro;
        planeta->GetTransform().localScale = Vector3{1, 1, 1} * (2 * raio);
        MakeShip(kCentro + shipNormal.Normalized() * 50);
        ufo = world->CreateObject("UFO");
        anchorsParent = world->CreateObject("Anchors");
        spawn = world->CreateObject("Spawner")->AddComponent<UfoSpawnManager>();
        spawn->planetaCentro = planeta;
        spawn->planetaCollider = planetaCollider;
        spawn->nave = nave;
        spawn->ufo = ufo;
        spawn->spawnAnchorsParent = anchorsParent;
        spawn->naveController = controller;
        spawn->premioAtual = std::make_shared<PremioAtualFonte>();
        spawn->aleatorio = &random;
        spawn->OnLocalizacaoMudou.push_back([this](const std::string& n) { events.push_back(n); });
        raioAtual = raio;
    }

    // Call after Build, which sets both the parent and the radius used here. The normal need not
    // be of unit length, so the y that counts for latitude is the one after normalizing.
    void Anchor(const std::string& name, Vector3 normal) {
        auto* a = world->CreateObject(name, anchorsParent);
        a->GetTransform().SetPosition(kCentro + normal.Normalized() * raioAtual);
    }

    Vector3 UfoNormal() const { return (ufo->GetTransform().Position() - kCentro).Normalized(); }
    Vector3 ShipNormal() const { return (ShipPos() - kCentro).Normalized(); }
    // Arc length is radius times angle: opposite points on a radius of 100 are 314.16 apart.
    // Without the clamp, rounding could push the dot product past ±1 and acos would return NaN.
    float SurfaceDistance() const {
        return raioAtual *
               std::acos(engine::Mathf::Clamp(engine::Dot(UfoNormal(), ShipNormal()), -1.0f, 1.0f));
    }

    // Tests that need an exact place fill its queues before the first frame. With nothing queued
    // the draws still vary, which the tests with hundreds of respawns rely on.
    ScriptedRandom random;
    engine::GameObject* ufo = nullptr;
    engine::GameObject* anchorsParent = nullptr;
    UfoSpawnManager* spawn = nullptr;
    std::vector<std::string> events;
    // Build keeps this equal to the planet's radius; Anchor and SurfaceDistance would be off
    // without it.
    float raioAtual = 100;
};

TEST(UfoSpawnNames, ArcticAndAntarcticNamesAreExcluded) {
    // The match has to hold across upper case, accents, spaces and the English names, yet stay
    // narrow: "Antartida" shares its first seven letters with "Antartico" and is still allowed. An
    // empty name is allowed too.
    struct Case {
        const char* name;
        bool excluded;
    } cases[] = {
        {"OceanoArtico", true},     {"Oceano Ártico", true},   {"Arctic Ocean", true},
        {"OCEANO ÁRTICO", true},    {"OceanoAntartico", true}, {"Oceano Antártico", true},
        {"Antarctic Ocean", true},  {"Antartida", false},      {"Europa", false},
        {"OceanoAtlantico", false}, {"AmericaNorte", false},   {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UfoSpawnManager::NomeExcluido(c.name), c.excluded) << c.name;
}

TEST_F(UfoSpawnManagerTest, OnlyEligibleAnchorsAreChosen) {
    Build(100, {0, -0.2f, -1});
    for (const char* excluded :
         {"OceanoArtico", "Oceano Ártico", "Arctic Ocean", "OceanoAntartico", "Oceano Antártico"})
        Anchor(excluded, {1, 0, 0});
    // These components already have length 1, so the normal's y stays exactly 0.7.
    Anchor("Norte", {0, 0.7f, std::sqrt(1 - 0.49f)});   // above y 0.65: never
    Anchor("Europa", {0, 0.6f, std::sqrt(1 - 0.36f)});  // can be
    Anchor("Antartida", {0.3f, -0.8f, 0.5f});           // far south, kept by name
    Frames(1);
    std::map<std::string, int> seen;
    for (int i = 0; i < 300; ++i) {
        spawn->RespawnUfo();
        ++seen[spawn->LocalizacaoAtual];
        ASSERT_EQ(events.back(), spawn->LocalizacaoAtual);
    }
    EXPECT_EQ(events.size(), 301u);  // the one at start too
    // This check must come before the two below, since operator[] on a map inserts a missing key
    // and would make the size 2 by itself.
    EXPECT_EQ(seen.size(), 2u);
    // An even choice gives about 150 of 300 with a standard deviation near 9, so 100 leaves ample
    // room for chance.
    EXPECT_GT(seen["Europa"], 100);
    EXPECT_GT(seen["Antartida"], 100);
}

TEST_F(UfoSpawnManagerTest, NoEligibleAnchorMeansARandomPlaceNamedAleatorio) {
    // Two ways to have no eligible anchor: one anchor excluded by name and one by its y of 0.8, or
    // no parent object at all.
    for (bool withAnchors : {true, false}) {
        Build();
        if (withAnchors) {
            Anchor("OceanoArtico", {1, 0, 0});
            Anchor("Gronelandia", {0, 0.8f, 0.6f});
        } else {
            spawn->spawnAnchorsParent = nullptr;
        }
        Frames(1);
        EXPECT_EQ(spawn->LocalizacaoAtual, "Aleatorio");
        EXPECT_EQ(events, std::vector<std::string>{"Aleatorio"});
    }
}

TEST_F(UfoSpawnManagerTest, EffectiveMinimumDistanceAndPlacementRules) {
    // The wanted distance is 350, capped at 0.95 of half the circumference. For radius 100 that is
    // 0.95 × 314.159 = 298.4513; for 200 it is 596.9, so 350 stands.
    struct Case {
        float raio;
        const char* dminText;
        float dmin;
    } cases[] = {{100, "minDistEfetiva=298.5", 298.4513f}, {200, "minDistEfetiva=350.0", 350}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raio);
        Build(c.raio, {0.2f, 0.3f, 1});
        Anchor("Africa", {0.1f, 0.1f, -1});
        Anchor("OceanoPacifico", {-1, -0.3f, 0.2f});
        // The debug line is the only place where the test can read the effective distance and
        // whether the search succeeded.
        spawn->mostrarDebug = true;
        engine::LogCapture log;
        Frames(1);
        for (int i = 0; i < 200; ++i) {
            // Cleared before each respawn, or an earlier "encontrou=true" would be taken for this
            // one's.
            log.Clear();
            spawn->RespawnUfo();
            ASSERT_TRUE(log.Contains(c.dminText)) << log.Text();
            Vector3 n = UfoNormal();
            // The distance and latitude limits bind only a place the search found; the last resort
            // may break them. Height and rotation are checked in both cases.
            if (log.Contains("encontrou=true")) {
                EXPECT_GE(SurfaceDistance(), c.dmin - 0.05f);
                EXPECT_LE(std::fabs(n.y), 0.92f + 1e-5f);
                EXPECT_LE(n.y, 0.65f + 1e-5f);
            }
            // Hovering at the ship's flight height, standing upright on the surface.
            EXPECT_NEAR(engine::Distance(ufo->GetTransform().Position(), kCentro), c.raio + 6,
                        1e-2f);
            ExpectNear(ufo->GetTransform().Up(), n, 1e-4f);
        }
    }
}

TEST_F(UfoSpawnManagerTest, DebugLineSaysWhatWasChosen) {
    Build(100, {0, 0, 1});
    Anchor("Africa", {0, 0, -1});
    spawn->mostrarDebug = true;
    // Index 0 picks the only anchor, and the value 0 means no turn away from it, so the queued
    // direction has no effect on the place.
    random.indices = {0};
    random.directions = {{0, 1, 0}};
    random.values = {0};
    engine::LogCapture log;
    Frames(1);
    // The anchor straight opposite the ship, the candidate on it: 314.2 along the surface.
    EXPECT_TRUE(
        log.Contains("UFO Spawn: Africa | minDistEfetiva=298.5 | distSurf=314.2 | normalY=0.00 | "
                     "encontrou=true"))
        << log.Text();
    ExpectNear(UfoNormal(), {0, 0, -1}, 1e-4f);
}

TEST_F(UfoSpawnManagerTest, SearchStagesAndTheLastResort) {
    // The point opposite this ship has y -0.95, past the 0.92 limit. At y -0.9 the angle to the
    // ship is about 172.4 degrees, or 300.8 along the surface, just over the required 298.45.
    const Vector3 northernShip = Vector3{0, 0.95f, 0.3122f}.Normalized();
    struct Case {
        const char* name;
        Vector3 ship;
        int tentativas;
        std::deque<Vector3> directions;  // base, then per attempt: stage one (v), stage two (c)
        Vector3 expected;
        bool encontrou;
    } cases[] = {
        // Both candidates lie near the point opposite the ship, far enough along the surface.
        {"candidates at y -0.95 are rejected, the last resort at -0.95 is not",
         northernShip,
         1,
         {{0.05f, -0.95f, -0.3f}, {1, 0, 0}, {-0.05f, -0.95f, -0.3f}},
         -northernShip,
         false},
        {"a candidate at y -0.9 far enough away is taken",
         northernShip,
         1,
         {{0, -0.9f, -0.4359f}, {1, 0, 0}},
         Vector3{0, -0.9f, -0.4359f}.Normalized(),
         true},
        {"north of 0.65 is rejected; stage two finds a place",
         {0, -0.6f, -0.8f},
         1,
         {{0, 0.7f, 0.7141f}, {1, 0, 0}, {0, 0.6f, 0.8f}},
         {0, 0.6f, 0.8f},
         true},
        {"too close along the surface is rejected",
         {0, 0, 1},
         2,
         {{0, 0.1f, 1}, {1, 0, 0}, {1, 0, 0}, {0.1f, 0, 1}, {0, 0, -1}},
         {0, 0, -1},
         true},
        {"ship at the south pole: the last resort is the north pole",
         {0, -1, 0},
         0,
         {},
         {0, 1, 0},
         false},
        {"last resort opposite a southern ship is pulled down to y 0.3",
         {0.5f, -0.8f, 0},
         0,
         {},
         Vector3{-0.5f / std::sqrt(0.89f), 0.3f, 0}.Normalized(),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build(100, c.ship);
        // Without anchors the base itself is drawn at random, so the first queued direction
        // becomes the base.
        spawn->spawnAnchorsParent = nullptr;
        // Zero attempts skip both stages and go straight to the last resort.
        spawn->tentativasMax = c.tentativas;
        spawn->mostrarDebug = true;
        random.directions = c.directions;
        // The table's directions are rounded or rough, while the places they stand for are unit
        // normals.
        for (auto& d : random.directions) d = d.Normalized();
        random.values = {0, 0, 0};  // no turn away from the base in stage one
        engine::LogCapture log;
        Frames(1);
        // In the last row y is set to 0.3 before normalizing, so the final y is about 0.49. The
        // same step leaves the north pole where it is, as (0, 0.3, 0) normalizes to (0, 1, 0).
        ExpectNear(UfoNormal(), c.expected, 1e-3f);
        EXPECT_TRUE(log.Contains(c.encontrou ? "encontrou=true" : "encontrou=false")) << log.Text();
        EXPECT_EQ(spawn->LocalizacaoAtual, "Aleatorio");
    }
}

TEST_F(UfoSpawnManagerTest, RegionNameStaysTheAnchorsWhenStageTwoPlacesIt) {
    // On a planet of radius 200 (350 wanted) a random direction is far enough four times in ten.
    Build(200, {0, 0, 1});
    // The anchor is 5.7 degrees from the ship. Even a full 25 degree turn away reaches 30.7
    // degrees, about 107 along the surface, so stage one must fail on every attempt.
    Anchor("Europa", {0, 0.1f, 1});  // next to the ship: nothing near it is far enough
    spawn->mostrarDebug = true;
    engine::LogCapture log;
    Frames(1);
    EXPECT_EQ(spawn->LocalizacaoAtual, "Europa");
    EXPECT_TRUE(log.Contains("encontrou=true")) << log.Text();
    EXPECT_GE(SurfaceDistance(), 350);
    EXPECT_GT(engine::Angle(UfoNormal(), Vector3{0, 0.1f, 1}), 25);  // not near Europa
}

TEST_F(UfoSpawnManagerTest, HeightFromTheShipOrItsOwn) {
    struct Case {
        // The ship's height of 6 needs both the flag and a linked controller; if either is missing
        // the UFO uses its own 3.
        bool usarAlturaDaNave, linked;
        float altura;
    } cases[] = {{true, true, 6}, {false, true, 3}, {true, false, 3}};
    for (const auto& c : cases) {
        Build();
        spawn->usarAlturaDaNave = c.usarAlturaDaNave;
        if (!c.linked) spawn->naveController = nullptr;
        Frames(1);
        EXPECT_NEAR(engine::Distance(ufo->GetTransform().Position(), kCentro), 100 + c.altura,
                    1e-3f);
    }
}

TEST_F(UfoSpawnManagerTest, RandomNormalsNearABaseSpreadUniformlyInAngle) {
    Build();
    // The fixed seed repeats the same draws on every run. The spawner holds a pointer to this
    // local, so no frame may run once it is out of scope.
    engine::Random seeded(21);
    spawn->aleatorio = &seeded;
    Vector3 base = Vector3{0.3f, -0.5f, 0.8f}.Normalized();
    float sum = 0, largest = 0;
    int underFive = 0;
    for (int i = 0; i < 4000; ++i) {
        Vector3 n = spawn->RandomNormalPerto(base, 25);
        ASSERT_NEAR(n.Magnitude(), 1, 1e-5f);
        float a = engine::Angle(base, n);
        sum += a;
        largest = std::max(largest, a);
        underFive += a < 5;
    }
    EXPECT_LE(largest, 25.05f);
    // Uniform angles up to 25 average 12.5, and 5/25 = 0.2 of them fall under 5 degrees. Spreading
    // evenly over the area would give about 16.7 and 0.04 instead.
    EXPECT_NEAR(sum / 4000, 12.5f, 0.5f);
    EXPECT_NEAR(underFive / 4000.0f, 0.2f, 0.03f);  // uniform in angle, not in area
    // Surface distance: clamped so a dot product a hair over 1 still reads 0.
    EXPECT_EQ(UfoSpawnManager::DistanciaAoLongoDaSuperficie({0, 1, 0}, {0, 1.0000001f, 0}, 100), 0);
    EXPECT_NEAR(UfoSpawnManager::DistanciaAoLongoDaSuperficie({0, 1, 0}, {0, -1, 0}, 100), 314.159f,
                1e-2f);
}

TEST_F(UfoSpawnManagerTest, AnchorsInChildOrderAndReloadedWhenEmpty) {
    Build();
    EXPECT_TRUE(spawn->anchors.empty());  // the parent was linked after the spawner was made
    Anchor("Africa", {1, 0, 0});
    Anchor("Asia", {-1, 0, 0});
    Anchor("Europa", {0, 0.5f, -1});
    // Removes "Asia", the middle child, before the anchors are loaded, so the list must close the
    // gap and keep the order of the rest.
    world->Destroy(anchorsParent->Children()[1]);
    Frames(1);  // RespawnUfo at start loads them
    ASSERT_EQ(spawn->anchors.size(), 2u);
    EXPECT_EQ(spawn->anchors[0]->Name(), "Africa");
    EXPECT_EQ(spawn->anchors[1]->Name(), "Europa");
}

TEST_F(UfoSpawnManagerTest, StartLoadsTheCurrentPrizeAndChecksItsLinks) {
    auto& prefs = services.GetPreferences();
    prefs.SetInt("premio_atual_id", 7);
    prefs.SetString("premio_atual_nome", "Bicicleta");
    prefs.SetInt("premio_atual_custo_tokens", 30);
    {
        Build();
        engine::LogCapture log;
        Frames(1);
        EXPECT_TRUE(log.Contains("Premio atual ID: 7"));
        EXPECT_TRUE(log.Contains("Premio atual Nome: Bicicleta"));
        EXPECT_TRUE(log.Contains("Premio atual Custo: 30"));
        EXPECT_EQ(PremioAtualRuntime::Of(services.Services()).PremioNome, "Bicicleta");
        EXPECT_EQ(events.size(), 1u);
    }
    // With the keys gone, the next start has to fall back to id 0, an empty name and cost 0.
    for (const char* key : {"premio_atual_id", "premio_atual_nome", "premio_atual_custo_tokens"})
        prefs.DeleteKey(key);
    {
        Build();
        // Only the spawner's link is cut. The fixture's own pointer still reaches the UFO, which
        // lets the last check show that it never moved.
        spawn->ufo = nullptr;
        spawn->planetaCollider = nullptr;
        engine::LogCapture log;
        Frames(1);
        EXPECT_TRUE(log.Contains("Premio atual ID: 0"));
        EXPECT_TRUE(log.Contains("Premio atual Custo: 0"));
        EXPECT_EQ(PremioAtualRuntime::Of(services.Services()).PremioId, 0);
        EXPECT_EQ(PremioAtualRuntime::Of(services.Services()).PremioNome, "");
        bool named = false;
        // One error line must carry both the object's name and the full list of missing links;
        // separate lines for each would not pass.
        for (const auto& line : log.Lines())
            named |= line.level == engine::LogLevel::Error &&
                     line.text.find("Spawner") != std::string::npos &&
                     line.text.find("planetaCollider, ufo") != std::string::npos;
        EXPECT_TRUE(named) << log.Text();
        // The prize is loaded even with links missing, but nothing is placed and no region is
        // announced.
        EXPECT_TRUE(events.empty());
        ExpectNear(ufo->GetTransform().Position(), {0, 0, 0}, 0);
    }
}

}  // namespace
}  // namespace agente::testing
