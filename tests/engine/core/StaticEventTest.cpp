/*
 * Checks an event that calls method-and-object handlers in the order they subscribed. Three kinds
 * of subscriber drive it: plain structs that subscribe by hand, behaviours that do so in OnEnable
 * and OnDisable, and behaviours that tie a subscription to their enabled time. Handlers append to
 * a log of strings, and the tests compare that log after a raise. The events live at namespace
 * scope and outlast a test, so what a test subscribes has to be gone again before its objects die.
 */
#include "engine/core/StaticEvent.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

using namespace engine;

namespace {

// Shared by the tests below. The no-op handler counts as one, so a list with nobody else on it has
// a HandlerCount of 1 while HasSubscribers is false.
StaticEvent<int> changed{StaticEvent<int>::WithNoOpHandler{}};
StaticEvent<bool> plain;

struct PlainSubscriber {
    std::string name;
    std::vector<std::string>* out;
    // When set, OnChanged subscribes this object in the middle of a raise. It does so again on
    // each later raise until the pointer is cleared.
    PlainSubscriber* subscribeDuringRaise = nullptr;
    void OnChanged(int v) {
        out->push_back(name + ":" + std::to_string(v));
        if (subscribeDuringRaise) changed.Subscribe<&PlainSubscriber::OnChanged>(subscribeDuringRaise);
    }
    void Other(int v) { out->push_back(name + ".other:" + std::to_string(v)); }
};

}  // namespace

TEST(StaticEvent, RaisingWithOnlyTheNoOpHandlerDoesNothing) {
    EXPECT_EQ(changed.HandlerCount(), 1u);
    changed.Raise(3);
    EXPECT_FALSE(changed.HasSubscribers());
    plain.Raise(true);  // an empty list is fine too
}

TEST(StaticEvent, HandlersRunInSubscriptionOrderAndTwiceWhenSubscribedTwice) {
    std::vector<std::string> out;
    PlainSubscriber a{"a", &out}, b{"b", &out};
    changed.Subscribe<&PlainSubscriber::OnChanged>(&a);
    changed.Subscribe<&PlainSubscriber::OnChanged>(&b);
    changed.Subscribe<&PlainSubscriber::OnChanged>(&a);
    changed.Raise(1);
    EXPECT_EQ(out, (std::vector<std::string>{"a:1", "b:1", "a:1"}));

    out.clear();
    // The result "a:2", "b:2" also shows which of the two goes: the later one. Had the first been
    // removed, the order left would be b, then a.
    changed.Unsubscribe<&PlainSubscriber::OnChanged>(&a);  // removes one of the two
    changed.Raise(2);
    EXPECT_EQ(out, (std::vector<std::string>{"a:2", "b:2"}));

    changed.Unsubscribe<&PlainSubscriber::OnChanged>(&a);
    changed.Unsubscribe<&PlainSubscriber::OnChanged>(&b);
    changed.Unsubscribe<&PlainSubscriber::OnChanged>(&b);  // not subscribed: nothing happens
    EXPECT_EQ(changed.HandlerCount(), 1u);                 // the no-op handler stays
}

TEST(StaticEvent, TheSameObjectWithAnotherMethodIsAnotherHandler) {
    std::vector<std::string> out;
    PlainSubscriber a{"a", &out};
    changed.Subscribe<&PlainSubscriber::OnChanged>(&a);
    changed.Subscribe<&PlainSubscriber::Other>(&a);
    // A handler is matched by method and object together, so taking OnChanged away must leave
    // Other on the same object in place.
    changed.Unsubscribe<&PlainSubscriber::OnChanged>(&a);
    changed.Raise(5);
    EXPECT_EQ(out, (std::vector<std::string>{"a.other:5"}));
    changed.Unsubscribe<&PlainSubscriber::Other>(&a);
}

TEST(StaticEvent, ASubscriptionDuringRaiseWaitsForTheNextRaise) {
    std::vector<std::string> out;
    PlainSubscriber late{"late", &out};
    PlainSubscriber a{"a", &out, &late};
    changed.Subscribe<&PlainSubscriber::OnChanged>(&a);
    changed.Raise(1);
    EXPECT_EQ(out, (std::vector<std::string>{"a:1"}));
    // Without this reset the second raise would subscribe "late" a second time, and the single
    // Unsubscribe below would leave an entry pointing at a dead local.
    a.subscribeDuringRaise = nullptr;
    out.clear();
    changed.Raise(2);
    EXPECT_EQ(out, (std::vector<std::string>{"a:2", "late:2"}));
    changed.Unsubscribe<&PlainSubscriber::OnChanged>(&a);
    changed.Unsubscribe<&PlainSubscriber::OnChanged>(&late);
}

namespace {

StaticEvent<int> struck;

// A behaviour that handles `struck`; its handler may destroy another subscriber's object.
class Striker : public Behaviour {
    ENGINE_COMPONENT(Striker)
public:
    static inline std::vector<std::string> heard;
    // Left empty on "second" and "third", whose handlers then just log their names.
    Ref<SceneObject> victim;
    void OnEnable() override { struck.Subscribe<&Striker::OnStruck>(this); }
    void OnDisable() override { struck.Unsubscribe<&Striker::OnStruck>(this); }

private:
    void OnStruck(int) {
        heard.push_back(Owner().Name());
        if (SceneObject* v = victim.Get()) Engine::Current().DestroyNow(*v);
    }
};

}  // namespace

