#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Listener.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

// How to reach the references inside a field a component can declare: a Ref<T>, a Listener,
// or a vector of either. Instantiating one needs T complete, so declare references in the .cpp.
template <class F>
struct RefSlots;

template <class T>
struct RefSlots<Ref<T>> {
    using Target = T;
    static size_t Count(Ref<T>&) { return 1; }
    static Ref<T>& At(Ref<T>& ref, size_t) { return ref; }
};

template <class T>
struct RefSlots<std::vector<Ref<T>>> {
    using Target = T;
    static size_t Count(std::vector<Ref<T>>& refs) { return refs.size(); }
    static Ref<T>& At(std::vector<Ref<T>>& refs, size_t i) { return refs[i]; }
};

template <class... Args>
struct RefSlots<Listener<Args...>> {
    using Target = Object;
    static size_t Count(Listener<Args...>&) { return 1; }
    static Ref<Object>& At(Listener<Args...>& l, size_t) { return l.target_; }
};

template <class... Args>
struct RefSlots<std::vector<Listener<Args...>>> {
    using Target = Object;
    static size_t Count(std::vector<Listener<Args...>>& ls) { return ls.size(); }
    static Ref<Object>& At(std::vector<Listener<Args...>>& ls, size_t i) { return ls[i].target_; }
};

// One declared reference field of a component, seen as engine objects whatever its type, so
// that the engine can point a template copy's references into the copy.
class RefField {
public:
    template <class F>
    static RefField Of(F& field) {
        using Slots = RefSlots<F>;
        using T = typename Slots::Target;
        RefField r;
        r.field_ = &field;
        r.count_ = [](void* f) { return Slots::Count(*static_cast<F*>(f)); };
        r.target_ = [](void* f, size_t i) -> Object* { return Slots::At(*static_cast<F*>(f), i).Get(); };
        r.retarget_ = [](void* f, size_t i, Object* object) {
            Slots::At(*static_cast<F*>(f), i) = Ref<T>(static_cast<T*>(object));
        };
        return r;
    }

    // References in the field: 1, or the length of a vector.
    size_t Count() const { return count_(field_); }
    // The live object the i-th reference names, or null.
    Object* Target(size_t i) const { return target_(field_, i); }
    // Points the i-th reference at `object`, which must be of the reference's type, as the copy
    // of its current target is.
    void Retarget(size_t i, Object* object) const { retarget_(field_, i, object); }

private:
    RefField() = default;
    void* field_ = nullptr;
    size_t (*count_)(void*) = nullptr;
    Object* (*target_)(void*, size_t) = nullptr;
    void (*retarget_)(void*, size_t, Object*) = nullptr;
};

}  // namespace engine
