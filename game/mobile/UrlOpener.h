#pragma once
#include <string>

namespace VarnelGames {

// The system's URL opener: hands a web address to the browser or the store app. The address
// usually comes from a setting, so only http and https addresses are handed over.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False when the address is refused or the system could not open it.
    virtual bool Open(const std::string& url) = 0;
};

}  // namespace VarnelGames
