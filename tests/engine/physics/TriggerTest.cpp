/*
 * Runs trigger colliders through whole frames of a scene: a test places shapes, moves, disables or
 * destroys them, steps on and compares what was heard. The hearing is done by a Listener
 * component, which appends a line to a shared journal for each call, so the tests can check the
 * number and the order of entries alike. The journal outlives a scene and must be emptied before a
 * new scenario; the fixture does so around a test, and the loops over cases do so for each case.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

#include "PhysicsScene.h"

using namespace engine;

namespace {

// Shared by the listeners and kept outside them, so that entries can still be read after a handler
// or a test has destroyed the object that wrote them. One overlap between two listening objects
// adds two lines.
std::vector<std::string> journal;

// Writes "object<-other" for every entry its object hears of; may act on it.
class Listener : public Behaviour {
    ENGINE_COMPONENT(Listener)
public:
    std::function<void(Listener&, Collider2D&)> onEnter;
    void OnTriggerEnter(Collider2D& other) override {
        // Written before the handler runs, because the handler may destroy either object and both
        // names are needed here.
        journal.push_back(Owner().Name() + "<-" + other.Owner().Name());
        if (onEnter) onEnter(*this, other);
    }
};

// None is a case of its own: the collider then has no RigidBody2D at all, which is not the same as
// having a static one.
enum class Body { None, Static, Kinematic, Dynamic };
const char* Name(Body b) {
    switch (b) {
        case Body::None:
            return "no body";
        case Body::Static:
            return "static";
        case Body::Kinematic:
            return "kinematic";
        case Body::Dynamic:
            return "dynamic";
    }
    // Reached only by a value outside the enumerators; it gives the function a result on that path
    // too.
    return "?";
}

void GiveBody(SceneObject& o, Body b) {
    if (b == Body::None) return;
    auto& body = o.AddComponent<RigidBody2D>();
    body.gravityScale = 0.0f;  // stays where it is put
    // None has already returned, so what reaches the last branch is Dynamic.
    body.SetBodyType(b == Body::Static      ? BodyType::Static
                     : b == Body::Kinematic ? BodyType::Kinematic
                                            : BodyType::Dynamic);
}

class Triggers : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    void TearDown() override { journal.clear(); }

    // A coin (a trigger disc) at the origin and a knife (a solid box) away from it.
    struct Pair {
        // Both are references to colliders held by the scene's objects. A Pair is of use only
        // while its PhysicsScene lives, and a member only until its object is destroyed.
        CircleCollider2D& coin;
        BoxCollider2D& knife;
    };
    static Pair Place(PhysicsScene& s, Body coinBody, Body knifeBody) {
        auto& coin = s.Shape<CircleCollider2D>("coin", {0, 0});
        coin.isTrigger = true;
        coin.Owner().AddComponent<Listener>();
        GiveBody(coin.Owner(), coinBody);
        auto& knife = s.Shape<BoxCollider2D>("knife", {5, 0});
        knife.Owner().AddComponent<Listener>();
        GiveBody(knife.Owner(), knifeBody);
        return {coin, knife};
    }
    // Sets the transform directly instead of giving a velocity, so it works for a collider without
    // a body too. The tests run a single frame afterwards and expect the new place to count by
    // then.
    static void MoveTo(Collider2D& c, Vector2 at) { c.GetTransform().SetPosition(Vector3(at)); }
};

// Both lines of one overlap, the trigger's side first. Comparing the whole vector checks order and
// count at once.
const std::vector<std::string> kOneEntry{"coin<-knife", "knife<-coin"};

}  // namespace

// Walks the 4 x 4 = 16 pairings of bodies, each in a fresh scene. Within a pairing the journal is
// not cleared between the phases, so the expected size climbs by two with each entry: 2, 4, 6, 8,
// 10. A phase that announced too much or too little upsets its own check and those after it.
TEST_F(Triggers, EachNewOverlapEntersOnceWhateverTheBodies) {
    const Body all[] = {Body::None, Body::Static, Body::Kinematic, Body::Dynamic};
    for (Body coinBody : all) {
        for (Body knifeBody : all) {
            SCOPED_TRACE(std::string("coin ") + Name(coinBody) + ", knife " + Name(knifeBody));
            journal.clear();
            PhysicsScene s;
            auto [coin, knife] = Place(s, coinBody, knifeBody);
            s.Frames(2);
            EXPECT_TRUE(journal.empty());

            MoveTo(knife, {0.6f, 0});  // its left side reaches into the disc
            s.Frames();
            EXPECT_EQ(journal, kOneEntry) << "the trigger's object hears first";
            s.Frames(5);
            EXPECT_EQ(journal.size(), 2u) << "a continuing overlap is no new entry";

            // The frame spent at 3 is what ends the overlap. Without it the knife would go
            // straight from one overlapping place to another, which counts as going on.
            MoveTo(knife, {3, 0});
            s.Frames();
            MoveTo(knife, {0, 0});
            s.Frames();
            EXPECT_EQ(journal.size(), 4u) << "leaving and coming back enters again";

            // No step runs between the two calls, so none can see the knife disabled. The toggle
            // itself has to end the overlap on record, or the size would stay at 4.
            knife.SetEnabled(false);  // within one frame, between two steps
            knife.SetEnabled(true);
            s.Frames();
            EXPECT_EQ(journal.size(), 6u) << "a re-enabled collider enters again";

            coin.SetEnabled(false);
            s.Frames();
            coin.SetEnabled(true);
            s.Frames();
            EXPECT_EQ(journal.size(), 8u) << "so does a re-enabled trigger";

            knife.Owner().SetActive(false);
            s.Frames();
            EXPECT_EQ(journal.size(), 8u) << "an inactive object overlaps nothing";
            knife.Owner().SetActive(true);
            s.Frames();
            EXPECT_EQ(journal.size(), 10u);
            // Checked for a dynamic knife, the kind a contact would push. It has lain on the
            // coin's centre for several frames without gravity, so a solid response would show as
            // a shift in x.
            if (knifeBody == Body::Dynamic) {
                EXPECT_NEAR(s.Position(knife.Owner()).x, 0.0f, 1e-5) << "a trigger does not push";
            }
        }
    }
}

// Three groups stand far apart in one scene, so that none disturbs another. The coin's right side
// lies at 0.5 and the grazer's left side at 1.01 - 0.5 = 0.51, a gap that no tolerance may bridge.
// The wall and the crate overlap by half a unit, but neither is a trigger. The last object carries
// a solid box and a trigger disc that overlap within one owner.
TEST_F(Triggers, NoEntryWithoutATriggerWithinOneObjectOrForANearMiss) {
    PhysicsScene s;
    auto& coin = s.Shape<BoxCollider2D>("coin", {0, 10});
    coin.isTrigger = true;
    coin.Owner().AddComponent<Listener>();
    s.Shape<BoxCollider2D>("grazer", {1.01f, 10}).Owner().AddComponent<Listener>();  // a hundredth apart
    s.Shape<BoxCollider2D>("wall", {0, 0}).Owner().AddComponent<Listener>();
    s.Shape<BoxCollider2D>("crate", {0.5f, 0}).Owner().AddComponent<Listener>();  // two solids
    SceneObject& both = s.Object("both", {10, 0});
    both.AddComponent<BoxCollider2D>();
    both.AddComponent<CircleCollider2D>().isTrigger = true;
    both.AddComponent<Listener>();
    s.Frames(3);
    EXPECT_TRUE(journal.empty());
}

// Shapes well to the side of their objects (a coin lifted above its slot) meet where they are.
TEST_F(Triggers, ShapesSetOffOrScaledFromTheirObjectsEnterWhereTheyAre) {
    struct Row {
        const char* rule;
        Vector2 offset;
        float scale;
        float knifeX;
        bool enters;
    };
    // Worked for a disc of radius 0.5 and a box one unit wide. Set off by 4, the disc ends at 4.5:
    // a knife at 4.8 begins at 4.3 and meets it, one at 5.6 begins at 5.1 and does not. Scaled by
    // 4, the offset of 1 becomes 4 and the radius 2, so the disc ends at 6: a knife at 5.4 begins
    // at 4.9, one at 6.6 begins at 6.1.
    const Row rows[] = {
        {"set off, met", {4, 0}, 1, 4.8f, true},
        {"set off, missed", {4, 0}, 1, 5.6f, false},
        {"scaled, met", {1, 0}, 4, 5.4f, true},
        {"scaled, missed", {1, 0}, 4, 6.6f, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rule);
        journal.clear();
        PhysicsScene s;
        auto& coin = s.Shape<CircleCollider2D>("coin", {0, 0});
        coin.isTrigger = true;
        coin.offset = row.offset;
        coin.GetTransform().SetLocalScale({row.scale, row.scale, 1});
        coin.Owner().AddComponent<Listener>();
        s.Shape<BoxCollider2D>("knife", {row.knifeX, 0}).Owner().AddComponent<Listener>();
        s.Frames();
        EXPECT_EQ(journal, row.enters ? kOneEntry : std::vector<std::string>{});
    }
}

// The coin's lower side goes from -0.5 to -1.5 in one step, while the knife's upper side lies at
// -1.6 + 0.5 = -1.1. They overlap only after the move, so a check that used the coin's place from
// before the step would hear nothing in this single frame.
TEST_F(Triggers, ATriggerCarriedByADynamicBodyEntersInTheStepItArrives) {
    PhysicsScene s;
    RigidBody2D& carrier = s.Object("carrier", {0, 0}).AddComponent<RigidBody2D>();
    carrier.gravityScale = 0.0f;
    carrier.SetVelocity({0, -60});  // a unit a step
    auto& coin = s.Shape<BoxCollider2D>("coin", {0, 0});
    coin.isTrigger = true;
    // The coin has no body of its own and follows the carrier through its transform. Both stand at
    // the origin here, so parenting does not shift it.
    coin.GetTransform().SetParent(&carrier.GetTransform());
    coin.Owner().AddComponent<Listener>();
    s.Shape<BoxCollider2D>("knife", {0, -1.6f}).Owner().AddComponent<Listener>();
    s.Frames();
    EXPECT_EQ(journal, (std::vector<std::string>{"coin<-knife", "knife<-coin"}));
}

TEST_F(Triggers, EntriesOfOneStepComeInTheCollidersOrderEachOnce) {
    struct Case {
        std::vector<const char*> made;  // in this order; names starting with 'c' are triggers
        std::vector<std::string> entries;
    };
    // The pairs are ordered by their older collider, then by the younger. In the first case that
    // gives c1 with knife, c2 and c3, then knife with c2 and c3, then c2 with c3: 6 pairs and 12
    // lines. The trigger hears first even when it is the younger, as in "c2<-knife".
    const Case cases[] = {
        // The knife is made between the coins: the order follows the colliders, not the roles.
        // c1 and knife; then c1, c2 and c3 with each other (all triggers: the older is the one entered).
        {{"c1", "knife", "c2", "c3"},
         {"c1<-knife", "knife<-c1", "c1<-c2", "c2<-c1", "c1<-c3", "c3<-c1", "c2<-knife", "knife<-c2",
          "c3<-knife", "knife<-c3", "c2<-c3", "c3<-c2"}},
        // Solids first, between and last; two solids never make an entry of their own.
        {{"k1", "c1", "k2", "c2", "k3"},
         {"c1<-k1", "k1<-c1", "c2<-k1", "k1<-c2", "c1<-k2", "k2<-c1", "c1<-c2", "c2<-c1", "c1<-k3", "k3<-c1",
          "c2<-k2", "k2<-c2", "c2<-k3", "k3<-c2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.made.front());
        journal.clear();
        PhysicsScene s;
        for (const char* name : c.made) {
            auto& collider = s.Shape<BoxCollider2D>(name, {0, 20});
            collider.isTrigger = name[0] == 'c';
            collider.Owner().AddComponent<Listener>();
        }
        s.Frames();
        // Everything moves together, so the overlaps never end. The journal is kept from the frame
        // before, and an overlap announced again after the move would fail the comparison.
        for (const auto& o : s.engine.ActiveScene().Objects()) o->GetTransform().SetPosition({0, 0, 0});
        s.Frames();
        EXPECT_EQ(journal, c.entries);
        journal.clear();
        s.Frames();
        EXPECT_TRUE(journal.empty()) << "the overlaps go on: no new entries";
    }
}

TEST_F(Triggers, HandlersMayDestroyOrDisableWhatIsBeingAnnounced) {
    enum class Act { DestroyOther, DestroySelf, DisableOtherCollider };
    struct Row {
        const char* what;
        Act act;
        std::vector<std::string> heard;  // by everyone, with two knives entering the coin at once
    };
    // An overlap is normally heard by both sides, yet no knife hears here: the coin is told first,
    // and its handler has destroyed or disabled one side by the time the knife's turn comes.
    // Destroying the coin also silences the second knife's entry, while the other two acts leave
    // the coin to hear of knife2.
    const Row rows[] = {
        {"destroying the knife", Act::DestroyOther, {"coin<-knife1", "coin<-knife2"}},
        {"destroying the coin", Act::DestroySelf, {"coin<-knife1"}},
        {"disabling the knife's collider", Act::DisableOtherCollider, {"coin<-knife1", "coin<-knife2"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        journal.clear();
        PhysicsScene s;
        auto& coin = s.Shape<CircleCollider2D>("coin", {0, 0});
        coin.isTrigger = true;
        coin.Owner().AddComponent<Listener>().onEnter = [&s, act = row.act](Listener& self,
                                                                            Collider2D& other) {
            if (act == Act::DestroyOther) s.engine.DestroyNow(other.Owner());
            if (act == Act::DestroySelf) s.engine.DestroyNow(self.Owner());
            if (act == Act::DisableOtherCollider) other.SetEnabled(false);
        };
        for (const char* name : {"knife1", "knife2"}) {
            SceneObject& knife = s.Object(name, {0, 0});
            knife.AddComponent<BoxCollider2D>();
            knife.AddComponent<RigidBody2D>().SetBodyType(BodyType::Kinematic);
            knife.AddComponent<Listener>();
        }
        s.Frames(3);
        EXPECT_EQ(journal, row.heard);
    }
}

TEST_F(Triggers, DestroyingABodyInTheMiddleOfAnOverlapIsSafe) {
    PhysicsScene s;
    auto [coin, knife] = Place(s, Body::None, Body::Dynamic);
    MoveTo(knife, {0, 0});
    s.Frames();
    ASSERT_EQ(journal, kOneEntry);
    // While the overlap is on record.
    s.engine.DestroyNow(knife.Owner());
    // The record still names a collider that is gone, and the frames have to get past it without
    // adding a line.
    s.Frames(2);
    // Same name, shape and place as the destroyed knife, so the entry has to depend on which
    // collider it is.
    auto& second = s.Shape<BoxCollider2D>("knife", {0, 0});
    second.Owner().AddComponent<Listener>();
    second.Owner().AddComponent<RigidBody2D>();
    s.Frames();
    EXPECT_EQ(journal.size(), 4u) << "a new collider in the same place enters";
    // The coin's removal waits for the end of the frame while the knife goes at once, so the two
    // sides of a recorded overlap vanish at different moments. Neither adds a line.
    s.engine.Destroy(coin.Owner());  // at the end of the frame
    s.engine.DestroyNow(second.Owner());
    s.Frames(2);
    EXPECT_EQ(journal.size(), 4u);
}
