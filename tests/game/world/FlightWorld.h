// A small flight scene for the world tests: a planet of radius 100 at the origin, the ship
// "Nave_Homem" on its body with a sphere collider and the flight controller, input fed per
// frame, mission flags set to a running mission, and helpers to step and measure.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>
#include <string>

#include "engine/app/ServiceSet.h"
#include "engine/core/Platform.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"
#include "game/play/MissionState.h"
#include "game/world/NaveSphereController.h"

namespace agente::testing {

inline void ExpectNear(engine::Vector3 a, engine::Vector3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol) << "x";
    EXPECT_NEAR(a.y, b.y, tol) << "y";
    EXPECT_NEAR(a.z, b.z, tol) << "z";
}

// The signed angle in degrees from a to b about `axis` (positive: toward the right).
inline float SignedAngle(engine::Vector3 a, engine::Vector3 b, engine::Vector3 axis) {
    float angle = engine::Angle(a, b);
    return engine::Dot(axis, engine::Cross(a, b)) < 0 ? -angle : angle;
}

// A random source whose next values a test lines up; past the script it draws from a seed.
class ScriptedRandom : public engine::Random {
public:
    ScriptedRandom() : engine::Random(1234) {}
    std::deque<engine::Vector3> directions;
    std::deque<float> values;
    std::deque<int> indices;

    float Value() override {
        return Next(values, [&] { return engine::Random::Value(); });
    }
    int Range(int lo, int hi) override {
        return Next(indices, [&] { return engine::Random::Range(lo, hi); });
    }
    engine::Vector3 OnUnitSphere() override {
        return Next(directions, [&] { return engine::Random::OnUnitSphere(); });
    }

private:
    template <class T, class F>
    static T Next(std::deque<T>& script, F fallback) {
        if (script.empty()) return fallback();
        T v = script.front();
        script.pop_front();
        return v;
    }
};

class FlightWorld : public ::testing::Test {
protected:
    static constexpr float kRaio = 100;

    void SetUp() override { Rebuild(); }

    // A fresh world and run with only the planet (for tables of cases that each need one).
    void Rebuild() {
        worldPtr.reset();
        worldPtr = std::make_unique<engine::World>();
        worldPtr->SetServices(&services.Services());
        world = worldPtr.get();
        services.GetInput().Reset();
        ASSERT_TRUE(services.GetSettings().Set("platform", "desktop").ok);
        services.Run().Restart();  // each world a new run: the mission flags as it starts
        world->AddService(&inputService);

        planeta = world->CreateObject("Planeta");
        planeta->GetTransform().localScale = {2 * kRaio, 2 * kRaio, 2 * kRaio};
        planetaCollider = planeta->AddComponent<engine::SphereCollider>();
    }

    void TearDown() override {
        worldPtr.reset();
        services.GetInput().Reset();
    }

    // The ship at `at` (placed on its flight sphere when the controller starts).
    NaveSphereController* MakeShip(engine::Vector3 at = {0, 50, 0},
                                   engine::Quaternion rotation = {}) {
        nave = world->CreateObject("Nave_Homem");
        nave->GetTransform().localPosition = at;
        nave->GetTransform().localRotation = rotation;
        body = nave->AddComponent<engine::Rigidbody>();
        nave->AddComponent<engine::SphereCollider>()->radius = 1;
        controller = nave->AddComponent<NaveSphereController>();
        controller->planetaCentro = planeta;
        controller->planetaCollider = planetaCollider;
        return controller;
    }

    void Frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) world->Step(dt);
    }

    engine::Vector3 ShipPos() const { return nave->GetTransform().Position(); }
    engine::Vector3 ShipUp() const { return nave->GetTransform().Up(); }
    engine::Vector3 ShipForward() const { return nave->GetTransform().Forward(); }
    float FlightRadius() const { return kRaio + (controller ? controller->altura : 6.0f); }

    engine::ServiceSet services;
    engine::InputService inputService{services.GetInput()};
    std::unique_ptr<engine::World> worldPtr;
    engine::World* world = nullptr;
    engine::GameObject* planeta = nullptr;
    engine::SphereCollider* planetaCollider = nullptr;
    engine::GameObject* nave = nullptr;
    engine::Rigidbody* body = nullptr;
    NaveSphereController* controller = nullptr;
};

}  // namespace agente::testing
