/*
 * Redirects the references inside a copied tree from the originals to their copies.
 * RemapReferences lets the component declare its settings to a visitor that ignores plain values
 * and looks up each reference's target. The map must be complete before this runs, or references
 * to later objects stay on the template.
 */
#include "core/CloneMap.h"

#include "engine/core/Component.h"
#include "engine/core/Settings.h"

namespace engine {

namespace {

// Sees a component's declared references and redirects those into the copied tree.
class ReferenceRemapper : public SettingsVisitor {
public:
    explicit ReferenceRemapper(const CloneMap& map) : map_(map) {}

    void Field(std::string_view, int&) override {}
    void Field(std::string_view, float&) override {}
    void Field(std::string_view, bool&) override {}
    void Field(std::string_view, std::string&) override {}

private:
    void References(std::string_view, const RefField& refs) override {
        for (size_t i = 0; i < refs.Count(); ++i) {
            // Null targets and targets outside the tree find no copy and are left alone.
            if (Object* copy = map_.CopyOf(refs.Target(i))) refs.Retarget(i, copy);
        }
    }

    const CloneMap& map_;
};

}  // namespace

Object* CloneMap::CopyOf(const Object* original) const {
    if (!original) return nullptr;
    auto it = map_.find(original);
    return it == map_.end() ? nullptr : it->second;
}

void CloneMap::RemapReferences(Component& copy) const {
    ReferenceRemapper remapper(*this);
    copy.DeclareSettings(remapper);
}

}  // namespace engine
