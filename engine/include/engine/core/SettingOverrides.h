#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;

// Overrides of component settings from the command line (`--set GameManager.testingNormalState=7`).
// Checked once against the known component types, then applied to every component of that
// type when it wakes, before its Awake, in every scene load and every copy of a template.
class SettingOverrides {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    // The component types whose settings may be overridden, by type name.
    void RegisterType(std::string typeName, Factory factory);
    template <class T>
    void RegisterType() {
        RegisterType(std::string(T::StaticTypeName()), [] { return std::make_unique<T>(); });
    }

    // "Type.field=value"; returns an error line when the name is unknown or the value does not
    // fit the setting's type.
    std::optional<std::string> Add(std::string_view assignment);

    void ApplyTo(Component& component) const;
    bool Empty() const { return overrides_.empty(); }

private:
    struct Override {
        std::string type;
        std::string field;
        std::string value;
    };
    std::map<std::string, Factory> types_;
    std::vector<Override> overrides_;
};

}  // namespace engine
