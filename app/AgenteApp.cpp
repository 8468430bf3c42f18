// The game program: options, data directory and settings, stores, the scenes, and the frame
// loop at the frame-rate cap in force (headless runs in real time too).
#include "app/AgenteApp.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/AppOptions.h"
#include "app/DriveScript.h"
#include "engine/app/ServiceSet.h"
#include "engine/core/DataDir.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Product.h"
#include "engine/core/Settings.h"
#include "engine/core/SteadyClock.h"
#include "engine/input/InputService.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpPollService.h"
#include "engine/net/Reachability.h"
#include "engine/render/WindowService.h"
#include "engine/render/World3DRenderer.h"
#include "engine/scene/World.h"
#include "engine/storage/CredentialStore.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/UiDump.h"
#include "game/account/PlainSecretSweep.h"
#include "game/net/BackendRequest.h"
#include "game/net/Capacidades.h"
#include "game/net/ServerConfig.h"
#include "game/scenes/GameScenes.h"

namespace agente {
namespace {

// The return value is the process exit code, so RunAgente can write `return Fail(...)`. A run that
// fails here ends with 1, while unusable options give 2 and a failed drive step gives 3.
int Fail(const std::string& message) {
    std::fprintf(stderr, "agente: %s\n", message.c_str());
    return 1;
}

// Replaces the whole file, and binary mode keeps the newlines as they are in `text`. If the open
// fails, the write does nothing and the result is false as well, so the caller has one check for
// both.
bool WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return bool(out);
}

// Data directory, settings file, --server-url, log file and stores, in that order.
engine::Status Prepare(const AppOptions& o, engine::ServiceSet& services) {
    engine::Settings& table = services.GetSettings();
    DeclareGameSettings(table);
    if (!o.dataDir.empty()) engine::DataDir::Set(o.dataDir);
    if (auto s = engine::DataDir::Ensure(); !s) return s;

    std::string settings = o.settingsFile;
    if (settings.empty() && std::filesystem::exists(engine::DataDir::File("agente.conf")))
        settings = engine::DataDir::File("agente.conf");
    if (!settings.empty())
        if (auto s = table.LoadFile(settings); !s) return s;
    if (!o.serverUrl.empty())
        if (auto s = table.Set(ServerConfig::kServerUrlSetting, o.serverUrl); !s) return s;

    TRY(engine::Log::OpenFile(engine::DataDir::File("agente.log")));
    if (auto s = services.GetPreferences().Open(engine::DataDir::File("preferences.db")); !s)
        return s;
    engine::Status credentials = services.GetCredentials().Open(engine::DataDir::Path());
    // Plain copies of secrets leave the preference file whether or not the protected store
    // opened: into it when it did; otherwise the run stops below and they are not kept.
    PlainSecretSweep::AtStart(services.GetPreferences());
    if (!credentials) return credentials;
    if (o.offline) services.GetReachability().SetOverride(false);
    return engine::Status::Ok();
}

// A scene opened directly skips the boot, which is where the server's additions are read: they
// are read here the same way (the boot's request, waited for at most a few seconds) before the
// scene is built, so it speaks the protocol the boot would have chosen. No answer: none.
void ReadServerAdditions(engine::World& world, engine::ServiceSet& services) {
    if (!services.GetReachability().IsReachable()) return;
    constexpr double kLimitSeconds = 3;
    engine::HttpClient& http = services.GetHttp();
    std::unique_ptr<engine::HttpTransfer> transfer = http.Send(BackendRequest::Build(
        world.Services(), Capacidades::PedidoVersao(Capacidades::kUrlVersao, kLimitSeconds)));
    auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(kLimitSeconds + 0.5);
    while (!transfer->Done() && std::chrono::steady_clock::now() < deadline) {
        http.Wait(0.05);
        http.Poll();
    }
    if (transfer->Done() && transfer->Response().ok)
        Capacidades::LerDaVersao(world, transfer->Response());
    else
        engine::Log::Warning("[agente] Sem resposta da versão do servidor: cena sem adições.");
}

// What a run with --fast cannot be played against: a server that times the mission by its own
// clock, which frames run back to back do not move.
constexpr const char* kFastAgainstFairPlay =
    "--fast não serve com um servidor de jogo justo (\"jogo_justo\" em capacidades): o servidor "
    "mede cada voo e cada resposta pelo seu relógio, que não corre mais depressa. Jogue em tempo "
    "real (sem --fast) ou use um servidor iniciado com --client-scoring.";

// The names the engine shows or files things under for this program.
engine::Product::Names AgenteNames() {
    engine::Product::Names names;
    names.title = "Agente Orbital";
    names.dataFolder = "agente-orbital";
    // The two strings are joined at compile time, so AGENTE_VERSION has to be a string literal.
    names.userAgent = "AgenteOrbital/" AGENTE_VERSION;
    names.keyringSchema = "pt.agenteorbital.Credential";
    return names;
}

}  // namespace

