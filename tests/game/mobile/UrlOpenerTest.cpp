/*
 * Checks which addresses count as web addresses and what the desktop opener does with them when no
 * browser is to be used. IsWebUrl is tried alone on accepted and refused strings, then the opener
 * is shown to apply the same kind of refusal.
 */
#include <string>

#include <gtest/gtest.h>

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
    // Strings rather than char pointers, so that the embedded zero byte survives: 8 bytes of
    // scheme plus 3 make the explicit length 11. The last entry is 8 + 2041 = 2049 bytes, one over
    // the limit.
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
    auto& urls = dynamic_cast<DesktopUrlOpener&>(VarnelGames::MobileServices::Urls());
    EXPECT_FALSE(urls.OpensInBrowser());
    // True means the address was accepted, even though no browser starts. A refused one returns
    // false and must not overwrite the last address.
    EXPECT_TRUE(urls.Open("https://whirlwood.example/store"));
    EXPECT_EQ(urls.LastUrl(), "https://whirlwood.example/store");
    EXPECT_FALSE(urls.Open("file:///etc/passwd"));
    EXPECT_EQ(urls.LastUrl(), "https://whirlwood.example/store");
}
