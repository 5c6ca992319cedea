#include "engine/render/Sprite.h"

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/PlatformTestFolder.h"

#include "render/SvgInfo.h"

using namespace engine;

TEST(SvgInfo, NaturalSizeIsReadAsTheRasteriserReadsIt) {
    struct Case {
        const char* root;
        std::optional<Vector2> size;
    };
    const std::vector<Case> cases = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 120 540">)", Vector2{120, 540}},
        {R"(<svg viewBox='-50 -50 100 100' xmlns='http://www.w3.org/2000/svg'>)", Vector2{100, 100}},
        {R"(<svg width="64" height="32" viewBox="0 0 10 10">)", Vector2{64, 32}},
        {R"(<svg width="64px" height="1in">)", Vector2{64, 96}},
        {R"(<svg width="72pt" viewBox="0,0,9,16">)", Vector2{96, 16}},  // one side given, one from the box
        {R"(<svg width="100%" height="100%" viewBox="0 0 90 160">)", Vector2{90, 160}},
        {R"(<svg stroke-width="3" viewBox="0 0 7 7">)", Vector2{7, 7}},
        {"<?xml version='1.0'?>\n<!-- art -->\n<svg\n  viewBox=\"0 0 5 6\"\n>", Vector2{5, 6}},
        {R"(<svg xmlns="http://www.w3.org/2000/svg">)", std::nullopt},
        {R"(<svg viewBox="0 0 0 10">)", std::nullopt},
        {R"(<svgx viewBox="0 0 1 1">)", std::nullopt},
        {"not an svg at all", std::nullopt},
        // Not sizes, though from_chars reads them as numbers, and sizes past any picture's.
        {R"(<svg width="inf" height="10">)", std::nullopt},
        {R"(<svg width="10" height="-inf">)", std::nullopt},
        {R"(<svg width="nan" height="10">)", std::nullopt},
        {R"(<svg width="10" height="NaN">)", std::nullopt},
        {R"(<svg viewBox="0 0 inf 10">)", std::nullopt},
        {R"(<svg viewBox="0 0 10 nan">)", std::nullopt},
        {R"(<svg width="1e39" height="10">)", std::nullopt},
        {R"(<svg width="16384" height="16384">)", Vector2{16384, 16384}},
        {R"(<svg width="16385" height="10">)", std::nullopt},
        {R"(<svg width="10" height="171in">)", std::nullopt},
        {R"(<svg width="0" height="10">)", std::nullopt},
    };
    for (const Case& c : cases) {
        auto size = SvgInfo::NaturalSize(std::string(c.root) + "<rect width='1' height='1'/></svg>");
        ASSERT_EQ(size.has_value(), c.size.has_value()) << c.root;
        if (!size) continue;
        EXPECT_NEAR(size->x, c.size->x, 1e-3f) << c.root;
        EXPECT_NEAR(size->y, c.size->y, 1e-3f) << c.root;
    }
}

TEST(Sprite, SizeIsGivenOrTakenFromTheSvg) {
    PlatformTestFolder folder;
    std::filesystem::path before = Sprite::ArtFolder();
    Sprite::SetArtFolder(folder.Path());
    std::ofstream(folder / "knife.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 180"></svg>)";

    EXPECT_TRUE(Sprite().Empty());
    EXPECT_EQ(Sprite("knife", {0.3f, 1.2f}).Size(), (Vector2{0.3f, 1.2f}));
    EXPECT_EQ(Sprite::FromSvg("knife").Size(), (Vector2{0.4f, 1.8f}));  // 100 pixels to the unit
    EXPECT_EQ(Sprite::FromSvg("knife", 200).Size(), (Vector2{0.2f, 0.9f}));
    EXPECT_EQ(Sprite::FromSvg("missing").Size(), (Vector2{1, 1}));
    EXPECT_FALSE(Sprite::FromSvg("missing").Empty());  // still drawn, as the placeholder
    EXPECT_EQ(Sprite("knife", {1, 1}).Path(), folder / "knife.svg");
    Sprite::SetArtFolder(before);
}
