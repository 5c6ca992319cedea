/*
 * Checks the arithmetic that links viewport, world and output pixels against worked values, and
 * which camera Camera::Main picks. A camera's view is always 9:16, with orthographicSize as half
 * its height in world units. Viewport points run from (0, 0) at the bottom left to (1, 1) at the
 * top right. ViewMapping fits that view into an output of any shape, where pixel y runs down, and
 * most tables here are checked in both directions.
 */
#include "engine/render/Camera.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ViewMapping.h"

using namespace engine;

namespace {

// The z tolerance is tighter because z is passed through, while x and y are calculated.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-6f) << what;
}

class CameraTest : public ::testing::Test {
protected:
    // GoogleTest builds the fixture anew for each test, so a test starts with an engine holding
    // none of another test's cameras.
    Engine engine;
    Camera& MakeCamera(Vector3 position, float size) {
        SceneObject& o = engine.CreateObject("camera");
        o.GetTransform().SetPosition(position);
        Camera& c = o.AddComponent<Camera>();
        c.orthographicSize = size;
        return c;
    }
};

}  // namespace

TEST_F(CameraTest, ViewportAndWorldPointsMapBothWays) {
    // Size 4 at (1, -2): the view spans x -1.25..3.25 (4 * 9/16 each way) and y -6..2.
    Camera& camera = MakeCamera({1, -2, -10}, 4.0f);
    struct Case {
        Vector3 viewport;
        Vector3 world;
    };
    // World is the centre plus (viewport - 0.5) times the view's size, here 4.5 by 8. For (0.25,
    // 0.75) that is x = 1 - 0.25 * 4.5 = -0.125 and y = -2 + 0.25 * 8 = 0. The z of the point is
    // kept, whatever the camera's own z.
    const std::vector<Case> cases = {
        {{0.5f, 0.5f, 0}, {1, -2, 0}},     {{0.5f, 0, 0}, {1, -6, 0}},   {{0.5f, 1, 3}, {1, 2, 3}},
        {{0, 0, 0}, {-1.25f, -6, 0}},      {{1, 1, -1}, {3.25f, 2, -1}}, {{0.25f, 0.75f, 0}, {-0.125f, 0, 0}},
        {{-0.5f, 1.5f, 0}, {-3.5f, 6, 0}},  // outside the view maps on the same lines
    };
    for (const Case& c : cases) {
        ExpectNear(camera.ViewportToWorldPoint(c.viewport), c.world, "viewport to world");
        ExpectNear(camera.WorldToViewportPoint(c.world), c.viewport, "world to viewport");
        ExpectNear(camera.WorldToViewportPoint(camera.ViewportToWorldPoint(c.viewport)), c.viewport,
                   "round trip");
    }
}

TEST_F(CameraTest, BottomCentreOfTheViewIsBelowTheCameraByItsSize) {
    Camera& camera = MakeCamera({0, 0, -10}, 5.0f);
    ExpectNear(camera.ViewportToWorldPoint({0.5f, 0, 0}), {0, -5, 0}, "default camera");
    // The camera's own turn and scale neither turn nor zoom the view.
    camera.GetTransform().SetLocalEulerAngles({0, 0, 30});
    camera.GetTransform().SetLocalScale({3, 3, 1});
    ExpectNear(camera.ViewportToWorldPoint({0.5f, 0, 0}), {0, -5, 0}, "turned, scaled camera");
    // A parent moves it.
    SceneObject& rig = engine.CreateObject("rig");
    rig.GetTransform().SetPosition({2, 1, 0});
    camera.GetTransform().SetParent(&rig.GetTransform(), false);
    // Puts the camera right on the rig at (2, 1), so the bottom of the view is at y = 1 - 5 = -4.
    camera.GetTransform().SetLocalPosition({0, 0, 0});
    ExpectNear(camera.ViewportToWorldPoint({0.5f, 0, 0}), {2, -4, 0}, "under a moved parent");
}

TEST_F(CameraTest, MainIsTheFirstLiveActiveEnabledCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    SceneObject& held = engine.CreateTemplate("template camera");
    held.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), nullptr);  // templates never look
    Camera& first = MakeCamera({}, 5);
    Camera& second = MakeCamera({}, 5);
    EXPECT_EQ(Camera::Main(), &first);
    // Switches off the component, while the step for the second camera switches off its whole
    // object. Either is enough to be passed over.
    first.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &second);
    second.Owner().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    first.SetEnabled(true);
    // The first camera is enabled again just before, so the null that follows comes from its
    // destruction. The reference first must not be used after this.
    engine.DestroyNow(first.Owner());
    EXPECT_EQ(Camera::Main(), nullptr);
    second.Owner().SetActive(true);
    engine.DontDestroyOnLoad(second.Owner());
    EXPECT_EQ(Camera::Main(engine), &second);  // the persistent scene counts
}

