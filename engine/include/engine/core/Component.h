#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/ComponentTypes.h"
#include "engine/core/Object.h"

namespace engine {

class SceneObject;
class Transform;
class SettingsVisitor;

// A part of a scene object: a behaviour, a collider, a sprite. Components are copied with their
// settings when a template is instantiated, so every concrete component is copyable.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    SceneObject& Owner() const { return *owner_; }
    Transform& GetTransform() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Its object's first live T. Needs SceneObject.h where it is used; without it the use does
    // not compile (the object's class is named through the template, so it is looked at only then).
    template <class T, class Object = SceneObject>
    T* GetComponent() const {
        return owner_ ? static_cast<Object*>(owner_)->template GetComponent<T>() : nullptr;
    }

    // Which of the classes Ts (one to seven, each Component or derived from it) this component
    // is: bit i set for the i-th. With As, the one way components are told apart; as cheap as a
    // byte read once asked (see ComponentTypes).
    template <class... Ts>
    uint8_t Kinds() const;
    // This component as a T, or null when it is none.
    template <class T>
    T* As() {
        return const_cast<T*>(std::as_const(*this).template As<T>());
    }
    template <class T>
    const T* As() const {
        using Target = std::remove_cv_t<T>;
        return Kinds<Target>() ? static_cast<const Target*>(this) : nullptr;
    }

    virtual std::string_view TypeName() const = 0;
    virtual std::unique_ptr<Component> Clone() const = 0;
    // Names the settings that the command line may override (--set Type.field=value) and the
    // references to other objects (v.Field("targetControl", targetControl)); Instantiate points
    // a copy's declared references into its own tree. A reference left undeclared keeps
    // pointing at the template.
    virtual void DeclareSettings(SettingsVisitor&) {}

protected:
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
    template <class... Ts>
    uint8_t LearnKinds() const;

    // Its class's number, given when it is attached (a copy is attached afresh).
    uint16_t typeNumber_ = ComponentTypes::kUnknown;
};

template <class... Ts>
uint8_t Component::Kinds() const {
    static_assert(sizeof...(Ts) >= 1 && sizeof...(Ts) <= 7,
                  "one to seven classes: all eight bits say unlearnt");
    static_assert((std::is_base_of_v<Component, Ts> && ...),
                  "components are told apart by their own classes");
    static_assert((std::is_same_v<Ts, std::remove_cv_t<Ts>> && ...), "the classes themselves, not const");
    // Number 0 (kUnknown) never keeps an answer, so its byte always reads as not learnt.
    const uint8_t answer = std::atomic_ref<uint8_t>(ComponentTypes::answers<Ts...>.of[typeNumber_])
                               .load(std::memory_order_relaxed);
    if (answer != ComponentTypes::kUnlearnt) return answer;
    return LearnKinds<Ts...>();
}

template <class... Ts>
[[gnu::cold, gnu::noinline]] uint8_t Component::LearnKinds() const {
    uint8_t kinds = 0;
    uint8_t bit = 1;
    ((kinds = static_cast<uint8_t>(
          kinds | (std::is_same_v<Ts, Component> || dynamic_cast<const Ts*>(this) ? bit : 0)),
      bit = static_cast<uint8_t>(bit << 1)),
     ...);
    if (typeNumber_ != ComponentTypes::kUnknown) {
        std::atomic_ref<uint8_t>(ComponentTypes::answers<Ts...>.of[typeNumber_])
            .store(kinds, std::memory_order_relaxed);
    }
    return kinds;
}

}  // namespace engine

// Declares the type name and the copy used by templates; put it first in a component's body.
#define ENGINE_COMPONENT(Type)                                                                            \
public:                                                                                                   \
    static constexpr std::string_view StaticTypeName() { return #Type; }                                  \
    std::string_view TypeName() const override { return #Type; }                                          \
    std::unique_ptr<::engine::Component> Clone() const override { return std::make_unique<Type>(*this); } \
                                                                                                          \
private:
