#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace engine {

// One named value of a trace event (EventTrace::Emit), on its own so that whoever emits events
// need not see the trace's writer.
using TraceValue = std::variant<int64_t, double, bool, std::string>;
struct TraceField {
    std::string_view name;
    TraceValue value;
    TraceField(std::string_view n, int v) : name(n), value(static_cast<int64_t>(v)) {}
    TraceField(std::string_view n, int64_t v) : name(n), value(v) {}
    TraceField(std::string_view n, float v) : name(n), value(static_cast<double>(v)) {}
    TraceField(std::string_view n, double v) : name(n), value(v) {}
    TraceField(std::string_view n, bool v) : name(n), value(v) {}
    TraceField(std::string_view n, const char* v) : name(n), value(std::string(v)) {}
    TraceField(std::string_view n, std::string v) : name(n), value(std::move(v)) {}
};

}  // namespace engine
