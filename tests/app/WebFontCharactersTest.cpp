#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UIText.h"

#include "app/ScreenTour.h"
#include "support/GameHarness.h"

namespace {

// UTF-8 to code points; a byte that starts no character is U+FFFD, which no font subset keeps.
std::u32string Decode(const std::string& text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80         ? 1
                              : lead >> 5 == 0x6  ? 2
                              : lead >> 4 == 0xe  ? 3
                              : lead >> 3 == 0x1e ? 4
                                                  : 0;
        if (length == 0 || i + length > text.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        char32_t c = length == 1 ? lead : lead & (0x7f >> length);
        for (size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
        out.push_back(c);
        i += length;
    }
    return out;
}

// The characters the browser build's fonts keep (web/FontSubset.py chars).
std::set<char32_t> KeptCharacters() {
    const std::string source(WHIRLWOOD_SOURCE_DIR);
    const std::string cmd = "python3 " + source + "/web/FontSubset.py chars " + source;
    std::string text;
    if (FILE* out = ::popen(cmd.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) text.append(buffer, n);
        if (::pclose(out) != 0) text.clear();
    }
    if (!text.empty() && text.back() == '\n') text.pop_back();
    const std::u32string chars = Decode(text);
    return {chars.begin(), chars.end()};
}

void AddTexts(const engine::Scene& scene, std::set<std::string>& texts) {
    for (const auto& object : scene.Objects()) {
        for (const engine::UIText* t : object->GetComponents<engine::UIText>()) texts.insert(t->text);
    }
}

}  // namespace

// The browser build packs its fonts cut down to the characters of the game's code and content. A
// text made at run time (a number, a name from the content, a text built in code) must still be
// drawn from those: every text of every screen a player meets is checked against them.
TEST(WebFontCharacters, EveryTextOfEveryScreenIsDrawnFromTheCharactersThePageKeeps) {
    const std::set<char32_t> kept = KeptCharacters();
    ASSERT_GT(kept.size(), 95u) << "web/FontSubset.py chars gave no characters";
    // A screen, small: the share notice needs a picture to share.
    GameHarness h(GameHarness::kSmallStages, {}, 1, HarnessScreen{180, 320});
    h.Start();
    std::set<std::string> texts;
    whirlwood::ScreenTour tour(h.Engine());
    const std::vector<std::string> missed = tour.Run([&](const std::string&) {
        AddTexts(h.Engine().ActiveScene(), texts);
        AddTexts(h.Engine().PersistentScene(), texts);
    });
    ASSERT_TRUE(missed.empty()) << "the tour did not reach " << missed.front();
    EXPECT_GT(texts.size(), 20u);
    for (const std::string& text : texts) {
        for (char32_t c : Decode(text)) {
            EXPECT_TRUE(kept.count(c)) << "U+" << std::hex << static_cast<uint32_t>(c) << " of \"" << text
                                       << "\" is not in the page's fonts";
        }
    }
}
