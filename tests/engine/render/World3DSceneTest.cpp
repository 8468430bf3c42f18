// The gameplay scene drawn in a real window: the screenshot is landscape and shows ocean, land,
// the ship, the arrow and the UFO where the camera puts them; the radar's ship marker lies over
// the region under the ship; holding the forward key flies the ship along the planet; the globe
// stays readable half a sun orbit apart. Also the region anchors and the UFO's placement checked
// against the Earth picture itself. Without a display the fixture starts its own Xvfb.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/app/ServiceSet.h"
#include "engine/core/Platform.h"
#include "engine/core/Settings.h"
#include "engine/image/ImageDecoder.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/render/World3DRenderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/MeshShapes.h"
#include "engine/ui/Canvas.h"
#include "game/play/MissionCountdownStart.h"
#include "game/play/MissionSessionRuntime.h"
#include "game/play/MissionState.h"
#include "game/play/PerguntaDTO.h"
#include "game/play/PerguntasCache.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SceneBuilders.h"
#include "game/world/CameraFollowPlanetStable.h"
#include "game/world/MiniRadarWorldMap.h"
#include "game/world/MissionFlightLink.h"
#include "game/world/NaveSphereController.h"
#include "game/world/SunOrbit.h"
#include "game/world/UfoSpawnManager.h"
#include "tests/engine/render/RenderFixture.h"

namespace agente::test {
namespace {

using engine::Vector3;

constexpr const char* kTerra = "/usr/share/xplanet/images/earth.jpg";

// What a pixel of the Earth picture (or of a screenshot of it) shows.
enum class Superficie { Oceano, Terra, Gelo };

Superficie Classificar(const uint8_t* px) {
    int r = px[0], g = px[1], b = px[2];
    if (r > 170 && g > 170 && b > 170) return Superficie::Gelo;
    if (b > r + 25 && b > g + 10) return Superficie::Oceano;
    return Superficie::Terra;
}

struct Pixels {
    std::shared_ptr<const engine::Picture> picture;
    int Width() const { return picture->width; }
    int Height() const { return picture->height; }
    const uint8_t* At(int x, int y) const {
        x = std::clamp(x, 0, Width() - 1);
        y = std::clamp(y, 0, Height() - 1);
        return &picture->rgba[(size_t(y) * size_t(Width()) + size_t(x)) * 4];
    }
    float Luma(int x, int y) const {
        const uint8_t* p = At(x, y);
        return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
    }
    // The picture's pixel under a direction from the globe's centre.
    const uint8_t* Under(Vector3 direction) const {
        float u = 0, v = 0;
        engine::MeshShapes::PictureCoordinates(direction, u, v);
        return At(int(u * float(Width())), int(v * float(Height())));
    }
};

Pixels Decode(const std::string& path) {
    auto decoded = engine::ImageDecoder::DecodeFile(path);
    EXPECT_TRUE(decoded.ok()) << decoded.message;
    return {decoded ? *decoded : engine::Picture::Solid("vazio", 1, 1, 0, 0, 0)};
}

class World3DSceneTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        DeclareGameSettings(services_->GetSettings());
        ASSERT_TRUE(services_->GetSettings().Set("platform", "desktop").ok);
        auto r = engine::World3DRenderer::Create();
        ASSERT_TRUE(r.ok()) << r.message;
        renderer = std::move(*r);
        renderer->AttachTo(Window());
        // The scene as a mission opens it, its countdown shortened to a few frames. No server
        // answers here: the questions are an earlier mission's, which "GO" needs.
        PerguntasCache::Of(services_->Services())
            .Carregar5PorLocalizacao({{1, "Europa", "Pergunta anterior", "x", "y", "z", "1"}});
        agente::MissionSessionRuntime::Of(services_->Services())
            .Set(services_->GetPreferences(), 5, 9, "sess-render");
        World().RegisterScene("SampleScene", BuildSampleScene);
        ASSERT_TRUE(World().LoadSceneNow("SampleScene"));
        World().FindObjectOfType<agente::MissionCountdownStart>()->tempoEntreNumeros = 0.01f;
        nave = World().Find("Nave_Homem");
        ASSERT_NE(nave, nullptr);
        controller = nave->GetComponent<NaveSphereController>();
        Frames(1);  // the first frame resets the flags and starts the countdown
        for (int i = 0; i < 60 && !agente::MissionState::Of(services_->Services()).MissaoAtiva; ++i)
            Frames(1);
        ASSERT_TRUE(agente::MissionState::Of(services_->Services()).MissaoAtiva);
    }

