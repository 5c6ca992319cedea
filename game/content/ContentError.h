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

    // "<file>:<line>: <field>: <message>", always on one line.
    std::string Format() const {
        std::string text = File + ":" + std::to_string(Line) + ": " + Field + ": " + Message;
        for (char& c : text) {
            if (c == '\n' || c == '\r') {
                c = ' ';
            }
        }
        return text;
    }
};

}  // namespace VarnelGames
