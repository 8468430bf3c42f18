// Weak handles: a reference to a scene object or component that reads as absent once its target
// is destroyed.
#pragma once
#include <memory>

namespace engine {

struct LifeToken {
    bool alive = true;
};

// Base of everything a handle can point at.
class Object {
public:
    Object() : life_(std::make_shared<LifeToken>()) {}
    virtual ~Object() { life_->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    bool IsAlive() const { return life_->alive; }
    const std::shared_ptr<LifeToken>& Life() const { return life_; }

protected:
    void MarkDestroyed() { life_->alive = false; }

private:
    std::shared_ptr<LifeToken> life_;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : ptr_(target) {
        if (target) life_ = target->Life();
    }
    template <class U>
    Handle(const Handle<U>& o) : Handle(o.Get()) {}

    T* Get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const { return Get() == o.Get(); }
    void Reset() {
        ptr_ = nullptr;
        life_.reset();
    }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> life_;
};

// True when the handle's target exists: the null test that also sees destroyed targets.
template <class T>
bool Alive(const Handle<T>& h) {
    return h.Get() != nullptr;
}

}  // namespace engine