    void TearDown() override {
        // The renderer's GL objects go before the window's context does.
        if (window_) window_->draw3D = nullptr;
        renderer.reset();
        if (services_)
            agente::MissionSessionRuntime::Of(services_->Services())
                .Clear(services_->GetPreferences());
        PerguntasCache::Of(services_->Services()).Carregar5PorLocalizacao({});
        RenderFixture::TearDown();
    }

    Pixels Picture(const std::string& name) { return {Shot(name)}; }

    // Puts the ship over a point on the globe, heading north, and lets the camera settle there.
    void ShipOver(Vector3 direction) {
        nave->GetTransform().SetPosition(direction * 300);
        controller->ForcarForaDoPlaneta();
        Frames(45);
    }

    // Screen pixel (top-left origin) of a world point as the main camera sees it.
    bool ScreenOf(Vector3 point, int& x, int& y) {
        auto* cam = engine::Camera::Main(World());
        if (!cam) return false;
        float w = float(Window().Width()), h = float(Window().Height());
        Vector3 v = cam->WorldToViewportPoint(point, w / h);
        x = int(v.x * w);
        y = int((1 - v.y) * h);
        return v.z > 0 && x >= 0 && y >= 0 && x < int(w) && y < int(h);
    }

    // How many pixels in a box around (x, y) change between two shots.
    static int Changed(const Pixels& a, const Pixels& b, int x, int y, int half) {
        int n = 0;
        for (int j = y - half; j <= y + half; ++j)
            for (int i = x - half; i <= x + half; ++i) {
                const uint8_t *p = a.At(i, j), *q = b.At(i, j);
                if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 30) ++n;
            }
        return n;
    }

    // The W key held down or let go, as the window receives it.
    static void Key(bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = SDLK_w;
        e.key.keysym.scancode = SDL_SCANCODE_W;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    std::unique_ptr<engine::World3DRenderer> renderer;
    engine::GameObject* nave = nullptr;
    NaveSphereController* controller = nullptr;
};

TEST_F(World3DSceneTest, ScreenshotIsLandscapeWithOceanLandShipArrowAndUfo) {
    Frames(30);
    Pixels shot = Picture("sample_scene");
    EXPECT_GT(shot.Width(), shot.Height());
    EXPECT_EQ(shot.Width(), 1280);
    int ocean = 0, land = 0;
    for (int y = 0; y < shot.Height(); y += 4)
        for (int x = 0; x < shot.Width(); x += 4) {
            Superficie s = Classificar(shot.At(x, y));
            if (s == Superficie::Oceano) ++ocean;
            if (s == Superficie::Terra && shot.Luma(x, y) > 30) ++land;
        }
    int total = (shot.Width() / 4) * (shot.Height() / 4);
    EXPECT_GT(ocean, total / 20) << "ocean pixels";
    EXPECT_GT(land, total / 20) << "land pixels";
    EXPECT_GT(renderer->LastFrame().drawCalls, 5);
    // The camera trails the ship, looking the way it flies.
    const engine::Transform& cam = World().Find("Main Camera")->GetTransform();
    Vector3 toShip = nave->GetTransform().Position() - cam.Position();
    EXPECT_GT(engine::Dot(toShip, nave->GetTransform().Forward()), 5) << "camera behind the ship";
    EXPECT_GT(engine::Dot(cam.Forward(), nave->GetTransform().Forward()), 0.7f);

    // The ship from behind and the arrow over it: both drawn where the camera puts them.
    int x = 0, y = 0;
    for (const char* part : {"Nave_Homem/Modelo", "Nave_Homem/SetaGuia/SetaModelo"}) {
        engine::GameObject* o = World().Find(part);
        ASSERT_NE(o, nullptr) << part;
        ASSERT_TRUE(ScreenOf(o->GetTransform().Position(), x, y)) << part;
        o->SetActive(false);
        Frames(1);
        Pixels without = Picture(std::string("sem_") + o->Name());
        o->SetActive(true);
        EXPECT_GT(Changed(shot, without, x, y, 6), 20) << part << " at " << x << "," << y;
    }

    // The UFO seen from a little way off, ahead of the ship.
    engine::GameObject* ufo = World().Find("UFO");
    Vector3 n = ufo->GetTransform().Position().Normalized();
    Vector3 sul = engine::ProjectOnPlane(Vector3::Down(), n).Normalized();
    nave->GetTransform().SetPosition((n + sul * 0.2f).Normalized() * 300);  // ~40 south of it
    controller->ForcarForaDoPlaneta();
    Frames(90);
    Pixels comUfo = Picture("com_ufo");
    // A mission runs past "GO": the radar shows the UFO's marker too.
    auto* radar = World().FindObjectOfType<MiniRadarWorldMap>();
    ASSERT_NE(radar, nullptr);
    EXPECT_TRUE(radar->blipUfo->GetGameObject().ActiveInHierarchy());
    ASSERT_TRUE(ScreenOf(ufo->GetTransform().Position(), x, y));
    ufo->SetActive(false);
    Frames(1);
    Pixels semUfo = Picture("sem_ufo");
    EXPECT_GT(Changed(comUfo, semUfo, x, y, 8), 30) << "UFO at " << x << "," << y;
}