TEST(StaticEvent, AHandlerWhoseObjectAnEarlierHandlerDestroyedDoesNotRun) {
    Engine e;
    Striker::heard.clear();
    Striker& first = e.CreateObject("first").AddComponent<Striker>();
    SceneObject& second = e.CreateObject("second");
    second.AddComponent<Striker>();
    e.CreateObject("third").AddComponent<Striker>();
    // The victim sits between the other two in subscription order, so the raise has to skip a dead
    // entry and still go on to "third".
    first.victim = Ref<SceneObject>(&second);

    struck.Raise(1);  // the raise's snapshot still holds "second"
    EXPECT_EQ(Striker::heard, (std::vector<std::string>{"first", "third"}));
    Striker::heard.clear();
    // By now the victim is gone, so Get() has to give null here, or the handler would destroy the
    // same object twice.
    struck.Raise(2);
    EXPECT_EQ(Striker::heard, (std::vector<std::string>{"first", "third"}));
}

namespace {

StaticEvent<int> ticked{StaticEvent<int>::WithNoOpHandler{}};

// Holds `ticked` while enabled, and raises it from its own OnEnable and OnDisable to show where
// the subscription begins and ends.
class Ticker : public Behaviour {
    ENGINE_COMPONENT(Ticker)
public:
    static inline std::vector<std::string> heard;
    // Read by both Awake and Start, so it has to be set before Awake runs. A test does that by
    // adding the component to an inactive object.
    bool subscribeInStart = false;
    void Awake() override {
        if (!subscribeInStart) SubscribeWhileEnabled<&Ticker::OnTicked>(ticked);
    }
    void Start() override {
        if (subscribeInStart) SubscribeWhileEnabled<&Ticker::OnTicked>(ticked);
    }
    // The raise reaches whoever is subscribed to `ticked`, other Tickers included, so enabling one
    // object can add several lines to the log.
    void OnEnable() override { ticked.Raise(-1); }
    void OnDisable() override { ticked.Raise(-2); }

private:
    void OnTicked(int v) { heard.push_back(Owner().Name() + ":" + std::to_string(v)); }
};

class Subscriptions : public ::testing::Test {
protected:
    void SetUp() override { Ticker::heard.clear(); }
    // Empties the log as it reads it, so an expectation sees just what was heard since the last
    // call. A bare Heard() throws away noise from setup.
    std::vector<std::string> Heard() { return std::exchange(Ticker::heard, {}); }
    Engine engine;
};

}  // namespace

TEST_F(Subscriptions, AScopedSubscriptionFollowsEnableDisableAndDestroy) {
    SceneObject& o = engine.CreateObject("t");
    Ticker& t = o.AddComponent<Ticker>();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"t:-1"}));  // subscribed before OnEnable ran
    ticked.Raise(1);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"t:1"}));

    t.SetEnabled(false);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"t:-2"}));  // unsubscribed after OnDisable ran
    ticked.Raise(2);
    // The object was active all along and its component is still disabled, so this must not bring
    // the subscription back.
    o.SetActive(true);
    EXPECT_EQ(Heard(), (std::vector<std::string>{}));
    EXPECT_EQ(ticked.HandlerCount(), 1u);

    t.SetEnabled(true);
    o.SetActive(false);
    o.SetActive(true);
    ticked.Raise(3);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"t:-1", "t:-2", "t:-1", "t:3"}));  // once each time

    engine.DestroyNow(o);
    // Drops whatever the destruction itself raised, so that the next check is about the raise of 4
    // alone.
    Heard();
    ticked.Raise(4);
    EXPECT_EQ(Heard(), (std::vector<std::string>{}));
    EXPECT_EQ(ticked.HandlerCount(), 1u);
    EXPECT_FALSE(ticked.HasSubscribers());
}

TEST_F(Subscriptions, ScopedSubscriptionsStartAtOnceWhenEnabledAndAreNotCopied) {
    SceneObject& late = engine.CreateObject("late");
    late.SetActive(false);  // not awoken until it is set up
    late.AddComponent<Ticker>().subscribeInStart = true;
    late.SetActive(true);
    SceneObject& original = engine.CreateObject("original");
    original.AddComponent<Ticker>();
    // "original" subscribed in its Awake, while "late" waits for this frame's Start. That is why
    // "original" is heard first although "late" was created first.
    engine.RunFrame(Engine::kFixedDeltaTime);  // Start: "late" subscribes now, being enabled
    Heard();
    ticked.Raise(1);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"original:1", "late:1"}));

    SceneObject& copy = engine.Instantiate(original);
    copy.SetName("copy");
    // Discards the -1 raised when the copy was enabled, which the other two subscribers hear as
    // well.
    Heard();
    ticked.Raise(2);  // the copy holds its own subscription from its own Awake, and only that
    EXPECT_EQ(Heard(), (std::vector<std::string>{"original:2", "late:2", "copy:2"}));

    engine.DestroyNow(original);
    engine.DestroyNow(copy);
    engine.DestroyNow(late);
    EXPECT_EQ(ticked.HandlerCount(), 1u);
}
