// The ship's flight over the planet: it stays on the sphere of radius planet + altura, moves
// along the surface from the sticks or the desktop axes, yaws about the local vertical, and
// keeps its up axis on the outward normal. Storm zones slow it while it is inside one or more.
#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace agente {

class NaveSphereController : public engine::Component {
public:
    // An on-screen joystick: its index in the input's joysticks, or kSemJoystick for none.
    static constexpr int kSemJoystick = -1;

    engine::Handle<engine::GameObject> planetaCentro;
    engine::Handle<engine::SphereCollider> planetaCollider;
    float altura = 6;
    float velocidade = 23;
    float rotacaoVelocidade = 111;
    float multiplicadorVelocidadeTempestade = 0.5f;
    float alinharSuave = 12;
    int joystickEsquerdo = kSemJoystick;
    int joystickDireito = kSemJoystick;
    bool inverterGiro = true;
    engine::Handle<engine::Rigidbody> rb;
    engine::Quaternion orientacaoAtual;
    float mouseXAcumulado = 0;
    int zonasTempestadeAtivas = 0;
    float mobileYawMultiplier = 1.7f;
    float mobileHorizontal = 0;
    float mobileVertical = 0;
    // Desktop keys: A/D or ←/→ (the "Horizontal" axis) turn the ship at this rate, W/S or ↑/↓
    // thrust; off, they strafe as the left stick does.
    bool teclasViram = true;
    float giroTeclasGrausPorSegundo = 100;
    float giroTeclas = 0;
    // The approach: within raioAbrandar of the target (the UFO) the speed falls, down to
    // fatorAproximacaoMinimo of it at raioAlvo (the proximity trigger's reach), so a newcomer
    // does not fly past it. The top speed is never raised. raioAbrandar 0: no slowing.
    engine::Handle<engine::GameObject> alvoAproximacao;
    float raioAbrandar = 24;
    float raioAlvo = 8;
    float fatorAproximacaoMinimo = 0.35f;

    void SetMobileMoveInput(float x, float y);
    // Turning comes only from the right stick or the mouse: the value is ignored.
    void SetMobileYawInput(float yaw);
    void ResetMobileInput();
    // Puts the ship on its flight sphere, aligned to the surface.
    void ForcarForaDoPlaneta();
    float GetRaioPlaneta() const;
    void EntrarZonaTempestade();
    void SairZonaTempestade();

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void LerInput();
    // The speed factor of the approach at position p.
    float FatorAproximacao(engine::Vector3 p) const;
    // The body's pose, or the object's when the ship has no body.
    engine::Vector3 PosicaoCorpo() const;
    void TeleportarCorpo(engine::Vector3 p, engine::Quaternion q);
    void MoverCorpo(engine::Vector3 p, engine::Quaternion q);
    // `direcao` on the tangent plane of n, normalised; the object's forward instead when that
    // is degenerate.
    engine::Vector3 FrenteTangente(engine::Vector3 direcao, engine::Vector3 n) const;
};

}  // namespace agente
