// The gameplay scene as built, headless: the planet's radius and what it means for the UFO's
// distance and the flight to it, the region anchors, the radar's markers against the globe's
// mapping over every anchor, desktop flight with keys and mouse, cursor capture, a mission's
// countdown holding the ship and the UFO opening a question of its region, the scene opened
// without a mission, the environment turning, storms slowing the ship, and the phone joysticks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/ServiceSet.h"
#include "engine/core/Platform.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/MeshShapes.h"
#include "engine/scene/World.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ConfettiBurst.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextScale.h"
#include "engine/ui/Toggle.h"
#include "game/menu/SampleSceneUiScalerFactor.h"
#include "game/play/HudTimerAndPoints.h"
#include "game/play/MissionRun.h"
#include "game/play/MissionSessionRuntime.h"
#include "game/play/MissionState.h"
#include "game/play/PerguntaDTO.h"
#include "game/play/PerguntaPopupController.h"
#include "game/play/PerguntasCache.h"
#include "game/scenes/SceneBuilders.h"
#include "game/session/Acessibilidade.h"
#include "game/world/CameraFollowPlanetStable.h"
#include "game/world/JoystickVirtualUI.h"
#include "game/world/MiniRadarWorldMap.h"
#include "game/world/MouseCapture.h"
#include "game/world/NaveSphereController.h"
#include "game/world/NuvemTextureFactory.h"
#include "game/world/NuvensOverlayController.h"
#include "game/world/UfoProximityTrigger.h"
#include "game/world/UfoSpawnManager.h"

namespace agente::testing {
namespace {

using engine::GameObject;
using engine::Input;
using engine::Key;
using engine::LatLon;
using engine::MeshShapes;
using engine::Vector3;

// The region keys, in the order of the region vocabulary.
const std::vector<std::string> kRegioes = {"Europa",       "Africa",          "Asia",
                                           "AmericaNorte", "AmericaSul",      "Oceania",
                                           "Antartida",    "OceanoAtlantico", "OceanoPacifico",
                                           "OceanoIndico", "OceanoArtico",    "OceanoAntartico"};

class SampleSceneTest : public ::testing::Test {
protected:
    void SetUp() override { Build("desktop"); }

    void TearDown() override {
        if (world) world->RemoveService(&inputService);
        world.reset();
        MissionSessionRuntime::Of(services.Services()).Clear(services.Services().preferences);
        services.GetInput().Reset();
        engine::Platform::ResetDisplayState();
    }

    // The scene as a mission card opens it (a recorded session), run through the countdown to
    // "GO"; without a session, as `--scene SampleScene` opens it. No server answers here: the
    // questions are an earlier mission's, which "GO" needs.
    void Build(const char* platform, bool comSessao = true, int largura = 1280, int altura = 720) {
        PerguntasCache::Of(services.Services())
            .Carregar5PorLocalizacao({{1, "Europa", "Pergunta anterior", "x", "y", "z", "1"}});
        if (comSessao)
            MissionSessionRuntime::Of(services.Services())
                .Set(services.Services().preferences, 5, 9, "sess-teste-1");
        else
            MissionSessionRuntime::Of(services.Services()).Clear(services.Services().preferences);
        if (world) world->RemoveService(&inputService);
        world.reset();
        services.GetInput().Reset();
        ASSERT_TRUE(services.GetSettings().Set("platform", platform).ok);
        engine::Platform::SetScreenSize(largura, altura);
        world = std::make_unique<engine::World>();
        world->SetServices(&services.Services());
        world->AddService(&inputService);
        world->RegisterScene("SampleScene", BuildSampleScene);
        ASSERT_TRUE(world->LoadSceneNow("SampleScene"));
        nave = world->Find("Nave_Homem");
        ASSERT_NE(nave, nullptr);
        controller = nave->GetComponent<NaveSphereController>();
        spawn = world->FindObjectOfType<UfoSpawnManager>();
        ASSERT_NE(controller, nullptr);
        ASSERT_NE(spawn, nullptr);
        Frames(1);
        if (!comSessao) return;
        EXPECT_FALSE(controller->Enabled()) << "held during the countdown";
        for (int i = 0; i < 400 && !MissionState::Of(services.Services()).MissaoAtiva; ++i)
            Frames(1);
        ASSERT_TRUE(MissionState::Of(services.Services()).MissaoAtiva)
            << "the countdown reached GO";
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Step(0.02);
    }

    float Raio() const { return controller->GetRaioPlaneta(); }
    float RaioVoo() const { return Raio() + controller->altura; }
    Vector3 Pos() const { return nave->GetTransform().Position(); }
    // Distance flown along the flight sphere between two positions.
    float Arco(Vector3 a, Vector3 b) const {
        float c = engine::Mathf::Clamp(engine::Dot(a.Normalized(), b.Normalized()), -1.0f, 1.0f);
        return RaioVoo() * std::acos(c);
    }

