// One shared instance of a component type for the whole run: the first one created wins and is
// kept across scene changes; a later copy removes its whole object as soon as it is created.
// A component derives from SingleInstance<Itself> and calls Claim from its Awake.
#pragma once
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/World.h"

namespace engine {

// The warning for an instance placed under another object (one out-of-line copy for every type).
void WarnSingleInstanceNested(const std::string& typeName);

template <class T>
class SingleInstance {
public:
    // The live instance, or nullptr (a destroyed one counts as absent).
    static T* Instance() { return instance_.Get(); }

    enum class Keep {
        AtTopLevel,      // kept across scenes; under a parent it lives with its scene (warned)
        OnlyAtTopLevel,  // the same, with no warning: a nested copy is meant to go with its scene
    };

protected:
    // From Awake: true when `self` is the instance; false when another one lives, in which case
    // `self`'s object has been destroyed and Awake should return at once.
    static bool Claim(T* self, Keep keep = Keep::AtTopLevel) {
        T* live = instance_.Get();
        GameObject& object = self->GetGameObject();
        if (live && live != self) {
            object.GetWorld().Destroy(&object);
            return false;
        }
        instance_ = self;
        if (!object.Parent()) {
            object.GetWorld().KeepAcrossScenes(&object);
        } else if (keep == Keep::AtTopLevel) {
            WarnSingleInstanceNested(self->TypeName());
        }
        return true;
    }
    // Makes `found` the instance (an on-demand lookup found one that has not woken yet).
    static void Adopt(T* found) { instance_ = found; }

private:
    static inline Handle<T> instance_;
};

}  // namespace engine
