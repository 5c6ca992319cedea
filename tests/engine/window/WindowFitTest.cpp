/*
 * Checks the arithmetic that sizes and places the window, using plain rectangles instead of real
 * displays, so no window is opened. Density turns a display's dpi into a scale, Minimum and
 * Default use that scale to size a 9:16 window, and Restore chooses between a remembered placement
 * and the default one.
 */
#include "window/WindowFit.h"

#include <optional>
#include <vector>

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A 1366 x 768 laptop under a 32-point top bar: the old 450 x 800 window did not fit it.
constexpr ScreenArea kLaptop{0, 32, 1366, 736};
// A 3840 x 2160 display measured in pixels (X11 at 192 dpi) under a 60-pixel panel.
constexpr ScreenArea kHighDensity{0, 60, 3840, 2100};
// A second display, to the right of a 1920 x 1080 one.
constexpr ScreenArea kLeft{0, 0, 1920, 1040};
constexpr ScreenArea kRight{1920, 0, 2560, 1400};

// Shared edges count as inside, so a window exactly as large as the area passes.
bool Inside(const ScreenArea& r, const ScreenArea& area) {
    return r.x >= area.x && r.y >= area.y && r.x + r.width <= area.x + area.width &&
           r.y + r.height <= area.y + area.height;
}

}  // namespace

TEST(WindowFit, ALaptopGetsAPortraitWindowOfMostOfItsUsableHeight) {
    ScreenArea r = WindowFit::Default(kLaptop, 1.0);
    // The height is cut down, 0.85 * 736 = 625.6 to 625, while the width is rounded, 625 * 9 / 16
    // = 351.56 to 352. The 111 points left over halve to 55, so y is 87.
    EXPECT_EQ(r.height, 625);  // 85 % of 736
    EXPECT_EQ(r.width, 352);   // 9:16
    // Centred in the usable area, so its top is below the bar and its bottom above the edge.
    EXPECT_EQ(r.x, (1366 - 352) / 2);
    EXPECT_EQ(r.y, 32 + (736 - 625) / 2);
    EXPECT_TRUE(Inside(r, kLaptop));
}

TEST(WindowFit, AHighDensityDisplayGetsALargeWindowAndALargerMinimum) {
    const double density = WindowFit::Density(192.0, 1.0);
    EXPECT_EQ(density, 2.0);
    ScreenArea r = WindowFit::Default(kHighDensity, density);
    EXPECT_EQ(r.height, 1785);  // 85 % of 2100: it grows with the display, in pixels
    EXPECT_EQ(r.width, 1004);
    EXPECT_TRUE(Inside(r, kHighDensity));
    // The minimum is 270 x 480 times the density, so it doubles here.
    EXPECT_EQ(WindowFit::Minimum(kHighDensity, density), (WindowFit::Size{540, 960}));
    EXPECT_EQ(WindowFit::Minimum(kLaptop, 1.0), (WindowFit::Size{270, 480}));
}

