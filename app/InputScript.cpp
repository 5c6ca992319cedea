/*
 * Reads recorded or handwritten input, one event a line, into lists kept by frame number, and
 * writes events back in the same form. Load fetches the file's text and hands it to Parse, which
 * stops at the first bad line with an error naming the file and line. During play, At looks up a
 * frame's events. Write produces lines that Parse accepts, so a recorded run can be fed in again.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/platform/FileReader.h"

namespace whirlwood {

namespace {

// The whole word must be one finite number: "0.5x" stops short of the end, while "nan", "inf" and
// an overflowing "1e999" fail the finite check. An empty word needs its own test, because strtof
// then stops at the start, which is also the end. `out` is overwritten even on failure.
bool ParseFloat(const std::string& s, float& out) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

struct PointerWord {
    const char* word;
    engine::InputEvent::Kind kind;
};
// The pointer inputs that must say where.
constexpr PointerWord kPlacedPointer[] = {{"press", engine::InputEvent::Kind::Press},
                                          {"move", engine::InputEvent::Kind::Move},
                                          {"release", engine::InputEvent::Kind::Release}};

// A word of the file quoted in an error line, which goes to the terminal: a control byte is shown
// as \xHH, so that it neither cuts nor breaks the line nor drives the terminal, and a long word
// is cut short.
std::string Quoted(const std::string& word) {
    // Counted in bytes of the word, not of the output, where an escaped byte takes four
    // characters.
    constexpr size_t most = 32;
    static constexpr char hex[] = "0123456789abcdef";
    std::string out = "'";
    for (size_t i = 0; i < word.size() && i < most; ++i) {
        const auto byte = static_cast<unsigned char>(word[i]);
        if (byte < 0x20 || byte == 0x7f) {
            // The high half of the byte picks the first digit and the low half the second: byte
            // 0x1b comes out as \x1b.
            out += {'\\', 'x', hex[byte >> 4], hex[byte & 0xf]};
        } else {
            out += word[i];
        }
    }
    return out + (word.size() > most ? "...'" : "'");
}

// Every kind outside the table gives "tap", keys included, so Write must deal with keys before it
// calls this.
const char* WordOf(engine::InputEvent::Kind kind) {
    for (const auto& p : kPlacedPointer) {
        if (p.kind == kind) return p.word;
    }
    return "tap";
}

}  // namespace

std::optional<InputScript> InputScript::Parse(const std::string& text, const std::string& fileName,
                                              std::string& error) {
    // Counted before anything is parsed: ten million lines would otherwise take gigabytes.
    const auto lineCount = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    // Newlines are counted, so a last line without one is not included in the number.
    if (lineCount > kMostLines) {
        error = fileName + ": the input file has " + std::to_string(lineCount) + " lines, more than " +
                std::to_string(kMostLines) + " lines an input file may have";
        return std::nullopt;
    }
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Blank and comment lines count as well, so that the number in an error matches what an
        // editor shows.
        ++number;
        // A comment may follow an input on its line. The cut is made before the words are split,
        // so no word, a key's name included, can hold a '#'.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        // Fills `error` and gives back the empty result, so each check below can refuse the line
        // in a single return.
        auto fail = [&](const std::string& what) {
            error = fileName + ":" + std::to_string(number) + ": " + what +
                    " (expected 'FRAME tap [X Y]', 'FRAME press|move|release X Y' or 'FRAME key NAME')";
            return std::nullopt;
        };
        uint64_t frame = 0;
        auto [end, ec] = std::from_chars(w[0].data(), w[0].data() + w[0].size(), frame);
        // Both tests are needed: from_chars reports an error for "-1" or a number too big for 64
        // bits, but accepts the 12 of "12x" and only shows by `end` that something was left over.
        if (ec != std::errc() || end != w[0].data() + w[0].size())
            return fail(Quoted(w[0]) + " is not a frame number");
        if (w.size() < 2) return fail("no input after the frame number");
        engine::InputEvent e;
        const PointerWord* placed = nullptr;
        for (const auto& p : kPlacedPointer) {
            if (w[1] == p.word) placed = &p;
        }
        if (placed) {
            e.kind = placed->kind;
            // The four words are the frame, the input's name, X and Y.
            if (w.size() != 4) return fail(std::string("a ") + placed->word + " takes two coordinates");
            if (!ParseFloat(w[2], e.viewPoint.x) || !ParseFloat(w[3], e.viewPoint.y)) {
                return fail(std::string("the ") + placed->word + "'s coordinates are not numbers");
            }
        } else if (w[1] == "tap") {
            e.kind = engine::InputEvent::Kind::Tap;
            // A tap with two words keeps the view point a new InputEvent starts with; three words,
            // a lone X, are refused below.
            if (w.size() == 4) {
                if (!ParseFloat(w[2], e.viewPoint.x) || !ParseFloat(w[3], e.viewPoint.y)) {
                    return fail("the tap's coordinates are not numbers");
                }
            } else if (w.size() != 2) {
                return fail("a tap takes no coordinates or two");
            }
        } else if (w[1] == "key") {
            if (w.size() != 3) return fail("a key takes one name");
            e.kind = engine::InputEvent::Kind::Key;
            e.key = w[2];
        } else {
            return fail("unknown input " + Quoted(w[1]));
        }
        script.Add(frame, std::move(e));
    }
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& file, std::string& error) {
    // Whole and only a regular file: a folder, a FIFO or a device is refused, never read as an
    // empty script or waited on.
    std::string text;
    std::string reason;
    // kInputBytes is the size limit passed to the reader; Parse's limit on lines comes on top of
    // it.
    switch (engine::FileReader::Read(file, engine::FileReader::kInputBytes, text, reason)) {
        case engine::FileReader::Status::Read:
            return Parse(text, file, error);
        case engine::FileReader::Status::Missing:
            error = file + ": no such input file";
            return std::nullopt;
        case engine::FileReader::Status::TooLarge:
            error = file + ": the input file is too large (" + reason + ")";
            return std::nullopt;
        case engine::FileReader::Status::Unreadable:
            // Leaves the switch for the general error after it, which passes on the reader's
            // reason.
            break;
    }
    error = file + ": cannot read the input file (" + reason + ")";
    return std::nullopt;
}

// Null when the frame has no input. The list still belongs to the script, so the pointer must not
// outlive it.
const std::vector<engine::InputEvent>* InputScript::At(uint64_t frame) const {
    auto it = events_.find(frame);
    return it == events_.end() ? nullptr : &it->second;
}

// Counts events, not frames: two taps in frame 10 and a key in frame 12 make 3.
size_t InputScript::Count() const {
    size_t n = 0;
    for (const auto& [frame, list] : events_) n += list.size();
    return n;
}

// Frame 120 with a tap in the middle of the view becomes "120 tap 0.5 0.5". A tap is written with
// its coordinates even if the script it came from gave none.
void InputScript::Write(std::ostream& out, uint64_t frame, const engine::InputEvent& event) {
    if (event.kind == engine::InputEvent::Kind::Key) {
        out << frame << " key " << event.key << '\n';
        return;
    }
    // Nine decimals: the replay lands on the same view point the game saw.
    char buf[96];
    // %.9g gives nine significant digits, enough for any float to read back as the same value:
    // 0.1f is written as 0.100000001. The longest line, with a 20-digit frame and two signed
    // exponents, stays well within the buffer.
    std::snprintf(buf, sizeof buf, "%llu %s %.9g %.9g\n", static_cast<unsigned long long>(frame),
                  WordOf(event.kind), static_cast<double>(event.viewPoint.x),
                  static_cast<double>(event.viewPoint.y));
    out << buf;
}

}  // namespace whirlwood
