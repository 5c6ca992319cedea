/*
 * Checks the order in which a behaviour receives its hooks, from waking to destruction, and what
 * becomes of objects that are inactive, disabled or destroyed. Recorders write each hook with
 * their object's name to one shared journal, which the fixture clears before each test. Awake and
 * OnEnable run inside AddComponent on an active object, while Start and Update wait for a frame.
 * Tests therefore clear the journal midway to look at one step alone.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

using namespace engine;

namespace {

std::vector<std::string> journal;

// Writes every hook it receives to the journal, tagged with its object's name.
class Recorder : public Behaviour {
    ENGINE_COMPONENT(Recorder)
public:
    // Static because Awake runs inside AddComponent, before the caller has a reference through
    // which it could set a member.
    static inline bool destroySelfInAwake = false;
    void Awake() override {
        Log("Awake");
        // Has to stay the last statement: the object and this behaviour are gone once it returns.
        if (destroySelfInAwake) Engine::Current().DestroyNow(Owner());
    }
    void OnEnable() override { Log("OnEnable"); }
    void OnDisable() override { Log("OnDisable"); }
    void Start() override { Log("Start"); }
    void Update() override { Log("Update"); }
    void OnDestroy() override { Log("OnDestroy"); }

private:
    void Log(const char* hook) { journal.push_back(Owner().Name() + "." + hook); }
};

// Makes an object with a Recorder when it starts.
class Spawner : public Behaviour {
    ENGINE_COMPONENT(Spawner)
public:
    void Start() override {
        journal.push_back(Owner().Name() + ".Start");
        // The new Recorder wakes inside this call, in the middle of the pass that runs the Starts,
        // and its own Start joins the end of that pass.
        Engine::Current().CreateObject("spawned").AddComponent<Recorder>();
    }
};

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    Engine engine;
    void Frame() { engine.RunFrame(Engine::kFixedDeltaTime); }
};

}  // namespace

TEST_F(Lifecycle, HooksRunInTheDocumentedOrder) {
    SceneObject& a = engine.CreateObject("a");
    a.AddComponent<Recorder>();
    SceneObject& b = engine.CreateObject("b");
    b.AddComponent<Recorder>();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    journal.clear();
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update"}));
    journal.clear();
    engine.DestroyNow(a);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
}

// Start comes in wake order, whenever a behaviour becomes able to start: one that waited while
// disabled starts before one woken after it, and one woken by another's Start starts in the
// same pass, after those woken before it.
TEST_F(Lifecycle, StartsComeInWakeOrderWheneverEachCanStart) {
    engine.CreateObject("x").AddComponent<Recorder>();
    Recorder& y = engine.CreateObject("y").AddComponent<Recorder>();
    engine.CreateObject("z").AddComponent<Recorder>();
    // y has already woken but not started, so it keeps its place in the wake order while it is
    // disabled.
    y.SetEnabled(false);
    Frame();
    journal.clear();
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"x.Update", "z.Update"})) << "y waits, disabled";
    engine.CreateObject("s").AddComponent<Spawner>();
    engine.CreateObject("w").AddComponent<Recorder>();
    y.SetEnabled(true);
    // Drops the Awake and OnEnable entries made by the lines above, leaving only what the frame
    // itself does.
    journal.clear();
    Frame();
    // The wake order is y, s, w, spawned, since spawned wakes only during s.Start, and the Starts
    // follow it. The Updates go by order of creation instead, so x comes before y; s has no Update
    // to log.
    EXPECT_EQ(journal, (std::vector<std::string>{"y.Start", "s.Start", "spawned.Awake", "spawned.OnEnable",
                                                 "w.Start", "spawned.Start", "x.Update", "y.Update",
                                                 "z.Update", "w.Update", "spawned.Update"}));
    journal.clear();
    Frame();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"x.Update", "y.Update", "z.Update", "w.Update", "spawned.Update"}))
        << "each starts once";
}

TEST_F(Lifecycle, InactiveObjectWakesOnFirstActivation) {
    SceneObject& parent = engine.CreateObject("p");
    parent.SetActive(false);
    SceneObject& child = engine.CreateObject("c");
    // The child must be under the inactive parent before it gets its Recorder; on an active object
    // AddComponent would call Awake at once.
    child.GetTransform().SetParent(&parent.GetTransform());
    child.AddComponent<Recorder>();
    Frame();
    EXPECT_TRUE(journal.empty());
    parent.SetActive(true);
    // Activation runs the held back hooks inside the call, with no frame needed.
    EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    parent.SetActive(false);
    EXPECT_EQ(journal.back(), "c.OnDisable");
    // The child's own flag was never changed; it is inactive only through its parent.
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
}

TEST_F(Lifecycle, DestroyingItselfInAwakeSkipsOnEnableAndStart) {
    SceneObject& o = engine.CreateObject("o");
    Ref<SceneObject> ref(&o);
    Recorder::destroySelfInAwake = true;
    o.AddComponent<Recorder>();
    // The flag is shared by all Recorders, so leaving it set would make those of later tests
    // destroy themselves too.
    Recorder::destroySelfInAwake = false;
    EXPECT_FALSE(ref);  // gone before AddComponent returned
    Frame();
    // There is no OnDisable, because OnEnable never ran.
    EXPECT_EQ(journal, (std::vector<std::string>{"o.Awake", "o.OnDestroy"}));
}

TEST_F(Lifecycle, DestroyModes) {
    SceneObject& now = engine.CreateObject("now");
    SceneObject& endOfFrame = engine.CreateObject("eof");
    SceneObject& delayed = engine.CreateObject("delayed");
    endOfFrame.AddComponent<Recorder>();
    delayed.AddComponent<Recorder>();
    Ref<SceneObject> r1(&now), r2(&endOfFrame), r3(&delayed);

    engine.DestroyNow(now);
    EXPECT_FALSE(r1);
    engine.Destroy(endOfFrame);
    engine.Destroy(delayed, 0.5f);
    EXPECT_TRUE(r2);
    EXPECT_NE(engine.FindFirst<Recorder>(), nullptr);  // still found until the frame ends
    Frame();
    EXPECT_FALSE(r2);
    EXPECT_TRUE(r3);
    // Starts at 1 for the frame already run above. The limit of 100 ends the loop even if the
    // object is never destroyed.
    int frames = 1;
    while (r3 && frames < 100) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 30);  // 30 frames of 1/60 s: destroyed at the end of the frame that completes 0.5 s
}

TEST_F(Lifecycle, ChildrenDieWithTheirParent) {
    SceneObject& parent = engine.CreateObject("p");
    SceneObject& child = engine.CreateObject("c");
    child.GetTransform().SetParent(&parent.GetTransform());
    Ref<SceneObject> c(&child);
    engine.DestroyNow(parent);
    EXPECT_FALSE(c);
    // The child has not been moved up to the root in its parent's place.
    EXPECT_TRUE(engine.ActiveScene().RootObjects().empty());
}
