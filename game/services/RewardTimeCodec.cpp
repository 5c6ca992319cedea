/*
 * Packs a tick count and a UTC flag into one 64-bit number kept as decimal text, and unpacks it
 * again. EncodeUtc sets the top bit; Decode parses strictly through ParseInt64, then checks bit 62
 * and the tick range before it returns a moment.
 */
#include "game/services/RewardTimeCodec.h"

#include <charconv>

namespace VarnelGames {

namespace {

constexpr uint64_t kUtcBit = uint64_t{1} << 63;
constexpr uint64_t kCarryBit = uint64_t{1} << 62;
constexpr uint64_t kTickBits = kCarryBit - 1;  // bits 0-61

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::optional<int64_t> ParseInt64(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    // std::from_chars accepts a minus sign but no plus, so the plus is taken off here.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    // After a '+' only digits: "+-5" is no number.
    if (text.empty() || (text.front() == '-' ? text.size() < 2 || text[1] < '0' || text[1] > '9'
                                             : text.front() < '0' || text.front() > '9')) {
        return std::nullopt;
    }
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    // A number too large for 64 bits gives an error, and "12x" stops short of the end; both are
    // refused.
    if (error != std::errc() || at != end) return std::nullopt;
    return value;
}

}  // namespace

std::string RewardTimeCodec::EncodeUtc(int64_t utcTicks) {
    uint64_t u = static_cast<uint64_t>(utcTicks);
    // A count of -1 becomes 2^62 - 1, which Decode refuses as past kLastTick.
    if (utcTicks < 0) u = static_cast<uint64_t>(utcTicks + static_cast<int64_t>(kCarryBit));
    return std::to_string(static_cast<int64_t>(u | kUtcBit));
}

std::optional<RewardTimeCodec::Moment> RewardTimeCodec::Decode(std::string_view text) {
    std::optional<int64_t> value = ParseInt64(text);
    if (!value) return std::nullopt;
    const uint64_t v = static_cast<uint64_t>(*value);
    if ((v & kCarryBit) != 0) return std::nullopt;
    const int64_t ticks = static_cast<int64_t>(v & kTickBits);
    if (ticks == 0 || ticks > kLastTick) return std::nullopt;
    return Moment{(v & kUtcBit) != 0, ticks};
}

}  // namespace VarnelGames
