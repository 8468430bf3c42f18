// Radar markers by longitude and latitude, and the search for the radar's references.
#include "game/world/MiniRadarWorldMap.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/scene/World.h"
#include "engine/util/Text.h"
#include "game/play/MissionState.h"

namespace agente {

using engine::Mathf;
using engine::Vector2f;

// Searches once even when procurarAutomaticamente is off, and logs the outcome whatever
// mostrarLogs says.
void MiniRadarWorldMap::Start() {
    TentarEncontrarReferencias(true);
    AtualizarVisibilidadeBlips();
}

void MiniRadarWorldMap::Update() {
    float agora = float(Time().time);
    if (procurarAutomaticamente && agora >= proximaTentativaProcura) {
        if (!planetaCentro || !nave || !ufo) TentarEncontrarReferencias(false);
        // The next attempt is set a second ahead even when nothing was missing, so a reference
        // lost later is looked for within about a second.
        proximaTentativaProcura = agora + 1.0f;
    }
    if (mapaRect && planetaCentro) {
        if (nave && blipNave) AtualizarBlip(nave.Get(), blipNave.Get());
        if (ufo && blipUfo) AtualizarBlip(ufo.Get(), blipUfo.Get());
    }
    AtualizarVisibilidadeBlips();
}

// The tag wins; the name is tried only when the tag is blank or finds nothing.
engine::GameObject* MiniRadarWorldMap::Procurar(const std::string& tag,
                                                const std::string& nome) const {
    if (!engine::IsBlank(tag))
        if (auto* found = GetWorld().FindWithTag(tag)) return found;
    if (!engine::IsBlank(nome)) return GetWorld().Find(nome);
    return nullptr;
}

// Fills only the empty references, so those already linked are kept.
void MiniRadarWorldMap::TentarEncontrarReferencias(bool logInicial) {
    if (!planetaCentro) planetaCentro = GetWorld().Find(nomePlaneta);
    if (!nave) nave = Procurar(tagNave, nomeNave);
    if (!ufo) ufo = Procurar(tagUfo, nomeUfo);
    if (logInicial || mostrarLogs) {
        auto nome = [](const engine::Handle<engine::GameObject>& h) {
            return h ? h->Name() : std::string("NULL");
        };
        engine::Log::Info("[MiniRadarWorldMap] planetaCentro=" + nome(planetaCentro) +
                          " | nave=" + nome(nave) + " | ufo=" + nome(ufo));
    }
}

// The ship's marker needs just the planet and the ship; the UFO's also needs a running mission and
// a UFO active in the scene, so it disappears along with the UFO.
void MiniRadarWorldMap::AtualizarVisibilidadeBlips() {
    if (auto* b = blipNave.Get()) b->GetGameObject().SetActive(planetaCentro && nave);
    if (auto* b = blipUfo.Get())
        b->GetGameObject().SetActive(planetaCentro && ufo &&
                                     MissionState::Of(Services()).MissaoAtiva &&
                                     ufo->ActiveInHierarchy());
}

// Shifts x to count from the left edge, removes whole widths and shifts back: with width 200, x =
// 150 becomes 250, then 50, then -50. The clamp absorbs rounding at the edges, and a width of 0 or
// less returns early as it can't be divided by.
float MiniRadarWorldMap::WrapHorizontal(float x, float width) {
    if (width <= 0) return 0;
    float half = width * 0.5f;
    return Mathf::Clamp(x + half - width * std::floor((x + half) / width), 0.0f, width) - half;
}

Vector2f MiniRadarWorldMap::ClampVertical(const engine::RectTransform* blip, Vector2f pos) const {
    float h = mapaRect ? mapaRect->Size().y : 0;
    float m = (blip ? blip->Size().y * 0.5f : 0) + margemExtra;
    // Half the map less half the marker and the margin: a map 100 high with a marker 20 high and
    // no margin lets y run from -40 to 40. Without a map the height is 0 and y ends at 0.
    float limite = h * 0.5f - m;
    // A marker taller than the map sits on its middle line.
    pos.y = limite <= 0 ? 0 : Mathf::Clamp(pos.y, -limite, limite);
    return pos;
}

void MiniRadarWorldMap::AtualizarBlip(engine::GameObject* alvo, engine::RectTransform* blip) {
    auto* centre = planetaCentro.Get();
    auto* mapa = mapaRect.Get();
    if (!alvo || !blip || !centre || !mapa) return;
    engine::Vector3 n =
        (alvo->GetTransform().Position() - centre->GetTransform().Position()).Normalized();
    // Longitude 0 lies along +z and lands at u = 0.5, the middle of the map; +x gives a quarter
    // turn, u = 0.75.
    float longitude = std::atan2(n.x, n.z);
    // Rounding can leave n.y slightly beyond 1, where asin has no result, hence the clamp.
    float latitude = std::asin(Mathf::Clamp(n.y, -1.0f, 1.0f));
    float u = longitude / 6.2831855f + 0.5f;
    float v = latitude / 3.1415927f + 0.5f;
    if (inverterX) u = 1 - u;
    if (inverterY) v = 1 - v;

    Vector2f size = mapa->Size();
    // The offset is added before wrapping, so a marker pushed off one side returns on the other:
    // on a map 400 wide, u = 0.1 gives -160, the offset of -100 makes it -260, and it wraps to
    // 140.
    float x = WrapHorizontal((u - 0.5f) * size.x + offsetGlobalX, size.x);
    Vector2f pos = ClampVertical(blip, {x, (v - 0.5f) * size.y + offsetGlobalY});
    blip->anchoredPosition = pos;

    if (mostrarLogs && blip == blipNave.Get()) {
        char texto[64];
        std::snprintf(texto, sizeof texto, "(%.2f, %.2f)", pos.x, pos.y);
        engine::Log::Info(std::string("[MiniRadarWorldMap] blip nave pos=") + texto +
                          " | alvo=" + alvo->Name());
    }
}

}  // namespace agente
