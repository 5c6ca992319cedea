#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

using namespace engine;

namespace {

// A small class tree of components of its own: a part with two kinds below it, one of them a
// behaviour too, and a part of no kind here.
struct Part : Component {
    ENGINE_COMPONENT(Part)
};
struct Wheel : Part {
    ENGINE_COMPONENT(Wheel)
};
struct Motor : Behaviour {
    ENGINE_COMPONENT(Motor)
};
struct Plain : Component {
    ENGINE_COMPONENT(Plain)
};

// Which of Part, Wheel, Motor, Behaviour the component is.
uint8_t Asked(const Component& c) { return c.Kinds<Part, Wheel, Motor, Behaviour>(); }

}  // namespace

TEST(ComponentKinds, EachClassAnswersForItselfAndItsBasesTheFirstTimeAndEveryTimeAfter) {
    Engine e;
    SceneObject& o = e.CreateObject("o");
    struct Row {
        Component* component;
        uint8_t kinds;  // bit 0 Part, 1 Wheel, 2 Motor, 3 Behaviour
    };
    const Row rows[] = {
        {&o.AddComponent<Part>(), 0b0001},
        {&o.AddComponent<Wheel>(), 0b0011},
        {&o.AddComponent<Motor>(), 0b1100},
        {&o.AddComponent<Plain>(), 0b0000},
    };
    for (int pass = 0; pass < 3; ++pass) {
        for (const Row& row : rows) {
            const Component& c = *row.component;
            SCOPED_TRACE(std::string(c.TypeName()) + ", pass " + std::to_string(pass));
            EXPECT_EQ(Asked(c), row.kinds);
            // A question asked on its own keeps its own answers, in its own bit 0.
            EXPECT_EQ(c.Kinds<Wheel>(), (row.kinds >> 1) & 1);
            EXPECT_EQ(c.As<Part>() != nullptr, (row.kinds & 1) != 0);
            EXPECT_EQ(c.As<Behaviour>(), dynamic_cast<const Behaviour*>(&c));
            EXPECT_EQ(c.As<Component>(), &c);
        }
    }
    EXPECT_EQ(o.GetComponent<Part>(), rows[0].component);
    EXPECT_EQ(o.GetComponents<Part>().size(), 2u);
    EXPECT_EQ(o.GetComponent<Behaviour>(), rows[2].component);
}

TEST(ComponentKinds, ACopyAndAComponentNeverAttachedAnswerAsTheirClassesDo) {
    Engine e;
    SceneObject& original = e.CreateTemplate("wheel");
    original.AddComponent<Wheel>();
    SceneObject& copy = e.Instantiate(original);
    ASSERT_NE(copy.GetComponent<Wheel>(), nullptr);
    EXPECT_EQ(Asked(*copy.GetComponent<Wheel>()), 0b0011);

    // Not attached: it has no class number yet, so every question is a cast, answered right.
    Motor loose;
    Plain alone;
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(Asked(loose), 0b1100);
        EXPECT_EQ(Asked(alone), 0b0000);
        EXPECT_EQ(loose.As<Motor>(), &loose);
    }
    // Asking a loose one first leaves nothing behind for the class's attached components.
    SceneObject& o = e.CreateObject("o");
    EXPECT_EQ(Asked(o.AddComponent<Plain>()), 0b0000);
    EXPECT_EQ(Asked(o.AddComponent<Motor>()), 0b1100);
}
