#pragma once

#include <cstdint>
#include <string>

namespace VarnelGames {

// What is wrong with a content file and where, for a person who edits it by hand.
struct ContentError {
    std::string File;
    uint32_t Line = 0;    // 1-based; 0 when the file itself could not be read
    uint32_t Column = 0;  // 1-based; 0 when unknown
    std::string Field;    // where in the data, as a path: "normal[2].MaxState" (records count from 0)
    std::string Message;  // what is wrong and what to do about it

    // "<file>:<line>: <field>: <message>", always on one line: a control byte from the file (in
    // a key, a value or a name) is shown as \xNN, so it can neither break the line nor drive
    // the terminal.
    std::string Format() const {
        return OneLine(File + ":" + std::to_string(Line) + ": " + Field + ": " + Message);
    }

    // `raw` with every control byte shown as \xNN.
    static std::string OneLine(const std::string& raw) {
        std::string text;
        text.reserve(raw.size());
        for (const char c : raw) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte == 0x7f) {
                static constexpr char hex[] = "0123456789abcdef";
                text += "\\x";
                text += hex[byte >> 4];
                text += hex[byte & 0xf];
            } else {
                text += c;
            }
        }
        return text;
    }
};

}  // namespace VarnelGames
