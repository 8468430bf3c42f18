// The frame loop, scene loading and object lifetime.
#include "engine/scene/World.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/scene/EngineServices.h"
#include "engine/scene/MeshRenderer.h"

namespace engine {

// Owns the objects and drives them frame by frame. Step runs services, starts, fixed steps,
// updates, routines and drawing over lists that Register fills in creation order. Destruction has
// two stages: DestroyTree and DestroyComponent run the callbacks and mark, while FreeDestroyed
// releases the memory after the passes, so raw pointers stay valid during a frame. A scene change
// is split likewise: LoadScene freezes what will go, and ApplyPendingLoad tears it down and builds
// the next scene at the frame's end.
World::World() = default;

// Services leave first, while the objects still exist for Detached to look at. Then the trees get
// their last callbacks, and the lists of raw pointers are emptied before objects_ frees what they
// point to. The service list is copied because RemoveService erases from it.
World::~World() {
    for (auto* s : std::vector<FrameService*>(frameServices_)) RemoveService(s);
    for (auto* root : RootObjects()) DestroyTree(root);
    components_.clear();
    startPass_.clear();
    fixedPass_.clear();
    updatePass_.clear();
    latePass_.clear();
    routinePass_.clear();
    routinePassJoining_.clear();
    meshRenderers_.clear();
    objects_.clear();
}

// Returns a reference, so a world without services ends the process here. GameTimeStopped tests
// the pointer itself in order to work without them.
EngineServices& World::Services() const {
    if (!services_) {
        Log::Error("[World] no engine services were set for this world");
        std::abort();
    }
    return *services_;
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject* o = objects_.back().get();
    // Objects made by a scene that is being left belong to it and go with it.
    o->frozen_ = LoadPending();
    // SetParent overwrites the frozen flag with the parent's, so an object made under a kept,
    // running parent keeps running while a load is pending.
    if (parent) o->SetParent(parent);
    return o;
}

void World::KeepAcrossScenes(GameObject* object) {
    if (!object || object->destroyed_) return;
    if (object->parent_) {
        Log::Warning("[World] only a top-level object is kept across scenes: " + object->Path());
        return;
    }
    object->kept_ = true;
    // A load already pending may have frozen this tree. Without the thaw it would survive the
    // scene change but never run again.
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->frozen_ = false;
        for (auto* c : o->children_) stack.push_back(c);
    }
}

void World::Destroy(GameObject* object) {
    if (!object || object->destroyed_) return;
    // The object leaves its parent's list before any callback runs. Objects further down stay
    // linked to their parents and go with them.
    if (object->parent_) {
        auto& siblings = object->parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), object), siblings.end());
        object->parent_ = nullptr;
        HierarchyChanged();
    }
    DestroyTree(object);
}

// Children go before the object's own components, and the object is marked last, so its
// components' callbacks still find it alive. The child list is copied because a callback may alter
// it.
void World::DestroyTree(GameObject* object) {
    if (object->destroyed_) return;
    for (auto* child : std::vector<GameObject*>(object->children_)) DestroyTree(child);
    for (auto& c : object->components_) DestroyComponent(c.get());
    object->destroyed_ = true;
    HierarchyChanged();
    object->MarkDestroyed();
    hasDestroyed_ = true;
}

void World::Destroy(Component* component) {
    if (!component) return;
    DestroyComponent(component);
}

// The order matters to callbacks: OnDisable still sees a live component, while in OnDestroy
// handles to it already read as absent. A component that never woke gets no OnDestroy.
void World::DestroyComponent(Component* c) {
    if (c->destroyed_) return;
    c->StopAllRoutines();
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
    c->destroyed_ = true;
    c->MarkDestroyed();
    if (c->awoken_) c->OnDestroy();
    hasDestroyed_ = true;
}

// The map holds handles, so a destroyed instance reads as nullptr and the next claimant can take
// its place.
Component* World::SingleInstanceOf(const std::type_info& type) const {
    auto it = singleInstances_.find(std::type_index(type));
    return it == singleInstances_.end() ? nullptr : it->second.Get();
}

void World::SetSingleInstance(const std::type_info& type, Component* component) {
    singleInstances_[std::type_index(type)] = component;
}

// The rising order_ is what InsertInRoutinePass sorts by. A component enters every pass list here
// except the routine one, which it joins through JoinRoutinePass.
void World::Register(Component* c) {
    c->order_ = nextOrder_++;
    components_.push_back(c);
    startPass_.push_back(c);
    fixedPass_.push_back(c);
    updatePass_.push_back(c);
    latePass_.push_back(c);
    if (auto* r = dynamic_cast<MeshRenderer*>(c)) meshRenderers_.push_back(r);
}

