// The announced additions, read leniently: a list that is not a list of texts counts as none, so
// a peer's odd answer never stops the boot of the plain protocol.
#include "game/net/Capacidades.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/json/JsonMapper.h"
#include "engine/net/ServerFeatures.h"
#include "engine/scene/World.h"

namespace agente {

namespace {

struct AnuncioVersao {
    std::vector<std::optional<std::string>> capacidades;

    static constexpr auto Fields() {
        return engine::JsonFields(engine::Field("capacidades", &AnuncioVersao::capacidades));
    }
};

}  // namespace

void Capacidades::LerDaVersao(engine::World& world, std::string_view corpo) {
    std::vector<std::string> nomes;
    engine::JsonResult<AnuncioVersao> lido = engine::FromJson<AnuncioVersao>(corpo);
    if (lido.IsOk())
        for (auto& nome : lido->capacidades)
            if (nome) nomes.push_back(std::move(*nome));
    engine::ServerFeatures& features = world.Services().serverFeatures;
    features.Announce(std::move(nomes));
    std::string lista;
    for (const std::string& nome : features.Names()) lista += (lista.empty() ? "" : ", ") + nome;
    engine::Log::Info("Capacidades do servidor: " +
                      (lista.empty() ? std::string("(nenhuma)") : lista));
}

bool Capacidades::Tem(const engine::World& world, std::string_view nome) {
    return world.HasServices() && world.Services().serverFeatures.Has(nome);
}

}  // namespace agente