    void NaveSobre(Vector3 direction) {
        nave->GetTransform().SetPosition(direction * (RaioVoo()));
        controller->ForcarForaDoPlaneta();
    }

    engine::ServiceSet services;
    engine::InputService inputService{services.GetInput()};
    std::unique_ptr<engine::World> world;
    GameObject* nave = nullptr;
    NaveSphereController* controller = nullptr;
    UfoSpawnManager* spawn = nullptr;
};

// The shipped flight file, read as the server's build reads it: "name = value" lines.
std::map<std::string, float> FlightFile() {
    std::ifstream in(std::string(AGENTE_SOURCE_DIR) + "/data/flight.txt");
    std::map<std::string, float> values;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string name = line.substr(0, line.find_first_of(" =", 0));
        values[name] = std::stof(line.substr(eq + 1));
    }
    return values;
}

TEST_F(SampleSceneTest, TheSceneFliesByTheSharedFlightFile) {
    auto voo = FlightFile();
    for (const char* name : {"raioPlaneta", "velocidade", "altura", "inicioLatitude",
                             "inicioLongitude", "distanciaTrigger", "minDistSuperficie"})
        ASSERT_TRUE(voo.count(name)) << "data/flight.txt names " << name;
    EXPECT_FLOAT_EQ(Raio(), voo["raioPlaneta"]);
    EXPECT_FLOAT_EQ(spawn->RaioPlaneta(), voo["raioPlaneta"]);
    EXPECT_FLOAT_EQ(controller->velocidade, voo["velocidade"]);
    EXPECT_FLOAT_EQ(controller->altura, voo["altura"]);
    EXPECT_FLOAT_EQ(spawn->minDistSuperficie, voo["minDistSuperficie"]);
    auto* trigger = world->FindObjectOfType<UfoProximityTrigger>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_FLOAT_EQ(trigger->distanciaTrigger, voo["distanciaTrigger"]);
    // The effective minimum is the smaller of the wanted one and 95% of half the circumference:
    // the planet is large enough for the wanted one to hold.
    EXPECT_GE(Raio() * 3.1415927f * 0.95f, spawn->minDistSuperficie);
}

TEST_F(SampleSceneTest, TheShipStartsWhereTheFlightFileSaysByTheTexturesMapping) {
    auto voo = FlightFile();
    Build("desktop", false);
    Vector3 p = Pos();
    EXPECT_NEAR(p.Magnitude(), voo["raioPlaneta"] + voo["altura"], 1e-3f);
    // The file's mapping written out: lon 0 lat 0 is +z, east turns toward -x.
    float lat = voo["inicioLatitude"] * engine::Mathf::Deg2Rad;
    float lon = voo["inicioLongitude"] * engine::Mathf::Deg2Rad;
    Vector3 n{-std::sin(lon) * std::cos(lat), std::sin(lat), std::cos(lon) * std::cos(lat)};
    // Within one frame's flight of it (the scene has run a frame).
    EXPECT_LT((p.Normalized() - n).Magnitude(), 5e-3f);
    float u = 0, v = 0;
    MeshShapes::PictureCoordinates(n, u, v);
    EXPECT_NEAR(u, (voo["inicioLongitude"] + 180) / 360, 1e-5f);
    EXPECT_NEAR(v, (90 - voo["inicioLatitude"]) / 180, 1e-5f);
}

TEST_F(SampleSceneTest, TwelveAnchorsNamedByRegionOnTheSurfaceTheSpawnerCanUse) {
    GameObject* parent = spawn->spawnAnchorsParent.Get();
    ASSERT_NE(parent, nullptr);
    ASSERT_EQ(parent->Children().size(), kRegioes.size());
    // Loose boxes around each region (latitude, then longitude from west to east).
    struct Caixa {
        float latMin, latMax, lonMin, lonMax;
    };
    const Caixa caixas[] = {{35, 44, -10, 30},     {-35, 37, -18, 52},  {5, 45, 60, 145},
                            {25, 49, -125, -70},   {-55, 12, -82, -35}, {-40, -11, 113, 154},
                            {-90, -63, -180, 180}, {-50, 60, -70, -10}, {-50, 50, -180, -110},
                            {-50, 20, 45, 110},    {75, 90, -180, 180}, {-75, -50, -180, 180}};
    for (size_t i = 0; i < kRegioes.size(); ++i) {
        GameObject* a = parent->Children()[i];
        SCOPED_TRACE(kRegioes[i]);
        EXPECT_EQ(a->Name(), kRegioes[i]);
        Vector3 p = a->GetTransform().Position();
        EXPECT_NEAR(p.Magnitude(), Raio(), 1e-2f);
        LatLon ll = MeshShapes::LatLonOf(p);
        EXPECT_GE(ll.latitude, caixas[i].latMin);
        EXPECT_LE(ll.latitude, caixas[i].latMax);
        EXPECT_GE(ll.longitude, caixas[i].lonMin);
        EXPECT_LE(ll.longitude, caixas[i].lonMax);
        // Only the two polar oceans are skipped, by name; every other anchor is south of the
        // spawner's northern limit.
        bool polar = kRegioes[i] == "OceanoArtico" || kRegioes[i] == "OceanoAntartico";
        EXPECT_EQ(UfoSpawnManager::NomeExcluido(a->Name()), polar);
        if (!polar) {
            EXPECT_LE(spawn->NormalDaPosicao(p).y, 0.65f);
        }
    }
}

TEST_F(SampleSceneTest, RadarShipMarkerAgreesWithTheGlobeOverEveryAnchor) {
    auto* radar = world->FindObjectOfType<MiniRadarWorldMap>();
    ASSERT_NE(radar, nullptr);
    engine::Vector2f mapa = radar->mapaRect->Size();
    float meio = radar->blipNave->Size().y * 0.5f + radar->margemExtra;
    for (GameObject* a : spawn->spawnAnchorsParent->Children()) {
        SCOPED_TRACE(a->Name());
        Vector3 n = a->GetTransform().Position().Normalized();
        NaveSobre(n);
        Frames(1);
        // Where the anchor lies on the picture the map shows, from the map's centre, y up.
        float u = 0, v = 0;
        MeshShapes::PictureCoordinates(n, u, v);
        float x = (u - 0.5f) * mapa.x;
        float y = std::clamp((0.5f - v) * mapa.y, -(mapa.y * 0.5f - meio), mapa.y * 0.5f - meio);
        EXPECT_NEAR(radar->blipNave->anchoredPosition.x, x, 1.0f);
        EXPECT_NEAR(radar->blipNave->anchoredPosition.y, y, 1.0f);
    }
}

TEST_F(SampleSceneTest, TheNextUfoIsAtLeast350AwayAndAboutFifteenToTwentySecondsOfFlight) {
    engine::Random random(2024);
    spawn->aleatorio = &random;
    std::vector<float> tempos;
    int perto = 0;
    constexpr int kVezes = 400;
    for (int i = 0; i < kVezes; ++i) {
        // The ship has just reached the UFO: the next one is placed from there.
        NaveSobre(world->Find("UFO")->GetTransform().Position().Normalized());
        Vector3 antes = Pos();
        spawn->RespawnUfo();
        Vector3 ufo = world->Find("UFO")->GetTransform().Position();
        EXPECT_GE(Raio() * std::acos(std::clamp(engine::Dot(antes.Normalized(), ufo.Normalized()),
                                                -1.0f, 1.0f)),
                  349.9f);
        tempos.push_back(Arco(antes, ufo) / controller->velocidade);
        Vector3 ancora = world->Find("AncorasRegioes/" + spawn->LocalizacaoAtual)
                             ->GetTransform()
                             .Position()
                             .Normalized();
        perto += engine::Angle(ufo.Normalized(), ancora) <= spawn->raioZonaGraus + 0.01f;
    }
    std::sort(tempos.begin(), tempos.end());
    float mediana = tempos[tempos.size() / 2];
    EXPECT_GE(mediana, 15.0f);
    EXPECT_LE(mediana, 20.0f);
    EXPECT_GE(tempos.front(), 15.0f) << "350 along the surface is at least 15 s at 23";
    // Most UFOs stand at their named region; the rest were placed by the later stages.
    EXPECT_GT(perto, kVezes * 2 / 5);
}

TEST_F(SampleSceneTest, KeysMoveAndTurnTheShipAndTheMouseTurnsIt) {
    // The ship starts over the Gulf of Guinea heading north; east is toward -x on this globe.
    // W/S and ↑/↓ fly it forward and back; A/D and ←/→ turn it where it stands.
    struct Caso {
        Key key;
        Vector3 rumo;     // the expected direction of travel, or none
        float leste = 0;  // where the nose turns: > 0 toward the east
    } casos[] = {{Key::W, {0, 1, 0}},     {Key::Up, {0, 1, 0}}, {Key::S, {0, -1, 0}},
                 {Key::Down, {0, -1, 0}}, {Key::D, {}, 1},      {Key::Right, {}, 1},
                 {Key::A, {}, -1},        {Key::Left, {}, -1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(engine::KeyName(c.key)));
        Build("desktop");
        Vector3 antes = Pos();
        Vector3 frente = nave->GetTransform().Forward();
        services.GetInput().SetKey(c.key, true);
        Frames(50);  // one second
        services.GetInput().SetKey(c.key, false);
        Frames(1);
        Vector3 depois = Pos();
        EXPECT_NEAR(depois.Magnitude(), RaioVoo(), 1e-2f);
        if (c.leste == 0) {
            EXPECT_NEAR(Arco(antes, depois), controller->velocidade, 1.0f);
            EXPECT_GT(engine::Dot((depois - antes).Normalized(), c.rumo), 0.95f);
        } else {
            EXPECT_LT(Arco(antes, depois), 0.1f) << "a turn, not a slide";
            Vector3 agora = nave->GetTransform().Forward();
            EXPECT_LT((agora.x - frente.x) * c.leste, -0.5f) << "turned toward the side";
        }
    }

    Build("desktop");
    Vector3 frente = nave->GetTransform().Forward();
    services.GetInput().AddMouseMotion(60, 0);  // "Mouse X" to the right
    Frames(3);
    Vector3 agora = nave->GetTransform().Forward();
    EXPECT_LT(agora.x, frente.x - 0.1f) << "turned toward the east";
}

// The points and the time stay in sight and legible while they drain, in a wide window and in a
// tall one: the question panel covers neither corner box, the answer's line has a row of its
// own, and the HUD's text is drawn at a size a player reads.
TEST_F(SampleSceneTest, TheHudStaysClearAndLegibleInBothShapesOfWindow) {
    struct Caso {
        const char* nome;
        int largura, altura;
        float texto;  // the run's text size
    } casos[] = {{"landscape", 1280, 720, 1},
                 {"portrait", 720, 1280, 1},
                 {"landscape at 150 %", 1280, 720, 1.5f},
                 {"portrait at 150 %", 720, 1280, 1.5f}};
    auto rect = [&](const char* nome) {
        GameObject* o = world->Find(nome, true);
        EXPECT_NE(o, nullptr) << nome;
        return o ? engine::RectTransform::Of(*o)->CanvasRect() : engine::UiRect{};
    };
    auto cruzam = [](const engine::UiRect& a, const engine::UiRect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
               b.y < a.y + a.height;
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        engine::TextScale::Set(services.Services(), c.texto);
        Build("desktop", true, c.largura, c.altura);
        Frames(2);
        // A question open, as the UFO opens it (its zoom reset included).
        auto* popup = world->FindObjectOfType<PerguntaPopupController>();
        popup->AbrirPergunta("Europa");
        Frames(2);
        engine::UiRect pontos = rect("PainelPontos"), radar = rect("Radar");
        engine::UiRect pergunta = rect("PerguntaPopup/MolduraPergunta"),
                       linha = rect("txtFeedback");
        EXPECT_FALSE(cruzam(pergunta, pontos)) << "the question covers the points";
        EXPECT_FALSE(cruzam(pergunta, radar)) << "the question covers the radar";
        EXPECT_FALSE(cruzam(linha, pontos)) << "the answer's line runs into the points";
        EXPECT_FALSE(cruzam(linha, radar)) << "the answer's line runs into the radar";
        auto* canvas = world->Find("HUD")->GetComponent<engine::Canvas>();
        for (const char* nome : {"txtPontos", "txtTempoTotal", "txtFeedback", "txtPergunta"}) {
            auto* t = world->Find(nome, true)->GetComponent<engine::Text>();
            float px = float(t->fontSize) *
                       engine::RectTransform::Of(t->GetGameObject())->CanvasScale().y *
                       canvas->ScaleFactor();
            EXPECT_GE(px, 20.0f) << nome << " is drawn " << px << " px high";
        }
        // The answer's longest message stays clear of the flight help below it.
        popup = world->FindObjectOfType<PerguntaPopupController>();
        popup->txtFeedback->SetText(
            "✘ Resposta errada! -30000 pontos\nA resposta certa era B — São Tomé e Príncipe");
        popup->txtFeedback->GetGameObject().SetActive(true);
        engine::LayoutRebuilder::RebuildAll(*world);
        EXPECT_LE(popup->txtFeedback->PreferredHeight(),
                  engine::RectTransform::Of(popup->txtFeedback->GetGameObject())->Size().y + 1);
        EXPECT_FALSE(cruzam(rect("txtFeedback"), rect("txtControlos")))
            << "the answer's line runs into the flight help";
    }
    engine::TextScale::Set(services.Services(), 1);
}

TEST_F(SampleSceneTest, EscapeFreesThePointerAndARightClickCapturesIt) {
    EXPECT_TRUE(services.GetInput().PointerLocked());
    services.GetInput().SetKey(Key::Escape, true);
    Frames(1);
    services.GetInput().SetKey(Key::Escape, false);
    EXPECT_FALSE(services.GetInput().PointerLocked());
    services.GetInput().SetMouseButton(MouseCapture::kBotaoDireito, true);
    Frames(1);
    services.GetInput().SetMouseButton(MouseCapture::kBotaoDireito, false);
    EXPECT_TRUE(services.GetInput().PointerLocked());
}

TEST_F(SampleSceneTest, ReachingTheUfoOpensAQuestionOfItsRegionAndAnAnswerMovesItOn) {
    // One question for every region, so the draw shows which region the popup asked for.
    std::vector<PerguntaDTO> banco;
    for (size_t i = 0; i < kRegioes.size(); ++i)
        banco.push_back(
            {int32_t(100 + i), kRegioes[i], "Pergunta de " + kRegioes[i], "x", "y", "z", "2"});
    PerguntasCache::Of(services.Services()).Carregar5PorLocalizacao(banco);
    GameObject* ufo = world->Find("UFO");
    auto* trigger = world->FindObjectOfType<UfoProximityTrigger>();
    auto* popup = world->FindObjectOfType<PerguntaPopupController>();
    ASSERT_NE(trigger, nullptr);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(ufo->ActiveInHierarchy()) << "shown at GO";
    Vector3 alcancado = ufo->GetTransform().Position();
    std::string regiao = spawn->LocalizacaoAtual;
    ASSERT_NE(popup->zoomPergunta.Get(), nullptr);
    popup->zoomPergunta->AplicarZoom(1.8f, true);  // left enlarged by an earlier question
    NaveSobre(alcancado.Normalized());
    Frames(2);
    ASSERT_TRUE(MissionState::Of(services.Services()).PerguntaAberta);
    EXPECT_FLOAT_EQ(popup->zoomPergunta->zoomAtual, 1) << "every question opens unzoomed";
    EXPECT_TRUE(popup->popup->ActiveInHierarchy());
    EXPECT_EQ(popup->txtTitulo->GetText(), "Pergunta 1 de 8");
    EXPECT_EQ(popup->txtPergunta->GetText(), "Pergunta de " + regiao);
    EXPECT_FALSE(controller->Enabled()) << "the ship waits for the answer";
    EXPECT_FALSE(services.GetInput().PointerLocked()) << "the pointer is free for the popup";
    Vector3 parado = Pos();
    Frames(10);
    EXPECT_LT((Pos() - parado).Magnitude(), 0.5f);

    ASSERT_TRUE(popup->toggleB->Click());
    ASSERT_TRUE(popup->btnValidar->Click());
    EXPECT_FALSE(MissionState::Of(services.Services()).PerguntaAberta);
    EXPECT_FALSE(popup->popup->ActiveInHierarchy());
    EXPECT_EQ(MissionRun::Of(services.Services()).RespostasCertas, 1);
    EXPECT_EQ(MissionRun::Of(services.Services()).PerguntaAtual, 2);
    Vector3 proximo = ufo->GetTransform().Position();
    EXPECT_GE(Raio() * std::acos(std::clamp(
                           engine::Dot(alcancado.Normalized(), proximo.Normalized()), -1.0f, 1.0f)),
              349.9f);
    EXPECT_FALSE(trigger->ativado) << "armed for the next UFO";
    EXPECT_TRUE(controller->Enabled());
    EXPECT_TRUE(services.GetInput().PointerLocked());
    auto* hud = world->FindObjectOfType<HudTimerAndPoints>();
    ASSERT_NE(hud, nullptr);
    EXPECT_GT(hud->pontosAtuais, 180000) << "the right answer refilled the points";
    ASSERT_NE(popup->txtFeedback.Get(), nullptr);
    EXPECT_TRUE(popup->txtFeedback->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(popup->txtFeedback->GetText(), "✔ Resposta certa! +30000 pontos");
    // And the ship flies on.
    Vector3 antes = Pos();
    services.GetInput().SetKey(Key::W, true);
    Frames(10);
    // The storms orbit the planet: one may have reached the UFO, and it halves the speed.
    EXPECT_GT(Arco(antes, Pos()), controller->zonasTempestadeAtivas > 0 ? 1.5f : 3.0f);
    services.GetInput().SetKey(Key::W, false);
    Frames(150);
    EXPECT_FALSE(popup->txtFeedback->GetGameObject().ActiveInHierarchy()) << "shown a moment";
}

TEST_F(SampleSceneTest, WithoutAMissionTheSceneSaysSoAndLeadsBackToTheMenu) {
    Build("desktop", false);
    world->RegisterScene("MainMenuScene", [](engine::World&) {});
    auto* popup = world->FindObjectOfType<PerguntaPopupController>();
    ASSERT_NE(popup, nullptr);
    Frames(400);  // long past any countdown
    EXPECT_FALSE(MissionState::Of(services.Services()).MissaoAtiva);
    EXPECT_EQ(popup->txtTitulo->GetText(), PerguntaPopupController::kTituloSemMissao);
    EXPECT_FALSE(world->Find("UFO", true)->ActiveInHierarchy());
    EXPECT_FALSE(controller->Enabled());
    EXPECT_FALSE(world->Find("HUD/Countdown", true)->ActiveInHierarchy());
    Vector3 antes = Pos();
    services.GetInput().SetKey(Key::W, true);
    Frames(20);
    services.GetInput().SetKey(Key::W, false);
    EXPECT_LT((Pos() - antes).Magnitude(), 0.5f) << "nothing to fly";
    ASSERT_TRUE(popup->btnValidar->Click());
    Frames(1);
    EXPECT_EQ(world->CurrentSceneName(), "MainMenuScene");
}

TEST_F(SampleSceneTest, TheQuestionPopupFitsWhollyOnScreenInEveryWindowShape) {
    struct Case {
        int largura, altura;
    } cases[] = {{1280, 720}, {1920, 1080}, {720, 1280}, {1024, 768}, {2560, 1080}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.largura) + "x" + std::to_string(c.altura));
        Build("desktop", true, c.largura, c.altura);
        auto* popup = world->FindObjectOfType<PerguntaPopupController>();
        ASSERT_NE(popup, nullptr);
        popup->AbrirPergunta("Europa");
        Frames(1);
        engine::Canvas* canvas = engine::RectTransform::Of(*popup->popup)->RootCanvas();
        ASSERT_NE(canvas, nullptr);
        engine::UiRect ecra{0, 0, canvas->Size().x, canvas->Size().y};
        auto dentro = [&](const engine::GameObject& o) {
            engine::UiRect r = engine::RectTransform::Of(o)->CanvasRect();
            return r.x >= ecra.x - 0.5f && r.y >= ecra.y - 0.5f &&
                   r.x + r.width <= ecra.width + 0.5f && r.y + r.height <= ecra.height + 0.5f;
        };
        EXPECT_TRUE(dentro(*popup->popup)) << "the panel";
        for (engine::Toggle* t : {popup->toggleA.Get(), popup->toggleB.Get(), popup->toggleC.Get()})
            EXPECT_TRUE(dentro(t->GetGameObject())) << "an answer toggle";
        EXPECT_TRUE(dentro(popup->btnValidar->GetGameObject())) << "the validate button";
        EXPECT_TRUE(dentro(popup->txtA->GetGameObject())) << "an answer's text";
    }
}

