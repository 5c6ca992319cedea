#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace engine {

// dynamic_cast<To*>(from), remembered per dynamic type, for the engine's modules (GetModule);
// components are told apart by Component::As. A module is looked up by its class often (the
// widget layer by every widget that asks where it lies), and a dynamic_cast that fails walks
// the class tree and compares type names each time. Here the
// answer for each dynamic type, the cast's pointer adjustment or "not one", is kept after the
// first time, per target type and per thread, in a small table keyed by the type_info's address
// (read from the vtable, no call); a type pushed out of the table is simply asked again. Only for
// classes that appear once in the object's class tree, as every engine and game class does.
template <class To, class From>
To* FastCast(From* from) {
    static_assert(std::is_polymorphic_v<From>);
    if (!from) return nullptr;
    using Target = std::remove_cv_t<To>;
    struct Slot {
        const std::type_info* type;
        std::ptrdiff_t offset;  // kNotOne when the type is no To
    };
    constexpr std::ptrdiff_t kNotOne = PTRDIFF_MIN;
    // Two ways per set: a game has a few dozen component types, and three in one set are rare.
    constexpr std::size_t kSets = 64;
    static thread_local Slot sets[kSets][2];

    const std::type_info* type = &typeid(*from);
    const std::uintptr_t key = reinterpret_cast<std::uintptr_t>(type);
    Slot* set = sets[((key >> 3) * 0x9e3779b97f4a7c15ull) >> 58];
    auto* base = reinterpret_cast<const volatile char*>(from);
    if (set[0].type != type) {
        if (set[1].type == type) {
            std::swap(set[0], set[1]);
        } else {
            auto* to = dynamic_cast<const volatile Target*>(from);
            set[1] = set[0];
            set[0] = {type, to ? reinterpret_cast<const volatile char*>(to) - base : kNotOne};
        }
    }
    const Slot& slot = set[0];
    if (slot.offset == kNotOne) return nullptr;
    return const_cast<To*>(reinterpret_cast<const volatile To*>(base + slot.offset));
}

}  // namespace engine
