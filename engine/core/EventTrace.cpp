#include "engine/core/EventTrace.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ostream>

namespace engine {

namespace {

// How many bytes of a well-formed UTF-8 sequence start at s[i] (0 when none does), and in
// `span` how many bytes the replacement stands for: the longest start of a sequence that could
// still have been well formed, at least one byte (the Unicode Standard's "maximal subpart").
size_t WellFormedAt(std::string_view s, size_t i, size_t& span) {
    const auto lead = static_cast<unsigned char>(s[i]);
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        span = 1;
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        const auto next = i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0;
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) {
            span = k;
            return 0;
        }
    }
    span = length;
    return length;
}

std::filesystem::path Resolved(const std::filesystem::path& p) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(p, error);
    if (error) absolute = p;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, error);
    return error ? absolute.lexically_normal() : resolved;
}

}  // namespace

std::string EventTrace::RelativePath(const std::filesystem::path& file, const std::filesystem::path& folder) {
    const std::filesystem::path relative = Resolved(file).lexically_relative(Resolved(folder));
    return relative.empty() ? Resolved(file).generic_string() : relative.generic_string();
}

void EventTrace::AppendJsonString(std::string& out, std::string_view s) {
    out += '"';
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            // Paths and names from outside need not be UTF-8, and a trace line must stay JSON.
            size_t span = 0;
            if (WellFormedAt(s, i, span) > 0) {
                out.append(s.substr(i, span));
            } else {
                out += "\\ufffd";
            }
            i += span;
            continue;
        }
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
        ++i;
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