TEST_F(SampleSceneTest, PlanetStandsStillWhileCloudsSunAndStormsTurn) {
    GameObject* planeta = world->Find("Planeta");
    GameObject* nuvens = world->Find("Nuvens");
    GameObject* sol = world->Find("Sol");
    GameObject* tempestades = world->Find("Tempestades");
    // Measured from now: the countdown has already let them turn for a few seconds.
    engine::Quaternion solAntes = sol->GetTransform().Rotation();
    engine::Quaternion nuvensAntes = nuvens->GetTransform().Rotation();
    engine::Quaternion tempestadesAntes = tempestades->GetTransform().Rotation();
    auto* planetaDesenho = planeta->GetComponent<engine::MeshRenderer>();
    float offsetAntes = planetaDesenho->material.overlayOffsetU;
    Vector3 tempestade = world->Find("Tempestades/Tempestade2")->GetTransform().Position();
    Frames(500);  // ten seconds
    EXPECT_FLOAT_EQ(engine::Quaternion::Angle(planeta->GetTransform().Rotation(), {}), 0);
    EXPECT_NEAR(engine::Quaternion::Angle(nuvens->GetTransform().Rotation(), nuvensAntes), 40,
                0.1f);
    EXPECT_NEAR(engine::Quaternion::Angle(sol->GetTransform().Rotation(), solAntes), 100, 0.2f);
    EXPECT_NEAR(engine::Quaternion::Angle(tempestades->GetTransform().Rotation(), tempestadesAntes),
                20, 0.1f);
    // The storms circle the axis, keeping their height.
    Vector3 agora = world->Find("Tempestades/Tempestade2")->GetTransform().Position();
    EXPECT_NEAR(agora.y, tempestade.y, 1e-2f);
    EXPECT_GT((agora - tempestade).Magnitude(), 5);
    // The cloud picture on the globe follows the cloud layer's turn: 40° of 360.
    float volta = std::fabs(planetaDesenho->material.overlayOffsetU - offsetAntes);
    volta = std::fmod(volta, 1.0f);
    EXPECT_NEAR(std::min(volta, 1.0f - volta), 40.0f / 360.0f, 1e-3f);
}

