#pragma once
#include <string_view>

namespace VarnelGames {

// An address the URL opener may hand over: http:// or https:// (in any case), a host, and no
// space or control character anywhere; at most kLongestWebUrl bytes. Anything else (file:,
// javascript:, a bare path, a command line) is refused.
bool IsWebUrl(std::string_view url);

inline constexpr size_t kLongestWebUrl = 2048;

}  // namespace VarnelGames
