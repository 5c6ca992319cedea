#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/TraceField.h"

namespace engine {

// The event trace of a run: one JSON object per line, written as the event happens. Every line
// carries the frame and game time; the same seed, content and input give the same bytes.
class EventTrace {
public:
    using Value = TraceValue;
    using Field = TraceField;

    // No sink: events cost nothing.
    void SetSink(std::ostream* out) { out_ = out; }
    bool Enabled() const { return out_ != nullptr || observer_ != nullptr; }
    // Also hands each finished line to an observer (tests read the trace this way).
    void SetObserver(std::function<void(const std::string&)> observer) { observer_ = std::move(observer); }

    void Emit(uint64_t frame, double time, std::string_view event, std::initializer_list<Field> fields);

    // A JSON string of `s`. Text from outside (paths, names) need not be UTF-8: each ill-formed
    // part of it, as the Unicode Standard bounds it (a maximal subpart), becomes \ufffd, so that
    // every line parses; well-formed UTF-8 is kept as it is.
    static void AppendJsonString(std::string& out, std::string_view s);
    static void AppendNumber(std::string& out, double v);
    // `file` as the trace names it: relative to `folder` (links resolved in both), with '/'
    // between its parts and ".." where it lies outside, so that the same run gives the same
    // trace wherever its folder lies.
    static std::string RelativePath(const std::filesystem::path& file, const std::filesystem::path& folder);

private:
    std::ostream* out_ = nullptr;
    std::function<void(const std::string&)> observer_;
};

}  // namespace engine
