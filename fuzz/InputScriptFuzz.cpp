// Feeds arbitrary text to the reader of input files (--taps). A script it takes, written again
// input by input as --record writes it and read back, gives the same inputs in the same order;
// a script it refuses is refused in one short line of plain text that names the file and the line.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

#include "app/InputScript.h"

namespace {

using whirlwood::InputScript;

[[noreturn]] void Broken(const std::string& what) {
    std::fprintf(stderr, "input script: %s\n", what.c_str());
    std::abort();
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The frame numbers the script's lines begin with, so that every frame it holds can be asked for
// (the script has no list of its frames).
std::set<uint64_t> FramesNamed(std::string_view text) {
    std::set<uint64_t> frames;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        line = line.substr(0, line.find('#'));
        size_t at = 0;
        while (at < line.size() && IsSpace(line[at])) ++at;
        uint64_t frame = 0;
        bool digits = false;
        for (; at < line.size() && line[at] >= '0' && line[at] <= '9'; ++at) {
            frame = frame * 10 + static_cast<uint64_t>(line[at] - '0');
            digits = true;
        }
        if (digits) frames.insert(frame);
    }
    return frames;
}

bool Same(const engine::InputEvent& a, const engine::InputEvent& b) {
    return a.kind == b.kind && a.viewPoint.x == b.viewPoint.x && a.viewPoint.y == b.viewPoint.y &&
           a.key == b.key;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<InputScript> script = InputScript::Parse(text, "taps.txt", error);
    if (!script) {
        if (error.rfind("taps.txt:", 0) != 0) Broken("an error that does not name the file: " + error);
        // The line goes to the terminal: no byte of the file may cut it, break it or drive the
        // terminal, and a long word of the file is not repeated whole.
        for (const char c : error) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte == 0x7f) Broken("an error with control byte " + std::to_string(byte));
        }
        if (error.size() > 300) Broken("an error of " + std::to_string(error.size()) + " bytes");
        return 0;
    }
    const std::set<uint64_t> frames = FramesNamed(text);
    std::ostringstream written;
    size_t seen = 0;
    for (const uint64_t frame : frames) {
        if (const auto* events = script->At(frame)) {
            for (const engine::InputEvent& event : *events) {
                if (!std::isfinite(event.viewPoint.x) || !std::isfinite(event.viewPoint.y)) {
                    Broken("a point that is not a number");
                }
                InputScript::Write(written, frame, event);
                ++seen;
            }
        }
    }
    if (seen != script->Count()) Broken("inputs at frames that no line names");
    std::string again;
    const std::optional<InputScript> reread = InputScript::Parse(written.str(), "record.txt", again);
    if (!reread) Broken("its own recording is refused: " + again + "\n" + written.str());
    if (reread->Count() != script->Count()) Broken("the recording holds another number of inputs");
    for (const uint64_t frame : frames) {
        const auto* before = script->At(frame);
        const auto* after = reread->At(frame);
        if (!before) continue;
        if (!after || after->size() != before->size()) Broken("the recording moves inputs to other frames");
        for (size_t i = 0; i < before->size(); ++i) {
            if (!Same((*before)[i], (*after)[i])) Broken("the recording changes an input:\n" + written.str());
        }
    }
    return 0;
}