void World::FreeDestroyed() {
    if (!hasDestroyed_) return;
    // Cleared before the sweep, so that anything destroyed while memory is being freed sets it
    // again for the next call.
    hasDestroyed_ = false;
    std::erase_if(meshRenderers_, [](MeshRenderer* r) { return r->destroyed_; });
    // The raw pointer lists are pruned first: their tests read destroyed_ from the component,
    // which must still be in memory.
    for (auto* pass :
         {&startPass_, &fixedPass_, &updatePass_, &latePass_, &routinePass_, &routinePassJoining_})
        std::erase_if(*pass, [](Component* c) { return c->destroyed_; });
    components_.erase(std::remove_if(components_.begin(), components_.end(),
                                     [](Component* c) { return c->destroyed_; }),
                      components_.end());
    // Live objects drop single dead components and dead children here; a destroyed object is
    // released whole below, together with its components.
    for (auto& o : objects_) {
        if (o->destroyed_) continue;
        auto& cs = o->components_;
        cs.erase(std::remove_if(cs.begin(), cs.end(), [](auto& c) { return c->destroyed_; }),
                 cs.end());
        std::erase_if(o->children_, [](GameObject* ch) { return ch->destroyed_; });
    }
    std::erase_if(objects_, [](auto& o) { return o->destroyed_; });
}

void World::RegisterScene(std::string name, SceneBuilder builder) {
    scenes_[std::move(name)] = std::move(builder);
}

bool World::HasScene(std::string_view name) const {
    return scenes_.find(name) != scenes_.end();
}

std::vector<std::string> World::SceneNames() const {
    std::vector<std::string> names;
    for (const auto& [name, builder] : scenes_) names.push_back(name);
    return names;
}

// The first request in a frame wins. Until the switch, frozen objects get no Start, updates or
// routine resumes; each object is judged by its topmost parent, so everything under a kept one
// runs on.
bool World::LoadScene(std::string_view name) {
    if (LoadPending()) {
        Log::Info("[SceneLoader] ignored a second scene load in one frame: " + std::string(name));
        return false;
    }
    if (!HasScene(name)) {
        Log::Error("[SceneLoader] unknown scene: " + std::string(name));
        return false;
    }
    pendingScene_ = std::string(name);
    for (auto& o : objects_)
        if (!o->destroyed_ && !o->KeptAcrossScenes()) o->frozen_ = true;
    return true;
}

// Replaces a load that is still pending. The old scene's objects are freed before this returns, so
// it must be called from outside the frame's passes and never by an object that is about to go.
bool World::LoadSceneNow(std::string_view name) {
    if (!HasScene(name)) {
        Log::Error("[SceneLoader] unknown scene: " + std::string(name));
        return false;
    }
    pendingScene_ = std::string(name);
    ApplyPendingLoad();
    return true;
}

void World::ApplyPendingLoad() {
    if (!LoadPending()) return;
    std::string name = std::move(pendingScene_);
    // Emptied before building: otherwise CreateObject would freeze the new scene's objects. A load
    // requested by the builder is then a fresh one and waits for the next call.
    pendingScene_.clear();
    for (auto* root : RootObjects())
        if (!root->kept_) DestroyTree(root);
    FreeDestroyed();
    BuildScene(name);
}

void World::BuildScene(const std::string& name) {
    currentScene_ = name;
    ++sceneLoads_;
    sceneLoadFrame_ = time_.frameCount;
    Log::Info("[SceneLoader] scene loaded: " + name);
    auto builder = scenes_.find(name)->second;  // a copy: a builder may register scenes
    builder(*this);
    // Goes by index with the size read anew, because OnSceneLoaded may add components; those are
    // told too, as are the components of kept objects.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c->destroyed_ && !c->owner_->frozen_) c->OnSceneLoaded(name);
    }
}

void World::AddService(FrameService* service) {
    frameServices_.push_back(service);
}

// Detached runs once the service is off the list, and a service that is not listed gets no call.
void World::RemoveService(FrameService* service) {
    if (std::erase(frameServices_, service) > 0) service->Detached(*this);
}

bool World::Visible(const Component* c, bool includeInactive) {
    if (c->destroyed_) return false;
    return includeInactive || c->owner_->ActiveInHierarchy();
}

// The conditions are tested right before each call, so a component can stop a later one within the
// same pass. One whose semPassos_ has the hook's bit after its call is dropped from this list, but
// only after the loop, since erasing earlier would shift the indices.
template <class F>
void World::ForEachRunnable(std::vector<Component*>& pass, uint8_t hook, F&& f) {
    // Components added meanwhile wait for the next pass, as they always have.
    size_t count = pass.size();
    bool leaving = false;
    for (size_t i = 0; i < count; ++i) {
        Component* c = pass[i];
        if (c->destroyed_ || !c->started_ || !c->enabled_ || c->owner_->frozen_) continue;
        if (!c->owner_->ActiveInHierarchy()) continue;
        f(c);
        leaving = leaving || (c->semPassos_ & hook) != 0;
    }
    if (leaving) std::erase_if(pass, [hook](Component* c) { return (c->semPassos_ & hook) != 0; });
}

