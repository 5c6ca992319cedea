/*
 * Parses the watch protocol incrementally: Feed appends each piece to a buffer, cuts off every
 * complete event and keeps the incomplete tail for the next call. The first malformed event sets
 * the problem, after which Feed returns nothing more.
 */
#include "crash/SaveWatchStream.h"

#include <charconv>

namespace crash {

namespace {
constexpr size_t kHeader = 9;  // "B" and eight hex digits
}

std::vector<SaveEvent> SaveWatchStream::Feed(std::string_view piece) {
    std::vector<SaveEvent> events;
    if (problem_) return events;
    buffer_.append(piece);
    size_t at = 0;
    while (at < buffer_.size()) {
        const char kind = buffer_[at];
        if (kind == 'E' || kind == 'S') {
            // Breaking here leaves the position at the event's start, so its first byte waits for
            // the rest.
            if (buffer_.size() - at < 2) break;
            const char flag = buffer_[at + 1];
            if (kind == 'E' && flag != '0' && flag != '1') {
                problem_ = std::string("an end of save marked '") + flag + "'";
                break;
            }
            if (kind == 'S' && (flag < '1' || flag > '3')) {
                problem_ = std::string("a step of save numbered '") + flag + "'";
                break;
            }
            if (kind == 'E') {
                events.push_back({SaveEvent::Kind::Ends, {}, 0, flag == '1'});
            } else {
                events.push_back({SaveEvent::Kind::Step, {}, flag - '0', false});
            }
            at += 2;
        } else if (kind == 'B') {
            if (buffer_.size() - at < kHeader) break;
            size_t length = 0;
            const char* digits = buffer_.data() + at + 1;
            const auto [end, error] = std::from_chars(digits, digits + 8, length, 16);
            // All eight digits must be consumed. "B0000000c" gives length 12, so the event takes 9
            // + 12 = 21 bytes.
            if (error != std::errc() || end != digits + 8) {
                problem_ = "a save's length that is no number";
                break;
            }
            // The header is known to be present, so this subtraction cannot wrap below zero.
            if (buffer_.size() - at - kHeader < length) break;
            events.push_back({SaveEvent::Kind::Begins, buffer_.substr(at + kHeader, length), 0, false});
            at += kHeader + length;
        } else {
            problem_ = std::string("an event of unknown kind '") + kind + "'";
            break;
        }
    }
    buffer_.erase(0, at);
    return events;
}

}  // namespace crash
