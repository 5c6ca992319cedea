/*
 * Holds the SVG art to what the game relies on, by rasterising the files under kArt and measuring
 * their pixels and sizes. SvgInfo gives the size written in a file's text, Rasterise gives the
 * picture, and Alpha and Pixel read it back. One test walks the whole folder through AllPictures,
 * so a new SVG is checked there with no change here. The others go by name lists, so a new round
 * picture or knife must be added to its list to be checked for shape. A picture's raster must be
 * tested for null before its pixels are read.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "render/SvgInfo.h"
#include "support/ArtRaster.h"

using namespace engine;
using namespace art_raster;
namespace fs = std::filesystem;

// The game's art, checked as the renderer will see it: through SDL_image's SVG rasteriser.
namespace {

// A name in this list is held to three things by the tests below: the file exists, its width
// equals its height, and it is a disc with clear corners.
const std::vector<std::string> kRoundPictures = {
    "target",    "coin",        "boss_cheese", "boss_lemon", "boss_tomato",  "boss_donut",
    "boss_tire", "boss_shield", "boss_clock",  "boss_pizza", "boss_compass", "boss_sun",
};
// The shop's knives, the first the one a new player throws.
const std::vector<std::string> kKnives = {"knife",   "knife_2", "knife_3", "knife_4", "knife_5",
                                          "knife_6", "knife_7", "knife_8", "knife_9", "knife_10"};

// Opaque columns of one row.
int RowWidth(const Surface& s, int y) {
    // Counts pixels rather than measuring from first to last, so a gap inside the row is left out.
    // Alpha of 128 or less does not count, which drops the faint half of a smoothed edge.
    int n = 0;
    for (int x = 0; x < s->w; ++x) n += Alpha(s, x, y) > 128 ? 1 : 0;
    return n;
}

// File names without folder or extension, the form Rasterise takes. Subfolders are not entered,
// and a missing folder throws from the iterator.
std::vector<std::string> AllPictures() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(kArt)) {
        if (entry.path().extension() == ".svg") names.push_back(entry.path().stem().string());
    }
    // Directory order is unspecified, so sorting keeps the order of failures the same from one
    // machine to the next.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(Art, EveryPictureTheGameDrawsIsThere) {
    std::vector<std::string> wanted = {"target_piece_1", "target_piece_2", "target_piece_3", "target_piece_4",
                                       "coin_piece_1",   "coin_piece_2",   "apple",          "background"};
    wanted.insert(wanted.end(), kRoundPictures.begin(), kRoundPictures.end());
    wanted.insert(wanted.end(), kKnives.begin(), kKnives.end());
    // EXPECT rather than ASSERT, so one run lists all the missing files.
    for (const auto& name : wanted) EXPECT_TRUE(fs::exists(kArt / (name + ".svg"))) << name;
}

TEST(Art, EverySvgRasterisesAtItsOwnSizeAndAtScreenSize) {
    std::vector<std::string> names = AllPictures();
    // Without this floor an almost empty folder would pass, as the loop below would have little or
    // nothing to check.
    ASSERT_GE(names.size(), 24u);
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        auto text = SvgInfo::ReadFile(kArt / (name + ".svg"));
        ASSERT_TRUE(text.has_value());
        EXPECT_LT(text->size(), 8000u) << "keep the art small";
        // What the rasteriser would skip without a word, or the art must not hold.
        for (const char* banned : {"<text", "<image", "<use", "href", "clipPath", "<mask", "<filter"}) {
            // A plain search of the text: the word is refused wherever it stands, even inside an
            // XML comment or as the tail of xlink:href.
            EXPECT_EQ(text->find(banned), std::string::npos) << banned;
        }
        auto size = SvgInfo::NaturalSize(*text);
        // Has to stop the test here, since size is dereferenced from now on.
        ASSERT_TRUE(size.has_value());

        Surface own = Rasterise(name);
        ASSERT_NE(own, nullptr) << IMG_GetError();
        // The engine sizes sprites from its own reading of the file; it must agree.
        EXPECT_EQ(own->w, static_cast<int>(std::ceil(size->x)));
        // A fractional size is rounded up to whole pixels: a height of 100.2 must give a raster
        // 101 high.
        EXPECT_EQ(own->h, static_cast<int>(std::ceil(size->y)));

        // A phone draws the art much larger than it is written: three times, say.
        int w = static_cast<int>(size->x * 3);
        // The product is cut down to a whole number, so the checks below allow a pixel either way.
        int h = static_cast<int>(size->y * 3);
        Surface big = Rasterise(name, w, h);
        ASSERT_NE(big, nullptr) << IMG_GetError();
        EXPECT_NEAR(big->w, w, 1);
        EXPECT_NEAR(big->h, h, 1);
        // Counts any pixel that is not fully clear, however faint. At 300 by 300 that must be more
        // than 9000 of the 90000, which catches a file that parses but draws next to nothing.
        int opaque = 0;
        for (int y = 0; y < big->h; ++y) {
            for (int x = 0; x < big->w; ++x) opaque += Alpha(big, x, y) > 0 ? 1 : 0;
        }
        EXPECT_GT(opaque, big->w * big->h / 10) << "hardly anything drawn";
    }
}

TEST(Art, PicturesHaveTheShapesTheGameExpects) {
    struct Case {
        std::string name;
        float aspect;  // width over height
    };
    std::vector<Case> cases = {
        {"background", 9.0f / 16.0f}, {"apple", 1.0f}, {"coin_piece_1", 1.0f}, {"coin_piece_2", 1.0f}};
    for (const auto& n : kRoundPictures) cases.push_back({n, 1.0f});
    for (int i = 1; i <= 4; ++i) cases.push_back({"target_piece_" + std::to_string(i), 1.0f});
    // The same shape as the 80 by 360 and 40 by 180 boxes the knives are rasterised into further
    // down, so they fill those without being stretched.
    for (const auto& n : kKnives) cases.push_back({n, 1.0f / 4.5f});
    for (const Case& c : cases) {
        auto size = SvgInfo::NaturalSize(SvgInfo::ReadFile(kArt / (c.name + ".svg")).value_or(""));
        ASSERT_TRUE(size.has_value()) << c.name;
        // The tolerance is on the ratio, not on pixels: a backdrop may lie between about 0.5525
        // and 0.5725, around 9/16 = 0.5625.
        EXPECT_NEAR(size->x / size->y, c.aspect, 0.01f) << c.name;
    }
    // The backdrop fills the view edge to edge.
    Surface bg = Rasterise("background", 90, 160);
    ASSERT_NE(bg, nullptr);
    // The last column and row of a 90 by 160 raster are 89 and 159, so these are the four corner
    // pixels and the centre.
    for (auto [x, y] : {std::pair{0, 0}, {89, 0}, {0, 159}, {89, 159}, {45, 80}})
        EXPECT_EQ(Alpha(bg, x, y), 255);
}

TEST(Art, RoundPicturesAreRound) {
    for (const auto& name : kRoundPictures) {
        SCOPED_TRACE(name);
        Surface s = Rasterise(name, 200, 200);
        ASSERT_NE(s, nullptr);
        // Clear in the corners, solid all the way round near the rim, where the knives land.
        for (auto [x, y] : {std::pair{4, 4}, {195, 4}, {4, 195}, {195, 195}}) EXPECT_EQ(Alpha(s, x, y), 0);
        // Takes 24 points on a circle of radius 80 about the centre (100, 100). At 0 degrees that
        // is (180, 100); at 90 degrees it is (100, 180), below the centre, as y runs down.
        for (int a = 0; a < 360; a += 15) {
            double r = 0.8 * 100;
            int x = static_cast<int>(100 + r * std::cos(a * M_PI / 180));
            int y = static_cast<int>(100 + r * std::sin(a * M_PI / 180));
            EXPECT_EQ(Alpha(s, x, y), 255) << a << " degrees";
        }
    }
}

TEST(Art, PiecesFitTogetherIntoTheWhole) {
    struct Case {
        std::string whole;
        std::vector<std::string> pieces;
    };
    const std::vector<Case> cases = {
        {"target", {"target_piece_1", "target_piece_2", "target_piece_3", "target_piece_4"}},
        {"coin", {"coin_piece_1", "coin_piece_2"}},
    };
    // Whole and pieces are rasterised into the same square, so a pixel of a piece is compared with
    // the pixel of the whole at the same x and y. A piece must therefore be drawn in its place
    // within the full box, not cropped to its own outline.
    constexpr int kSize = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.whole);
        Surface whole = Rasterise(c.whole, kSize, kSize);
        ASSERT_NE(whole, nullptr);
        std::vector<Surface> pieces;
        for (const auto& p : c.pieces) {
            pieces.push_back(Rasterise(p, kSize, kSize));
            ASSERT_NE(pieces.back(), nullptr) << p;
        }
        // Pixel counts over the square: in the whole, in the whole and in a piece, in more than
        // one piece, and in a piece but outside the whole.
        int solid = 0;
        int covered = 0;
        int overlap = 0;
        int stray = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                int inPieces = 0;
                // A pixel on a seam may be half covered by both neighbours and so count for
                // neither, or for both. The limits below leave room for such pixels.
                for (const auto& p : pieces) inPieces += Alpha(p, x, y) > 128 ? 1 : 0;
                bool inWhole = Alpha(whole, x, y) > 128;
                solid += inWhole ? 1 : 0;
                covered += inWhole && inPieces > 0 ? 1 : 0;
                overlap += inPieces > 1 ? 1 : 0;
                stray += !inWhole && inPieces > 0 ? 1 : 0;
            }
        }
        // The limits scale with the whole. A full disc of radius 100 has about 31416 solid pixels,
        // so more than 31101 must be covered, fewer than 942 shared and fewer than 314 stray. A
        // blank whole fails too, as 0 is not greater than 0.
        EXPECT_GT(covered, solid * 99 / 100) << "the pieces leave holes";
        EXPECT_LT(overlap, solid * 3 / 100) << "the pieces overlap";
        EXPECT_LT(stray, solid / 100) << "the pieces reach past the whole";
    }
    // Each wedge of the target is its own quarter, clockwise from the top right.
    const int quarter[4][2] = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
        Surface p = Rasterise("target_piece_" + std::to_string(i + 1), kSize, kSize);
        ASSERT_NE(p, nullptr);
        // The pairs in quarter are column then row, 0 for left or top and 1 for right or bottom.
        // Piece 1 has {1, 0}: it must be solid at (150, 50) and clear at (50, 150), the same point
        // mirrored through the centre.
        int inside = Alpha(p, 50 + 100 * quarter[i][0], 50 + 100 * quarter[i][1]);
        int opposite = Alpha(p, 150 - 100 * quarter[i][0], 150 - 100 * quarter[i][1]);
        EXPECT_EQ(inside, 255) << "piece " << i + 1;
        EXPECT_EQ(opposite, 0) << "piece " << i + 1;
    }
}

TEST(Art, KnivesPointUpWithTheBladeOnTop) {
    for (const auto& name : kKnives) {
        SCOPED_TRACE(name);
        Surface s = Rasterise(name, 80, 360);
        ASSERT_NE(s, nullptr);
        int widest = 0;
        // The widest row is the yardstick for both ends, so the checks hold for slim and broad
        // knives alike.
        for (int y = 0; y < s->h; ++y) widest = std::max(widest, RowWidth(s, y));
        EXPECT_LT(RowWidth(s, 8), widest / 3) << "a point at the top";
        // This is row 350 of 360. A knife drawn upside down would have its point here and fail.
        EXPECT_GT(RowWidth(s, s->h - 10), widest / 3) << "a handle's end at the bottom";
        // Steel shines brighter than the grip.
        auto brightness = [&](int y0, int y1) {
            // Mean brightness of rows y0 up to but not including y1, on a scale of 0 to 255, as
            // the three weights add up to 1.
            double sum = 0;
            int n = 0;
            for (int y = y0; y < y1; ++y) {
                for (int x = 0; x < s->w; ++x) {
                    const uint8_t* p = Pixel(s, x, y);
                    // Leaves out clear and smoothed edge pixels, whose colour would pull the mean
                    // away from that of the steel or the grip.
                    if (p[3] < 200) continue;
                    sum += 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
                    ++n;
                }
            }
            // Rows with nothing solid give 0 instead of a division by zero.
            return n ? sum / n : 0.0;
        };
        // With 360 rows this sets rows 36 to 179 against rows 240 to 323, which leaves out the
        // tip, the part where blade meets grip and the very end. The blade must be more than 20
        // brighter.
        EXPECT_GT(brightness(s->h / 10, s->h / 2), brightness(s->h * 2 / 3, s->h * 9 / 10) + 20);
    }
}

TEST(Art, EveryKnifeFillsTheFirstKnifesBox) {
    // The game draws every knife in one box and seats it by the box's top edge, so the tip is there.
    auto first = SvgInfo::NaturalSize(SvgInfo::ReadFile(kArt / "knife.svg").value_or(""));
    ASSERT_TRUE(first.has_value());
    for (const auto& name : kKnives) {
        SCOPED_TRACE(name);
        auto size = SvgInfo::NaturalSize(SvgInfo::ReadFile(kArt / (name + ".svg")).value_or(""));
        ASSERT_TRUE(size.has_value());
        // Exact equality: a box of the same shape but another scale is refused.
        EXPECT_EQ(size->x, first->x);
        EXPECT_EQ(size->y, first->y);
        Surface s = Rasterise(name, 80, 360);
        ASSERT_NE(s, nullptr);
        // Finds the first and last rows with a solid pixel. On a blank raster top runs to 360 and
        // bottom to 0, so both loops end and both checks below fail.
        int top = 0;
        while (top < s->h && RowWidth(s, top) == 0) ++top;
        int bottom = s->h - 1;
        while (bottom > 0 && RowWidth(s, bottom) == 0) --bottom;
        EXPECT_LE(top, 6) << "the tip reaches the top edge";
        // Row 353 or lower of 360, which leaves the same six rows of slack as at the top.
        EXPECT_GE(bottom, s->h - 7) << "the handle reaches the bottom edge";
    }
}

TEST(Art, EveryKnifeInTheShopLooksItsOwn) {
    std::vector<Surface> knives;
    for (const auto& name : kKnives) {
        knives.push_back(Rasterise(name, 40, 180));
        ASSERT_NE(knives.back(), nullptr) << name;
    }
    for (size_t i = 0; i < knives.size(); ++i) {
        // Starting at i + 1 compares each pair once and no knife with itself: 45 pairs for ten
        // knives.
        for (size_t j = i + 1; j < knives.size(); ++j) {
            int differ = 0;
            for (int y = 0; y < 180; ++y) {
                for (int x = 0; x < 40; ++x) {
                    const uint8_t* p = Pixel(knives[i], x, y);
                    const uint8_t* q = Pixel(knives[j], x, y);
                    int most = 0;
                    // The largest gap in one channel decides, alpha included, so a change of
                    // outline counts as well as a change of colour. The bytes are widened to int
                    // before the subtraction, so a negative difference does not wrap.
                    for (int c = 0; c < 4; ++c) most = std::max(most, std::abs(p[c] - q[c]));
                    differ += most > 48 ? 1 : 0;
                }
            }
            // More than 360 of the 7200 pixels must differ clearly, one in twenty. Clear
            // background shared by both knives counts as alike.
            EXPECT_GT(differ, 40 * 180 / 20) << kKnives[i] << " and " << kKnives[j];
        }
    }
}