// The player's accessibility choices reach the flight view: with reduced motion the clouds and
// the sun stand still, the camera sits behind the ship however it turns (no sway) and no
// confetti is made; with the colour-blind markers the radar shows the UFO as an orange diamond
// apart from the round ship, and an answer's line and flash take the safe colours, always with
// its mark.
TEST_F(SampleSceneTest, TheAccessibilityChoicesReachTheFlightView) {
    struct Case {
        bool movimentoReduzido, marcadores;
    };
    for (Case c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(std::string(c.movimentoReduzido ? "reduced motion" : "motion") + ", " +
                     (c.marcadores ? "markers" : "colours"));
        Acessibilidade escolhas(services.Services().preferences);
        escolhas.SetMovimentoReduzido(c.movimentoReduzido);
        escolhas.SetMarcadoresDaltonismo(c.marcadores);
        Build("desktop");

        GameObject* nuvens = world->Find("Nuvens");
        GameObject* sol = world->Find("Sol");
        engine::Quaternion nuvensAntes = nuvens->GetTransform().Rotation();
        engine::Quaternion solAntes = sol->GetTransform().Rotation();
        // The ship turns and flies for a second: an easing camera swings out behind it.
        services.GetInput().SetKey(Key::W, true);
        services.GetInput().SetKey(Key::D, true);
        float desvioMaior = 0;
        auto* camera = world->Find("Main Camera");
        auto* follow = camera->GetComponent<CameraFollowPlanetStable>();
        const float esperado = std::hypot(follow->distancia, follow->altura);
        for (int i = 0; i < 50; ++i) {
            Frames(1);
            // The ship as it is drawn (gliding between physics steps), which the camera follows.
            Vector3 drawn = engine::Rigidbody::DrawnPose(*nave).position;
            float d = (camera->GetTransform().Position() - drawn).Magnitude();
            desvioMaior = std::max(desvioMaior, std::fabs(d - esperado));
        }
        services.GetInput().SetKey(Key::W, false);
        services.GetInput().SetKey(Key::D, false);
        float nuvensVolta =
            engine::Quaternion::Angle(nuvens->GetTransform().Rotation(), nuvensAntes);
        float solVolta = engine::Quaternion::Angle(sol->GetTransform().Rotation(), solAntes);
        bool confetes = world->FindObjectOfType<engine::ConfettiBurst>(true) != nullptr;
        if (c.movimentoReduzido) {
            EXPECT_FLOAT_EQ(nuvensVolta, 0);
            EXPECT_FLOAT_EQ(solVolta, 0);
            EXPECT_LT(desvioMaior, 0.05f) << "the camera keeps its place behind the ship";
            EXPECT_FALSE(confetes);
        } else {
            EXPECT_GT(nuvensVolta, 1);
            EXPECT_GT(solVolta, 1);
            EXPECT_GT(desvioMaior, 0.3f) << "the easing camera trails the turn";
            EXPECT_TRUE(confetes);
        }

        auto* blipUfo = world->Find("BlipUfo", true)->GetComponent<engine::Image>();
        auto* blipNave = world->Find("BlipNave", true)->GetComponent<engine::Image>();
        ASSERT_NE(blipUfo->picture, nullptr);
        EXPECT_NE(blipUfo->picture->name == blipNave->picture->name, c.marcadores)
            << "the UFO's marker has a shape of its own";
        const Acessibilidade::Marca errada = Acessibilidade::MarcaResposta(false, c.marcadores);
        if (c.marcadores) {
            EXPECT_EQ(blipUfo->color, errada.cor);
        }

        auto* popup = world->FindObjectOfType<PerguntaPopupController>();
        popup->AbrirPergunta("Europa");
        Frames(1);
        ASSERT_TRUE(popup->perguntaAtual.has_value());
        engine::Toggle* toggles[] = {popup->toggleA.Get(), popup->toggleB.Get(),
                                     popup->toggleC.Get()};
        int certa = std::stoi(popup->perguntaAtual->resposta_certa);
        ASSERT_TRUE(toggles[certa % 3]->Click());  // a wrong one
        ASSERT_TRUE(popup->btnValidar->Click());
        engine::Text* linha = popup->txtFeedback.Get();
        EXPECT_EQ(linha->GetText().rfind(errada.simbolo, 0), 0u) << linha->GetText();
        EXPECT_EQ(linha->color, errada.cor);
    }
}

