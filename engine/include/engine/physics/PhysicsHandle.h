#pragma once

namespace engine::detail {

// A body or a shape of the physics library as the physics classes hold it, in headers that name
// none of the library's types: an address and nothing more. Only the physics sources put one in
// and take it out (Box2DBridge.h), as the type it was put in as; `Tag` keeps a body's handle
// from being taken for a shape's. Empty, and false, by default.
template <typename Tag>
class PhysicsHandle {
public:
    PhysicsHandle() = default;
    template <typename T>
    static PhysicsHandle Of(T* object) {
        PhysicsHandle handle;
        handle.object_ = object;
        return handle;
    }
    template <typename T>
    T* As() const {
        return static_cast<T*>(object_);
    }
    explicit operator bool() const { return object_ != nullptr; }
    bool operator==(const PhysicsHandle&) const = default;

private:
    void* object_ = nullptr;
};

using BodyHandle = PhysicsHandle<struct BodyTag>;
using ShapeHandle = PhysicsHandle<struct ShapeTag>;
// The library's world itself, which PhysicsWorld owns; defined in Box2DBridge.h.
struct PhysicsSpace;

}  // namespace engine::detail
