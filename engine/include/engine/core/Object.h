#pragma once
#include <memory>

namespace engine {

class Object;

// Shared by an object and every weak reference to it; cleared when the object dies, so a
// reference that outlives its target reads empty instead of dangling.
struct LifeToken {
    Object* object = nullptr;
};

// Base of everything that can be destroyed while something else still refers to it: scene
// objects and their components.
class Object {
public:
    Object() : token_(std::make_shared<LifeToken>(LifeToken{this})) {}
    // A copy is a new object with a life of its own.
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { token_->object = nullptr; }

    bool IsAlive() const { return token_->object != nullptr; }
    const std::shared_ptr<LifeToken>& Token() const { return token_; }

private:
    friend class Engine;
    void MarkDead() { token_->object = nullptr; }

    std::shared_ptr<LifeToken> token_;
};

}  // namespace engine