TEST_F(World3DSceneTest, RadarShipMarkerLiesOverTheRegionUnderTheShip) {
    struct Caso {
        const char* ancora;
        Superficie esperada;
    };
    const Caso casos[] = {{"Africa", Superficie::Terra},
                          {"AmericaSul", Superficie::Terra},
                          {"OceanoPacifico", Superficie::Oceano},
                          {"OceanoIndico", Superficie::Oceano}};
    auto* radar = World().FindObjectOfType<MiniRadarWorldMap>();
    ASSERT_NE(radar, nullptr);
    for (const Caso& c : casos) {
        engine::GameObject* anchor = World().Find(std::string("AncorasRegioes/") + c.ancora);
        ASSERT_NE(anchor, nullptr) << c.ancora;
        ShipOver(anchor->GetTransform().Position().Normalized());
        Pixels shot = Picture(std::string("radar_") + c.ancora);
        // The marker's centre in screen pixels, then a ring just outside it.
        engine::RectTransform* blip = radar->blipNave.Get();
        ASSERT_TRUE(blip->GetGameObject().ActiveInHierarchy());
        engine::UiRect r = blip->CanvasRect();
        float scale = blip->RootCanvas()->ScaleFactor();
        float cx = r.Center().x * scale, cy = float(shot.Height()) - r.Center().y * scale;
        float raio = r.width * 0.5f * scale + 4;
        int match = 0, total = 0;
        for (int k = 0; k < 24; ++k) {
            float a = float(k) / 24 * 6.2831855f;
            int x = int(cx + std::cos(a) * raio), y = int(cy + std::sin(a) * raio);
            Superficie s = Classificar(shot.At(x, y));
            if (s == Superficie::Gelo) s = Superficie::Terra;  // bright desert
            match += s == c.esperada;
            ++total;
        }
        EXPECT_GE(match, total * 3 / 4) << c.ancora << ": marker at " << cx << "," << cy;
    }
}

TEST_F(World3DSceneTest, HoldingForwardForASecondFliesTheShipAlongThePlanet) {
    Frames(15);
    Pixels before = Picture("antes");
    Vector3 start = nave->GetTransform().Position();
    Key(true);
    Frames(30);  // one second
    Key(false);
    Frames(1);
    Vector3 end = nave->GetTransform().Position();
    float r = controller->GetRaioPlaneta() + controller->altura;
    EXPECT_NEAR(end.Magnitude(), r, 0.01f);
    float arc =
        r * std::acos(std::clamp(engine::Dot(start.Normalized(), end.Normalized()), -1.0f, 1.0f));
    EXPECT_NEAR(arc, controller->velocidade * 1.0f, 2.5f);
    EXPECT_GT(end.y, start.y) << "it started heading north";
    // The ground under the camera moved: the lower half of the view changed.
    Pixels after = Picture("depois");
    int changed = 0, total = 0;
    for (int y = after.Height() / 2; y < after.Height(); y += 6)
        for (int x = 0; x < after.Width(); x += 6, ++total)
            changed += Changed(before, after, x, y, 0);
    EXPECT_GT(changed, total / 10);
}

