/*
 * Checks scene loading, single instances, templates and setting overrides on small behaviours made
 * for the purpose. Service and Controller register themselves in a static reference when they wake
 * and differ in which one survives a second claim. Holder declares its fields by name, and the
 * tests use it both to copy a template and to apply overrides given as text. Each test has its own
 * engine, but the static references are shared by the whole program.
 */
#include "engine/core/Scene.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SettingOverrides.h"
#include "engine/core/Settings.h"
#include "engine/core/SingleInstance.h"

using namespace engine;

namespace {

// A service: the first one wins and survives loads.
class Service : public Behaviour {
    ENGINE_COMPONENT(Service)
public:
    static inline Ref<Service> Instance;
    int loads = 0;
    void Awake() override { ClaimFirstInstance(Instance, *this); }
};

// A per-scene controller: the newest one wins.
class Controller : public Behaviour {
    ENGINE_COMPONENT(Controller)
public:
    static inline Ref<Controller> Instance;
    void Awake() override { ClaimNewestInstance(Instance, *this); }
    // Runs for every Controller that dies, so the release has to leave the reference alone when it
    // points to another one.
    void OnDestroy() override { ReleaseInstance(Instance, *this); }
};

// Holds a reference into its own template tree, and a setting.
class Holder : public Behaviour {
    ENGINE_COMPONENT(Holder)
public:
    Ref<SceneObject> child;
    int power = 1;
    float weight = 0.5f;
    // The names given here are those that an override writes after the type, as in
    // Holder.power=12, so renaming one breaks existing override texts.
    void DeclareSettings(SettingsVisitor& v) override {
        v.Field("child", child);
        v.Field("power", power);
        v.Field("weight", weight);
    }
};

// Loading this scene again creates another Service beside the surviving one, which is how the
// first test gets its duplicate.
void BuildGame(Engine& e) {
    e.CreateObject("service").AddComponent<Service>();
    e.CreateObject("controller").AddComponent<Controller>();
}

}  // namespace

TEST(Scene, LoadHappensAtTheFrameBoundaryAndServicesCarryOver) {
    Engine e;
    e.RegisterScene("Gameplay", BuildGame);
    e.RegisterScene("Character", [](Engine& en) { en.CreateObject("shop"); });
    e.LoadSceneNow("Gameplay");
    EXPECT_EQ(e.ActiveSceneName(), "Gameplay");
    Service* first = Service::Instance.Get();
    Controller* firstController = Controller::Instance.Get();
    ASSERT_TRUE(first && firstController);

    e.LoadScene("Gameplay");
    EXPECT_EQ(Controller::Instance.Get(), firstController);  // not inside the call
    e.RunFrame(Engine::kFixedDeltaTime);
    EXPECT_EQ(Service::Instance.Get(), first);  // the duplicate removed itself
    // Only tested for presence: the old controller is gone, and a new one could be given the same
    // address, so comparing pointers would prove nothing.
    EXPECT_NE(Controller::Instance.Get(), nullptr);
    // The survivor may live in either scene, so both are counted; a total of 1 means that no
    // duplicate is left in them.
    int services = 0;
    for (const auto& o : e.PersistentScene().Objects()) services += o->GetComponent<Service>() ? 1 : 0;
    for (const auto& o : e.ActiveScene().Objects()) services += o->GetComponent<Service>() ? 1 : 0;
    EXPECT_EQ(services, 1);

    e.LoadScene("Character");
    e.RunFrame(Engine::kFixedDeltaTime);
    EXPECT_EQ(e.ActiveSceneName(), "Character");
    EXPECT_EQ(Controller::Instance.Get(), nullptr);  // went with its scene, cleared on destroy
    EXPECT_EQ(e.FindFirst<Service>(), first);
}

