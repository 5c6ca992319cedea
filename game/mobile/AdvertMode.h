#pragma once
#include <optional>
#include <string_view>

namespace VarnelGames {

// How the desktop stand-in's adverts behave, chosen with --ads.
enum class AdvertMode {
    Ready,  // every advert is ready; a rewarded advert plays to its end
    Never,  // no advert is ever ready
    Close,  // rewarded adverts are ready, and the player closes each before its end
};

// "ready", "never" or "close"; empty for anything else.
std::optional<AdvertMode> ParseAdvertMode(std::string_view name);
const char* AdvertModeName(AdvertMode mode);

}  // namespace VarnelGames
