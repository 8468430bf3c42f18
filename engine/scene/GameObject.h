// Scene objects: a name, a tag, a parent and children, an active flag, a transform and
// components. Created and destroyed through the World.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

// Holds one node of the scene tree: it owns its components and transform, while parent and
// children are plain pointers. AddComponent builds a component and passes it to Attach, which
// takes ownership and runs the first hooks. The lookups test types with dynamic_cast, so asking
// for a base class also finds derived components, and they skip components marked destroyed but
// still in the list. Activity comes from the whole parent chain, so SetActive and SetParent can
// trigger hooks throughout a subtree.
class World;

class GameObject : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }

    GameObject* Parent() const { return parent_; }
    // Moves the object under `parent` (nullptr: top level), keeping its local transform.
    void SetParent(GameObject* parent);
    const std::vector<GameObject*>& Children() const { return children_; }
    // A child by name, or a path "A/B" of child names.
    GameObject* FindChild(std::string_view path) const;
    // "Root/Child/Name"
    std::string Path() const;

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const {
        return activeVersion_ == *hierarchyVersion_ ? activeCached_ : WorkOutActive();
    }
    void SetActive(bool active);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    World& GetWorld() const { return world_; }

    bool KeptAcrossScenes() const;
    bool Frozen() const { return frozen_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        // On an active object Awake, and OnEnable if enabled, run inside this call, before the
        // caller gets the pointer and can set fields.
        Attach(std::move(owned));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // Calls f(Component&) for each live component in order until f returns false; allocates
    // nothing (per-frame use).
    template <class F>
    void ForEachComponent(F&& f) const {
        for (auto& c : components_)
            if (!c->destroyed_ && !f(*c)) return;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this object included.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // An inactive object ends the search for its whole subtree, since nothing below it can be
        // active.
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto* child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        // Starts at this object and ignores activity, so a component on an inactive ancestor is
        // found too.
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    // Unlike the lookups above, this list can include components already marked destroyed.
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class World;
    friend class Component;

    void Attach(std::unique_ptr<Component> component);
    void PropagateActive(bool wasActive);
    bool WorkOutActive() const;

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_;
    bool activeSelf_ = true;
    bool kept_ = false;
    bool frozen_ = false;
    bool destroyed_ = false;
    // ActiveInHierarchy as of the world's hierarchy version `activeVersion_`: the frame loop asks
    // for every component several times a frame, and the answer changes only when an object is
    // activated, deactivated, moved to another parent or destroyed.
    const uint64_t* hierarchyVersion_;  // the world's
    mutable uint64_t activeVersion_ = 0;
    mutable bool activeCached_ = false;
};

}  // namespace engine
