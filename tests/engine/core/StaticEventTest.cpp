#include "engine/core/StaticEvent.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace engine;

namespace {

StaticEvent<int> changed{StaticEvent<int>::WithNoOpHandler{}};
StaticEvent<bool> plain;

struct Listener {
    std::string name;
    std::vector<std::string>* out;
    Listener* subscribeDuringRaise = nullptr;
    void OnChanged(int v) {
        out->push_back(name + ":" + std::to_string(v));
        if (subscribeDuringRaise) changed.Subscribe<&Listener::OnChanged>(subscribeDuringRaise);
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
    Listener a{"a", &out}, b{"b", &out};
    changed.Subscribe<&Listener::OnChanged>(&a);
    changed.Subscribe<&Listener::OnChanged>(&b);
    changed.Subscribe<&Listener::OnChanged>(&a);
    changed.Raise(1);
    EXPECT_EQ(out, (std::vector<std::string>{"a:1", "b:1", "a:1"}));

    out.clear();
    changed.Unsubscribe<&Listener::OnChanged>(&a);  // removes one of the two
    changed.Raise(2);
    EXPECT_EQ(out, (std::vector<std::string>{"a:2", "b:2"}));

    changed.Unsubscribe<&Listener::OnChanged>(&a);
    changed.Unsubscribe<&Listener::OnChanged>(&b);
    changed.Unsubscribe<&Listener::OnChanged>(&b);  // not subscribed: nothing happens
    EXPECT_EQ(changed.HandlerCount(), 1u);          // the no-op handler stays
}

TEST(StaticEvent, TheSameObjectWithAnotherMethodIsAnotherHandler) {
    std::vector<std::string> out;
    Listener a{"a", &out};
    changed.Subscribe<&Listener::OnChanged>(&a);
    changed.Subscribe<&Listener::Other>(&a);
    changed.Unsubscribe<&Listener::OnChanged>(&a);
    changed.Raise(5);
    EXPECT_EQ(out, (std::vector<std::string>{"a.other:5"}));
    changed.Unsubscribe<&Listener::Other>(&a);
}

TEST(StaticEvent, ASubscriptionDuringRaiseWaitsForTheNextRaise) {
    std::vector<std::string> out;
    Listener late{"late", &out};
    Listener a{"a", &out, &late};
    changed.Subscribe<&Listener::OnChanged>(&a);
    changed.Raise(1);
    EXPECT_EQ(out, (std::vector<std::string>{"a:1"}));
    a.subscribeDuringRaise = nullptr;
    out.clear();
    changed.Raise(2);
    EXPECT_EQ(out, (std::vector<std::string>{"a:2", "late:2"}));
    changed.Unsubscribe<&Listener::OnChanged>(&a);
    changed.Unsubscribe<&Listener::OnChanged>(&late);
}
