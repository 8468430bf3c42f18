// The world: every scene object, the registry of scenes, and the frame loop.
//
// Each frame, in order: advance the clock (frame time clamped to 1/3 s; game time stands still
// while the app is away); BeginFrame services (input); Start for components that have not
// started; fixed steps of 0.02 s (FixedUpdate); Update; Poll services (network); resume routines;
// LateUpdate; Draw services; free what was destroyed; last, apply a pending scene load.
//
// Loading a scene freezes the current one at once: none of its components is called again and
// none of its routines resumes. The first load asked for in a frame wins. At the end of the frame
// every object not kept across scene changes is destroyed and the new scene's builder runs.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/async/Routine.h"
#include "engine/scene/AppEvent.h"
#include "engine/scene/EngineServices.h"
#include "engine/scene/FrameService.h"
#include "engine/scene/FrameTime.h"
#include "engine/scene/GameObject.h"

namespace engine {

class MeshRenderer;

using SceneBuilder = std::function<void(World&)>;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- services
    // The run's engine services; the app or the test fixture sets them before the first scene.
    void SetServices(EngineServices* services) { services_ = services; }
    bool HasServices() const { return services_ != nullptr; }
    // Aborts with a message when none were set (a programming error, not a runtime state).
    EngineServices& Services() const;

    // --- objects
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // Destroys at once: hooks OnDisable and OnDestroy run now, handles read absent from now on;
    // memory is freed at the end of the frame.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Keeps a top-level object (and its children) alive across scene changes.
    void KeepAcrossScenes(GameObject* object);

    // --- scenes
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    // Every registered scene name, in name order.
    std::vector<std::string> SceneNames() const;
    // Asks for a scene load at the end of this frame. Returns false when another load was asked
    // for earlier in this frame (the first wins) or the name is unknown.
    bool LoadScene(std::string_view name);
    // Builds a scene right away, outside the frame loop (start-up and tests).
    bool LoadSceneNow(std::string_view name);
    const std::string& CurrentSceneName() const { return currentScene_; }
    bool LoadPending() const { return !pendingScene_.empty(); }
    int SceneLoadCount() const { return sceneLoads_; }
    // Frames run since the current scene was built (0 during the frame that built it).
    int64_t FramesSinceSceneLoad() const { return time_.frameCount - sceneLoadFrame_; }

    // --- frame loop
    // Runs one frame of `realDeltaSeconds` wall seconds.
    void Step(double realDeltaSeconds);
    // Between frames, when the network moved: polls the services, resumes the routines whose
    // wait is over (the clock stands still, so only waits on a condition can end), frees what they
    // destroyed and applies a scene load they asked for. No component hook runs.
    void RunCompletions();
    const FrameTime& Time() const { return time_; }
    // The frame count and game time the routines of this world wait by.
    const RoutineClock& RoutineTime() const { return routineClock_; }
    void AddService(FrameService* service);
    void RemoveService(FrameService* service);

    // --- application events
    // Delivers the event to every live component now. On a phone, background and focus-lost
    // stop game time until foreground and focus-gained; a desktop window out of focus or
    // minimised keeps its game running (GameTimeStopped).
    void PostAppEvent(AppEvent event);
    bool AppAway() const { return background_ || !focused_; }
    // Whether game time stands still this frame: away, on a phone.
    bool GameTimeStopped() const;
    // The window's close button: the most recently created live component whose
    // OnCloseRequested takes it (a confirmation it shows) keeps the app running; when none does,
    // the app quits as RequestQuit.
    void RequestClose();
    // Delivers Quit; the app then keeps stepping frames until QuitSettled().
    void RequestQuit();
    bool QuitRequested() const { return quitRequested_; }
    // True once every routine started since the quit event ended, or `graceSeconds` of wall time
    // have passed since it.
    bool QuitSettled(double graceSeconds = 2.0) const;