void World::RunStarts() {
    // Components added by a Start start in the same pass, as they always have.
    bool started = false;
    for (size_t i = 0; i < startPass_.size(); ++i) {
        Component* c = startPass_[i];
        // A disabled, frozen or inactive component stays in startPass_ and is tried again each
        // frame, so Start comes in the first frame it can run.
        if (c->started_ || c->destroyed_ || !c->enabled_ || c->owner_->frozen_) continue;
        if (!c->owner_->ActiveInHierarchy()) continue;
        c->started_ = true;
        started = true;
        c->Start();
    }
    if (started) std::erase_if(startPass_, [](Component* c) { return c->started_; });
}

void World::Step(double realDelta) {
    if (realDelta < 0) realDelta = 0;
    // After a stall of 2 s, realTime grows by 2 but game time by a third of a second, which is 16
    // fixed steps from an empty accumulator.
    double dt = std::min(realDelta, FrameTime::kMaxDeltaTime);
    bool away = GameTimeStopped();
    time_.frameCount += 1;
    time_.realTime += realDelta;
    time_.deltaTime = away ? 0.0 : dt;
    time_.time += time_.deltaTime;
    routineClock_.frame = time_.frameCount;
    routineClock_.gameTime = time_.time;

    for (auto* s : frameServices_) s->BeginFrame(*this);
    RunStarts();

    // While game time is stopped only the fixed steps are skipped: Update, routines and LateUpdate
    // still run, with a deltaTime of 0.
    if (!away) {
        fixedAccumulator_ += dt;
        time_.inFixedStep = true;
        double frameDelta = time_.deltaTime;
        time_.deltaTime = FrameTime::kFixedDeltaTime;
        // With an empty accumulator, a frame of 0.05 s runs two steps and leaves 0.01, a fraction
        // of 0.5. The small tolerance lets a sum that rounding left just short of 0.02 still step;
        // the remainder can then dip below zero, hence the clamp.
        while (fixedAccumulator_ >= FrameTime::kFixedDeltaTime - 1e-9) {
            fixedAccumulator_ -= FrameTime::kFixedDeltaTime;
            ForEachRunnable(fixedPass_, Component::kSemFixedUpdate,
                            [](Component* c) { c->FixedUpdate(); });
        }
        time_.deltaTime = frameDelta;
        time_.inFixedStep = false;
        time_.fixedStepFraction =
            std::clamp(fixedAccumulator_ / FrameTime::kFixedDeltaTime, 0.0, 1.0);
    }

    ForEachRunnable(updatePass_, Component::kSemUpdate, [](Component* c) { c->Update(); });
    PollAndResume();

    ForEachRunnable(latePass_, Component::kSemLateUpdate, [](Component* c) { c->LateUpdate(); });
    for (auto* s : frameServices_) s->Draw(*this);

    // Placed after the last pass, when no loop holds a pointer to a component any more.
    FreeDestroyed();
    ApplyPendingLoad();
}

void World::PollAndResume() {
    for (auto* s : frameServices_) s->Poll(*this);
    // While this is set, JoinRoutinePass parks newcomers in a separate list, so routinePass_ keeps
    // its size and positions during both loops.
    inRoutinePass_ = true;
    size_t count = routinePass_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = routinePass_[i];
        if (c->routines_.Empty()) continue;
        if (c->destroyed_ || c->owner_->frozen_) continue;
        if (!c->owner_->ActiveInHierarchy()) continue;
        // Resume gets the flag's address, so a LoadScene called by a routine shows there while the
        // call is still running.
        c->routines_.Resume("routine", &c->owner_->frozen_);
    }
    // Those whose routines all ended leave the pass until they start another (what a freed
    // routine's locals start meanwhile joins after the sweep).
    bool leaving = false;
    for (size_t i = 0; i < routinePass_.size(); ++i) {
        Component* c = routinePass_[i];
        c->routines_.Sweep();
        if (!c->routines_.HasEntries()) {
            c->inRoutinePass_ = false;
            leaving = true;
        }
    }
    inRoutinePass_ = false;
    if (leaving) std::erase_if(routinePass_, [](Component* c) { return !c->inRoutinePass_; });
    std::vector<Component*> joining;
    joining.swap(routinePassJoining_);
    for (Component* c : joining) InsertInRoutinePass(c);
    joining.clear();
    if (routinePassJoining_.empty()) routinePassJoining_.swap(joining);  // keeps its capacity
}

