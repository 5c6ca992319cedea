#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include "game/mobile/UrlOpener.h"

namespace VarnelGames {

// The URL opener on a desktop. In a window it hands the address to the system's browser; a
// headless run (and every test) opens nothing. Where nothing opens the address, a notice (a
// ScreenNotice) says so and shows it, and a window puts it on the clipboard.
class DesktopUrlOpener : public UrlOpener {
public:
    explicit DesktopUrlOpener(bool openInBrowser = false) : openInBrowser_(openInBrowser) {}

    bool Open(const std::string& url) override;

    // The last address handed over; refused ones are not kept.
    const std::string& LastUrl() const { return lastUrl_; }
    bool OpensInBrowser() const { return openInBrowser_; }
    // The notice on screen now, if any.
    engine::SceneObject* Notice() const { return notice_.Get(); }

private:
    void ShowNotice(const std::string& url, bool onClipboard);

    bool openInBrowser_;
    std::string lastUrl_;
    engine::Ref<engine::SceneObject> notice_;
};

}  // namespace VarnelGames
