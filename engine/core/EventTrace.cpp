/*
 * Writes each event as one line of JSON, with frame, time and event name first and the caller's
 * fields after them in the order given. Emit builds the whole line before handing it to the stream
 * and the observer, and does nothing when tracing is off.
 */
#include "engine/core/EventTrace.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine {

void EventTrace::AppendJsonString(std::string& out, std::string_view s) {
    out += '"';
    // Unsigned, so bytes of 0x80 and above do not turn negative and pass for control characters;
    // UTF-8 text goes through unchanged.
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

void EventTrace::AppendNumber(std::string& out, double v) {
    // JSON has no spelling for infinity or NaN.
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    // Shortest text that reads back as the same double: exact and the same on every machine.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    std::string_view text(buf, static_cast<size_t>(end - buf));
    out += text;
    // Keeps a double recognisable as one: 3 is written 3.0, while 0.5 and 1e+30 already show it.
    if (text.find_first_of(".eE") == std::string_view::npos) out += ".0";
}

void EventTrace::Emit(uint64_t frame, double time, std::string_view event,
                      std::initializer_list<Field> fields) {
    if (!Enabled()) return;
    std::string line;
    line.reserve(96);
    line += "{\"frame\":";
    line += std::to_string(frame);
    line += ",\"time\":";
    AppendNumber(line, time);
    line += ",\"event\":";
    AppendJsonString(line, event);
    for (const auto& f : fields) {
        line += ',';
        AppendJsonString(line, f.name);
        line += ':';
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, int64_t>) {
                    line += std::to_string(v);
                } else if constexpr (std::is_same_v<V, double>) {
                    AppendNumber(line, v);
                } else if constexpr (std::is_same_v<V, bool>) {
                    line += v ? "true" : "false";
                } else {
                    AppendJsonString(line, v);
                }
            },
            f.value);
    }
    line += '}';
    if (out_) {
        *out_ << line << '\n';
        out_->flush();
    }
    // The observer gets the line without the newline, even when there is no stream.
    if (observer_) observer_(line);
}

}  // namespace engine