TEST_F(World3DSceneTest, TheGlobeStaysReadableHalfASunOrbitApart) {
    // A far camera sees the whole globe; the sun is turned half an orbit between the shots.
    World().Find("Main Camera")->GetComponent<CameraFollowPlanetStable>()->SetEnabled(false);
    engine::GameObject* cam = World().Find("Main Camera");
    cam->GetTransform().SetPositionAndRotation({0, 0, 620},
                                               engine::Quaternion::LookRotation({0, 0, -1}));
    engine::GameObject* sol = World().Find("Sol");
    sol->GetComponent<SunOrbit>()->SetEnabled(false);
    float lumas[2];
    float spread[2];
    for (int i = 0; i < 2; ++i) {
        if (i == 1)
            sol->GetTransform().localRotation =
                sol->GetTransform().localRotation *
                engine::Quaternion::AngleAxis(180, Vector3::Right());
        Frames(2);
        Pixels shot = Picture(i == 0 ? "dia" : "noite");
        // The middle of the globe, clear of the radar.
        double sum = 0, sum2 = 0;
        int n = 0;
        for (int y = 260; y < 460; y += 3)
            for (int x = 540; x < 740; x += 3, ++n) {
                float l = shot.Luma(x, y);
                sum += l;
                sum2 += double(l) * l;
            }
        lumas[i] = float(sum / n);
        spread[i] = float(std::sqrt(std::max(0.0, sum2 / n - (sum / n) * (sum / n))));
    }
    EXPECT_GT(lumas[0], lumas[1]) << "day brighter than night";
    for (int i = 0; i < 2; ++i) {
        EXPECT_GT(lumas[i], 18) << (i ? "night" : "day") << " side too dark";
        EXPECT_GT(spread[i], 4) << (i ? "night" : "day") << " side shows no picture";
    }
}

TEST_F(World3DSceneTest, NothingOfTheWorldIsDrawnInAHiddenRectangleAndAllRoundItIsUntouched) {
    Frames(15);
    Pixels whole = Picture("sem_oculto");
    // The middle of the view (the ship and the ground), clear of the HUD.
    const engine::PixelRect hidden{420, 260, 860, 560};
    Window().draw3D = [&](engine::World& w, int width, int height) {
        renderer->Draw(w, width, height, {hidden});
    };
    Pixels cut = Picture("com_oculto");
    Window().draw3D = nullptr;
    const engine::Color bg = engine::Camera::Main(World())->backgroundColor;
    const int want[3] = {int(std::lround(bg.r * 255)), int(std::lround(bg.g * 255)),
                         int(std::lround(bg.b * 255))};
    int inside = 0, background = 0, shownBefore = 0, outsideChanged = 0;
    for (int y = 0; y < cut.Height(); ++y)
        for (int x = 0; x < cut.Width(); ++x) {
            const uint8_t *c = cut.At(x, y), *o = whole.At(x, y);
            bool same = c[0] == o[0] && c[1] == o[1] && c[2] == o[2];
            if (x >= hidden.x0 && x < hidden.x1 && y >= hidden.y0 && y < hidden.y1) {
                ++inside;
                bool isBg = std::abs(c[0] - want[0]) <= 1 && std::abs(c[1] - want[1]) <= 1 &&
                            std::abs(c[2] - want[2]) <= 1;
                background += isBg;
                shownBefore += !same;
            } else {
                outsideChanged += !same;
            }
        }
    EXPECT_GT(shownBefore, inside / 2) << "the world was drawn there before";
    EXPECT_EQ(background, inside) << "only the camera's background shows in the hidden part";
    EXPECT_EQ(outsideChanged, 0);
}

TEST_F(World3DSceneTest, AnOpenQuestionShowsTheWorldRoundItAsIfAllWereDrawnUnderIt) {
    std::vector<PerguntaDTO> banco;
    for (int i = 0; i < 5; ++i)
        banco.push_back({i + 1, "Europa", "Que navegador chegou ao Brasil em 1500?",
                         "Vasco da Gama", "Bartolomeu Dias", "Pedro Álvares Cabral", "3"});
    PerguntasCache::Of(services_->Services()).Carregar5PorLocalizacao(banco);
    World().FindObjectOfType<MissionFlightLink>()->AbrirPergunta("Europa");
    Frames(10);
    engine::GameObject* painel = World().Find("PerguntaPopup/MolduraPergunta/Painel");
    ASSERT_NE(painel, nullptr);
    ASSERT_TRUE(painel->ActiveInHierarchy());
    Pixels skipped = Picture("pergunta");
    // What the panel hides is left out of the 3D pass, and it lies inside the panel.
    PixelBox box = BoxOf(*engine::RectTransform::Of(*painel));
    long hiddenArea = 0;
    for (const engine::PixelRect& r : Window().CoveredByUi()) {
        EXPECT_TRUE(r.x0 >= box.x0 && r.y0 >= box.y0 && r.x1 <= box.x1 && r.y1 <= box.y1)
            << r.x0 << "," << r.y0 << " " << r.x1 << "," << r.y1;
        hiddenArea += r.Area();
    }
    EXPECT_GT(hiddenArea, long(box.Width()) * box.Height() * 9 / 10);
    // The same frame with the whole world drawn under the panel: not one pixel differs, the
    // rounded corners and the soft edge included.
    Window().draw3D = [&](engine::World& w, int width, int height) {
        renderer->Draw(w, width, height);
    };
    Pixels full = Picture("pergunta_tudo");
    Window().draw3D = nullptr;
    int differ = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < full.Height(); ++y)
        for (int x = 0; x < full.Width(); ++x) {
            const uint8_t *a = skipped.At(x, y), *b = full.At(x, y);
            if (a[0] != b[0] || a[1] != b[1] || a[2] != b[2]) {
                if (differ++ == 0) firstX = x, firstY = y;
            }
        }
    EXPECT_EQ(differ, 0) << "first at " << firstX << "," << firstY;
}

