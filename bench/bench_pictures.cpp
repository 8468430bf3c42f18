// The mission list's memory with pictures at the pixel cap (4096 × 4096, 64 MiB each once
// decoded): 12 prizes with two pictures each, served on loopback, the list scrolled from top to
// bottom and back. Each run is its own process (peak memory is per process): the picture cache
// without a budget, as it kept every picture it had downloaded, beside the 256 MB budget.
// Headless: the figures are the decoded pixels and the process's resident memory.
#include <httplib.h>
#include <stb_image_write.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/ServiceSet.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/net/HttpPollService.h"
#include "engine/scene/World.h"
#include "engine/ui/ScrollView.h"
#include "game/missions/JogarSceneManager.h"
#include "game/missions/RemoteImageCache.h"
#include "game/net/ServerConfig.h"
#include "game/scenes/GameScenes.h"

namespace {

constexpr int kLado = 4096;
constexpr int kPremios = 12;

// A picture at the pixel cap that compresses well, as a poster with a plain background does.
std::string PngNoLimite() {
    std::vector<uint8_t> rgba(size_t(kLado) * kLado * 4, 0);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = 20;
        rgba[i + 1] = 40;
        rgba[i + 2] = uint8_t(80 + (i / 4 / kLado) % 64);
        rgba[i + 3] = 255;
    }
    std::string out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), size_t(size));
        },
        &out, kLado, kLado, 4, rgba.data(), kLado * 4);
    return out;
}

// Resident and peak resident memory of this process, in MB.
std::pair<double, double> Memoria() {
    std::ifstream status("/proc/self/status");
    double rss = 0, pico = 0;
    for (std::string linha; std::getline(status, linha);) {
        if (linha.rfind("VmRSS:", 0) == 0) rss = std::atof(linha.c_str() + 6) / 1024;
        if (linha.rfind("VmHWM:", 0) == 0) pico = std::atof(linha.c_str() + 6) / 1024;
    }
    return {rss, pico};
}

std::shared_ptr<std::vector<agente::PremioModelDTO>> Catalogo() {
    auto lista = std::make_shared<std::vector<agente::PremioModelDTO>>();
    for (int i = 0; i < kPremios; ++i) {
        agente::PremioModelDTO p;
        p.id_premio = 100 + i;
        p.nome_premio = "Prémio " + std::to_string(i);
        p.custo_tokens = 5;
        p.numero_inscricoes = 3;
        p.data_inicio = "2030-06-03 10:00:00";
        p.data_termino = "2030-06-09 10:00:00";
        p.imagem1 = "/img/" + std::to_string(i) + "_1.png";
        p.imagem2 = "/img/" + std::to_string(i) + "_2.png";
        lista->push_back(p);
    }
    return lista;
}

// One run: the list built, its pictures loaded, scrolled to the end and back. Prints a line.
void Correr(const char* nome, size_t orcamento, int porta) {
    engine::Log::SetStderr(false);
    engine::ServiceSet services;
    agente::RemoteImageCache& cache = agente::RemoteImageCache::Of(services.Services());
    cache.SetBudgetBytes(orcamento);
    agente::DeclareGameSettings(services.GetSettings());
    (void)services.GetSettings().Set(agente::ServerConfig::kServerUrlSetting,
                                     "http://127.0.0.1:" + std::to_string(porta));
    engine::HttpPollService poll{services.GetHttp()};
    engine::World world;
    world.SetServices(&services.Services());
    world.AddService(&poll);
    agente::RegisterGameScenes(world);
    world.LoadSceneNow("JogarScene");
    world.Step(1.0 / 60);
    auto* lista = world.FindObjectOfType<agente::JogarSceneManager>();
    lista->Renderizar(Catalogo());
    engine::ScrollView* scroll = lista->scrollRect.Get();
    auto assentar = [&] {
        // Until no picture is downloading or decoding for a while.
        for (int calmos = 0, i = 0; calmos < 30 && i < 20000; ++i) {
            world.Step(1.0 / 60);
            bool algum = false;
            for (int p = 0; p < kPremios && !algum; ++p)
                for (int k = 1; k <= 2 && !algum; ++k)
                    algum = cache.IsLoading("http://127.0.0.1:" + std::to_string(porta) + "/img/" +
                                            std::to_string(p) + "_" + std::to_string(k) + ".png");
            calmos = algum ? 0 : calmos + 1;
            if (algum) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    };
    assentar();
    for (float y : {0.75f, 0.5f, 0.25f, 0.0f, 0.5f, 1.0f}) {
        scroll->SetVerticalNormalizedPosition(y);
        assentar();
    }
    auto [rss, pico] = Memoria();
    std::printf("%-26s decoded pictures kept %4zu (%7.1f MB)  RSS %7.1f MB  peak RSS %7.1f MB\n",
                nome, cache.CachedCount(), double(cache.CachedBytes()) / (1 << 20), rss, pico);
    std::fflush(stdout);
}

}  // namespace

int main() {
    const std::string png = PngNoLimite();
    httplib::Server server;
    server.Get(R"(/img/.*)", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(png, "image/png");
    });
    int porta = server.bind_to_any_port("127.0.0.1");
    std::thread servindo([&] { server.listen_after_bind(); });
    std::printf("pictures %dx%d, %zu KB each as PNG, %d prizes with 2 each\n", kLado, kLado,
                png.size() / 1024, kPremios);
    std::fflush(stdout);
    struct Caso {
        const char* nome;
        size_t orcamento;
    } casos[] = {{"cache without a budget", std::numeric_limits<size_t>::max()},
                 {"cache within 256 MB", agente::RemoteImageCache::kDefaultBudgetBytes}};
    for (const Caso& c : casos) {
        pid_t filho = fork();
        if (filho == 0) {
            Correr(c.nome, c.orcamento, porta);
            std::_Exit(0);
        }
        int estado = 0;
        waitpid(filho, &estado, 0);
    }
    server.stop();
    servindo.join();
    return 0;
}
