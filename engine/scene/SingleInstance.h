// One shared instance of a component type for the whole run: the first one created wins and is
// kept across scene changes; a later copy removes its whole object as soon as it is created.
// A component derives from SingleInstance<Itself> and calls Claim from its Awake.
#pragma once
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/World.h"

namespace engine {

template <class T>
class SingleInstance {
public:
    // The live instance, or nullptr (a destroyed one counts as absent).
    static T* Instance() { return instance_.Get(); }

    enum class Keep {
        // Kept across scenes; one placed under a parent is moved to the top level first, since
        // its parent goes with the scene.
        AtTopLevel,
        // Kept only when placed at the top level: a nested copy is meant to go with its scene.
        OnlyAtTopLevel,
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
        if (object.Parent() && keep == Keep::AtTopLevel) object.SetParent(nullptr);
        if (!object.Parent()) object.GetWorld().KeepAcrossScenes(&object);
        return true;
    }
    // Makes `found` the instance (an on-demand lookup found one that has not woken yet).
    static void Adopt(T* found) { instance_ = found; }

private:
    static inline Handle<T> instance_;
};

}  // namespace engine