TEST_F(SampleSceneTest, StormsSlowTheShipToHalfSpeed) {
    GameObject* tempestade = world->Find("Tempestades/Tempestade1");
    ASSERT_NE(tempestade, nullptr);
    NaveSobre(tempestade->GetTransform().Position().Normalized());
    Frames(2);
    EXPECT_GE(controller->zonasTempestadeAtivas, 1);
    Vector3 antes = Pos();
    services.GetInput().SetKey(Key::W, true);
    Frames(25);  // half a second, still inside a storm 14 across its centre
    EXPECT_NEAR(Arco(antes, Pos()), controller->velocidade * 0.5f * 0.5f, 0.5f);
}

// Every HUD text that lies straight over the flight view has an outline; the others sit on a
// panel of their own (the points, the popup) or on the help line's strip.
TEST_F(SampleSceneTest, HudTextsOverThePlanetHaveAnOutlineOrABackdrop) {
    GameObject* hud = world->Find("HUD");
    ASSERT_NE(hud, nullptr);
    int outlined = 0;
    for (engine::Text* text : world->FindObjectsOfType<engine::Text>(true)) {
        GameObject* o = &text->GetGameObject();
        bool inHud = false, onPanel = false;
        for (GameObject* up = o->Parent(); up; up = up->Parent()) {
            if (up == hud) inHud = true;
            if (up != hud && up->GetComponent<engine::Panel>() &&
                up->GetComponent<engine::Panel>()->color.a >= 0.6f)
                onPanel = true;
        }
        if (!inHud || onPanel || o->Name() == "txtControlos") continue;
        if (o->GetComponentInParent<engine::Button>()) continue;  // drawn on its button
        EXPECT_GT(text->outlineColor.a, 0.5f) << o->Path();
        ++outlined;
    }
    EXPECT_GT(outlined, 0);
}

