#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace crash {

// What the game tells of its saves on the watch socket (see app/SaveWatch.h): a save begins
// with the bytes it writes, finishes its steps one by one, and ends, landed or not. The game
// waits for an answer to each.
struct SaveEvent {
    enum class Kind { Begins, Step, Ends };
    Kind kind = Kind::Begins;
    std::string bytes;     // Begins: what the save writes
    int step = 0;          // Step: 1 temporary file written, 2 backup kept, 3 file replaced
    bool written = false;  // Ends: whether it landed
};

// Cuts the socket's byte stream into events; the stream may arrive in pieces of any size.
class SaveWatchStream {
public:
    // Takes the next piece; answers the events it completed, oldest first.
    std::vector<SaveEvent> Feed(std::string_view piece);
    // Something that is no event at all came in; the stream is useless after it.
    const std::optional<std::string>& Problem() const { return problem_; }
    // Bytes of an event cut short (the process died while sending): not an event.
    size_t Unfinished() const { return buffer_.size(); }

private:
    std::string buffer_;
    std::optional<std::string> problem_;
};

}  // namespace crash
