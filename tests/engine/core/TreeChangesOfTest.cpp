#include <functional>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UIRect.h"

using namespace engine;

// A tree's own count moves with what changes its make-up and with nothing done to another tree:
// the widgets' walks are kept while knives come and go in the playfield.

namespace {

// Two trees (a root with a child each) and a loose object of neither.
struct TwoTrees {
    Engine& e;
    SceneObject& a;
    SceneObject& aChild;
    SceneObject& b;
    SceneObject& bChild;
    SceneObject& loose;

    explicit TwoTrees(Engine& engine)
        : e(engine),
          a(engine.CreateObject("a")),
          aChild(engine.CreateObject("aChild")),
          b(engine.CreateObject("b")),
          bChild(engine.CreateObject("bChild")),
          loose(engine.CreateObject("loose")) {
        aChild.GetTransform().SetParent(&a.GetTransform(), false);
        bChild.GetTransform().SetParent(&b.GetTransform(), false);
    }
};

struct Row {
    const char* change;
    std::function<void(TwoTrees&)> apply;
    bool aMoves;
    bool bMoves;
};

}  // namespace

TEST(TreeChangesOf, MovesForItsOwnTreeOnly) {
    const Row rows[] = {
        {"a component added below a", [](TwoTrees& t) { t.aChild.AddComponent<UIRect>(); }, true, false},
        {"a loose object put below a",
         [](TwoTrees& t) { t.loose.GetTransform().SetParent(&t.aChild.GetTransform(), false); }, true, false},
        {"a's child taken out of it", [](TwoTrees& t) { t.aChild.GetTransform().SetParent(nullptr, false); },
         true, false},
        {"a's child moved below b",
         [](TwoTrees& t) { t.aChild.GetTransform().SetParent(&t.bChild.GetTransform(), false); }, true, true},
        {"a's child destroyed", [](TwoTrees& t) { t.e.DestroyNow(t.aChild); }, true, false},
        {"a new object made", [](TwoTrees& t) { t.e.CreateObject("knife"); }, false, false},
        {"a component added to the loose object", [](TwoTrees& t) { t.loose.AddComponent<UIRect>(); }, false,
         false},
        {"the loose object destroyed", [](TwoTrees& t) { t.e.DestroyNow(t.loose); }, false, false},
        {"a moved, nothing of its make-up changed",
         [](TwoTrees& t) {
             t.a.GetTransform().SetLocalPosition({3.0f, 4.0f, 0.0f});
         },
         false, false},
    };
    for (const Row& row : rows) {
        Engine e;
        TwoTrees t(e);
        const uint64_t a = SceneObject::TreeChangesOf(t.aChild);
        const uint64_t b = SceneObject::TreeChangesOf(t.bChild);
        ASSERT_EQ(a, SceneObject::TreeChangesOf(t.a)) << "one tree, one count";
        row.apply(t);
        EXPECT_EQ(SceneObject::TreeChangesOf(t.a) != a, row.aMoves) << row.change;
        EXPECT_EQ(SceneObject::TreeChangesOf(t.b) != b, row.bMoves) << row.change;
    }
}

TEST(TreeChangesOf, AnObjectTakenOutReadsAsATreeChangedAnew) {
    // It tops a tree of its own now: a walk kept from when it was a child is of another tree.
    Engine e;
    TwoTrees t(e);
    const uint64_t before = SceneObject::TreeChangesOf(t.aChild);
    t.aChild.GetTransform().SetParent(nullptr, false);
    EXPECT_NE(SceneObject::TreeChangesOf(t.aChild), before);
    EXPECT_NE(SceneObject::TreeChangesOf(t.aChild), SceneObject::TreeChangesOf(t.a));
}
