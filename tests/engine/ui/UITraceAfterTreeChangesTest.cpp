#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/EventTrace.h"
#include "engine/ui/UITestTree.h"
#include "engine/ui/UIText.h"

using namespace engine;
using namespace uitest;

// The trace looks at the buttons and texts of the trees as they stand in each frame: widgets
// that come, go, or move between trees after the trace has seen the trees are news all the same.

namespace {

// A canvas with a panel (an image, no widget of the trace) and, outside any canvas, a loose
// object 300 x 100 placed at the canvas's centre were it in one.
struct Trees {
    Engine& e;
    Canvas& canvas;
    UIImage& panel;
    SceneObject& loose;
    std::vector<std::string> lines;

    explicit Trees(Engine& engine)
        : e(engine),
          canvas(MakeCanvas(engine)),
          panel(Box(canvas.Owner(), "panel", {}, {720, 1280})),
          loose(Placed(panel.Owner(), "loose", {0.5f, 0.5f}, {}, {300, 100}).Owner()) {
        loose.GetTransform().SetParent(nullptr, false);
        e.Trace().SetObserver([this](const std::string& line) { lines.push_back(line); });
    }
    UIButton& TracedButton(SceneObject& on) {
        UIButton& b = on.AddComponent<UIButton>();
        b.traceName = "GoBtn";
        return b;
    }
    UIText& TracedText(SceneObject& on) {
        UIText& t = on.AddComponent<UIText>();
        t.text = "hello";
        t.traceName = "greeting";
        return t;
    }
    void Into(SceneObject& parent) { loose.GetTransform().SetParent(&parent.GetTransform(), false); }
    std::string Joined() {
        std::string all;
        for (const std::string& l : lines) all += l + "\n";
        lines.clear();
        return all;
    }
};

struct TraceRow {
    const char* rule;
    std::function<void(Trees&)> build;   // before the first frame
    std::function<void(Trees&)> change;  // after it
    std::string before;                  // in the lines of the first frame ("" for none at all)
    std::string after;                   // in the lines of the frame after the change ("" for none)
};

const char* kShown =
    "\"name\":\"GoBtn\",\"visible\":true,\"interactable\":true,\"x\":210,\"y\":590,\"w\":300,\"h\":100";
const char* kGone = "\"name\":\"GoBtn\",\"visible\":false";
const char* kText = "\"event\":\"label\",\"name\":\"greeting\",\"text\":\"hello\"";

}  // namespace

TEST(UITraceAfterTreeChanges, WidgetsThatComeGoOrMoveBetweenTreesAreNews) {
    const TraceRow rows[] = {
        {"a button moved into the canvas", [](Trees& t) { t.TracedButton(t.loose); },
         [](Trees& t) { t.Into(t.panel.Owner()); }, "", kShown},
        {"a button moved out of the canvas",
         [](Trees& t) {
             t.TracedButton(t.loose);
             t.Into(t.panel.Owner());
         },
         [](Trees& t) { t.loose.GetTransform().SetParent(nullptr, false); }, kShown, kGone},
        {"a button added to an object of the canvas", [](Trees& t) { t.Into(t.panel.Owner()); },
         [](Trees& t) { t.TracedButton(t.loose); }, "", kShown},
        {"a button destroyed",
         [](Trees& t) {
             t.TracedButton(t.loose);
             t.Into(t.panel.Owner());
         },
         [](Trees& t) { t.e.DestroyNow(t.loose); }, kShown, kGone},
        {"an untraced button given a name",
         [](Trees& t) {
             t.TracedButton(t.loose).traceName.clear();
             t.Into(t.panel.Owner());
         },
         [](Trees& t) { t.loose.GetComponent<UIButton>()->traceName = "GoBtn"; }, "", kShown},
        {"a text moved into the canvas", [](Trees& t) { t.TracedText(t.loose); },
         [](Trees& t) { t.Into(t.panel.Owner()); }, "", kText},
        {"a text added under an object the trace had no need to look at",
         [](Trees& t) { t.Into(t.panel.Owner()); }, [](Trees& t) { t.TracedText(t.loose); }, "", kText},
        // The button's object has no rect of its own: it takes loose's, until it is given one.
        {"a rect added to a button's object after the trace placed it",
         [](Trees& t) {
             t.Into(t.panel.Owner());
             SceneObject& inner = t.e.CreateObject("inner");
             inner.GetTransform().SetParent(&t.loose.GetTransform(), false);
             t.TracedButton(inner);
         },
         [](Trees& t) {
             t.loose.GetTransform().GetChild(0)->Owner().AddComponent<UIRect>().Place({0.5f, 0.5f}, {},
                                                                                      {100, 50});
         },
         kShown,
         "\"name\":\"GoBtn\",\"visible\":true,\"interactable\":true,\"x\":310,\"y\":615,\"w\":100,\"h\":50"},
        {"a second canvas made with a button on it", [](Trees&) {},
         [](Trees& t) {
             t.TracedButton(t.loose);
             t.loose.AddComponent<Canvas>();
         },
         "", "\"name\":\"GoBtn\",\"visible\":true"},
    };
    for (const TraceRow& row : rows) {
        Engine e;
        Trees t(e);
        row.build(t);
        Frames(e);
        std::string first = t.Joined();
        if (!row.before.empty()) {
            EXPECT_NE(first.find(row.before), std::string::npos) << row.rule << "\n" << first;
        } else {
            EXPECT_EQ(first, "") << row.rule;
        }
        row.change(t);
        Frames(e);
        std::string then = t.Joined();
        EXPECT_NE(then.find(row.after), std::string::npos) << row.rule << "\n" << then;
        Frames(e);
        EXPECT_EQ(t.Joined(), "") << row.rule << ": said once";
    }
}