TEST(ViewMapping, LetterboxesTheNineBySixteenViewInAnyOutput) {
    struct Case {
        int width, height;
        PixelRect view;
    };
    const std::vector<Case> cases = {
        {720, 1280, {0, 0, 720, 1280}},  // exactly portrait 9:16: no bars
        {1080, 1920, {0, 0, 1080, 1920}},
        {1280, 720, {437, 0, 405, 720}},     // landscape: bars left and right
        {1000, 1000, {218, 0, 563, 1000}},   // square
        {1080, 2340, {0, 210, 1080, 1920}},  // a tall phone: bars above and below
        {900, 1601, {0, 0, 900, 1600}},      // one pixel off: the odd row goes below
        {0, 800, {0, 0, 0, 0}},              // a minimised window
    };
    for (const Case& c : cases) {
        // At 1280 by 720 the view is 720 * 9 / 16 = 405 wide, and half of the 875 left over is
        // 437.5, cut to 437. At 1000 by 1000 a width of 562.5 becomes 563. An odd spare pixel thus
        // goes to the right or below.
        PixelRect r = ViewMapping::Fit(c.width, c.height).ViewRect();
        EXPECT_TRUE(r.x == c.view.x && r.y == c.view.y && r.w == c.view.w && r.h == c.view.h)
            << c.width << "x" << c.height << " gave " << r.x << "," << r.y << " " << r.w << "x" << r.h;
    }
}

TEST(ViewMapping, PixelsAndViewPointsMapBothWays) {
    struct Case {
        int width, height;
        Vector2 view;
        Vector2 pixel;
        bool inside;
    };
    const std::vector<Case> cases = {
        {720, 1280, {0, 0}, {0, 1280}, false},  // the bottom-left corner is the edge of the view
        {720, 1280, {0.5f, 0.5f}, {360, 640}, true},
        {720, 1280, {1, 1}, {720, 0}, false},
        {1280, 720, {0.5f, 0}, {639.5f, 720}, false},
        {1280, 720, {0, 0.5f}, {437, 360}, true},
        {1280, 720, {-0.5f, 0.5f}, {234.5f, 360}, false},  // in the left bar
        {1080, 2340, {0.5f, 1}, {540, 210}, true},
        {1080, 2340, {0.5f, -0.05f}, {540, 2226}, false},  // in the bottom bar
    };
    for (const Case& c : cases) {
        ViewMapping m = ViewMapping::Fit(c.width, c.height);
        // Pixel x is the view's left plus its width times view x; y is measured down from the top
        // as 1 - view y. On the tall phone, view y = -0.05 gives 210 + 1.05 * 1920 = 2226.
        Vector2 p = m.ViewToPixel(c.view);
        EXPECT_NEAR(p.x, c.pixel.x, 1e-3f) << c.width << "x" << c.height;
        EXPECT_NEAR(p.y, c.pixel.y, 1e-3f) << c.width << "x" << c.height;
        Vector2 v = m.PixelToView(c.pixel);
        EXPECT_NEAR(v.x, c.view.x, 1e-5f) << c.width << "x" << c.height;
        EXPECT_NEAR(v.y, c.view.y, 1e-5f) << c.width << "x" << c.height;
        // The left and top edges belong to the view, the right and bottom ones do not: (437, 360)
        // is inside at 1280 by 720, while (720, 0) is outside at 720 by 1280.
        EXPECT_EQ(m.ContainsPixel(c.pixel), c.inside) << c.width << "x" << c.height;
    }
}

TEST(ViewMapping, WorldPointsLandWhereTheCameraSeesThem) {
    CameraView camera{{1, 2}, 5.0f};
    ViewMapping m = ViewMapping::Fit(1280, 720, camera);
    // The view is 720 pixels high and 2 * 5 = 10 units tall, so 72 pixels to the unit.
    EXPECT_FLOAT_EQ(m.PixelsPerUnit(), 72.0f);
    Vector2 centre = m.WorldToPixel({1, 2, 0});
    EXPECT_NEAR(centre.x, 639.5f, 1e-3f);
    EXPECT_NEAR(centre.y, 360.0f, 1e-3f);
    Vector2 up = m.WorldToPixel({1, 3, 0});
    EXPECT_NEAR(up.y, 288.0f, 1e-3f);  // y up in the world is y down in pixels
    // This pixel is the bottom-left corner of the view. It lies 202.5 pixels left of the centre,
    // so x = 1 - 202.5 / 72 = -1.8125, and y = 2 - 5 = -3. The second argument becomes the z of
    // the result.
    Vector3 back = m.PixelToWorld({437, 720}, 4);
    EXPECT_NEAR(back.x, 1 - 5 * 9.0f / 16.0f, 1e-2f);
    EXPECT_NEAR(back.y, -3.0f, 1e-4f);
    EXPECT_EQ(back.z, 4.0f);
}