// The desktop's flight help sits on a dark strip drawn before it, so bright ground under it
// (desert, ice) does not swallow the light text.
TEST_F(SampleSceneTest, TheFlightHelpLineHasADarkStripUnderIt) {
    GameObject* linha = world->Find("txtControlos", true);
    GameObject* faixa = world->Find("FundoControlos", true);
    ASSERT_NE(linha, nullptr);
    ASSERT_NE(faixa, nullptr);
    ASSERT_EQ(linha->Parent(), faixa->Parent());
    const auto& irmaos = linha->Parent()->Children();
    EXPECT_LT(std::find(irmaos.begin(), irmaos.end(), faixa),
              std::find(irmaos.begin(), irmaos.end(), linha))
        << "the strip is drawn first";
    engine::UiRect texto = engine::RectTransform::Of(*linha)->CanvasRect();
    engine::UiRect fundo = engine::RectTransform::Of(*faixa)->CanvasRect();
    EXPECT_LE(fundo.x, texto.x);
    EXPECT_LE(fundo.y, texto.y);
    EXPECT_GE(fundo.y + fundo.height, texto.y + texto.height);
    const engine::Color c = faixa->GetComponent<engine::Panel>()->color;
    EXPECT_GE(c.a, 0.6f);
    EXPECT_LT(c.r + c.g + c.b, 0.6f) << "dark under light text";
}