TEST(WindowFit, DensityCountsOnlyWhatTheSystemDoesNotScaleAlready) {
    struct Case {
        double dpi;
        double pixelsPerPoint;
        double density;
    };
    // The results fit dpi / 96 / pixelsPerPoint, rounded to a quarter and held between 1 and 4:
    // 108 / 96 = 1.125 lies halfway and goes up to 1.25, and 192 / 96 / 2 = 1. A dpi of zero or
    // less gives 1, and a pixelsPerPoint of 0 acts like 1. Quarters are exact in binary, so
    // comparing doubles with EXPECT_EQ works.
    const Case cases[] = {
        {108.0, 1.0, 1.25},  // to the nearest quarter
        {96.0, 1.0, 1.0},   {100.0, 1.0, 1.0}, {144.0, 1.0, 1.5},
        {192.0, 1.0, 2.0},  {192.0, 2.0, 1.0},  // Wayland or macOS at 2x: points are already large
        {60.0, 1.0, 1.0},                       // never below an ordinary display
        {2000.0, 1.0, 4.0},                     // nor absurdly large
        {0.0, 1.0, 1.0},    {-5.0, 1.0, 1.0},  {192.0, 0.0, 2.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowFit::Density(c.dpi, c.pixelsPerPoint), c.density)
            << c.dpi << " / " << c.pixelsPerPoint;
}

TEST(WindowFit, ADisplaySmallerThanTheMinimumStillHoldsTheWholeWindow) {
    const ScreenArea tiny{0, 0, 400, 600};
    ScreenArea r = WindowFit::Default(tiny, 2.0);
    EXPECT_TRUE(Inside(r, tiny));
    // At density 2 the minimum would be 540 x 960, taller than this display. It shrinks to the
    // full height of 600 and keeps 9:16: 337.5 rounds to 338.
    EXPECT_EQ(WindowFit::Minimum(tiny, 2.0), (WindowFit::Size{338, 600}));
}

TEST(WindowFit, ARememberedPlacementIsUsedOnlyWhereItStillFits) {
    // The defaults come from WindowFit itself, so the cases below test only which placement
    // Restore picks; the numbers are checked in the tests above.
    const ScreenArea laptopDefault = WindowFit::Default(kLaptop, 1.0);
    const std::vector<ScreenArea> two{kLeft, kRight};
    const ScreenArea leftDefault = WindowFit::Default(kLeft, 1.0);
    struct Case {
        const char* name;
        std::optional<WindowPlacement> remembered;
        std::vector<ScreenArea> displays;
        WindowPlacement expected;
    };
    // A window that partly overlaps a display is moved, not resized: 1100 + 400 passes the right
    // edge at 1366, so x becomes 966. One that touches no display, or has a size outside the
    // limits, gives way to the default, yet its full-screen flag is kept. In the overflow case
    // 2147483000 + 16384 exceeds a 32-bit int.
    const std::vector<Case> cases = {
        {"nothing remembered", std::nullopt, {kLaptop}, {laptopDefault, false}},
        {"fits as it was",
         WindowPlacement{{100, 60, 400, 600}, false},
         {kLaptop},
         {{100, 60, 400, 600}, false}},
        {"full screen kept",
         WindowPlacement{{100, 60, 400, 600}, true},
         {kLaptop},
         {{100, 60, 400, 600}, true}},
        {"hangs over the top",
         WindowPlacement{{100, 0, 400, 600}, false},
         {kLaptop},
         {{100, 32, 400, 600}, false}},
        {"hangs over the right",
         WindowPlacement{{1100, 60, 400, 600}, false},
         {kLaptop},
         {{966, 60, 400, 600}, false}},
        {"on a display now gone",
         WindowPlacement{{2500, 100, 500, 900}, false},
         {kLaptop},
         {laptopDefault, false}},
        {"on the second display",
         WindowPlacement{{2500, 100, 500, 900}, false},
         two,
         {{2500, 100, 500, 900}, false}},
        {"far off every display",
         WindowPlacement{{-90000, -90000, 400, 600}, true},
         two,
         {leftDefault, true}},
        {"taller than the display",
         WindowPlacement{{100, 32, 400, 900}, false},
         {kLaptop},
         {laptopDefault, false}},
        {"smaller than the minimum",
         WindowPlacement{{100, 60, 200, 300}, false},
         {kLaptop},
         {laptopDefault, false}},
        {"sizes that overflow",
         WindowPlacement{{2147483000, 2147483000, 16384, 16384}, false},
         {kLaptop},
         {laptopDefault, false}},
        {"no display at all", WindowPlacement{{100, 60, 400, 600}, false}, {}, {laptopDefault, false}},
    };
    for (const Case& c : cases) {
        // The first display serves as the primary one. Calling front() on an empty vector is
        // undefined, so the case without displays names kLaptop instead.
        const ScreenArea& primary = c.displays.empty() ? kLaptop : c.displays.front();
        WindowPlacement got = WindowFit::Restore(c.remembered, c.displays, primary, 1.0);
        EXPECT_EQ(got, c.expected) << c.name << ": " << got.area.x << " " << got.area.y << " "
                                   << got.area.width << " " << got.area.height;
    }
}
