/*
 * Checks which addresses may be handed to a browser, and what the player gets when no browser
 * opens one. The first test covers the address filter alone; the others build a game harness,
 * whose headless opener refuses to open anything, and look at its remembered address, its notice
 * and the clipboard.
 */
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/UIText.h"
#include "engine/window/Window.h"

#include "game/mobile/DesktopUrlOpener.h"
#include "game/mobile/MobileServices.h"
#include "game/mobile/WebUrl.h"

#include "support/GameHarness.h"
#include "support/StageToml.h"

using VarnelGames::DesktopUrlOpener;
using VarnelGames::IsWebUrl;

TEST(WebUrl, OnlyHttpAndHttpsAddressesWithAHostAreHandedOver) {
    for (const char* url : {"https://whirlwood.example/store", "http://example.com",
                            "HTTPS://Example.com/a?b=c#d", "https://x"}) {
        EXPECT_TRUE(IsWebUrl(url)) << url;
    }
    for (const std::string& url :
         {std::string(""), std::string("https://"), std::string("http:///etc/passwd"),
          std::string("file:///etc/passwd"), std::string("javascript:alert(1)"),
          std::string("ftp://example.com"), std::string("example.com"),
          std::string("https://example.com/a b"), std::string("https://example.com/\n"),
          std::string(" https://example.com"), std::string("https://example.com\x7f"),
          std::string("https://example.com; rm -rf ~"), std::string("http:example.com"),
          std::string("https://a\0b", 11), "https://" + std::string(2041, 'a')}) {
        EXPECT_FALSE(IsWebUrl(url)) << url;
    }
    EXPECT_TRUE(IsWebUrl("https://" + std::string(2040, 'a')));  // 2048 bytes
}

TEST(UrlOpener, AHeadlessSessionOpensNothingAndKeepsTheLastAddress) {
    GameHarness h(UniformStages(3, 90));
    // Taken after the harness is built, since the opener in use is the harness's own.
    auto& urls = dynamic_cast<DesktopUrlOpener&>(VarnelGames::MobileServices::Urls());
    EXPECT_FALSE(urls.OpensInBrowser());
    EXPECT_FALSE(urls.Open("https://whirlwood.example/store"));
    EXPECT_EQ(urls.LastUrl(), "https://whirlwood.example/store");
    // A refused address leaves the remembered one as it was.
    EXPECT_FALSE(urls.Open("file:///etc/passwd"));
    EXPECT_EQ(urls.LastUrl(), "https://whirlwood.example/store");
}

// Where no browser opens the address, a notice says so and shows it for a few seconds, and the
// clipboard holds it when there is one (a window's): headless, and in a window without a browser.
TEST(UrlOpener, WhereNoBrowserOpensTheAddressANoticeShowsItAndTheClipboardHoldsIt) {
    const std::string url = "https://whirlwood.example/store";
    for (bool window : {false, true}) {
        SCOPED_TRACE(window ? "with a clipboard" : "headless");
        // Declared outside the inner block so that the window outlives the harness and the
        // clipboard can still be read at the end.
        std::unique_ptr<engine::Window> open;
        if (window) {
            engine::Window::Options options;
            options.software = true;
            options.allowOffscreen = true;
            std::string error;
            open = engine::Window::Open(options, error);
            // The headless pass comes first, so it has already run when a machine without a usable
            // window skips the rest.
            if (!open) GTEST_SKIP() << error;
            // Other text goes in first, so finding the address later proves that Open put it
            // there.
            ASSERT_EQ(SDL_SetClipboardText("something else"), 0) << SDL_GetError();
        }
        {
            GameHarness h(UniformStages(3, 90));
            // The harness's opener is a headless run's, which never opens a browser.
            auto& urls = dynamic_cast<DesktopUrlOpener&>(VarnelGames::MobileServices::Urls());
            EXPECT_FALSE(urls.Open(url));
            ASSERT_TRUE(urls.Notice());
            std::vector<std::string> lines;
            for (auto* t : urls.Notice()->GetComponentsInChildren<engine::UIText>()) lines.push_back(t->text);
            const char* where = window ? "The address is on the clipboard:" : "The address is:";
            EXPECT_EQ(lines, (std::vector<std::string>{"No browser could be opened", where, url}));
            EXPECT_FALSE(urls.Open(url));
            // Counts living objects, as a replaced notice may still be listed after it was
            // destroyed.
            int notices = 0;
            for (const auto& o : h.Engine().ActiveScene().Objects())
                notices += o->IsAlive() && o->Name() == "UrlNotice";
            EXPECT_EQ(notices, 1) << "a second press replaces the notice";
            // Four seconds at 60 frames a second and one frame more, by which time the notice must
            // be gone.
            h.Frames(4 * 60 + 1);
            EXPECT_FALSE(urls.Notice());
        }
        if (window) {
            // SDL hands over a copy that the caller must release with SDL_free; null is treated as
            // empty text.
            char* text = SDL_GetClipboardText();
            EXPECT_EQ(std::string(text ? text : ""), url);
            SDL_free(text);
        }
    }
}
