// UFO placement: anchors, the two search stages, the last resort, the region name and event.
#include "game/world/UfoSpawnManager.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/util/Text.h"

namespace agente {

using engine::Mathf;
using engine::Vector3;

namespace {
// Anchors further north than this are never chosen, and no UFO is placed there by the search.
constexpr float kNorteMaximo = 0.65f;
}  // namespace

void UfoSpawnManager::Awake() {
    CarregarAnchors();
}

void UfoSpawnManager::Start() {
    // The prize is only logged here; it has no influence on the placement.
    PremioEmJogo premio = premioAtual ? premioAtual->Carregar(Services()) : PremioEmJogo{};
    engine::Log::Info("Premio atual ID: " + std::to_string(premio.id));
    engine::Log::Info("Premio atual Nome: " + premio.nome);
    engine::Log::Info("Premio atual Custo: " + std::to_string(premio.custoTokens));
    if (engine::Status ligacoes = Ligacoes(); !ligacoes) {
        engine::Log::Error("[UfoSpawnManager] " + GetGameObject().Name() +
                           ": ligações de cena em falta (" + ligacoes.message +
                           "); nenhum UFO colocado.");
        return;
    }
    RespawnUfo();
}

// Gathers the missing names instead of stopping at the first: with nave and ufo unset the message
// is "nave, ufo".
engine::Status UfoSpawnManager::Ligacoes() const {
    std::string falta;
    auto nota = [&](bool presente, const char* nome) {
        if (presente) return;
        if (!falta.empty()) falta += ", ";
        falta += nome;
    };
    nota(bool(planetaCentro), "planetaCentro");
    nota(bool(planetaCollider), "planetaCollider");
    nota(bool(nave), "nave");
    nota(bool(ufo), "ufo");
    return falta.empty() ? engine::Status::Ok() : engine::Status::Fail(falta);
}

// Clearing first lets this run again without duplicating anchors. With no parent the list stays
// empty, and RespawnUfo then draws its base direction from the whole sphere.
void UfoSpawnManager::CarregarAnchors() {
    anchors.clear();
    auto* parent = spawnAnchorsParent.Get();
    if (!parent) return;
    for (auto* child : parent->Children())
        if (child && child->IsAlive()) anchors.emplace_back(child);
}

// Only the x scale is read, so the planet is taken to be uniformly scaled: scale 200 and collider
// radius 0.5 give 100.
float UfoSpawnManager::RaioPlaneta() const {
    auto* collider = planetaCollider.Get();
    if (!collider) return 0;
    return collider->GetTransform().LossyScale().x * collider->radius;
}

Vector3 UfoSpawnManager::NormalDaPosicao(Vector3 pos) const {
    auto* centre = planetaCentro.Get();
    Vector3 c = centre ? centre->GetTransform().Position() : Vector3::Zero();
    return (pos - c).Normalized();
}

float UfoSpawnManager::DistanciaAoLongoDaSuperficie(Vector3 normalA, Vector3 normalB, float raio) {
    // Arc length is radius times the angle between two unit normals: at radius 100, perpendicular
    // normals are about 157 apart. The clamp matters because rounding can push the dot product
    // just past 1, where acos returns NaN.
    return raio * std::acos(Mathf::Clamp(engine::Dot(normalA, normalB), -1.0f, 1.0f));
}

// Tilts the base about a random axis perpendicular to it, obtained by crossing it with a random
// direction, so the result lies at most maxAngleDeg away.
Vector3 UfoSpawnManager::RandomNormalPerto(Vector3 normalBase, float maxAngleDeg) {
    Vector3 v = aleatorio->OnUnitSphere();
    float t = aleatorio->Value();
    Vector3 eixo = engine::Cross(normalBase, v);
    // A random direction almost parallel to the base leaves a cross product too short to normalise
    // reliably, so a fixed direction replaces it.
    if (engine::Dot(eixo, eixo) < 0.0001f) eixo = engine::Cross(normalBase, Vector3::Right());
    eixo = eixo.Normalized();
    // The angle from the base is uniform, which gathers candidates toward the anchor.
    return (engine::Quaternion::AngleAxis(maxAngleDeg * Mathf::Clamp01(t), eixo) * normalBase)
        .Normalized();
}

bool UfoSpawnManager::NomeExcluido(const std::string& nome) {
    std::string lower = engine::ToLowerInvariant(nome);
    // Substring matching also catches the Antarctic forms, since "antarctica" contains "arctic"
    // and "antártico" contains "ártico".
    for (const char* marca : {"ártico", "artico", "arctic", "oceano ártico", "oceano artico"})
        if (lower.find(marca) != std::string::npos) return true;
    return false;
}

// Expects c to be a unit vector, as it is scaled by radius plus height, and expects planetaCentro
// and ufo to be set, which RespawnUfo checks beforehand. At radius 100 and height 6 the UFO stands
// 106 from the centre, its up axis along c.
void UfoSpawnManager::Colocar(Vector3 c, std::string localizacao) {
    float h = usarAlturaDaNave && naveController ? naveController->altura : ufoAltura;
    Vector3 centro = planetaCentro->GetTransform().Position();
    ufo->GetTransform().SetPositionAndRotation(
        centro + c * (RaioPlaneta() + h), engine::Quaternion::FromToRotation(Vector3::Up(), c));
    // Stored before the listeners run, so one that reads the field already sees the new name.
    LocalizacaoAtual = std::move(localizacao);
    // By index and up to the count at the start: a listener may add listeners.
    for (size_t i = 0, n = OnLocalizacaoMudou.size(); i < n; ++i)
        if (OnLocalizacaoMudou[i]) OnLocalizacaoMudou[i](LocalizacaoAtual);
}

void UfoSpawnManager::RespawnUfo() {
    if (anchors.empty()) CarregarAnchors();
    auto* centre = planetaCentro.Get();
    auto* ufoObj = ufo.Get();
    auto* naveObj = nave.Get();
    if (!centre || !ufoObj || !naveObj || !planetaCollider) {
        engine::Log::Warning("[UfoSpawnManager] RespawnUfo sem " + Ligacoes().message + ".");
        return;
    }
    // A given place skips the anchors, the polar limits and the ship distance; an empty optional
    // falls through to the draw below.
    if (lugarDado)
        if (std::optional<engine::LatLon> lugar = lugarDado()) {
            Colocar(engine::MeshShapes::DirectionOf(*lugar), "");
            if (mostrarDebug)
                engine::Log::Info("UFO Spawn: lugar dado " + std::to_string(lugar->latitude) +
                                  ", " + std::to_string(lugar->longitude));
            return;
        }
    float r = RaioPlaneta();
    Vector3 s = NormalDaPosicao(naveObj->GetTransform().Position());
    // No two points on the sphere are further apart than half its circumference, so the minimum is
    // capped at 95% of that. At radius 100 the default 350 becomes about 298; at radius 200 it
    // stays 350.
    float dMin = std::min(minDistSuperficie, r * 3.1415927f * 0.95f);

    engine::GameObject* escolhido = nullptr;
    // Counted first, then drawn by index: no list is built.
    auto elegivel = [&](const engine::Handle<engine::GameObject>& a) {
        auto* o = a.Get();
        return o && !NomeExcluido(o->Name()) &&
               NormalDaPosicao(o->GetTransform().Position()).y <= kNorteMaximo;
    };
    int elegiveis = 0;
    for (const auto& a : anchors) elegiveis += elegivel(a);
    if (elegiveis > 0) {
        // k counts down over eligible anchors only. If those are at indices 0, 2 and 3 and k is 1,
        // index 2 is taken; k then goes negative and cannot match again. Both passes must use the
        // same test for the count to hold.
        int k = aleatorio->Range(0, elegiveis);
        for (const auto& a : anchors)
            if (elegivel(a) && k-- == 0) escolhido = a.Get();
    }
    Vector3 base = escolhido ? NormalDaPosicao(escolhido->GetTransform().Position())
                             : aleatorio->OnUnitSphere();

    // The y of a unit normal is the sine of its latitude, so the northern limit of 0.65 is about
    // 40 degrees. With the default limitePoloY of 0.92, that field therefore matters only in the
    // south, at about 67 degrees.
    auto aceitavel = [&](Vector3 c) {
        return std::fabs(c.y) <= limitePoloY && c.y <= kNorteMaximo &&
               DistanciaAoLongoDaSuperficie(s, c, r) >= dMin;
    };
    Vector3 c;
    bool encontrou = false;
    // The first stage stays within raioZonaGraus of the base and the second searches the whole
    // sphere. Each has its own tentativasMax tries, so up to 160 by default.
    for (int i = 0; i < tentativasMax && !encontrou; ++i) {
        c = RandomNormalPerto(base, raioZonaGraus);
        encontrou = aceitavel(c);
    }
    for (int i = 0; i < tentativasMax && !encontrou; ++i) {
        c = aleatorio->OnUnitSphere();
        encontrou = aceitavel(c);
    }
    // Here c still holds the last rejected candidate, or nothing useful if tentativasMax is 0, so
    // it is replaced outright.
    if (!encontrou) {
        // Opposite the ship, pulled down from the far north; checked against nothing.
        c = (-s).Normalized();
        if (c.y > kNorteMaximo) c = Vector3{c.x, 0.3f, c.z}.Normalized();
    }

    // The name depends on the anchor drawn, not on which stage supplied c.
    Colocar(c, escolhido ? escolhido->Name() : kAleatorio);

    if (mostrarDebug) {
        char linha[256];
        // The region name is joined outside this fixed buffer, so a long one is not cut short.
        std::snprintf(linha, sizeof linha,
                      " | minDistEfetiva=%.1f | distSurf=%.1f | normalY=%.2f | encontrou=%s", dMin,
                      DistanciaAoLongoDaSuperficie(s, c, r), c.y, encontrou ? "true" : "false");
        engine::Log::Info("UFO Spawn: " + LocalizacaoAtual + linha);
    }
}

}  // namespace agente
