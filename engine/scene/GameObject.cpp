// Scene object hierarchy, activation and component attachment.
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/scene/World.h"

namespace engine {

// Keeps the object tree and turns changes of effective activity into component callbacks.
// SetParent and SetActive follow one order: read the old activity, change the tree or the flag,
// call HierarchyChanged so that cached answers are worked out afresh, then hand the old value to
// PropagateActive, which walks down the subtree. Attach gives a new component the same wake-up at
// once when its object is already active.
GameObject::GameObject(World& world, std::string name)
    : world_(world),
      name_(std::move(name)),
      transform_(*this),
      hierarchyVersion_(&world.hierarchyVersion_) {}

GameObject::~GameObject() = default;

void GameObject::SetParent(GameObject* parent) {
    if (parent == parent_ || parent == this) return;
    bool wasActive = ActiveInHierarchy();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    world_.HierarchyChanged();
    if (parent_) {
        parent_->children_.push_back(this);
        // KeptAcrossScenes reads the flag of the topmost parent, so a nested object's own flag
        // would have no say.
        kept_ = false;
        frozen_ = parent_->frozen_;
    }
    PropagateActive(wasActive);
}

// Tries each child of a matching name in turn: with two children named A, "A/B" reaches into the
// second when the first has no B.
GameObject* GameObject::FindChild(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto* child : children_) {
        if (child->destroyed_ || child->name_ != head) continue;
        if (slash == std::string_view::npos) return child;
        if (auto* found = child->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

std::string GameObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

bool GameObject::WorkOutActive() const {
    bool active = !destroyed_ && activeSelf_ && (!parent_ || parent_->ActiveInHierarchy());
    activeVersion_ = world_.hierarchyVersion_;
    activeCached_ = active;
    return active;
}

bool GameObject::KeptAcrossScenes() const {
    const GameObject* root = this;
    while (root->parent_) root = root->parent_;
    return root->kept_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    bool wasActive = ActiveInHierarchy();
    activeSelf_ = active;
    world_.HierarchyChanged();
    PropagateActive(wasActive);
}

void GameObject::PropagateActive(bool wasActive) {
    bool nowActive = ActiveInHierarchy();
    if (wasActive == nowActive) return;
    for (auto& c : components_) {
        if (c->destroyed_) continue;
        if (nowActive) {
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
                if (c->destroyed_) continue;
            }
            if (c->enabled_ && !c->enabledCalled_) {
                c->enabledCalled_ = true;
                c->OnEnable();
            }
        } else {
            // A routine does not outlive its object's activation.
            c->StopAllRoutines();
            if (c->enabledCalled_) {
                // Cleared first, so that an OnDisable that destroys its component does not get a
                // second OnDisable from DestroyComponent.
                c->enabledCalled_ = false;
                c->OnDisable();
            }
        }
    }
    // The copy lets callbacks move or destroy children during the walk. A child switched off
    // itself was inactive before and stays so, hence its subtree is skipped.
    for (auto* child : std::vector<GameObject*>(children_))
        if (child->activeSelf_ && !child->destroyed_) child->PropagateActive(wasActive);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->owner_ = this;
    components_.push_back(std::move(component));
    world_.Register(c);
    // A component added to a destroyed object never wakes; it is freed along with it.
    if (destroyed_) {
        c->destroyed_ = true;
        c->MarkDestroyed();
        return;
    }
    if (!ActiveInHierarchy()) return;
    c->awoken_ = true;
    c->Awake();
    if (c->destroyed_ || !c->enabled_) return;
    c->enabledCalled_ = true;
    c->OnEnable();
}

}  // namespace engine
