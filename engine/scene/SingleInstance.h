// One shared instance of a component type in a world: the first one created wins and is kept
// across scene changes; a later copy removes its whole object as soon as it is created. The world
// keeps the instance. A component derives from SingleInstance<Itself> and calls Claim from its
// Awake.
#pragma once
#include <string>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/World.h"

namespace engine {

template <class T>
class SingleInstance {
public:
    // The live instance in `world`, or nullptr (a destroyed one counts as absent).
    static T* Instance(const World& world) {
        return static_cast<T*>(world.SingleInstanceOf(typeid(T)));
    }

    enum class Keep {
        AtTopLevel,      // kept across scenes; under a parent it lives with its scene (warned)
        OnlyAtTopLevel,  // the same, with no warning: a nested copy is meant to go with its scene
    };

protected:
    // From Awake: true when `self` is the instance; false when another one lives, in which case
    // `self`'s object has been destroyed and Awake should return at once.
    static bool Claim(T* self, Keep keep = Keep::AtTopLevel) {
        GameObject& object = self->GetGameObject();
        World& world = object.GetWorld();
        T* live = Instance(world);
        if (live && live != self) {
            world.Destroy(&object);
            return false;
        }
        world.SetSingleInstance(typeid(T), self);
        if (!object.Parent()) {
            object.GetWorld().KeepAcrossScenes(&object);
        } else if (keep == Keep::AtTopLevel) {
            Log::Warning("[" + self->TypeName() +
                         "] under another object it lives only as long as its scene");
        }
        return true;
    }
    // Makes `found` the instance of its world (an on-demand lookup found one that has not woken
    // yet).
    static void Adopt(T* found) {
        found->GetGameObject().GetWorld().SetSingleInstance(typeid(T), found);
    }
};

}  // namespace engine
