#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Listener.h"
#include "engine/core/Ref.h"
#include "engine/core/RefField.h"

namespace engine {

// Walks what a component declares in DeclareSettings: its settings (values the command line
// may override by name) and its references to other objects (Ref<T>, Listener, and vectors of
// them), which a copy of a template points into the copy. References are never settings.
// The reference overloads need the referenced type complete: declare them in the .cpp.
class SettingsVisitor {
public:
    virtual ~SettingsVisitor() = default;
    virtual void Field(std::string_view name, int& value) = 0;
    virtual void Field(std::string_view name, float& value) = 0;
    virtual void Field(std::string_view name, bool& value) = 0;
    virtual void Field(std::string_view name, std::string& value) = 0;

    template <class T>
    void Field(std::string_view name, Ref<T>& ref) {
        References(name, RefField::Of(ref));
    }
    template <class T>
    void Field(std::string_view name, std::vector<Ref<T>>& refs) {
        References(name, RefField::Of(refs));
    }
    template <class... Args>
    void Field(std::string_view name, Listener<Args...>& listener) {
        References(name, RefField::Of(listener));
    }
    template <class... Args>
    void Field(std::string_view name, std::vector<Listener<Args...>>& listeners) {
        References(name, RefField::Of(listeners));
    }

protected:
    // Every reference field, whatever its type.
    virtual void References(std::string_view name, const RefField& refs) = 0;
};

}  // namespace engine
