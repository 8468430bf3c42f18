// The "SampleScene" scene: the gameplay world. The Earth picture on a still planet of radius 200
// with a turning cloud layer, the orbiting sun and storms, a starfield, the ship "Nave_Homem"
// with its guidance arrow, the UFO over one of twelve region anchors, the mini radar, and the two
// on-screen joysticks on phones. The mission drives it: the countdown, the points clock and its
// HUD, the question popup at each UFO, the end screens and the rules for leaving the app.
//
// The flight's figures (planet radius, the ship's speed and height, where it starts, the UFOs'
// trigger and spacing) come from data/flight.txt, which the server reads too. The radius: the
// UFO is placed at least 350 along the surface from the ship; with R = 200 that is 100° of arc,
// and the next UFO lies a median of about 19 s away at the ship's speed of 23.
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Light.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/MeshShapes.h"
#include "engine/scene/World.h"
#include "engine/ui/ConfettiBurst.h"
#include "engine/ui/ScreenFlash.h"
#include "engine/ui/TextScale.h"
#include "engine/ui/UiBuilder.h"
#include "game/menu/LayoutPorOrientacao.h"
#include "game/menu/MobileOnlyUI.h"
#include "game/menu/MobileUiScalerOverride.h"
#include "game/menu/SampleSceneLandscapeForce.h"
#include "game/menu/SampleSceneUiScaleOverride.h"
#include "game/menu/SampleSceneUiScalerFactor.h"
#include "game/net/LogoutApiService.h"
#include "game/play/FinalizarMissaoApi.h"
#include "game/play/HudTimerAndPoints.h"
#include "game/play/JogoJustoEstado.h"
#include "game/play/MissionAbandonPanel.h"
#include "game/play/MissionCountdownStart.h"
#include "game/play/MissionEndWatcher.h"
#include "game/play/MissionFairPlay.h"
#include "game/play/MissionPauseGuard.h"
#include "game/play/MissionPendingResume.h"
#include "game/play/PerguntaPopupController.h"
#include "game/play/SampleSceneBootstrap.h"
#include "game/scenes/PremioAtualFonte.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/SceneStyle.h"
#include "game/session/Acessibilidade.h"
#include "game/world/ArrowDebugProbe.h"
#include "game/world/ArrowFadeGate.h"
#include "game/world/ArrowToUfo3D.h"
#include "game/world/CameraFollowPlanetStable.h"
#include "game/world/CloudRotation.h"
#include "game/world/DistanciaUfoLabel.h"
#include "game/world/FlightData.h"
#include "game/world/JoystickVirtualUI.h"
#include "game/world/MiniRadarWorldMap.h"
#include "game/world/MissionFlightLink.h"
#include "game/world/MouseCapture.h"
#include "game/world/NaveSphereController.h"
#include "game/world/NuvemTextureFactory.h"
#include "game/world/NuvensOverlayController.h"
#include "game/world/PlanetRotation.h"
#include "game/world/ProximityBeep.h"
#include "game/world/StormSlowZone.h"
#include "game/world/SunOrbit.h"
#include "game/world/TempestadesOrbitController.h"
#include "game/world/UfoProximityTrigger.h"
#include "game/world/UfoSpawnManager.h"
#include "game/world/WorldMeshes.h"