void World::JoinRoutinePass(Component* c) {
    c->inRoutinePass_ = true;
    if (inRoutinePass_)
        routinePassJoining_.push_back(c);
    else
        InsertInRoutinePass(c);
}

// Keeps the list sorted by order_, so routines resume in creation order: a component of order 5
// joining 3, 7, 9 goes in before 7.
void World::InsertInRoutinePass(Component* c) {
    if (c->destroyed_) return;
    if (routinePass_.empty() || routinePass_.back()->order_ < c->order_) {
        routinePass_.push_back(c);
        return;
    }
    auto at = std::lower_bound(
        routinePass_.begin(), routinePass_.end(), c,
        [](const Component* a, const Component* b) { return a->order_ < b->order_; });
    // A component can be cleared by the sweep and then join again when a later one's sweep starts
    // a routine on it. Its flag is set by then, so it was not erased.
    if (at != routinePass_.end() && *at == c) return;  // it never left
    routinePass_.insert(at, c);
}

void World::RunCompletions() {
    // Same frame number and game time as the frame before: waits on frames or seconds stay
    // where they are, only waits on a condition (a finished transfer) can be over.
    PollAndResume();
    // A resumed routine may have destroyed objects or asked for a scene, so the closing steps of a
    // frame are repeated here.
    FreeDestroyed();
    ApplyPendingLoad();
}

// The state is updated before components hear of the event. Every awoken component is told, even a
// disabled, inactive or frozen one. A second Quit is dropped without a broadcast and keeps the
// first one's frame and time.
void World::PostAppEvent(AppEvent event) {
    switch (event) {
        case AppEvent::Background:
            background_ = true;
            break;
        case AppEvent::Foreground:
            background_ = false;
            break;
        case AppEvent::FocusLost:
            focused_ = false;
            break;
        case AppEvent::FocusGained:
            focused_ = true;
            break;
        case AppEvent::Quit:
            if (quitRequested_) return;
            quitRequested_ = true;
            quitFrame_ = time_.frameCount;
            quitRealTime_ = time_.realTime;
            break;
    }
    Log::Info(std::string("[App] ") + AppEventName(event));
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c->destroyed_ && c->awoken_) c->OnApplicationEvent(event);
    }
}

bool World::GameTimeStopped() const {
    // A world without services (a bare test world) keeps the phone's rule.
    return AppAway() && (!services_ || Platform::IsPhone(services_->settings));
}

// Asks the newest components first; the first to return true has handled the request, and the app
// stays open.
void World::RequestClose() {
    Log::Info("[App] close");
    for (size_t i = components_.size(); i-- > 0;) {
        Component* c = components_[i];
        if (c->destroyed_ || !c->awoken_ || !c->enabled_ || c->owner_->frozen_) continue;
        if (!c->owner_->ActiveInHierarchy()) continue;
        if (c->OnCloseRequested()) return;
    }
    RequestQuit();
}

void World::RequestQuit() {
    PostAppEvent(AppEvent::Quit);
}

// Waits for routines started since the quit, but no longer than the grace period in wall time:
// with a quit at 10 s and a grace of 2, the answer is true from 12 s on.
bool World::QuitSettled(double graceSeconds) const {
    if (!quitRequested_) return false;
    if (time_.realTime - quitRealTime_ >= graceSeconds) return true;
    for (auto* c : components_)
        if (!c->destroyed_ && c->routines_.CountStartedSince(quitFrame_) > 0) return false;
    return true;
}

GameObject* World::Find(std::string_view nameOrPath, bool includeInactive) const {
    size_t slash = nameOrPath.find('/');
    std::string_view head = nameOrPath.substr(0, slash);
    // Objects are tried in creation order, and the head of a path may match at any depth, not just
    // the top level. If the path fails below one match, the next object of that name is tried.
    for (auto& o : objects_) {
        if (o->destroyed_ || o->name_ != head) continue;
        if (!includeInactive && !o->ActiveInHierarchy()) continue;
        if (slash == std::string_view::npos) return o.get();
        GameObject* found = o->FindChild(nameOrPath.substr(slash + 1));
        if (found && (includeInactive || found->ActiveInHierarchy())) return found;
    }
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag, bool includeInactive) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->tag_ == tag && (includeInactive || o->ActiveInHierarchy()))
            return o.get();
    return nullptr;
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag, bool includeInactive) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->destroyed_ && o->tag_ == tag && (includeInactive || o->ActiveInHierarchy()))
            out.push_back(o.get());
    return out;
}

std::vector<GameObject*> World::Objects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->destroyed_) out.push_back(o.get());
    return out;
}

// Returns a separate list, so callers can destroy trees while walking it.
std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->destroyed_ && !o->parent_) out.push_back(o.get());
    return out;
}

}  // namespace engine
