/*
 * Checks textual setting assignments when they are added and writes them into components later.
 * Add splits the text, builds a throwaway component from the registered factory and passes a
 * FieldSetter in check mode to its DeclareSettings; ApplyTo passes one in write mode to the real
 * component. Both modes share the same parsers, so a value is judged alike each time. Types have
 * to be registered before Add names them, and errors come back only from Add.
 */
#include "engine/core/SettingOverrides.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/Component.h"
#include "engine/core/Settings.h"

namespace engine {

namespace {

std::optional<int> ParseInt(const std::string& s) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Parsing stops at the first character that does not fit: "7x" yields 7 with the end at 'x',
    // so the end must be the string's end. Overflow arrives through ec.
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

std::optional<float> ParseFloat(const std::string& s) {
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    // strtof reports a range error such as "1e99" only through errno and never clears it, so an
    // old error would reject a good value. "inf" and "nan" parse without error, hence the isfinite
    // test.
    errno = 0;
    float v = std::strtof(s.c_str(), &end);
    if (errno != 0 || end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<bool> ParseBool(const std::string& s) {
    if (s == "true" || s == "1") return true;
    if (s == "false" || s == "0") return false;
    return std::nullopt;
}

// Finds one field by name and either checks or writes the value.
class FieldSetter : public SettingsVisitor {
public:
    FieldSetter(std::string_view field, const std::string& value, bool write)
        : field_(field), value_(value), write_(write) {}

    void Field(std::string_view name, int& v) override { Visit(name, "an integer", ParseInt(value_), v); }
    void Field(std::string_view name, float& v) override { Visit(name, "a number", ParseFloat(value_), v); }
    void Field(std::string_view name, bool& v) override {
        Visit(name, "true or false", ParseBool(value_), v);
    }
    void Field(std::string_view name, std::string& v) override {
        // Text always fits, even when empty.
        Visit(name, "text", std::optional(value_), v);
    }

    bool found = false;
    bool reference = false;
    std::string expected;
    bool fits = false;

private:
    // A reference names another object of the scene: nothing the command line can give.
    void References(std::string_view name, const RefField&) override {
        if (name != field_ || found) return;
        found = true;
        reference = true;
    }

    template <class T>
    void Visit(std::string_view name, const char* kind, std::optional<T> parsed, T& target) {
        if (name != field_ || found) return;
        found = true;
        expected = kind;
        fits = parsed.has_value();
        if (fits && write_) target = *parsed;
    }

    std::string_view field_;
    // Held by reference, so the string must outlive the setter.
    const std::string& value_;
    bool write_;
};

}  // namespace

void SettingOverrides::RegisterType(std::string typeName, Factory factory) {
    // Registering a name again replaces its factory.
    types_[std::move(typeName)] = std::move(factory);
}

std::optional<std::string> SettingOverrides::Add(std::string_view assignment) {
    auto eq = assignment.find('=');
    auto dot = assignment.find('.');
    // The first '=' and first '.' count, so "A.b=1.5" splits at 1 and 3 and keeps "1.5" whole,
    // while "A=1.5" fails because its dot follows the '='. Empty type or field names are refused;
    // an empty value passes here.
    if (eq == std::string_view::npos || dot == std::string_view::npos || dot > eq || dot == 0 ||
        dot + 1 == eq) {
        return "--set expects NAME=VALUE with NAME like GameManager.testingNormalState, got '" +
               std::string(assignment) + "'";
    }
    Override o{std::string(assignment.substr(0, dot)), std::string(assignment.substr(dot + 1, eq - dot - 1)),
               std::string(assignment.substr(eq + 1))};
    auto type = types_.find(o.type);
    if (type == types_.end()) {
        return "--set " + o.type + "." + o.field + ": no scene object has a component named '" + o.type + "'";
    }
    // The probe only declares its fields and dies on return.
    auto probe = type->second();
    FieldSetter check(o.field, o.value, false);
    probe->DeclareSettings(check);
    if (!check.found)
        return "--set " + o.type + "." + o.field + ": " + o.type + " has no setting '" + o.field + "'";
    if (check.reference) {
        return "--set " + o.type + "." + o.field + ": '" + o.field +
               "' refers to another object; it is not a setting that can be set from the command line";
    }
    if (!check.fits) {
        return "--set " + o.type + "." + o.field + ": '" + o.value + "' is not " + check.expected;
    }
    overrides_.push_back(std::move(o));
    return std::nullopt;
}

void SettingOverrides::ApplyTo(Component& component) const {
    // Applied in the order added, so when the same setting was given twice the later value stands.
    for (const auto& o : overrides_) {
        if (o.type != component.TypeName()) continue;
        FieldSetter set(o.field, o.value, true);
        component.DeclareSettings(set);
    }
}

}  // namespace engine
