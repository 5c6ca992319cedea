#pragma once
#include <unordered_map>

#include "engine/core/Object.h"

namespace engine {

class Component;

// Maps the objects of a template tree to their counterparts in a copy, so that references a
// template holds into its own tree point into each copy.
class CloneMap {
public:
    void Add(const Object* original, Object* copy) { map_[original] = copy; }
    // The copy of `original`, or null when it lies outside the copied tree.
    Object* CopyOf(const Object* original) const;
    // Points every reference that `copy` declares (DeclareSettings) at the copy of its target;
    // references to objects outside the copied tree stay as they are.
    void RemapReferences(Component& copy) const;

private:
    std::unordered_map<const Object*, Object*> map_;
};

}  // namespace engine
