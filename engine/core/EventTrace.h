#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The event trace of a run: one JSON object per line, written as the event happens. Every line
// carries the frame and game time; the same seed, content and input give the same bytes.
class EventTrace {
public:
    using Value = std::variant<int64_t, double, bool, std::string>;
    struct Field {
        std::string_view name;
        Value value;
        Field(std::string_view n, int v) : name(n), value(static_cast<int64_t>(v)) {}
        Field(std::string_view n, int64_t v) : name(n), value(v) {}
        Field(std::string_view n, float v) : name(n), value(static_cast<double>(v)) {}
        Field(std::string_view n, double v) : name(n), value(v) {}
        Field(std::string_view n, bool v) : name(n), value(v) {}
        Field(std::string_view n, const char* v) : name(n), value(std::string(v)) {}
        Field(std::string_view n, std::string v) : name(n), value(std::move(v)) {}
    };

    // No sink: events cost nothing.
    void SetSink(std::ostream* out) { out_ = out; }
    bool Enabled() const { return out_ != nullptr || observer_ != nullptr; }
    // Also hands each finished line to an observer (tests read the trace this way).
    void SetObserver(std::function<void(const std::string&)> observer) { observer_ = std::move(observer); }

    void Emit(uint64_t frame, double time, std::string_view event, std::initializer_list<Field> fields);

    static void AppendJsonString(std::string& out, std::string_view s);
    static void AppendNumber(std::string& out, double v);

private:
    std::ostream* out_ = nullptr;
    std::function<void(const std::string&)> observer_;
};

}  // namespace engine
