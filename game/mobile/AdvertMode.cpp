/*
 * Converts advert modes to and from their option words; both functions must keep the same
 * spellings for a name to survive the round trip.
 */
#include "game/mobile/AdvertMode.h"

namespace VarnelGames {

// The match is exact, case included: "Ready" gives nothing.
std::optional<AdvertMode> ParseAdvertMode(std::string_view name) {
    if (name == "ready") return AdvertMode::Ready;
    if (name == "never") return AdvertMode::Never;
    if (name == "close") return AdvertMode::Close;
    return std::nullopt;
}

const char* AdvertModeName(AdvertMode mode) {
    switch (mode) {
        case AdvertMode::Ready:
            return "ready";
        case AdvertMode::Never:
            return "never";
        case AdvertMode::Close:
            return "close";
    }
    return "ready";
}

}  // namespace VarnelGames
