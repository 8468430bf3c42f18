// The announced additions, read leniently: a list that is not a list of texts counts as none, so
// a peer's odd answer never stops the boot of the plain protocol.
#include "game/net/Capacidades.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/json/JsonMapper.h"
#include "engine/net/HttpResponse.h"
#include "engine/net/ServerFeatures.h"
#include "engine/scene/World.h"
#include "engine/util/IsoStamp.h"

namespace agente {

namespace {

// Reads the version answer for the additions the server announces and for its time. LerDaVersao
// stores the names in the run's services, then aligns the clock from the same body if the time is
// among them; the overload taking the whole response does this first and turns to the Date header
// only when the time is not announced. Tem looks names up in that stored list, so the version
// answer has to be read before it is asked.
struct AnuncioVersao {
    // An element may be empty; LerDaVersao skips it and keeps the others.
    std::vector<std::optional<std::string>> capacidades;

    static constexpr auto Fields() {
        return engine::JsonFields(engine::Field("capacidades", &AnuncioVersao::capacidades));
    }
};

// Parsed apart from the list, so a time that cannot be read does not cost the announced names.
struct HoraVersao {
    std::string hora_servidor;

    static constexpr auto Fields() {
        return engine::JsonFields(engine::Field("hora_servidor", &HoraVersao::hora_servidor));
    }
};

// Sets the run's clock to the server's time and zone, when the server tells them; otherwise the
// device's clock stays in force, as with a server of the plain protocol.
void AcertarRelogio(engine::World& world, std::string_view corpo) {
    engine::JsonResult<HoraVersao> lido = engine::FromJson<HoraVersao>(corpo);
    // A body that does not parse and a text that is not an ISO instant both end as an empty
    // `hora`.
    std::optional<engine::IsoInstant> hora =
        lido.IsOk() ? engine::ParseIsoInstant(lido->hora_servidor) : std::nullopt;
    if (!hora) {
        engine::Log::Warning("Hora do servidor ilegível: fica a hora do dispositivo.");
        return;
    }
    engine::ServerAlignedClock& clock = world.Services().clock;
    clock.Align(hora->utcMillis, hora->offsetMinutes);
    engine::Log::Info("Hora do servidor: " + lido->hora_servidor +
                      " (diferença para o relógio do dispositivo: " +
                      std::to_string(clock.OffsetMillis() / 1000) + " s)");
}

}  // namespace

void Capacidades::LerDaVersao(engine::World& world, std::string_view corpo) {
    std::vector<std::string> nomes;
    engine::JsonResult<AnuncioVersao> lido = engine::FromJson<AnuncioVersao>(corpo);
    if (lido.IsOk())
        for (auto& nome : lido->capacidades)
            if (nome) nomes.push_back(std::move(*nome));
    engine::ServerFeatures& features = world.Services().serverFeatures;
    // Called even when nothing could be read, so that names from an earlier answer do not linger.
    features.Announce(std::move(nomes));
    std::string lista;
    // Read back from the features because `nomes` has been moved away; two names are joined as
    // "id_pedido, jogo_justo".
    for (const std::string& nome : features.Names()) lista += (lista.empty() ? "" : ", ") + nome;
    // Must follow Announce, since Has consults the list just stored.
    if (features.Has(kHoraServidor)) AcertarRelogio(world, corpo);
    engine::Log::Info("Capacidades do servidor: " +
                      (lista.empty() ? std::string("(nenhuma)") : lista));
}

void Capacidades::LerDaVersao(engine::World& world, const engine::HttpResponse& resposta) {
    LerDaVersao(world, resposta.body);
    // An announced time was already handled by the call above; even if it proved unreadable, the
    // Date header is not tried.
    if (world.Services().serverFeatures.Has(kHoraServidor)) return;
    std::optional<engine::ServerTimeReading> hora = engine::ServerTimeAtAnswer(resposta);
    if (!hora) return;
    engine::ServerAlignedClock& clock = world.Services().clock;
    // The clock may turn the reading down; the log line is written only when it was applied.
    if (clock.AlignApproximately(hora->utcMillis, hora->uncertaintyMillis))
        engine::Log::Info(
            "Hora do servidor pelo cabeçalho Date (diferença para o relógio do "
            "dispositivo: " +
            std::to_string(clock.OffsetMillis() / 1000) + " s)");
}

ApiRequest Capacidades::PedidoVersao(std::string url, double tempoLimiteSegundos) {
    return ApiRequest::Get(std::move(url))
        .LogUrl("URL get_versao.php: ")
        .LogAnswer("Resposta get_versao.php: ")
        .Timeout(tempoLimiteSegundos);
}

bool Capacidades::Tem(const engine::World& world, std::string_view nome) {
    // The first test guards the second: a world without services answers false and is never asked
    // for them.
    return world.HasServices() && world.Services().serverFeatures.Has(nome);
}

}  // namespace agente
