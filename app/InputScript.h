#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace whirlwood {

// A replay: the inputs of a run by frame, in the text form of --taps and --record:
//   FRAME tap X Y      a press and release of the pointer at view coordinates (0..1 from the
//                      bottom-left) within the frame
//   FRAME tap          the same in the middle of the screen
//   FRAME press X Y    the pointer going down there (and staying down)
//   FRAME move X Y     the held pointer moving there
//   FRAME release X Y  the pointer going up there
//   FRAME key NAME     a key going down ("o", "space", "escape", ...)
// '#' starts a comment; frames count from 0 at the start of the run. Inputs of one frame take
// effect in the order of their lines.
class InputScript {
public:
    // The most lines of an input file: a million is hours of recorded play, and as many of its
    // longest lines (a move with nine decimals a coordinate) fit in FileReader::kInputBytes with
    // room to spare. A file past either bound is refused before any of it is parsed.
    static constexpr size_t kMostLines = 1000000;

    // Empty and one error line ("FILE:LINE: what is wrong") when a line is malformed, or
    // ("FILE: what is wrong") when there are more than kMostLines lines.
    static std::optional<InputScript> Parse(const std::string& text, const std::string& fileName,
                                            std::string& error);
    static std::optional<InputScript> Load(const std::string& file, std::string& error);

    const std::vector<engine::InputEvent>* At(uint64_t frame) const;
    void Add(uint64_t frame, engine::InputEvent event) { events_[frame].push_back(std::move(event)); }
    size_t Count() const;

    static void Write(std::ostream& out, uint64_t frame, const engine::InputEvent& event);

private:
    std::map<uint64_t, std::vector<engine::InputEvent>> events_;
};

}  // namespace whirlwood
