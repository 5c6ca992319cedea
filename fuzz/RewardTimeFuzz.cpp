// Feeds arbitrary text to the reader of the daily gift's stored time. A moment it reads is
// inside the calendar, and written again it reads back as the same moment.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "game/services/RewardTimeCodec.h"

namespace {

using VarnelGames::RewardTimeCodec;

[[noreturn]] void Broken(const char* what, std::string_view text) {
    std::fprintf(stderr, "reward time: %s: \"%.*s\"\n", what, static_cast<int>(text.size()), text.data());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<RewardTimeCodec::Moment> moment = RewardTimeCodec::Decode(text);
    if (!moment) return 0;
    if (moment->ticks < 1 || moment->ticks > RewardTimeCodec::kLastTick) Broken("outside the calendar", text);
    // The game writes UTC moments only; a local one is stored as its plain tick count.
    const std::string written =
        moment->utc ? RewardTimeCodec::EncodeUtc(moment->ticks) : std::to_string(moment->ticks);
    const std::optional<RewardTimeCodec::Moment> reread = RewardTimeCodec::Decode(written);
    if (!reread) Broken("its own rewrite is refused", written);
    if (reread->utc != moment->utc || reread->ticks != moment->ticks) {
        Broken("the rewrite reads back another moment", written);
    }
    if (moment->utc && written.front() != '-') Broken("a UTC moment is written without its sign", written);
    return 0;
}
