#pragma once
#include <string>

#include "game/mobile/UrlOpener.h"

namespace VarnelGames {

// The URL opener on a desktop. In a window it hands the address to the system's browser; a
// headless run (and every test) opens nothing and only keeps the last address it was given.
class DesktopUrlOpener : public UrlOpener {
public:
    explicit DesktopUrlOpener(bool openInBrowser = false) : openInBrowser_(openInBrowser) {}

    bool Open(const std::string& url) override;

    // The last address handed over; refused ones are not kept.
    const std::string& LastUrl() const { return lastUrl_; }
    bool OpensInBrowser() const { return openInBrowser_; }

private:
    bool openInBrowser_;
    std::string lastUrl_;
};

}  // namespace VarnelGames
