// One shared instance of a component type in a world: the first one created wins and is kept
// across scene changes; a later copy removes its whole object as soon as it is created. The world
// keeps the instance. A component derives from SingleInstance<Itself> and calls Claim from its
// Awake.
#pragma once
#include <string>
#include <typeinfo>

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
        GameObject& object = self->GetGameObject();
        World& world = object.GetWorld();
        T* live = Instance(world);
        if (live && live != self) {
            world.Destroy(&object);
            return false;
        }
        world.SetSingleInstance(typeid(T), self);
        if (object.Parent() && keep == Keep::AtTopLevel) object.SetParent(nullptr);
        if (!object.Parent()) world.KeepAcrossScenes(&object);
        return true;
    }
    // Makes `found` the instance of its world (an on-demand lookup found one that has not woken
    // yet).
    static void Adopt(T* found) {
        found->GetGameObject().GetWorld().SetSingleInstance(typeid(T), found);
    }
};

}  // namespace engine
