/*
 * Runs small UI scenes and checks which lines the engine's event trace emits for buttons and texts
 * that carry a traceName. Each test sets the observer before it builds any widget, so the first
 * appearance is caught too, then changes something, runs frames and reads the lines collected
 * since. Together they pin down a trace of visible changes: frames that change nothing a player
 * could see add no line.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/EventTrace.h"
#include "engine/render/HeadlessCanvas.h"
#include "engine/ui/UITestTree.h"
#include "engine/ui/UIText.h"

using namespace engine;
using namespace uitest;

namespace {

// The observer captures this, so a TracedScene must stay at one address while the engine can still
// emit lines: do not copy or move it.
struct TracedScene {
    std::vector<std::string> lines;
    explicit TracedScene(Engine& e) {
        e.Trace().SetObserver([this](const std::string& line) { lines.push_back(line); });
    }
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(lines);
        return out;
    }
};

}  // namespace

TEST(UITrace, AButtonIsTracedWhenItAppearsMovesChangesAndGoes) {
    Engine e;
    TracedScene t(e);
    Canvas& canvas = MakeCanvas(e);
    CountingButton play;
    MakeButton(play, canvas.Owner(), "play", {0, -340}, {300, 120});
    play.button->traceName = "PlayBtn";
    CountingButton quiet;
    MakeButton(quiet, canvas.Owner(), "untraced", {}, {100, 100});

    Frames(e);
    ASSERT_EQ(t.lines.size(), 1u);
    // The search starts at the event key, so frame and time do not matter here. The numbers fit a
    // 720 x 1280 view with y counted down from the top: x is 360 - 150 = 210, and the offset of
    // -340 points down, giving y = 640 + 340 - 60 = 920.
    EXPECT_NE(
        t.lines[0].find("\"event\":\"button\",\"name\":\"PlayBtn\",\"visible\":true,\"interactable\":true,"
                        "\"x\":210,\"y\":920,\"w\":300,\"h\":120}"),
        std::string::npos)
        << t.lines[0];
    t.Take();
    Frames(e, 3);
    EXPECT_TRUE(t.Take().empty()) << "nothing changed";

    // Makes one change, runs Frames and returns the single line this must cause. EXPECT is needed
    // because ASSERT returns void, which a lambda returning a string cannot do; with no line, the
    // empty string makes the later has() check fail instead of indexing an empty vector.
    auto next = [&](auto change) {
        change();
        Frames(e);
        auto lines = t.Take();
        EXPECT_EQ(lines.size(), 1u);
        return lines.empty() ? std::string() : lines[0];
    };
    auto has = [](const std::string& line, const std::string& part) {
        return line.find(part) != std::string::npos;
    };
    std::string moved = next([&] { play.button->GetComponent<UIRect>()->anchoredPosition.x = 10; });
    EXPECT_TRUE(has(moved, "\"visible\":true,\"interactable\":true,\"x\":220,\"y\":920")) << moved;
    std::string off = next([&] { play.button->interactable = false; });
    EXPECT_TRUE(has(off, "\"visible\":true,\"interactable\":false,\"x\":220")) << off;
    std::string hidden = next([&] { canvas.Owner().SetActive(false); });
    EXPECT_TRUE(has(hidden, "\"visible\":false,\"interactable\":false,\"x\":220,\"y\":920,\"w\":300"))
        << hidden;
    // Changes while nobody can see it are not news; showing it again is.
    play.button->interactable = true;
    Frames(e);
    EXPECT_TRUE(t.Take().empty());
    // The line tells the state at the moment of showing, so the interactable flag set while hidden
    // turns up only here.
    std::string shown = next([&] { canvas.Owner().SetActive(true); });
    EXPECT_TRUE(has(shown, "\"visible\":true,\"interactable\":true")) << shown;
    std::string destroyed = next([&] { e.DestroyNow(play.button->Owner()); });
    EXPECT_TRUE(has(destroyed, "\"visible\":false")) << destroyed;
    Frames(e, 2);
    EXPECT_TRUE(t.Take().empty());
}

TEST(UITrace, TheLinesAreTheJsonOfTheTrace) {
    Engine e;
    TracedScene t(e);
    Canvas& canvas = MakeCanvas(e);
    CountingButton play;
    MakeButton(play, canvas.Owner(), "play", {}, {300, 120});
    play.button->traceName = "PlayBtn";
    Frames(e);
    ASSERT_EQ(t.lines.size(), 1u);
    // Comparing the whole line also fixes the key order and number format. With no offset, y is
    // 640 - 60 = 580.
    EXPECT_EQ(t.lines[0],
              "{\"frame\":0,\"time\":0.0,\"event\":\"button\",\"name\":\"PlayBtn\",\"visible\":true,"
              "\"interactable\":true,\"x\":210,\"y\":580,\"w\":300,\"h\":120}");
}

TEST(UITrace, AVisibleTextIsTracedWhenItChangesOrShows) {
    Engine e;
    TracedScene t(e);
    Canvas& canvas = MakeCanvas(e);
    UIRect& panel = Placed(canvas.Owner(), "hud", {0.5f, 0.5f}, {}, {720, 1280});
    UIText& stage =
        Placed(panel.Owner(), "stage", {0.5f, 1}, {0, -50}, {400, 60}).Owner().AddComponent<UIText>();
    stage.text = "Stage 1";
    stage.traceName = "stateText";
    UIText& untraced =
        Placed(panel.Owner(), "other", {0.5f, 0}, {}, {400, 60}).Owner().AddComponent<UIText>();
    untraced.text = "x";

    Frames(e);
    auto lines = t.Take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"event\":\"label\",\"name\":\"stateText\",\"text\":\"Stage 1\"}"),
              std::string::npos)
        << lines[0];
    untraced.text = "y";
    Frames(e, 2);
    EXPECT_TRUE(t.Take().empty()) << "unchanged, or untraced";

    stage.text = "Stage \"2\"";
    Frames(e);
    lines = t.Take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"text\":\"Stage \\\"2\\\"\"}"), std::string::npos) << lines[0];

    // The text object stays active; only the panel above it is switched off. The change to Stage 3
    // is held back, and showing the panel gives one line with the newest text.
    panel.Owner().SetActive(false);
    stage.text = "Stage 3";
    Frames(e);
    EXPECT_TRUE(t.Take().empty()) << "a hidden text says nothing";
    panel.Owner().SetActive(true);
    Frames(e);
    lines = t.Take();
    ASSERT_EQ(lines.size(), 1u) << "the panel holding it shows";
    EXPECT_NE(lines[0].find("\"text\":\"Stage 3\""), std::string::npos);
    panel.Owner().SetActive(false);
    Frames(e);
    panel.Owner().SetActive(true);
    Frames(e);
    EXPECT_EQ(t.Take().size(), 1u) << "shown again, the same text is news again";
}

// Drawn every frame or only when asked, the widgets say the same.
TEST(UITrace, TheTraceIsTheSameWhetherFramesAreDrawnOrNot) {
    std::vector<std::string> traces[2];
    for (int drawn = 0; drawn < 2; ++drawn) {
        // A new canvas and engine for each pass: the lines carry frame and time, so they can match
        // only if both passes start from the same state.
        HeadlessCanvas screen(360, 640);
        Engine& e = screen.engine;
        e.SetDrawing(drawn == 1);
        e.Trace().SetObserver([&, drawn](const std::string& line) { traces[drawn].push_back(line); });
        Canvas& canvas = MakeCanvas(e);
        CountingButton play;
        MakeButton(play, canvas.Owner(), "play", {}, {300, 120});
        play.button->traceName = "PlayBtn";
        for (int i = 0; i < 20; ++i) {
            // Integer division gives y = 0, 10, 20 and 30 from i = 0, 5, 10 and 15. The button is
            // switched off at i = 13, so the step to 30 is not traced, which leaves the four lines
            // expected below.
            play.button->GetComponent<UIRect>()->anchoredPosition.y = static_cast<float>(i / 5) * 10.0f;
            if (i == 12) Tap(e, play.button->ViewCentre());
            if (i == 13) play.button->Owner().SetActive(false);
            Frames(e);
        }
        EXPECT_EQ(play.clicks, 1);
    }
    EXPECT_EQ(traces[0], traces[1]);
    EXPECT_EQ(traces[0].size(), 4u) << "appears, moves twice, goes";
}

// A scene load replaces every button with one of the same name: the old one is said to go
// before the new one is said to be there.
TEST(UITrace, AButtonThatReplacesOneOfItsNameComesAfterTheOldOneGoes) {
    Engine e;
    TracedScene t(e);
    e.RegisterScene("menu", [](Engine& engine) {
        Canvas& canvas = MakeCanvas(engine);
        SceneObject& o = Box(canvas.Owner(), "play", {}, {300, 120}).Owner();
        o.AddComponent<UIButton>().traceName = "PlayBtn";
    });
    e.LoadSceneNow("menu");
    Frames(e);
    ASSERT_EQ(t.Take().size(), 1u);
    // The new button has the same name, size and state as the old one, so comparing those alone
    // would show no change. LoadScene, unlike LoadSceneNow, waits for the end of a frame, so the
    // second Frames call is needed to see the new button.
    e.LoadScene("menu");
    Frames(e);  // the load at its end
    Frames(e);
    auto lines = t.Take();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("\"visible\":false"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("\"visible\":true"), std::string::npos) << lines[1];
    Frames(e, 2);
    EXPECT_TRUE(t.Take().empty());
}
