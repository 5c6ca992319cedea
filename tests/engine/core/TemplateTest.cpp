/*
 * Builds a small template tree whose root component holds references and listeners, copies it, and
 * checks where the copy's links lead. Links to objects within the template must move to their
 * counterparts in the copy, and links to the world object must stay. Counters on both sides record
 * calls, so a listener that reached the wrong object shows up as a wrong number. The remaining
 * tests cover listeners whose target has died and the refusal to set references from command-line
 * text.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Listener.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SettingOverrides.h"
#include "engine/core/Settings.h"

using namespace engine;

namespace {

// Counts the calls it receives, so a test can tell which object a listener reached.
class Counter : public Behaviour {
    ENGINE_COMPONENT(Counter)
public:
    int calls = 0;
    int sum = 0;
    void Hit() { ++calls; }
    void Add(int v) {
        ++calls;
        sum += v;
    }
};

// Every kind of reference a component can declare, plus a setting.
class Wiring : public Behaviour {
    ENGINE_COMPONENT(Wiring)
public:
    Ref<SceneObject> tip;
    std::vector<Ref<Counter>> counters;
    Listener<int> onPick;
    std::vector<Listener<>> buttons;
    Ref<SceneObject> outside;
    int power = 1;
    // The names given here are also the second half of an override text: "Wiring.power=3" is
    // matched against the field "power".
    void DeclareSettings(SettingsVisitor& v) override {
        v.Field("tip", tip);
        v.Field("counters", counters);
        v.Field("onPick", onPick);
        v.Field("buttons", buttons);
        v.Field("outside", outside);
        v.Field("power", power);
    }
};

// A template "shop" with two entries, each with a counter, wired from the root.
class Templates : public ::testing::Test {
protected:
    // Leaves counters as {entry1, entry2} and buttons as {entry1, entry2, world}. The tests rely
    // on these positions.
    void SetUp() override {
        world = &engine.CreateObject("world");
        worldCounter = &world->AddComponent<Counter>();
        shop = &engine.CreateTemplate("shop");
        wiring = &shop->AddComponent<Wiring>();
        for (const char* name : {"entry1", "entry2"}) {
            SceneObject& entry = engine.CreateTemplate(name);
            entry.GetTransform().SetParent(&shop->GetTransform(), false);
            Counter& c = entry.AddComponent<Counter>();
            entries.push_back(&entry);
            wiring->counters.emplace_back(&c);
            wiring->buttons.push_back(Listener<>::Bind<&Counter::Hit>(&c));
        }
        // `tip` leads to the second entry and `onPick` to the first, so a copy that sent both
        // links to the same child would fail.
        wiring->tip = Ref<SceneObject>(entries[1]);
        wiring->onPick = Listener<int>::Bind<&Counter::Add>(entries[0]->GetComponent<Counter>());
        wiring->outside = Ref<SceneObject>(world);
        // The one button that leads out of the template. It is last, so the tests find it at index
        // 2.
        wiring->buttons.push_back(Listener<>::Bind<&Counter::Hit>(worldCounter));
    }

    Engine engine;
    SceneObject* world = nullptr;
    Counter* worldCounter = nullptr;
    SceneObject* shop = nullptr;
    Wiring* wiring = nullptr;
    std::vector<SceneObject*> entries;
};

// Relies on the copy keeping its children in the template's order. A missing child makes at()
// throw, where plain indexing would be undefined.
Counter* CounterOf(SceneObject& copy, size_t child) {
    return copy.GetTransform().Children().at(child)->Owner().GetComponent<Counter>();
}

}  // namespace

TEST_F(Templates, ACopysDeclaredReferencesAndListenersPointIntoTheCopy) {
    SceneObject& copy = engine.Instantiate(*shop);
    Wiring* w = copy.GetComponent<Wiring>();
    ASSERT_NE(w, nullptr);
    Counter* first = CounterOf(copy, 0);
    Counter* second = CounterOf(copy, 1);
    ASSERT_TRUE(first && second);

    EXPECT_EQ(w->tip.Get(), &second->Owner());
    ASSERT_EQ(w->counters.size(), 2u);
    EXPECT_EQ(w->counters[0].Get(), first);
    EXPECT_EQ(w->counters[1].Get(), second);

    w->onPick.Invoke(5);
    // With the pick above, the first counter gets Add(5) and one Hit, which makes 2 calls and a
    // sum of 5. The second gets one Hit, and the third button goes to the world's counter.
    for (const auto& button : w->buttons) button.Invoke();
    EXPECT_EQ(first->calls, 2);
    EXPECT_EQ(first->sum, 5);
    EXPECT_EQ(second->calls, 1);
    EXPECT_EQ(entries[0]->GetComponent<Counter>()->calls, 0);  // the template's own stay untouched
    EXPECT_EQ(entries[1]->GetComponent<Counter>()->calls, 0);

    // The template itself still points into its own tree.
    EXPECT_EQ(wiring->tip.Get(), entries[1]);
    // Redirecting must write to the copy's fields alone. If it touched the source, the next
    // Instantiate would start from links into an earlier copy.
    EXPECT_EQ(wiring->counters[0].Get(), entries[0]->GetComponent<Counter>());
}

TEST_F(Templates, ReferencesToObjectsOutsideTheTemplateStayAsTheyAre) {
    SceneObject& copy = engine.Instantiate(*shop);
    Wiring* w = copy.GetComponent<Wiring>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->outside.Get(), world);
    ASSERT_EQ(w->buttons.size(), 3u);
    w->buttons[2].Invoke();
    EXPECT_EQ(worldCounter->calls, 1);
    EXPECT_EQ(w->buttons[2].Target(), worldCounter);
}

TEST_F(Templates, AListenerWhoseObjectIsDestroyedDoesNothing) {
    SceneObject& copy = engine.Instantiate(*shop);
    Wiring* w = copy.GetComponent<Wiring>();
    ASSERT_NE(w, nullptr);
    // Taken as separate values, so the checks below show that a listener held outside the
    // component also notices its target's end.
    Listener<> toWorld = w->buttons[2];
    Listener<int> pick = w->onPick;
    // Both must be bound at this point, or the false results after the destruction would prove
    // nothing.
    ASSERT_TRUE(toWorld && pick);

    engine.DestroyNow(*world);
    // Child 0 carries the counter that `onPick` was redirected to. The copy's root, and with it
    // `w`, stays alive.
    engine.DestroyNow(copy.GetTransform().Children().at(0)->Owner());
    toWorld.Invoke();  // ASan reports a call into the destroyed counters
    pick.Invoke(1);
    EXPECT_FALSE(toWorld);
    EXPECT_FALSE(pick);
    EXPECT_EQ(toWorld.Target(), nullptr);
    Listener<>{}.Invoke();  // an unbound listener is harmless too
}

TEST_F(Templates, TheCommandLineCannotSetAReference) {
    SettingOverrides& o = engine.Overrides();
    o.RegisterType<Wiring>();
    for (const char* text : {"Wiring.tip=entry1", "Wiring.counters=1", "Wiring.onPick=x",
                             "Wiring.buttons=", "Wiring.outside=world"}) {
        // Add gives back an error text when it refuses and nothing when it accepts, hence the
        // opposite check for "power" below.
        auto error = o.Add(text);
        ASSERT_TRUE(error.has_value()) << text;
        EXPECT_NE(error->find("not a setting that can be set from the command line"), std::string::npos)
            << *error;
    }
    EXPECT_FALSE(o.Add("Wiring.power=3").has_value());
    // The override was added before this component existed. It is already in effect when
    // AddComponent returns: power reads 3, not its default of 1.
    Wiring& w = engine.CreateObject("w").AddComponent<Wiring>();
    EXPECT_EQ(w.power, 3);
    EXPECT_FALSE(w.tip);
}
