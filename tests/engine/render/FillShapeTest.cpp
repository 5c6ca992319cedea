/*
 * Checks the polygon FillShape::Of returns for a partly filled box: its point count, the points in
 * order and their texture coordinates. A radial fill lists the centre, the start on the edge, the
 * corners passed and the end; an edge fill lists the four corners of the remaining rectangle from
 * its top left. ExpectPoints compares the whole outline, so a change in point order fails too.
 */
#include "render/FillShape.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The count is asserted first so the loop does not read points the shape lacks. A failed ASSERT
// leaves only this helper, and the calling test goes on.
void ExpectPoints(const FillShape& s, const std::vector<Vector2>& points, const std::string& what) {
    ASSERT_EQ(s.count, static_cast<int>(points.size())) << what;
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(s.points[i].x, points[i].x, 1e-3f) << what << ", point " << i;
        EXPECT_NEAR(s.points[i].y, points[i].y, 1e-3f) << what << ", point " << i;
    }
}

}  // namespace

// A box of 200 x 100 pixels centred on (100, 50): corners (0, 0) and (200, 100), y down.
TEST(FillShape, ARadialFillRunsFromTheCentreRoundEveryCornerItPasses) {
    const Vector2 c{100, 50};
    ExpectPoints(FillShape::Of(c, 200, 100, FillMethod::Radial360, FillOrigin::Top, true, 0.25f),
                 {{100, 50}, {100, 0}, {200, 0}, {200, 50}}, "a quarter clockwise from the top");
    ExpectPoints(FillShape::Of(c, 200, 100, FillMethod::Radial360, FillOrigin::Top, false, 0.25f),
                 {{100, 50}, {100, 0}, {0, 0}, {0, 50}}, "the other way");
    ExpectPoints(FillShape::Of(c, 200, 100, FillMethod::Radial360, FillOrigin::Left, true, 0.5f),
                 {{100, 50}, {0, 50}, {0, 0}, {200, 0}, {200, 50}}, "half from the left, over the top");
    // A full turn ends where it started, so the last point, index 6, is the bottom middle (100,
    // 100) again.
    FillShape all = FillShape::Of(c, 200, 100, FillMethod::Radial360, FillOrigin::Bottom, true, 1.0f);
    EXPECT_EQ(all.count, FillShape::kMaxPoints) << "the centre, the start, four corners, the end";
    EXPECT_NEAR(all.points[6].x, 100.0f, 1e-3f);
    EXPECT_NEAR(all.points[6].y, 100.0f, 1e-3f);
    EXPECT_EQ(FillShape::Of(c, 200, 100, FillMethod::Radial360, FillOrigin::Top, true, 0.0f).count, 0);
    // The texture follows the box: its top-right corner is (1, 0).
    FillShape q = FillShape::Of(c, 200, 100, FillMethod::Radial360, FillOrigin::Top, true, 0.25f);
    // Point 2 is the corner (200, 0), hence u = 200 / 200 = 1 and v = 0.
    EXPECT_NEAR(q.uv[2].x, 1.0f, 1e-5f);
    EXPECT_NEAR(q.uv[2].y, 0.0f, 1e-5f);
}

TEST(FillShape, AnEdgeFillShowsThePartFromItsEdge) {
    const Vector2 c{100, 50};
    ExpectPoints(FillShape::Of(c, 200, 100, FillMethod::Horizontal, FillOrigin::Left, true, 0.25f),
                 {{0, 0}, {50, 0}, {50, 100}, {0, 100}}, "from the left");
    ExpectPoints(FillShape::Of(c, 200, 100, FillMethod::Horizontal, FillOrigin::Right, true, 0.25f),
                 {{150, 0}, {200, 0}, {200, 100}, {150, 100}}, "from the right");
    // 0.3 of the height is 30, measured up from y = 100, so the cut lies at y = 70.
    ExpectPoints(FillShape::Of(c, 200, 100, FillMethod::Vertical, FillOrigin::Bottom, true, 0.3f),
                 {{0, 70}, {200, 70}, {200, 100}, {0, 100}}, "up from the bottom");
    ExpectPoints(FillShape::Of(c, 200, 100, FillMethod::Vertical, FillOrigin::Top, true, 2.0f),
                 {{0, 0}, {200, 0}, {200, 100}, {0, 100}}, "more than all is all");
    // Point 1 is (50, 0) and 50 / 200 = 0.25: the texture is cut off with the box, not squeezed
    // into what is left.
    FillShape left = FillShape::Of(c, 200, 100, FillMethod::Horizontal, FillOrigin::Left, true, 0.25f);
    EXPECT_NEAR(left.uv[1].x, 0.25f, 1e-5f) << "a quarter of the texture";
}
