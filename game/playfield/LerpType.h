#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace VarnelGames {

// The easing curves a target can follow when it changes speed. Stage records store them by
// number, so the values are fixed: append new curves at the end, never renumber.
enum class LerpType : int32_t {
    Liner = 0,
    EaseInQuad = 1,
    EaseOutQuad = 2,
    EaseInOutQuad = 3,
    EaseInCubic = 4,
    EaseOutCubic = 5,
    EaseInOutCubic = 6,
    EaseInQuart = 7,
    EaseOutQuart = 8,
    EaseInOutQuart = 9,
    EaseInQuint = 10,
    EaseOutQuint = 11,
    EaseInOutQuint = 12,
};

// The curve names as written in content files, indexed by the curve's number.
inline constexpr std::array<std::string_view, 13> LerpTypeNames{
    "Liner",        "EaseInQuad",     "EaseOutQuad",    "EaseInOutQuad", "EaseInCubic",
    "EaseOutCubic", "EaseInOutCubic", "EaseInQuart",    "EaseOutQuart",  "EaseInOutQuart",
    "EaseInQuint",  "EaseOutQuint",   "EaseInOutQuint",
};

}  // namespace VarnelGames
