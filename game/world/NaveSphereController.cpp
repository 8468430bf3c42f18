// Ship flight over the planet: placing, input, the fixed-step flight and the planet's radius.
#include "game/world/NaveSphereController.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"

namespace agente {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

// LerInput writes both fields again on every Update, so values set here last only until then. They
// are clamped to -1..1 when FixedUpdate uses them.
void NaveSphereController::SetMobileMoveInput(float x, float y) {
    mobileHorizontal = x;
    mobileVertical = y;
}

void NaveSphereController::SetMobileYawInput(float) {}

void NaveSphereController::ResetMobileInput() {
    mobileHorizontal = 0;
    mobileVertical = 0;
}

// A count and not a flag, so that with overlapping zones leaving one keeps the ship in the storm
// until the last is left.
void NaveSphereController::EntrarZonaTempestade() {
    ++zonasTempestadeAtivas;
}

void NaveSphereController::SairZonaTempestade() {
    // An exit without a matching entry must not take the count below zero, or the next entry would
    // go unnoticed.
    if (zonasTempestadeAtivas > 0) --zonasTempestadeAtivas;
}

// The collider's radius is scaled by x alone, which takes the planet to be evenly scaled. Without
// a collider the planet counts as a sphere of diameter 1 before scaling, so a scale of 400 gives
// 200. With neither, the radius is 0.
float NaveSphereController::GetRaioPlaneta() const {
    if (auto* collider = planetaCollider.Get())
        return collider->GetTransform().LossyScale().x * collider->radius;
    if (auto* centre = planetaCentro.Get()) return centre->GetTransform().LossyScale().x * 0.5f;
    return 0;
}

void NaveSphereController::Start() {
    rb = GetGameObject().GetComponent<engine::Rigidbody>();
    if (auto* body = rb.Get()) {
        // Gravity and drag are off because FixedUpdate sets the ship's place and height itself at
        // every step.
        body->useGravity = false;
        body->drag = 0;
        body->angularDrag = 0.5f;
        body->interpolation = engine::RigidbodyInterpolation::Interpolate;
        body->collisionDetectionMode = engine::CollisionDetectionMode::Continuous;
    } else {
        engine::Log::Warning("[NaveSphereController] sem Rigidbody em " + GetGameObject().Name() +
                             ": a nave move-se sem física.");
    }
    // Taken before the placing, which returns early when there is no planet centre and would
    // otherwise leave the orientation unset.
    orientacaoAtual = GetTransform().Rotation();
    ForcarForaDoPlaneta();
}

// Puts the ship at its flying height straight above where it stands, keeping as much of its
// heading as fits the surface.
void NaveSphereController::ForcarForaDoPlaneta() {
    auto* centre = planetaCentro.Get();
    if (!centre) return;
    Vector3 c = centre->GetTransform().Position();
    float r = GetRaioPlaneta();
    Vector3 d = GetTransform().Position() - c;
    // A ship at the planet's centre has no outward direction, so it is placed above the centre
    // along the world's up.
    if (engine::Dot(d, d) < 0.001f) d = Vector3::Up();
    Vector3 n = d.Normalized();
    Vector3 f = engine::ProjectOnPlane(GetTransform().Forward(), n);
    if (engine::Dot(f, f) < 0.0001f) f = engine::ProjectOnPlane(Vector3::Forward(), n);
    // With the normal along the world's z axis both choices vanish; any tangent will do then.
    if (engine::Dot(f, f) < 0.0001f) f = engine::ProjectOnPlane(Vector3::Right(), n);
    f = f.Normalized();
    orientacaoAtual = Quaternion::LookRotation(f, n);
    TeleportarCorpo(c + n * (r + altura), orientacaoAtual);
}

void NaveSphereController::Update() {
    LerInput();
}

// Runs once a frame and leaves its results in fields for FixedUpdate, which may run several times
// or not at all in that frame.
void NaveSphereController::LerInput() {
    const engine::Input& input = Services().input;
    bool movel = engine::Platform::IsPhone(Services().settings);

    float yaw = 0;
    engine::Vector2f direito = input.Joystick(joystickDireito);
    if (joystickDireito != kSemJoystick && std::fabs(direito.x) > 0.001f) {
        yaw = direito.x * mobileYawMultiplier;
        if (inverterGiro) yaw = -yaw;
    } else if (!movel) {
        yaw = input.GetAxis("Mouse X");
    }
    // Turning adds up over frames until a physics step uses it, so no mouse movement is lost
    // between steps. Each frame adds at most 8 either way.
    mouseXAcumulado += Mathf::Clamp(yaw, -8.0f, 8.0f);

    // The key turn is a held rate, not a sum: it is set afresh each frame, and FixedUpdate doesn't
    // clear it.
    giroTeclas = 0;
    engine::Vector2f esquerdo = input.Joystick(joystickEsquerdo);
    if (joystickEsquerdo != kSemJoystick &&
        (std::fabs(esquerdo.x) > 0.001f || std::fabs(esquerdo.y) > 0.001f)) {
        mobileHorizontal = esquerdo.x;
        mobileVertical = esquerdo.y;
    } else if (movel) {
        mobileHorizontal = 0;
        mobileVertical = 0;
    } else if (teclasViram) {
        mobileHorizontal = 0;
        mobileVertical = input.GetAxis("Vertical");
        giroTeclas = input.GetAxis("Horizontal");
    } else {
        mobileHorizontal = input.GetAxis("Horizontal");
        mobileVertical = input.GetAxis("Vertical");
    }
}

// The speed factor near the approach target: 1 from raioAbrandar outward, falling evenly to the
// minimum at raioAlvo and staying there inside it. With radii 10 and 50 and a minimum of 0.2, a
// distance of 30 gives t = 0.5 and a factor of 0.6.
float NaveSphereController::FatorAproximacao(Vector3 p) const {
    const engine::GameObject* alvo = alvoAproximacao.Get();
    // Equal or swapped radii would divide by zero or turn the ramp round, so they mean no slowing.
    if (!alvo || !alvo->ActiveInHierarchy() || raioAbrandar <= raioAlvo) return 1;
    float d = (alvo->GetTransform().Position() - p).Magnitude();
    if (d >= raioAbrandar) return 1;
    float t = Mathf::Clamp01((d - raioAlvo) / (raioAbrandar - raioAlvo));
    float minimo = Mathf::Clamp01(fatorAproximacaoMinimo);
    return minimo + (1 - minimo) * t;
}

void NaveSphereController::FixedUpdate() {
    auto* centre = planetaCentro.Get();
    if (!centre) return;
    const float t = float(Time().fixedDeltaTime);
    Vector3 c = centre->GetTransform().Position();
    float r = GetRaioPlaneta();
    Vector3 p = PosicaoCorpo();
    Vector3 n = (p - c).Normalized();

    if (std::fabs(mouseXAcumulado) > 0.0001f) {
        // A turn about the world-space normal, applied before the current orientation.
        orientacaoAtual =
            (Quaternion::AngleAxis(mouseXAcumulado * rotacaoVelocidade * t, n) * orientacaoAtual)
                .Normalized();
        // Cleared once used, so a second physics step in the same frame doesn't repeat the turn.
        mouseXAcumulado = 0;
    }
    if (std::fabs(giroTeclas) > 0.001f)
        orientacaoAtual =
            (Quaternion::AngleAxis(
                 Mathf::Clamp(giroTeclas, -1.0f, 1.0f) * giroTeclasGrausPorSegundo * t, n) *
             orientacaoAtual)
                .Normalized();

    Vector3 f = FrenteTangente(orientacaoAtual * Vector3::Forward(), n);
    // The ship's right: with n along +y and f along +z the product is +x.
    Vector3 s = engine::Cross(n, f).Normalized();
    float h = Mathf::Clamp(mobileHorizontal, -1.0f, 1.0f);
    float v = Mathf::Clamp(mobileVertical, -1.0f, 1.0f);
    // The storm multiplier applies once however many zones overlap, and combines with the approach
    // factor.
    float m = zonasTempestadeAtivas >= 1 ? multiplicadorVelocidadeTempestade : 1.0f;
    m *= FatorAproximacao(p);

    // Past a small threshold every input moves at full speed (diagonals included); below it
    // the ship creeps in proportion.
    Vector3 dir = f * v + s * h;
    // The test is on the squared length, so the threshold is an input of about 0.03: 0.5 flies at
    // full speed, while 0.02 moves at 2% of it.
    if (engine::Dot(dir, dir) > 0.001f) dir = dir.Normalized();
    Vector3 moved = p + dir * (velocidade * m * t);
    // The step follows a straight tangent and ends slightly too high, so the normal is taken again
    // at the new point.
    Vector3 n2 = (moved - c).Normalized();

    // The heading is laid on the new tangent plane so that the nose follows the curve.
    Quaternion alvo =
        Quaternion::LookRotation(FrenteTangente(orientacaoAtual * Vector3::Forward(), n2), n2);
    // Zero or less aligns at once; above that, the clamp keeps a large value from turning past the
    // goal.
    if (alinharSuave > 0)
        orientacaoAtual =
            Quaternion::Slerp(orientacaoAtual, alvo, Mathf::Clamp01(alinharSuave * t));
    else
        orientacaoAtual = alvo;
    // Only the direction from the centre is kept from the move; the height is set anew, so errors
    // in it can't build up.
    MoverCorpo(c + n2 * (r + altura), orientacaoAtual);
}

// Tries the given direction, then the object's own forward, then two world axes. Those two can't
// both lie along the normal, so with a valid normal a tangent is found.
Vector3 NaveSphereController::FrenteTangente(Vector3 direcao, Vector3 n) const {
    Vector3 f = engine::ProjectOnPlane(direcao, n).Normalized();
    if (engine::Dot(f, f) < 0.0001f)
        f = engine::ProjectOnPlane(GetTransform().Forward(), n).Normalized();
    // Both along the normal: any tangent keeps the orientation defined.
    if (engine::Dot(f, f) < 0.0001f) f = engine::ProjectOnPlane(Vector3::Right(), n).Normalized();
    if (engine::Dot(f, f) < 0.0001f) f = engine::ProjectOnPlane(Vector3::Forward(), n).Normalized();
    return f;
}

// Reads from the body when there is one, the same place MoverCorpo and TeleportarCorpo write to.
Vector3 NaveSphereController::PosicaoCorpo() const {
    if (auto* body = rb.Get()) return body->Position();
    return GetTransform().Position();
}

// Sets the pose directly, for the placing at the start; flight steps go through MoverCorpo.
void NaveSphereController::TeleportarCorpo(Vector3 p, Quaternion q) {
    if (auto* body = rb.Get()) {
        body->SetPosition(p);
        body->SetRotation(q);
    } else {
        GetTransform().SetPositionAndRotation(p, q);
    }
}

// Hands the step to the body as a move, so that it can glide between physics steps; without a body
// the transform is set directly.
void NaveSphereController::MoverCorpo(Vector3 p, Quaternion q) {
    if (auto* body = rb.Get()) {
        body->MovePosition(p);
        body->MoveRotation(q);
    } else {
        GetTransform().SetPositionAndRotation(p, q);
    }
}

}  // namespace agente