int RunAgente(int argc, char** argv) {
    engine::Product::Set(AgenteNames());
    auto parsed = AppOptions::Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed) {
        std::fprintf(stderr, "agente: %s\n%s", parsed.message.c_str(), AppOptions::Usage());
        return 2;
    }
    const AppOptions& o = *parsed;
    if (o.showHelp) {
        engine::Settings table;
        DeclareGameSettings(table);
        std::fputs(AppOptions::Help(table.Entries()).c_str(), stdout);
        return 0;
    }
    // The run's services outlive its world and its window; they close their stores last. A fast
    // run's durations are its frames' time, 1/60 s each, whatever the machine took.
    engine::ManualSteadyClock fastClock;
    engine::ServiceSet services(nullptr, nullptr, o.fast ? &fastClock : nullptr);
    if (auto s = Prepare(o, services); !s) return Fail(s.message);

    std::optional<DriveScript> drive;
    if (!o.driveFile.empty()) {
        auto loaded = DriveScript::Load(o.driveFile);
        if (!loaded) return Fail(loaded.message);
        drive = std::move(*loaded);
    }
    if (o.headless && !o.screenshotFile.empty())
        return Fail("--screenshot precisa da janela (sem --headless)");
    std::unique_ptr<engine::WindowService> window;
    std::unique_ptr<engine::World3DRenderer> world3d;  // declared after the window: freed first
    auto openWindow = [&]() -> engine::Status {
        engine::WindowOptions windowOptions;
        // A desktop window keeps the shape the player gives it: a mission starts in the window
        // the menus were in, and a player who widened it plays wide.
        windowOptions.turnWithScene = !engine::Platform::IsDesktop(services.GetSettings());
        if (o.windowWidth > 0) {
            windowOptions.width = o.windowWidth;
            windowOptions.height = o.windowHeight;
            windowOptions.fixedSize = true;
        }
        auto made = engine::WindowService::Create(windowOptions, services.GetInput());
        if (!made) return engine::Status::Fail(made.message);
        window = std::move(*made);
        auto renderer = engine::World3DRenderer::Create();
        if (!renderer) return engine::Status::Fail(renderer.message);
        world3d = std::move(*renderer);
        world3d->AttachTo(*window);
        if (drive)
            drive->screenshotHook = [&window](const std::string& file) {
                return window->Screenshot(file);
            };
        return engine::Status::Ok();
    };
    // From the boot, the window, GL and audio are set up while the boot's first wait runs: its
    // first frame goes ahead of them.
    const bool windowDuringBoot = !o.headless && o.scene.empty();
    if (!o.headless && !windowDuringBoot)
        if (auto s = openWindow(); !s) return Fail(s.message);

    engine::Log::Info(std::string("[agente] version ") + ServerConfig::InstalledVersion() +
                      ", server " + ServerConfig::BaseUrl(services.GetSettings()) + ", data " +
                      engine::DataDir::Path());

    int exitCode = 0;
    {
        engine::World world;
        world.SetServices(&services.Services());
        engine::InputService input(services.GetInput());
        engine::HttpPollService poll(services.GetHttp());
        auto addServices = [&] {
            // The window first: events it reads in a frame count as pressed in that frame.
            if (window) world.AddService(window.get());
            world.AddService(&input);
            world.AddService(&poll);
        };
        addServices();
        RegisterGameScenes(world);
        if (!o.scene.empty()) {
            if (!world.HasScene(o.scene)) return Fail("cena desconhecida: " + o.scene);
            CreateBootKeptObjects(world);
            ReadServerAdditions(world, services);
            world.LoadSceneNow(o.scene);
        } else {
            world.LoadSceneNow(kBootSceneName);
        }

        using Clock = std::chrono::steady_clock;
        auto start = Clock::now();
        auto last = start;
        if (windowDuringBoot) {
            world.Step(0);
            if (auto s = openWindow(); !s) return Fail(s.message);
            world.RemoveService(&poll);
            world.RemoveService(&input);
            addServices();
        }
        auto wall = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
        bool quitAsked = false;
        for (;;) {
            // Checked before a frame runs: no mission request goes out first.
            if (o.fast && Capacidades::Tem(world, Capacidades::kJogoJusto)) {
                exitCode = Fail(kFastAgainstFairPlay);
                break;
            }
            if (o.fast) {
                fastClock.Advance(1.0 / 60);
                world.Step(1.0 / 60);
            } else {
                // A cap of 0 or less is lifted: frames run as fast as they can. The wait for the
                // next frame runs network completions as they arrive.
                if (int fps = engine::Platform::TargetFrameRate(); fps > 0) {
                    auto frameLength = std::chrono::duration<double>(1.0 / fps);
                    poll.WaitUntil(world,
                                   last + std::chrono::duration_cast<Clock::duration>(frameLength));
                }
                auto now = Clock::now();
                world.Step(std::chrono::duration<double>(now - last).count());
                last = now;
            }

            if (drive && !quitAsked) {
                auto state = drive->Tick(world, wall());
                if (state == DriveScript::State::Failed) {
                    std::fprintf(stderr, "agente: drive step failed: %s\n",
                                 drive->FailureMessage().c_str());
                    exitCode = 3;
                    break;
                }
                if (state == DriveScript::State::Quit) world.RequestQuit();
            }
            if (o.frames >= 0 && world.Time().frameCount >= o.frames && !world.QuitRequested()) {
                if (window && !o.screenshotFile.empty())
                    if (auto shot = window->Screenshot(o.screenshotFile); !shot) {
                        std::fprintf(stderr, "agente: %s\n", shot.message.c_str());
                        exitCode = 1;
                    }
                world.RequestQuit();
            }
            if (world.QuitRequested()) {
                quitAsked = true;
                if (world.QuitSettled()) break;
            }
        }
        if (!o.dumpUiFile.empty() && !WriteFile(o.dumpUiFile, engine::DumpUiJson(world)))
            exitCode = Fail("não foi possível escrever " + o.dumpUiFile);
        world.RemoveService(&poll);
        world.RemoveService(&input);
        if (window) world.RemoveService(window.get());
    }
    services.GetPreferences().Close();
    services.GetCredentials().Close();
    engine::IgnoreResult(engine::Log::OpenFile(""));  // closing cannot fail
    return exitCode;
}

}  // namespace agente
