#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "game/scenes/Layout.h"

namespace {

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The colour as the page writes it: #rrggbb, each channel rounded to 8 bits.
std::string Hex(const engine::Color& c) {
    auto channel = [](float v) { return static_cast<int>(std::lround(v * 255.0f)); };
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", channel(c.r), channel(c.g), channel(c.b));
    return text;
}

}  // namespace

// A phone paints the installed game's splash and status bar in the manifest's colours before the
// first frame: they are the game's own background, so nothing flashes a second colour.
TEST(WebPage, TheManifestAndThePagePaintTheGamesBackground) {
    const std::filesystem::path web = std::filesystem::path(WHIRLWOOD_SOURCE_DIR) / "web";
    const std::string want = Hex(VarnelGames::Layout::kBackground);
    const std::string manifest = Read(web / "manifest.webmanifest");
    const std::string page = Read(web / "index.html");
    ASSERT_FALSE(manifest.empty());
    struct Place {
        const std::string* text;
        const char* pattern;
    };
    for (const Place& p : {Place{&manifest, R"re("background_color"\s*:\s*"(#[0-9a-f]{6})")re"},
                           Place{&manifest, R"re("theme_color"\s*:\s*"(#[0-9a-f]{6})")re"},
                           Place{&page, R"re(<meta name="theme-color" content="(#[0-9a-f]{6})">)re"}}) {
        SCOPED_TRACE(p.pattern);
        std::smatch found;
        ASSERT_TRUE(std::regex_search(*p.text, found, std::regex(p.pattern)));
        EXPECT_EQ(found[1].str(), want);
    }
}