TEST(Scene, NewestControllerWinsAndOnlyTheRegisteredOneClears) {
    Engine e;
    SceneObject& a = e.CreateObject("a");
    a.AddComponent<Controller>();
    Ref<SceneObject> aRef(&a);
    SceneObject& b = e.CreateObject("b");
    // Waking this one destroys the first controller's object inside the call, so the reference a
    // is dead from here on and only aRef may be asked about it.
    Controller& second = b.AddComponent<Controller>();
    EXPECT_FALSE(aRef);  // destroyed at once
    EXPECT_EQ(Controller::Instance.Get(), &second);

    // A controller that is not registered leaves the registration alone when it dies.
    SceneObject& c = e.CreateObject("c");
    // Must come before AddComponent: on an active object the new controller would wake, claim the
    // registration and destroy the second one.
    c.SetActive(false);
    c.AddComponent<Controller>();  // inactive: not awoken, never registered
    e.DestroyNow(c);
    EXPECT_EQ(Controller::Instance.Get(), &second);
}

TEST(Scene, InstantiatedTemplateIsIndependentAndItsReferencesPointIntoTheCopy) {
    Engine e;
    SceneObject& tmpl = e.CreateTemplate("knife");
    SceneObject& tip = e.CreateTemplate("tip");
    tip.GetTransform().SetParent(&tmpl.GetTransform(), false);
    tip.GetTransform().SetLocalPosition({0, 2, 0});
    Holder& h = tmpl.AddComponent<Holder>();
    h.child = Ref<SceneObject>(&tip);
    h.power = 7;

    SceneObject& copy = e.Instantiate(tmpl, {3, 4, 0}, {0, 0, 90});
    Holder* ch = copy.GetComponent<Holder>();
    ASSERT_NE(ch, nullptr);
    EXPECT_EQ(ch->power, 7);
    ASSERT_TRUE(ch->child);
    // The reference in the copy has been redirected to the copy's own tip, so moving or destroying
    // the template's tip does not affect it.
    EXPECT_NE(ch->child.Get(), &tip);
    EXPECT_TRUE(ch->child->GetTransform().IsChildOf(copy.GetTransform()));
    Vector3 tipWorld = ch->child->GetTransform().Position();
    // The turn takes the tip from (0, 2) to (-2, 0), and adding (3, 4) gives (1, 4).
    EXPECT_NEAR(tipWorld.x, 1.0f, 1e-5);  // (0, 2) turned 90 degrees, then moved to (3, 4)
    EXPECT_NEAR(tipWorld.y, 4.0f, 1e-5);

    h.power = 9;  // a change to the template shows in later copies only
    EXPECT_EQ(ch->power, 7);
    EXPECT_EQ(e.Instantiate(tmpl).GetComponent<Holder>()->power, 9);
    EXPECT_EQ(e.FindFirst<Holder>(), ch);  // templates never count as scene objects
}

TEST(Scene, SettingOverridesApplyBeforeAwakeAndRejectBadNames) {
    Engine e;
    SettingOverrides& o = e.Overrides();
    // The type has to be registered before any text is added, because Add checks type, field and
    // value at once.
    o.RegisterType<Holder>();
    struct Row {
        const char* text;
        bool ok;
    };
    for (Row row :
         {Row{"Holder.power=12", true}, Row{"Holder.weight=2.5", true}, Row{"Holder.power=x", false},
          Row{"Holder.power=1.5", false}, Row{"Holder.nothing=1", false}, Row{"Nobody.power=1", false},
          Row{"power=1", false}, Row{"Holder.power", false}}) {
        // Add returns an empty optional when it accepts the text, hence the negation.
        EXPECT_EQ(!o.Add(row.text).has_value(), row.ok) << row.text;
    }
    Holder& h = e.CreateObject("h").AddComponent<Holder>();
    // The rejected texts for the same field, x and 1.5, came after 12 and have not disturbed it.
    EXPECT_EQ(h.power, 12);
    EXPECT_FLOAT_EQ(h.weight, 2.5f);
}
