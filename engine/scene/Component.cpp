// Component basics: enable state and routine ownership.
#include "engine/scene/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return owner_->GetTransform();
}
World& Component::GetWorld() const {
    return owner_->GetWorld();
}
EngineServices& Component::Services() const {
    return owner_->GetWorld().Services();
}
const FrameTime& Component::Time() const {
    return owner_->GetWorld().Time();
}

// typeid on *this yields the most derived class, so a base pointer still names the real component.
// If demangling fails, the mangled name is used; otherwise "engine::Camera" becomes "Camera".
std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    // __cxa_demangle allocates its result with malloc, and name already holds a copy.
    std::free(demangled);
    if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
    return name;
}

bool Component::IsActiveAndEnabled() const {
    return !destroyed_ && enabled_ && owner_->ActiveInHierarchy();
}

// While the object is inactive in the hierarchy only the flag changes and no hook runs.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled || destroyed_) return;
    enabled_ = enabled;
    if (!owner_->ActiveInHierarchy()) return;
    if (enabled && !enabledCalled_) {
        // Set before the hook, so an OnEnable that disables its own component still gets the
        // matching OnDisable.
        enabledCalled_ = true;
        OnEnable();
    } else if (!enabled && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

// Returns 0, without starting the routine, when the component is destroyed or its owner frozen.
uint64_t Component::StartRoutine(Routine routine) {
    if (destroyed_ || owner_->Frozen()) return 0;
    uint64_t id = routines_.Start(std::move(routine), owner_->GetWorld().RoutineTime());
    // A routine that leaves no entries needs no per-frame pass, and a component already in the
    // pass must not join twice.
    if (!inRoutinePass_ && routines_.HasEntries()) owner_->GetWorld().JoinRoutinePass(this);
    return id;
}

}  // namespace engine
