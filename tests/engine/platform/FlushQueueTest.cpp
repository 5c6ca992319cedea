#include "platform/FlushQueue.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using engine::FlushQueue;

namespace {

// A storage whose flushes end when the test says, and what the requests heard.
struct Storage {
    int started = 0;
    std::vector<std::string> heard;  // "<name>:kept" or "<name>:lost <reason>", in order
    FlushQueue queue{[this] { ++started; }};

    FlushQueue::Done Ask(std::string name) {
        return [this, name](bool kept, const std::string& reason) {
            heard.push_back(name + (kept ? ":kept" : ":lost " + reason));
        };
    }
};

}  // namespace

TEST(FlushQueue, RequestsMadeWhileAFlushRunsAreServedTogetherByTheNextOne) {
    Storage s;
    s.queue.Request(s.Ask("a"));
    EXPECT_EQ(s.started, 1);
    s.queue.Request(s.Ask("b"));
    s.queue.Request(s.Ask("c"));
    EXPECT_EQ(s.started, 1) << "a second flush may not start while one runs";
    EXPECT_TRUE(s.heard.empty());

    s.queue.Finished(true, "");
    EXPECT_EQ(s.heard, (std::vector<std::string>{"a:kept"})) << "b and c may have come after its copy";
    EXPECT_EQ(s.started, 2);
    EXPECT_TRUE(s.queue.Running());

    s.queue.Finished(true, "");
    EXPECT_EQ(s.heard, (std::vector<std::string>{"a:kept", "b:kept", "c:kept"}));
    EXPECT_EQ(s.started, 2) << "b and c share one flush";
    EXPECT_FALSE(s.queue.Running());

    // Idle again: the next request starts its own flush at once; an end nobody started is nothing.
    s.queue.Finished(true, "");
    EXPECT_EQ(s.heard.size(), 3u);
    s.queue.Request(s.Ask("d"));
    EXPECT_EQ(s.started, 3);
}

TEST(FlushQueue, AFailedFlushFailsOnlyTheRequestsItServed) {
    Storage s;
    s.queue.Request(s.Ask("a"));
    s.queue.Request(s.Ask("b"));
    s.queue.Finished(false, "QuotaExceededError");
    s.queue.Finished(true, "");
    EXPECT_EQ(s.heard, (std::vector<std::string>{"a:lost QuotaExceededError", "b:kept"}));
}

// A storage with nothing to copy ends the flush before it has even returned; requests made by
// the ones being told still wait behind those already waiting, and each is told once.
TEST(FlushQueue, AFlushThatEndsAtOnceKeepsTheOrderOfRequestsMadeWhileTelling) {
    std::vector<std::string> heard;
    int started = 0;
    FlushQueue* self = nullptr;
    FlushQueue queue([&] {
        ++started;
        self->Finished(true, "");
    });
    self = &queue;
    queue.Request([&](bool, const std::string&) {
        heard.push_back("a");
        queue.Request([&](bool, const std::string&) { heard.push_back("c"); });
    });
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(started, 2);
    EXPECT_FALSE(queue.Running());

    // With the flush held open: b waits first, then a's own request comes behind it.
    std::vector<std::string> order;
    Storage s;
    s.queue.Request([&](bool, const std::string&) {
        order.push_back("a");
        s.queue.Request([&](bool, const std::string&) { order.push_back("c"); });
    });
    s.queue.Request([&](bool, const std::string&) { order.push_back("b"); });
    s.queue.Finished(true, "");
    s.queue.Finished(true, "");
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(s.started, 2);
}