TEST(World3DPictureTest, AnchorsLieInTheirRegionsOnTheEarthPicture) {
    engine::ServiceSet services;
    engine::World world;
    world.SetServices(&services.Services());
    BuildSampleScene(world);
    Pixels terra = Decode(kTerra);
    struct Caso {
        const char* nome;
        Superficie esperada;
    };
    const Caso casos[] = {
        {"Europa", Superficie::Terra},
        {"Africa", Superficie::Terra},
        {"Asia", Superficie::Terra},
        {"AmericaNorte", Superficie::Terra},
        {"AmericaSul", Superficie::Terra},
        {"Oceania", Superficie::Terra},
        {"Antartida", Superficie::Gelo},
        {"OceanoAtlantico", Superficie::Oceano},
        {"OceanoPacifico", Superficie::Oceano},
        {"OceanoIndico", Superficie::Oceano},
        {"OceanoArtico", Superficie::Gelo},
        {"OceanoAntartico", Superficie::Oceano},
    };
    for (const Caso& c : casos) {
        engine::GameObject* a = world.Find(std::string("AncorasRegioes/") + c.nome);
        ASSERT_NE(a, nullptr) << c.nome;
        EXPECT_EQ(Classificar(terra.Under(a->GetTransform().Position())), c.esperada) << c.nome;
    }
}

// Always draws the same anchor index, so every search starts from one anchor.
class AlwaysAnchor : public engine::Random {
public:
    explicit AlwaysAnchor(int index) : engine::Random(99), index_(index) {}
    using engine::Random::Range;
    int Range(int lo, int hi) override { return std::clamp(index_, lo, hi - 1); }

private:
    int index_;
};

TEST(World3DPictureTest, UfoPlacedNearAfricaByTheFirstStageHoversOverAfrica) {
    engine::ServiceSet services;
    MissionState::Of(services.Services()).MissaoAtiva = false;
    engine::World world;
    world.SetServices(&services.Services());
    BuildSampleScene(world);
    auto* spawn = world.FindObjectOfType<UfoSpawnManager>();
    ASSERT_NE(spawn, nullptr);
    spawn->CarregarAnchors();
    int africa = -1, eligible = 0;
    for (auto& a : spawn->anchors) {
        Vector3 n = spawn->NormalDaPosicao(a->GetTransform().Position());
        if (UfoSpawnManager::NomeExcluido(a->Name()) || n.y > 0.65f) continue;
        if (a->Name() == "Africa") africa = eligible;
        ++eligible;
    }
    ASSERT_GE(africa, 0);
    AlwaysAnchor random(africa);
    spawn->aleatorio = &random;
    // The ship over the Pacific, far enough for the first stage to succeed near Africa.
    engine::GameObject* nave = world.Find("Nave_Homem");
    nave->GetTransform().SetPosition(engine::MeshShapes::DirectionOf({0, -150}) * 206);
    Pixels terra = Decode(kTerra);
    Vector3 anchor = world.Find("AncorasRegioes/Africa")->GetTransform().Position().Normalized();
    int overLand = 0;
    constexpr int kVezes = 400;
    for (int i = 0; i < kVezes; ++i) {
        spawn->RespawnUfo();
        EXPECT_EQ(spawn->LocalizacaoAtual, "Africa");
        Vector3 n = world.Find("UFO")->GetTransform().Position().Normalized();
        EXPECT_LE(engine::Angle(n, anchor), spawn->raioZonaGraus + 0.01f) << "placed by stage one";
        overLand += Classificar(terra.Under(n)) != Superficie::Oceano;
    }
    EXPECT_GE(overLand, kVezes * 95 / 100);
}

}  // namespace
}  // namespace agente::test
