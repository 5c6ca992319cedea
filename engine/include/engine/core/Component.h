#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/Object.h"

namespace engine {

class SceneObject;
class Transform;
class SettingsVisitor;

// What the widget layer's walks ask of every component twice a frame, known without a cast: set
// by the constructors of the classes named, and so carried by everything derived from them.
enum class ComponentRole : uint8_t {
    None = 0,
    UIGraphic = 1,
    UIGridLayout = 2,
    UIScrollView = 4,
    Canvas = 8,
    UIRect = 16,
    UIButton = 32,
    UIAnimator = 64,
    UIText = 128,
};

// A part of a scene object: a behaviour, a collider, a sprite. Components are copied with their
// settings when a template is instantiated, so every concrete component is copyable.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& other) : Object(other), enabled_(other.enabled_), roles_(other.roles_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    SceneObject& Owner() const { return *owner_; }
    Transform& GetTransform() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    bool HasRole(ComponentRole role) const { return (roles_ & static_cast<uint8_t>(role)) != 0; }

    virtual std::string_view TypeName() const = 0;
    virtual std::unique_ptr<Component> Clone() const = 0;
    // Names the settings that the command line may override (--set Type.field=value) and the
    // references to other objects (v.Field("targetControl", targetControl)); Instantiate points
    // a copy's declared references into its own tree. A reference left undeclared keeps
    // pointing at the template.
    virtual void DeclareSettings(SettingsVisitor&) {}

protected:
    void AddRole(ComponentRole role) { roles_ = static_cast<uint8_t>(roles_ | static_cast<uint8_t>(role)); }

    friend class SceneObject;
    friend class Engine;
    // The object became live in the running world, or is leaving it for good.
    virtual void OnAttached() {}
    virtual void OnDetached() {}
    // Enabled-and-active changed; behaviours turn it into OnEnable/OnDisable.
    virtual void OnActiveChanged(bool /*activeAndEnabled*/) {}

private:
    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    uint8_t roles_ = 0;
};

}  // namespace engine

// Declares the type name and the copy used by templates; put it first in a component's body.
#define ENGINE_COMPONENT(Type)                                                                            \
public:                                                                                                   \
    static constexpr std::string_view StaticTypeName() { return #Type; }                                  \
    std::string_view TypeName() const override { return #Type; }                                          \
    std::unique_ptr<::engine::Component> Clone() const override { return std::make_unique<Type>(*this); } \
                                                                                                          \
private:
