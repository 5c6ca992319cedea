#pragma once
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace engine {
class Engine;

// The two ways a behaviour registers itself as the one instance of its kind.

// Long-lived services: the first instance wins. A later instance, created while the registered
// one is alive, destroys its own object at once and returns false; none of its later steps
// should run. The winner's object survives scene loads.
template <class T>
bool ClaimFirstInstance(Ref<T>& instance, T& self) {
    if (instance && instance.Get() != &self) {
        Engine::Current().DestroyNow(self.Owner());
        return false;
    }
    instance = Ref<T>(&self);
    Engine::Current().DontDestroyOnLoad(self.Owner());
    return true;
}

// Per-scene controllers: the newest instance wins. A still-living older one has its object
// destroyed at once, then the new one registers.
template <class T>
void ClaimNewestInstance(Ref<T>& instance, T& self) {
    if (T* older = instance.Get(); older && older != &self) Engine::Current().DestroyNow(older->Owner());
    instance = Ref<T>(&self);
}

// When an instance is destroyed: clears the registration only if it is still this one.
template <class T>
void ReleaseInstance(Ref<T>& instance, T& self) {
    if (instance.Identity() == &self) instance.Reset();
}

}  // namespace engine