namespace agente {
namespace {

using engine::Color;
using engine::GameObject;
using engine::LatLon;
using engine::MeshMaterial;
using engine::MeshShapes;
using engine::Quaternion;
using engine::Vector3;

constexpr float kRaioPlaneta = voo::raioPlaneta;
constexpr const char* kImagemTerra = "/usr/share/xplanet/images/earth.jpg";
constexpr const char* kImagemNoite = "/usr/share/xplanet/images/night.jpg";
constexpr int kImagemLargura = 2048, kImagemAltura = 1024;
constexpr float kRaioTempestade = 14;
// Where the ship starts: over the Gulf of Guinea, heading north toward the African coast.
constexpr LatLon kInicioNave{voo::inicioLatitude, voo::inicioLongitude};

// One anchor per region key, in the order of the region vocabulary. Europe, North America and
// Asia sit in their southern parts, because the spawner never picks an anchor north of about
// 40.5°N; the Arctic and Antarctic Ocean anchors exist but are skipped by name.
struct Ancora {
    const char* nome;
    LatLon lugar;
};
constexpr Ancora kAncoras[] = {
    {"Europa", {39.5f, -4.5f}},        // central Spain
    {"Africa", {5, 22}},               // the Central African Republic
    {"Asia", {26, 80}},                // northern India
    {"AmericaNorte", {37, -98}},       // Kansas and Oklahoma
    {"AmericaSul", {-10, -58}},        // Mato Grosso
    {"Oceania", {-25, 134}},           // central Australia
    {"Antartida", {-70, 20}},          // Queen Maud Land
    {"OceanoAtlantico", {20, -40}},    // the central Atlantic
    {"OceanoPacifico", {0, -140}},     // the equatorial Pacific
    {"OceanoIndico", {-25, 80}},       // the southern Indian Ocean
    {"OceanoArtico", {85, 0}},         // near the North Pole
    {"OceanoAntartico", {-62, -120}},  // the Southern Ocean
};

constexpr LatLon kTempestades[] = {{12, 14},  {-15, -30},  {24, 60}, {-6, 100},
                                   {16, 160}, {-22, -120}, {28, -70}};

std::shared_ptr<const engine::Picture> Ficheiro(const char* nome, const char* path) {
    auto p = std::make_shared<engine::Picture>();
    p->name = nome;
    p->path = path;
    p->width = kImagemLargura;
    p->height = kImagemAltura;
    return p;
}

// A round marker or ring picture (white; tinted by its image's colour).
std::shared_ptr<const engine::Picture> Disco(const char* nome, int size, float anel) {
    std::vector<uint8_t> rgba(size_t(size) * size_t(size) * 4, 255);
    float r = float(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = float(x) + 0.5f - r, dy = float(y) + 0.5f - r;
            float d = std::sqrt(dx * dx + dy * dy);
            float dentro = engine::Mathf::Clamp01(r - d);  // soft outer edge
            if (anel > 0) dentro *= engine::Mathf::Clamp01(d - (r - anel));
            rgba[(size_t(y) * size_t(size) + size_t(x)) * 4 + 3] = uint8_t(dentro * 255.0f);
        }
    return engine::Picture::FromRgba(nome, size, size, std::move(rgba));
}

// A diamond marker (white, tinted by its image's colour) with a dark rim, which reads apart from
// a round one by its shape alone.
std::shared_ptr<const engine::Picture> Losango(const char* nome, int size) {
    std::vector<uint8_t> rgba(size_t(size) * size_t(size) * 4, 255);
    float r = float(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = std::fabs(float(x) + 0.5f - r) + std::fabs(float(y) + 0.5f - r);
            float dentro = engine::Mathf::Clamp01(r - d);
            // The rim, about a seventh of the size, in black.
            uint8_t v = d > r * 0.7f ? 0 : 255;
            size_t i = (size_t(y) * size_t(size) + size_t(x)) * 4;
            rgba[i] = rgba[i + 1] = rgba[i + 2] = v;
            rgba[i + 3] = uint8_t(dentro * 255.0f);
        }
    return engine::Picture::FromRgba(nome, size, size, std::move(rgba));
}

engine::MeshRenderer* Desenho(GameObject* o, std::shared_ptr<const engine::Mesh> mesh,
                              MeshMaterial material) {
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->material = std::move(material);
    return r;
}

GameObject* Filho(GameObject* parent, const char* nome, std::shared_ptr<const engine::Mesh> mesh,
                  MeshMaterial material) {
    GameObject* o = parent->GetWorld().CreateObject(nome, parent);
    Desenho(o, std::move(mesh), std::move(material));
    return o;
}

struct Cena {
    // The player's choices: nothing spins or sways, and markers with shapes of their own.
    bool movimentoReduzido = false;
    bool marcadores = false;
    // The run's text size: the HUD's rows are as tall as their text at it.
    float texto = 1;
    GameObject* planeta = nullptr;
    engine::SphereCollider* colisorPlaneta = nullptr;
    GameObject* nave = nullptr;
    NaveSphereController* controlador = nullptr;
    GameObject* seta = nullptr;
    GameObject* setaModelo = nullptr;
    GameObject* ufo = nullptr;
    GameObject* ancoras = nullptr;
    MouseCapture* rato = nullptr;
    MissionFlightLink* ligacao = nullptr;
    engine::AudioSource* som = nullptr;
};

void CriarPlaneta(engine::World& world, Cena& cena) {
    cena.planeta = world.CreateObject("Planeta");
    cena.planeta->GetTransform().localScale = Vector3::One() * (2 * kRaioPlaneta);
    cena.colisorPlaneta = cena.planeta->AddComponent<engine::SphereCollider>();
    cena.colisorPlaneta->radius = 0.5f;
    // Still: the UFO and the radar are fixed in world space, and a turning picture would carry
    // the regions away from them.
    cena.planeta->AddComponent<PlanetRotation>()->velocidadeRotacao = 0;

    MeshMaterial terra;
    if (std::filesystem::exists(kImagemTerra)) {
        terra.texture = Ficheiro("terra", kImagemTerra);
    } else {
        engine::Log::Warning(std::string("[SampleScene] sem a imagem da Terra em ") + kImagemTerra +
                             ": o planeta fica azul.");
        terra.color = {0.16f, 0.34f, 0.62f, 1};
    }
    if (std::filesystem::exists(kImagemNoite)) terra.nightTexture = Ficheiro("noite", kImagemNoite);
    terra.nightStrength = 1.2f;
    terra.rim = {0.35f, 0.6f, 1.0f, 0.55f};
    // The translucent cloud layer, drawn over the ground by the planet's own pass and turned
    // by its own object.
    terra.overlay = NuvemTextureFactory::CamadaDeNuvens();
    auto* desenho = Desenho(cena.planeta, MeshShapes::UvSphere(192, 96), terra);

    GameObject* nuvens = world.CreateObject("Nuvens");
    nuvens->AddComponent<CloudRotation>()->velocidade = cena.movimentoReduzido ? 0.0f : 4.0f;
    nuvens->AddComponent<NuvensOverlayController>()->planeta = desenho;
}

void CriarAncoras(engine::World& world, Cena& cena) {
    cena.ancoras = world.CreateObject("AncorasRegioes");
    for (const Ancora& a : kAncoras) {
        GameObject* o = world.CreateObject(a.nome, cena.ancoras);
        Vector3 n = MeshShapes::DirectionOf(a.lugar);
        o->GetTransform().SetPositionAndRotation(n * kRaioPlaneta,
                                                 Quaternion::FromToRotation(Vector3::Up(), n));
    }
}

void CriarNave(engine::World& world, Cena& cena) {
    cena.nave = world.CreateObject("Nave_Homem");
    cena.nave->SetTag("Player");
    Vector3 n = MeshShapes::DirectionOf(kInicioNave);
    Vector3 norte = engine::ProjectOnPlane(Vector3::Up(), n).Normalized();
    cena.nave->GetTransform().SetPositionAndRotation(n * (kRaioPlaneta + voo::altura),
                                                     Quaternion::LookRotation(norte, n));
    // Drawn gliding between physics steps, so the ship and its camera move every frame.
    cena.nave->AddComponent<engine::Rigidbody>()->interpolation =
        engine::RigidbodyInterpolation::Interpolate;
    cena.nave->AddComponent<engine::SphereCollider>()->radius = 1.5f;
    cena.controlador = cena.nave->AddComponent<NaveSphereController>();
    cena.controlador->planetaCentro = cena.planeta;
    cena.controlador->planetaCollider = cena.colisorPlaneta;
    cena.controlador->velocidade = voo::velocidade;
    cena.controlador->altura = voo::altura;
    cena.controlador->joystickEsquerdo = 0;
    cena.controlador->joystickDireito = 1;

    MeshMaterial casco;
    casco.specular = 0.5f;
    Filho(cena.nave, "Modelo", WorldMeshes::Ship(), casco);
    MeshMaterial chama;
    chama.shading = MeshMaterial::Shading::Unlit;
    chama.blend = MeshMaterial::Blend::Additive;
    Filho(cena.nave, "Propulsores", WorldMeshes::ShipGlow(), chama);

    // The guidance arrow floats above and ahead of the ship; its drawable part is its child.
    cena.seta = world.CreateObject("SetaGuia", cena.nave);
    cena.seta->GetTransform().localPosition = {0, 1.9f, 1.2f};
    MeshMaterial amarelo;
    amarelo.emission = {0.35f, 0.28f, 0.0f, 1};
    cena.setaModelo = Filho(cena.seta, "SetaModelo", WorldMeshes::Arrow(), amarelo);
}

void CriarUfo(engine::World& world, Cena& cena) {
    cena.ufo = world.CreateObject("UFO");
    cena.ufo->SetTag("UFO");
    // Out of the way until the spawner places it.
    cena.ufo->GetTransform().localPosition = {0, -kRaioPlaneta * 0.5f, 0};
    MeshMaterial metal;
    metal.specular = 0.8f;
    Filho(cena.ufo, "Casco", WorldMeshes::UfoHull(), metal);
    MeshMaterial vidro;
    vidro.blend = MeshMaterial::Blend::Alpha;
    vidro.color = {0.55f, 0.9f, 1.0f, 0.8f};
    vidro.emission = {0.08f, 0.2f, 0.25f, 1};
    vidro.specular = 1;
    Filho(cena.ufo, "Cupula", WorldMeshes::UfoDome(), vidro);
    MeshMaterial luzes;
    luzes.shading = MeshMaterial::Shading::Unlit;
    Filho(cena.ufo, "Luzes", WorldMeshes::UfoLights(), luzes);
    MeshMaterial feixe;
    feixe.shading = MeshMaterial::Shading::Unlit;
    feixe.blend = MeshMaterial::Blend::Additive;
    feixe.doubleSided = true;
    Filho(cena.ufo, "Feixe", WorldMeshes::UfoBeam(70), feixe);
}

void CriarTempestades(engine::World& world, const Cena& cena) {
    GameObject* grupo = world.CreateObject("Tempestades");
    grupo->AddComponent<TempestadesOrbitController>()->planeta = cena.planeta;
    auto esfera = MeshShapes::UvSphere(40, 20);
    MeshMaterial nuvem;
    nuvem.texture = NuvemTextureFactory::Tempestade();
    nuvem.blend = MeshMaterial::Blend::Alpha;
    nuvem.volume = true;
    nuvem.color = {1, 1, 1, 0.9f};
    int i = 0;
    for (LatLon lugar : kTempestades) {
        GameObject* t = world.CreateObject("Tempestade" + std::to_string(++i), grupo);
        Vector3 n = MeshShapes::DirectionOf(lugar);
        t->GetTransform().SetPositionAndRotation(n * kRaioPlaneta,
                                                 Quaternion::FromToRotation(Vector3::Up(), n));
        t->GetTransform().localScale = Vector3::One() * (2 * kRaioTempestade);
        t->AddComponent<engine::SphereCollider>()->radius = 0.5f;
        t->AddComponent<StormSlowZone>();
        Desenho(t, esfera, nuvem);
    }
}

void CriarCeu(engine::World& world, const Cena& cena) {
    GameObject* sol = world.CreateObject("Sol");
    // The sun lights the start from the north-east and turns about an axis tilted a little from
    // the poles, so days and nights sweep across the longitudes.
    sol->GetTransform().localRotation =
        Quaternion::LookRotation(Vector3{0.35f, -0.2f, -0.92f}.Normalized(), Vector3::Right());
    auto* luz = sol->AddComponent<engine::Light>();
    luz->color = {1.0f, 0.97f, 0.9f, 1};
    luz->intensity = 1.0f;
    luz->ambient = {0.26f, 0.28f, 0.36f, 1};
    sol->AddComponent<SunOrbit>()->velocidade = cena.movimentoReduzido ? 0.0f : 10.0f;

    GameObject* estrelas = world.CreateObject("Estrelas");
    MeshMaterial pontos;
    pontos.shading = MeshMaterial::Shading::Unlit;
    pontos.background = true;
    pontos.pointSize = 2;
    Desenho(estrelas, MeshShapes::Starfield(3000, 7), pontos);

    GameObject* camera = world.CreateObject("Main Camera");
    camera->SetTag("MainCamera");
    auto* cam = camera->AddComponent<engine::Camera>();
    cam->fieldOfView = 60;
    cam->nearClipPlane = 0.5f;
    cam->farClipPlane = 2000;
    cam->backgroundColor = {0.005f, 0.008f, 0.025f, 1};
    auto* follow = camera->AddComponent<CameraFollowPlanetStable>();
    follow->alvo = cena.nave;
    follow->planetaCentro = cena.planeta;
    follow->semBalanco = cena.movimentoReduzido;
    // Placed where it will settle, so the first frames do not swoop in from the origin.
    const engine::Transform& nave = cena.nave->GetTransform();
    Vector3 up = nave.Position().Normalized();
    Vector3 p = nave.Position() - nave.Forward() * follow->distancia + up * follow->altura;
    camera->GetTransform().SetPositionAndRotation(
        p, Quaternion::LookRotation(nave.Position() - p, up));
    follow->upSuavizado = up;
}

void CriarJogo(engine::World& world, Cena& cena) {
    GameObject* jogo = world.CreateObject("Jogo");
    cena.rato = jogo->AddComponent<MouseCapture>();

    auto* spawn = jogo->AddComponent<UfoSpawnManager>();
    spawn->planetaCentro = cena.planeta;
    spawn->planetaCollider = cena.colisorPlaneta;
    spawn->nave = cena.nave;
    spawn->ufo = cena.ufo;
    spawn->spawnAnchorsParent = cena.ancoras;
    spawn->naveController = cena.controlador;
    spawn->premioAtual = std::make_shared<PremioAtualFonte>();
    // A tighter zone than the default keeps a UFO placed near an anchor over its region.
    spawn->raioZonaGraus = 15;
    spawn->minDistSuperficie = voo::minDistSuperficie;
    spawn->CarregarAnchors();
    // A fair mission's UFO stands where the server drew it.
    spawn->lugarDado = [&world]() -> std::optional<LatLon> {
        const JogoJustoEstado& justo = JogoJustoEstado::Of(world.Services());
        if (!justo.ativa || !justo.ufo) return std::nullopt;
        return LatLon{float(justo.ufo->latitude), float(justo.ufo->longitude)};
    };

    auto* trigger = jogo->AddComponent<UfoProximityTrigger>();
    trigger->nave = cena.nave;
    trigger->ufo = cena.ufo;
    trigger->naveController = cena.controlador;
    trigger->mouseCapture = cena.rato;
    trigger->spawnManager = spawn;
    trigger->distanciaTrigger = voo::distanciaTrigger;

    auto* som = jogo->AddComponent<engine::AudioSource>();
    som->clip = engine::AudioClips::SineBeep("beep", 880, 0.09f, 0.5f);
    auto* beep = jogo->AddComponent<ProximityBeep>();
    beep->nave = cena.nave;
    beep->ufo = cena.ufo;
    beep->audioSource = som;

    // The ship slows in the last units before the UFO, to its least speed at the trigger's reach.
    cena.controlador->alvoAproximacao = cena.ufo;
    cena.controlador->raioAlvo = voo::distanciaTrigger;
    auto* setaUfo = cena.seta->AddComponent<ArrowToUfo3D>();
    setaUfo->planetaCentro = cena.planeta;
    setaUfo->nave = cena.nave;
    setaUfo->ufo = cena.ufo;
    auto* fade = cena.seta->AddComponent<ArrowFadeGate>();
    fade->arrowRenderer = cena.setaModelo;

    auto* ligacao = jogo->AddComponent<MissionFlightLink>();
    ligacao->naveController = cena.controlador;
    ligacao->naveRb = cena.nave->GetComponent<engine::Rigidbody>();
    ligacao->mouseCapture = cena.rato;
    ligacao->spawnManager = spawn;
    ligacao->proximityTrigger = trigger;
    ligacao->bipProximidade = beep;
    ligacao->arrowGate = fade;
    ligacao->seta = setaUfo;
    trigger->popupController = ligacao;
    cena.ligacao = ligacao;
    cena.som = som;
    // After the link, so its report says what a player sees.
    cena.seta->AddComponent<ArrowDebugProbe>();

    world.CreateObject("Orientacao")->AddComponent<SampleSceneLandscapeForce>();
}

engine::Image* Imagem(GameObject* parent, const char* nome,
                      std::shared_ptr<const engine::Picture> picture, Color color) {
    engine::Image* image = engine::UiBuilder::AddImage(parent, nome, std::move(picture));
    image->color = color;
    image->raycastTarget = false;
    return image;
}

void CriarJoystick(GameObject* hud, const char* nome, int indice, engine::Vector2f anchor,
                   engine::Vector2f pos) {
    engine::Image* anel = Imagem(hud, nome, Disco("anel", 128, 6), {1, 1, 1, 0.45f});
    engine::RectTransform::Of(anel->GetGameObject())->Place(anchor, pos, {220, 220});
    engine::Image* botao =
        Imagem(&anel->GetGameObject(), "Botao", Disco("botao", 64, 0), {1, 1, 1, 0.6f});
    engine::RectTransform::Of(botao->GetGameObject())->SetSize({90, 90});
    auto* joystick = anel->GetGameObject().AddComponent<JoystickVirtualUI>();
    joystick->indice = indice;
    joystick->knob = engine::RectTransform::Of(botao->GetGameObject());
    anel->GetGameObject().AddComponent<MobileOnlyUI>();
}

engine::Text* Rotulo(GameObject* parent, const char* nome, std::string texto, int tamanho,
                     Color cor, engine::Alignment alinhamento, engine::Vector2f anchor,
                     engine::Vector2f pos, engine::Vector2f size, engine::Vector2f pivot) {
    engine::Text* t = engine::UiBuilder::AddLabel(parent, nome, std::move(texto), tamanho, cor);
    t->alignment = alinhamento;
    t->raycastTarget = false;
    engine::RectTransform::Of(t->GetGameObject())->Place(anchor, pos, size, pivot);
    return t;
}

GameObject* CriarHud(engine::World& world, const Cena& cena) {
    engine::Canvas* canvas = engine::UiBuilder::AddCanvas(world, "HUD");
    if (auto* scaler = canvas->GetGameObject().GetComponent<engine::CanvasScaler>()) {
        scaler->referenceResolution = {1280, 720};
        scaler->matchWidthOrHeight = 1;
        // The whole landscape reference stays on screen: a tall window scales by its width, so
        // the question panel and its answers are never cut off at the sides.
        scaler->screenMatchMode = engine::CanvasScaler::ScreenMatchMode::Expand;
    }
    GameObject* hud = &canvas->GetGameObject();
    // On phones the HUD follows the screen against the landscape reference.
    hud->AddComponent<MobileUiScalerOverride>();
    // The scaler's constant factor, larger on phones; it counts when the scaler is switched to
    // a constant pixel size.
    hud->AddComponent<SampleSceneUiScalerFactor>();

    engine::Panel* moldura =
        engine::UiBuilder::AddPanel(hud, "Radar", {0.02f, 0.05f, 0.14f, 0.78f});
    moldura->raycastTarget = false;
    auto* radarRect = engine::RectTransform::Of(moldura->GetGameObject());
    radarRect->Place({1, 1}, {-18, -18}, {336, 176}, {1, 1});
    // The radar grows from its corner: larger on phones than on desktops.
    auto* escala = hud->AddComponent<SampleSceneUiScaleOverride>();
    escala->uiRoot = radarRect;
    escala->Aplicar();
    engine::Image* mapa =
        Imagem(&moldura->GetGameObject(), "Mapa", Ficheiro("mapa", kImagemTerra), Color::White());
    engine::RectTransform::Of(mapa->GetGameObject())->SetSize({320, 160});
    engine::Image* blipNave =
        Imagem(&mapa->GetGameObject(), "BlipNave", Disco("blip", 32, 0), {1.0f, 0.85f, 0.1f, 1});
    engine::RectTransform::Of(blipNave->GetGameObject())->SetSize({14, 14});
    engine::Image* blipUfo =
        Imagem(&mapa->GetGameObject(), "BlipUfo", Disco("blip", 32, 0), {0.3f, 1.0f, 0.5f, 1});
    engine::RectTransform::Of(blipUfo->GetGameObject())->SetSize({14, 14});
    if (cena.marcadores) {
        // Yellow and green are a pair colour-blind players confuse: the ship stays a round dot
        // in white, the UFO becomes a larger orange diamond.
        blipNave->color = Color::White();
        blipUfo->picture = Losango("blipLosango", 48);
        blipUfo->color = Acessibilidade::MarcaResposta(false, true).cor;
        engine::RectTransform::Of(blipUfo->GetGameObject())->SetSize({22, 22});
    }

    auto* radar = moldura->GetGameObject().AddComponent<MiniRadarWorldMap>();
    radar->planetaCentro = cena.planeta;
    radar->nave = cena.nave;
    radar->ufo = cena.ufo;
    radar->mapaRect = engine::RectTransform::Of(mapa->GetGameObject());
    radar->blipNave = engine::RectTransform::Of(blipNave->GetGameObject());
    radar->blipUfo = engine::RectTransform::Of(blipUfo->GetGameObject());
    // The globe puts longitude 0 along +z and east toward -x, with north up on the map, and
    // the picture starts at longitude -180: east must grow to the right and north upward.
    radar->inverterX = true;
    radar->inverterY = false;
    radar->offsetGlobalX = 0;
    radar->offsetGlobalY = 0;

    if (!engine::Platform::IsPhone(world.Services().settings)) {
        // A dark strip under the line keeps it readable over bright desert or ice.
        engine::Panel* fundo =
            engine::UiBuilder::AddPanel(hud, "FundoControlos", {0.02f, 0.04f, 0.12f, 0.72f});
        fundo->raycastTarget = false;
        // At a larger text size the line takes the width and two rows.
        const bool maior = cena.texto > 1.01f;
        const float alturaDica = maior ? 2 * 18 * cena.texto * 1.25f : 28;
        const float larguraDica = maior ? 1230 : 900;
        engine::RectTransform::Of(fundo->GetGameObject())
            ->Place({0, 0}, {8, 6}, {larguraDica + 20, alturaDica + 16}, {0, 0});
        engine::Text* dica = engine::UiBuilder::AddLabel(
            hud, "txtControlos",
            "W/S ou ↑/↓: avançar e recuar   ·   A/D ou ←/→: virar   ·   rato: virar   ·   "
            "Esc: sair da missão",
            18, {0.85f, 0.9f, 1.0f, 0.8f});
        dica->raycastTarget = false;
        engine::RectTransform::Of(dica->GetGameObject())
            ->Place({0, 0}, {18, 14}, {larguraDica, alturaDica}, {0, 0});
    }
    // The distance to the UFO just above the ship, where the guidance arrow floats.
    engine::Text* distancia = Rotulo(
        hud, "txtDistanciaUfo", "", 30, {1.0f, 0.9f, 0.35f, 1}, engine::Alignment::MiddleCenter,
        {0.5f, 0.5f}, {0, cena.texto > 1.01f ? 110.0f : 150.0f},
        {cena.texto > 1.01f ? 470.0f : 420.0f, 44 * cena.texto}, {0.5f, 0.5f});
    distancia->bold = true;
    distancia->outlineColor = {0, 0, 0, 0.85f};
    auto* rotuloDistancia = hud->AddComponent<DistanciaUfoLabel>();
    rotuloDistancia->nave = cena.nave;
    rotuloDistancia->ufo = cena.ufo;
    rotuloDistancia->txtDistancia = distancia;
    rotuloDistancia->kmPorUnidade = 6371.0f / voo::raioPlaneta;  // the Earth's mean radius
    distancia->GetGameObject().SetActive(false);
    CriarJoystick(hud, "JoystickEsquerdo", 0, {0, 0}, {170, 170});
    CriarJoystick(hud, "JoystickDireito", 1, {1, 0}, {-170, 170});
    return hud;
}

// The points bar, the points, the elapsed time and the answers, in the top-left corner.
HudTimerAndPoints* CriarPainelPontos(GameObject* hud, float f) {
    constexpr Color kAcento{1.0f, 0.831f, 0.0f, 1};
    engine::Panel* painel =
        engine::UiBuilder::AddPanel(hud, "PainelPontos", {0.02f, 0.05f, 0.14f, 0.78f});
    painel->raycastTarget = false;
    engine::RectTransform::Of(painel->GetGameObject())
        ->Place({0, 1}, {18, -18}, {430, 172}, {0, 1});
    // Its rows as tall as their text at the run's text size (the panel's design at 1); at a
    // larger size a thinner bar and rows of exactly a line keep the panel above the question,
    // which stands from 220 below the top of a landscape window.
    const bool maior = f > 1.01f;
    const float barra0 = maior ? 24 : 40;
    const float hPontos = maior ? 32 * f * 1.2f + 2 : 40, hLinha = maior ? 26 * f * 1.2f + 2 : 34;
    const float topoPontos = maior ? 36 : 50, topoTempo = topoPontos + hPontos + (maior ? 0 : 2),
                topoCertas = topoTempo + hLinha + (maior ? 0 : 2);
    // The widest rows ("Tempo Total: 00:00.00") fit its width up to the largest size.
    const float largura = 430;
    engine::RectTransform::Of(painel->GetGameObject())
        ->Place({0, 1}, {18, -18}, {largura, topoCertas + hLinha + (maior ? 6 : 10)}, {0, 1});
    GameObject* p = &painel->GetGameObject();
    engine::Slider* barra = engine::UiBuilder::AddSlider(p, "sliderPontos", 0, 1, 1);
    barra->showHandle = false;
    // Shown, not touched: a display of the points left in full colour.
    barra->interactable = false;
    barra->transition = engine::Selectable::Transition::None;
    barra->fillColor = kAcento;
    barra->backgroundColor = {0.2f, 0.24f, 0.4f, 1};
    engine::RectTransform::Of(barra->GetGameObject())
        ->Place({0, 1}, {16, -8}, {largura - 32, barra0}, {0, 1});
    auto* h = hud->AddComponent<HudTimerAndPoints>();
    h->sliderPontos = barra;
    h->txtPontos =
        Rotulo(p, "txtPontos", "Pontos: 180000", 32, Color::White(), engine::Alignment::MiddleLeft,
               {0, 1}, {16, -topoPontos}, {largura - 32, hPontos}, {0, 1});
    h->txtPontos->bold = true;
    h->txtTempoTotal = Rotulo(p, "txtTempoTotal", "Tempo Total: 00:00.00", 26, {0.85f, 0.9f, 1, 1},
                              engine::Alignment::MiddleLeft, {0, 1}, {16, -topoTempo},
                              {largura - 32, hLinha}, {0, 1});
    h->txtRespostasCertas = Rotulo(p, "txtRespostasCertas", "Certas: 0 | Erradas: 0", 26,
                                   {0.85f, 0.9f, 1, 1}, engine::Alignment::MiddleLeft, {0, 1},
                                   {16, -topoCertas}, {largura - 32, hLinha}, {0, 1});
    return h;
}

// The question popup over the flight view: the title, the question, three answer rows large
// enough for a thumb and the one action button.
PerguntaPopupController* CriarPopup(engine::World& world, GameObject* hud) {
    constexpr Color kPainel{0.082f, 0.110f, 0.239f, 1};
    constexpr Color kAcento{1.0f, 0.831f, 0.0f, 1};
    GameObject* dono = world.CreateObject("PerguntaPopupController");
    auto* popup = dono->AddComponent<PerguntaPopupController>();

    engine::RectTransform* raiz = engine::UiBuilder::AddRect(hud, "PerguntaPopup");
    raiz->Stretch();
    GameObject* r = &raiz->GetGameObject();
    // No dimming layer over the whole view: on a phone's software-class GPU a full-screen blend
    // costs more than the rest of the popup; the solid panel stands out on its own.
    // Low on the screen, clear of the points box and the radar in the top corners, so the
    // points and the time stay in sight while they drain. The frame holds the panel's place and
    // its size for the window's shape (LayoutPorOrientacao below); the panel inside keeps its own
    // scale for the pinch zoom.
    engine::RectTransform* moldura = engine::UiBuilder::AddRect(r, "MolduraPergunta");
    moldura->Place({0.5f, 0}, {0, 12}, {860, 488}, {0.5f, 0});
    engine::Panel* caixa =
        engine::UiBuilder::AddPanel(&moldura->GetGameObject(), "Painel", kPainel);
    engine::RectTransform::Of(caixa->GetGameObject())->Stretch();
    GameObject* c = &caixa->GetGameObject();
    // Mouse wheel or pinch enlarges the panel; every question opens at its normal size.
    popup->zoomPergunta = c->AddComponent<PinchZoomUI>();
    popup->popup = r;
    popup->txtTitulo = Rotulo(c, "txtTitulo", "", 36, kAcento, engine::Alignment::MiddleCenter,
                              {0.5f, 1}, {0, -14}, {800, 46}, {0.5f, 1});
    popup->txtTitulo->bold = true;
    popup->txtPergunta =
        Rotulo(c, "txtPergunta", "", 28, Color::White(), engine::Alignment::MiddleCenter, {0.5f, 1},
               {0, -62}, {800, 100}, {0.5f, 1});
    // The panel keeps its size at any text size (the points above it stay in sight): a long
    // title or question at a large size is shown as large as still fits its box.
    popup->txtTitulo->bestFitMinSize = 26;
    popup->txtPergunta->bestFitMinSize = 20;

    engine::RectTransform* opcoes = engine::UiBuilder::AddRect(c, "TogglesContainer");
    opcoes->Place({0.5f, 1}, {0, -166}, {800, 226}, {0.5f, 1});
    auto* grupo = opcoes->GetGameObject().AddComponent<engine::ToggleGroup>();
    popup->toggleGroup = grupo;
    const char* nomesToggle[] = {"toggleA", "toggleB", "toggleC"};
    const char* nomesTexto[] = {"txtA", "txtB", "txtC"};
    engine::Toggle* toggles[3];
    engine::Text* textos[3];
    for (int i = 0; i < 3; ++i) {
        float y = -float(i) * 78;
        engine::Toggle* t = engine::UiBuilder::AddToggle(&opcoes->GetGameObject(), nomesToggle[i],
                                                         "", false, grupo);
        engine::RectTransform::Of(t->GetGameObject())
            ->Place({0.5f, 1}, {0, y}, {800, 70}, {0.5f, 1});
        t->checkColor = kAcento;
        toggles[i] = t;
        // The answer's text is the toggle's sibling, so the summary lines stay when the toggles
        // are hidden.
        textos[i] = Rotulo(&opcoes->GetGameObject(), nomesTexto[i], "", 28, Color::White(),
                           engine::Alignment::MiddleLeft, {0.5f, 1}, {40, y}, {700, 70}, {0.5f, 1});
        textos[i]->bestFitMinSize = 20;
    }
    popup->toggleA = toggles[0];
    popup->toggleB = toggles[1];
    popup->toggleC = toggles[2];
    popup->txtA = textos[0];
    popup->txtB = textos[1];
    popup->txtC = textos[2];

    engine::Button* validar = engine::UiBuilder::AddButton(c, "btnValidar", "Validar resposta");
    engine::RectTransform::Of(validar->GetGameObject())
        ->Place({0.5f, 0}, {0, 16}, {420, 72}, {0.5f, 0});
    if (auto* fundo = validar->GetGameObject().GetComponent<engine::Image>())
        fundo->color = kAcento;
    if (auto* t = validar->Label()) {
        t->fontSize = 30;
        t->bold = true;
        t->color = {0.043f, 0.063f, 0.149f, 1};
    }
    popup->btnValidar = validar;
    popup->btnValidarText = validar->Label();
    // Its own row low on the view, above the help line, clear of the corner boxes and of the
    // distance over the ship: two lines, the second naming the right answer after a wrong one.
    // Room for three lines (a tall window's narrower line wraps once more), four at a larger
    // text size, above the flight help.
    const float f = world.HasServices() ? engine::TextScale::Of(world.Services()) : 1.0f;
    const float base = f > 1.01f ? 64 + 2 * 18 * f * 1.25f - 28 : 64;
    popup->txtFeedback =
        Rotulo(hud, "txtFeedback", "", 38, Color::White(), engine::Alignment::MiddleCenter,
               {0.5f, 0}, {0, base}, {1240, (f > 1.01f ? 200 : 150) * f}, {0.5f, 0});
    popup->txtFeedback->bold = true;
    // Over the flight view, bright ground included: a dark outline keeps it readable.
    popup->txtFeedback->outlineColor = {0, 0, 0, 0.85f};
    popup->txtFeedback->GetGameObject().SetActive(false);
    r->SetActive(false);
    return popup;
}

// Escape's and the close button's question, over everything else, and the line that says the
// mission goes on while the window is out of focus.
void CriarAbandono(GameObject* missao, GameObject* hud, PerguntaPopupController* popup) {
    auto* abandono = missao->AddComponent<MissionAbandonPanel>();
    abandono->popupController = popup;
    GameObject* coluna = nullptr;
    abandono->painel = SceneStyle::AddPopup(hud, "PainelAbandonar", &coluna);
    engine::Text* titulo =
        SceneStyle::AddHeading(coluna, "txtTituloAbandonar", MissionAbandonPanel::kTitulo);
    titulo->alignment = engine::Alignment::MiddleCenter;
    abandono->txtAviso =
        SceneStyle::AddParagraph(coluna, "txtAvisoAbandonar", MissionAbandonPanel::kAviso);
    // Over the flight view's dimmed backdrop: an outline keeps both legible on bright ground.
    titulo->outlineColor = abandono->txtAviso->outlineColor = {0, 0, 0, 0.7f};
    abandono->btnContinuar = SceneStyle::AddPrimaryButton(coluna, "btnContinuarMissao",
                                                          MissionAbandonPanel::kCaptionContinuar);
    abandono->btnAbandonar = SceneStyle::AddSecondaryButton(coluna, "btnAbandonarMissao",
                                                            MissionAbandonPanel::kCaptionAbandonar);

    engine::Panel* faixa =
        engine::UiBuilder::AddPanel(hud, "ForaDoJogo", {0.02f, 0.04f, 0.12f, 0.85f});
    faixa->raycastTarget = false;
    engine::RectTransform::Of(faixa->GetGameObject())
        ->Place({0.5f, 0.5f}, {0, -150}, {820, 80}, {0.5f, 0.5f});
    engine::Text* aviso =
        Rotulo(&faixa->GetGameObject(), "txtForaDoJogo", MissionAbandonPanel::kForaDoJogo, 34,
               {1.0f, 0.831f, 0.0f, 1}, engine::Alignment::MiddleCenter, {0.5f, 0.5f}, {0, 0},
               {800, 70}, {0.5f, 0.5f});
    aviso->bold = true;
    abandono->foraDoJogo = &faixa->GetGameObject();
    faixa->GetGameObject().SetActive(false);
}

// The mission: its components and its screens over the flight view.
void CriarMissao(engine::World& world, const Cena& cena, GameObject* hud) {
    // The finish client the popup and its retry use; kept across scenes like the other clients.
    if (!FinalizarMissaoApi::Instance(world))
        world.CreateObject(FinalizarMissaoApi::kName)->AddComponent<FinalizarMissaoApi>();

    HudTimerAndPoints* pontos = CriarPainelPontos(hud, cena.texto);
    // The answer's flash lies under the popup; the confetti of a completed mission over it.
    engine::RectTransform* camadaFlash = engine::UiBuilder::AddRect(hud, "FlashResposta");
    camadaFlash->Stretch();
    auto* flash = camadaFlash->GetGameObject().AddComponent<engine::ScreenFlash>();
    PerguntaPopupController* popup = CriarPopup(world, hud);
    popup->flash = flash;
    engine::RectTransform* camadaConfetes = engine::UiBuilder::AddRect(hud, "Celebracao");
    camadaConfetes->Stretch();
    // Reduced motion: no shower of pieces (the celebration's words and sound stay).
    if (!cena.movimentoReduzido) {
        popup->celebracao = camadaConfetes->GetGameObject().AddComponent<engine::ConfettiBurst>();
        popup->celebracao->Prepare(60);
    }
    auto* somPopup = popup->GetGameObject().AddComponent<engine::AudioSource>();
    popup->audioSource = somPopup;
    popup->somCerta = engine::AudioClips::Tones("certa", {660, 990}, 0.09f, 0.5f);
    popup->somErrada = engine::AudioClips::Tones("errada", {220, 165}, 0.16f, 0.5f);
    popup->somConcluida =
        engine::AudioClips::Tones("concluida", {523, 659, 784, 1047}, 0.12f, 0.55f);
    popup->hud = pontos;
    popup->flight = cena.ligacao;
    popup->logoutServidor = [&world](std::function<void(bool, const std::string&)> done) {
        if (LogoutApiService* api = LogoutApiService::GetOrCreateInstance(world))
            return api->Logout(std::move(done));
        return ReportWithoutRequest(ApiStatusDone(std::move(done)), "");
    };
    pontos->popupController = popup;
    cena.ligacao->popup = popup;

    // The countdown's big label is its own root: hiding it at "GO" touches no other object.
    engine::Text* contagem =
        Rotulo(hud, "Countdown", "", 200, {1.0f, 0.831f, 0.0f, 0.75f},
               engine::Alignment::MiddleCenter, {0.5f, 0.5f}, {0, 150}, {1000, 320}, {0.5f, 0.5f});
    contagem->bold = true;
    // Already as large as the view takes: a larger text size does not push it out of its box.
    contagem->bestFitMinSize = 120;
    contagem->outlineColor = {0, 0, 0, 0.6f};
    contagem->outlineWidth = 3;
    contagem->GetGameObject().SetActive(false);
    // Under the countdown of a fair mission: it needs the connection while it is played.
    engine::Text* avisoLigacao =
        Rotulo(hud, "txtAvisoLigacao", "", 28, Color::White(), engine::Alignment::MiddleCenter,
               {0.5f, 0.5f}, {0, -40}, {1100, 80}, {0.5f, 0.5f});
    avisoLigacao->outlineColor = {0, 0, 0, 0.85f};
    avisoLigacao->GetGameObject().SetActive(false);

    GameObject* missao = world.CreateObject("Missao");
    auto* som = missao->AddComponent<engine::AudioSource>();
    auto* countdown = missao->AddComponent<MissionCountdownStart>();
    countdown->txtCountdown = contagem;
    countdown->countdownRoot = &contagem->GetGameObject();
    countdown->audioSource = som;
    countdown->beepNormal = engine::AudioClips::SineBeep("contagem", 660, 0.12f, 0.6f);
    countdown->beepFinal = engine::AudioClips::SineBeep("partida", 990, 0.35f, 0.7f);
    countdown->hud = pontos;
    countdown->flight = cena.ligacao;
    countdown->txtAviso = avisoLigacao;
    auto* justo = missao->AddComponent<MissionFairPlay>();
    justo->popup = popup;
    popup->jogoJusto = justo;
    missao->AddComponent<MissionEndWatcher>()->perguntaPopupController = popup;
    auto* resume = missao->AddComponent<MissionPendingResume>();
    resume->popupController = popup;
    auto* pausa = missao->AddComponent<MissionPauseGuard>();
    pausa->hud = pontos;
    pausa->popupController = popup;
    auto* bootstrap = missao->AddComponent<SampleSceneBootstrap>();
    bootstrap->countdown = countdown;
    bootstrap->pendingResume = resume;
    bootstrap->popup = popup;
    bootstrap->jogoJusto = justo;
    CriarAbandono(missao, hud, popup);

    // A tall window draws the landscape layout at about half size: what the player reads while
    // flying grows there by its own factor, and is back to its size in a wide one.
    struct Peca {
        engine::Handle<engine::RectTransform> rect;
        float escalaRetrato;
    };
    std::vector<Peca> pecas;
    for (auto [nome, escala] : {std::pair{"PainelPontos", 1.45f},
                                {"MolduraPergunta", 1.45f},
                                {"txtFeedback", 1.3f},
                                {"ForaDoJogo", 1.45f},
                                {"PainelAbandonar/Painel", 1.45f}})
        if (GameObject* o = world.Find(nome, true))
            pecas.push_back({engine::RectTransform::Of(*o), escala});
    // A tall window keeps the view as wide as it can bear: its field of view widens, so the
    // globe ahead is not a slit.
    engine::Handle<engine::Camera> camera;
    if (GameObject* c = world.Find("Main Camera", true))
        camera = engine::Handle<engine::Camera>(c->GetComponent<engine::Camera>());
    // The answer's line, enlarged in a tall window, stays within its width.
    engine::Handle<engine::RectTransform> feedback;
    if (GameObject* o = world.Find("txtFeedback", true))
        feedback = engine::Handle<engine::RectTransform>(engine::RectTransform::Of(*o));
    hud->AddComponent<LayoutPorOrientacao>()->aplicar = [pecas, camera, feedback](bool paisagem) {
        if (engine::Camera* c = camera.Get()) c->fieldOfView = paisagem ? 60.0f : 80.0f;
        if (engine::RectTransform* r = feedback.Get()) r->SetWidth(paisagem ? 1240.0f : 940.0f);
        for (const Peca& p : pecas)
            if (engine::RectTransform* r = p.rect.Get()) {
                float e = paisagem ? 1.0f : p.escalaRetrato;
                r->GetGameObject().GetTransform().localScale = {e, e, 1};
            }
    };
}

}  // namespace

void BuildSampleScene(engine::World& world) {
    Cena cena;
    Acessibilidade escolhas(world.Services().preferences);
    cena.movimentoReduzido = escolhas.MovimentoReduzido();
    cena.marcadores = escolhas.MarcadoresDaltonismo();
    cena.texto = engine::TextScale::Of(world.Services());
    CriarPlaneta(world, cena);
    CriarAncoras(world, cena);
    CriarNave(world, cena);
    CriarUfo(world, cena);
    CriarTempestades(world, cena);
    CriarCeu(world, cena);
    CriarJogo(world, cena);
    GameObject* hud = CriarHud(world, cena);
    CriarMissao(world, cena, hud);
}

}  // namespace agente