    // --- the UI's focused control: the one keys and typed text go to (none once it is gone)
    Component* FocusedControl() const { return focusedControl_.Get(); }
    void SetFocusedControl(Component* control) { focusedControl_ = Handle<Component>(control); }

    // --- lookups (live objects only; hidden ones when asked)
    GameObject* Find(std::string_view nameOrPath, bool includeInactive = false) const;
    GameObject* FindWithTag(std::string_view tag, bool includeInactive = false) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag,
                                            bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto* c : components_)
            if (Visible(c, includeInactive))
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        FindObjectsOfType(out, includeInactive);
        return out;
    }
    // The same into `out` (emptied first), whose memory a per-frame caller reuses.
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        for (auto* c : components_)
            if (Visible(c, includeInactive))
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    // The shared instance of a component type that claimed one (SingleInstance), or nullptr.
    Component* SingleInstanceOf(const std::type_info& type) const;
    void SetSingleInstance(const std::type_info& type, Component* component);

    // The mesh renderers of this world in creation order (destroyed ones until the frame ends).
    const std::vector<MeshRenderer*>& MeshRenderers() const { return meshRenderers_; }
    // Live objects in creation order.
    std::vector<GameObject*> Objects() const;
    std::vector<GameObject*> RootObjects() const;
    // Calls f(GameObject&) for each live top-level object, allocating nothing (per-frame use).
    template <class F>
    void ForEachRootObject(F&& f) const {
        for (size_t i = 0; i < objects_.size(); ++i) {
            GameObject* o = objects_[i].get();
            if (!o->destroyed_ && !o->parent_) f(*o);
        }
    }

private:
    friend class GameObject;
    friend class Component;

    static bool Visible(const Component* c, bool includeInactive);
    void Register(Component* c);
    void DestroyTree(GameObject* object);
    void DestroyComponent(Component* c);
    void FreeDestroyed();
    void ApplyPendingLoad();
    void BuildScene(const std::string& name);
    void RunStarts();
    void PollAndResume();
    // `c` has routine entries now: it joins the routine pass (in the order components were
    // added; after the pass when it joins during one).
    void JoinRoutinePass(Component* c);
    void InsertInRoutinePass(Component* c);
    // An object was activated, deactivated, moved or destroyed: cached activity is stale.
    void HierarchyChanged() { ++hierarchyVersion_; }
    // Runs a per-frame hook on the components of its pass that can run now, in the order they
    // were added; those whose base hook ran leave the pass.
    template <class F>
    void ForEachRunnable(std::vector<Component*>& pass, uint8_t hook, F&& f);

    // Before the objects: a control going away while they are destroyed still clears it.
    Handle<Component> focusedControl_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;
    // The components not started yet, and those that may have FixedUpdate, Update and
    // LateUpdate, each in components_'s order.
    std::vector<Component*> startPass_, fixedPass_, updatePass_, latePass_;
    // The components with routine entries, in components_'s order (a frame's routine pass costs
    // what has routines, not every component), and those that got their first while it ran.
    std::vector<Component*> routinePass_, routinePassJoining_;
    bool inRoutinePass_ = false;
    uint64_t nextOrder_ = 0;
    std::vector<MeshRenderer*> meshRenderers_;
    std::map<std::type_index, Handle<Component>> singleInstances_;
    std::map<std::string, SceneBuilder, std::less<>> scenes_;
    std::vector<FrameService*> frameServices_;
    EngineServices* services_ = nullptr;
    std::string currentScene_;
    std::string pendingScene_;
    FrameTime time_;
    RoutineClock routineClock_;
    double fixedAccumulator_ = 0;
    bool background_ = false;
    bool focused_ = true;
    bool quitRequested_ = false;
    int64_t quitFrame_ = 0;
    double quitRealTime_ = 0;
    bool hasDestroyed_ = false;
    uint64_t hierarchyVersion_ = 1;  // GameObject caches start at 0: stale
    int sceneLoads_ = 0;
    int64_t sceneLoadFrame_ = 0;
};

}  // namespace engine