// The HUD's scaler carries the gameplay scene's constant factor for its platform from its first
// frame on.
TEST_F(SampleSceneTest, TheHudScalerTakesThePlatformsConstantFactor) {
    const struct {
        const char* platform;
        float factor;
    } cases[] = {{"desktop", 1.1f}, {"phone", 1.3f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.platform);
        Build(c.platform);
        GameObject* hud = world->Find("HUD");
        ASSERT_NE(hud, nullptr);
        ASSERT_NE(hud->GetComponent<SampleSceneUiScalerFactor>(), nullptr);
        auto* scaler = hud->GetComponent<engine::CanvasScaler>();
        ASSERT_NE(scaler, nullptr);
        EXPECT_FLOAT_EQ(scaler->scaleFactor, c.factor);
    }
}

TEST_F(SampleSceneTest, JoysticksShowOnlyOnPhonesAndDriveTheShipThere) {
    for (const char* nome : {"HUD/JoystickEsquerdo", "HUD/JoystickDireito"})
        EXPECT_FALSE(world->Find(nome, true)->ActiveInHierarchy()) << nome;

    Build("phone");
    GameObject* esquerdo = world->Find("HUD/JoystickEsquerdo");
    ASSERT_NE(esquerdo, nullptr);
    EXPECT_TRUE(world->Find("HUD/JoystickDireito")->ActiveInHierarchy());
    auto* joystick = esquerdo->GetComponent<JoystickVirtualUI>();
    // A finger down on the left stick's centre (window pixels, top left), then pushed up.
    engine::UiRect r = engine::RectTransform::Of(*esquerdo)->CanvasRect();
    engine::Vector2f centro{r.Center().x, 720 - r.Center().y};
    engine::Touch toque;
    toque.id = 7;
    toque.position = centro;
    services.GetInput().SetTouches({toque});
    Frames(1);
    toque.phase = engine::Touch::Phase::Moved;
    toque.position = {centro.x, centro.y - r.height};  // well past the rim
    services.GetInput().SetTouches({toque});
    Frames(1);
    EXPECT_NEAR(joystick->Deflexao().y, 1.0f, 1e-3f);
    EXPECT_NEAR(services.GetInput().Joystick(0).y, 1.0f, 1e-3f);
    Vector3 antes = Pos();
    Frames(25);
    EXPECT_GT(Pos().y, antes.y + 5) << "flew north";
    toque.phase = engine::Touch::Phase::Ended;
    services.GetInput().SetTouches({toque});
    Frames(1);
    services.GetInput().SetTouches({});
    Frames(1);
    EXPECT_FLOAT_EQ(services.GetInput().Joystick(0).y, 0);
}

TEST(SampleSceneCloudsTest, CloudPictureIsPartlyCoveredAndSeamless) {
    auto nuvens = NuvemTextureFactory::CamadaDeNuvens();
    ASSERT_EQ(nuvens->width, NuvemTextureFactory::kLarguraNuvens);
    ASSERT_EQ(nuvens->height, NuvemTextureFactory::kAlturaNuvens);
    size_t cobertas = 0, total = size_t(nuvens->width) * size_t(nuvens->height);
    for (size_t i = 0; i < total; ++i) cobertas += nuvens->rgba[i * 4 + 3] > 128;
    EXPECT_GT(cobertas, total / 10);
    EXPECT_LT(cobertas, total * 6 / 10);
    // The first and last columns meet at the date line: their opacities nearly agree.
    int w = nuvens->width;
    double diferenca = 0;
    for (int y = 0; y < nuvens->height; ++y) {
        int a = nuvens->rgba[(size_t(y) * w) * 4 + 3];
        int b = nuvens->rgba[(size_t(y) * w + w - 1) * 4 + 3];
        diferenca += std::abs(a - b);
    }
    EXPECT_LT(diferenca / nuvens->height, 6);
}

}  // namespace
}  // namespace agente::testing
