// Components: behaviour attached to a scene object, with the lifecycle hooks the frame loop calls
// and the routines they own. Hook order: Awake (when added) → OnEnable → Start (before the first
// fixed step) → FixedUpdate / Update / LateUpdate each frame → OnDisable → OnDestroy.
#pragma once
#include <cstdint>
#include <string>

#include "engine/async/Routine.h"
#include "engine/scene/AppEvent.h"
#include "engine/scene/EngineServices.h"
#include "engine/scene/FrameTime.h"
#include "engine/scene/Handle.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Collider;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& GetGameObject() const { return *owner_; }
    Transform& GetTransform() const;
    World& GetWorld() const;
    // The engine services of this component's world (preferences, credentials, HTTP, input,
    // settings, clock).
    EngineServices& Services() const;
    const FrameTime& Time() const;
    // The class name, for logs.
    std::string TypeName() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Starts a routine owned by this component and runs it until its first wait. It ends when
    // it finishes, is stopped, or this component goes away (destroyed, its scene unloaded, or its
    // object deactivated).
    uint64_t StartRoutine(Routine routine);
    void StopRoutine(uint64_t id) { routines_.Stop(id); }
    void StopAllRoutines() { routines_.StopAll(); }
    bool HasRoutines() const { return !routines_.Empty(); }

protected:
    // Created: runs as soon as the component is added to an active object.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // The per-frame hooks. A component that does not override one leaves that pass for good
    // the first time the base hook runs, so a long list of passive widgets costs the frame
    // nothing. An override must not call these base versions.
    virtual void FixedUpdate() { semPassos_ |= kSemFixedUpdate; }
    virtual void Update() { semPassos_ |= kSemUpdate; }
    virtual void LateUpdate() { semPassos_ |= kSemLateUpdate; }
    virtual void OnDestroy() {}
    virtual void OnApplicationEvent(AppEvent) {}
    // The window's close button was pressed: true when this component takes it (it asks the
    // player first), false to let the app close.
    virtual bool OnCloseRequested() { return false; }
    virtual void OnSceneLoaded(const std::string& /*sceneName*/) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

private:
    friend class GameObject;
    friend class World;
    friend class PhysicsWorld;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool destroyed_ = false;
    // The per-frame passes this component has none of (the base hooks' marks).
    static constexpr uint8_t kSemFixedUpdate = 1, kSemUpdate = 2, kSemLateUpdate = 4;
    uint8_t semPassos_ = 0;
    // In the world's routine pass: the component has routine entries to resume or sweep.
    bool inRoutinePass_ = false;
    uint64_t order_ = 0;  // when it was added to the world, for the passes' order
    RoutineSet routines_;
};

}  // namespace engine
