/*
 * Decides whether a string is a web address by its length, its bytes and its opening, in that
 * order, without parsing the rest.
 */
#include "game/mobile/WebUrl.h"

#include <cctype>
#include <cstddef>

namespace VarnelGames {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool IsWebUrl(std::string_view url) {
    if (url.size() > kLongestWebUrl) return false;
    for (char c : url) {
        // Without the unsigned cast, bytes from 0x80 up could be negative and be refused as
        // control characters.
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return false;
    }
    std::string_view rest;
    if (StartsWithNoCase(url, "https://")) {
        rest = url.substr(8);
    } else if (StartsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    // A host comes first: "http:///etc/passwd" and "https://" name none.
    return !rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#';
}

}  // namespace VarnelGames
