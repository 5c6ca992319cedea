/*
 * Checks that a supply of sounds runs its making function at most once, whichever way the sounds
 * come to be needed. The one test goes through three ways in turn, counting the calls and noting
 * the thread they ran on. Two promises hold the pool's job half done, so the state in between can
 * be looked at without relying on timing.
 */
#include "game/sound/SoundSupply.h"

#include <atomic>
#include <future>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/jobs/JobPool.h"

using VarnelGames::GameSounds;
using VarnelGames::SoundSupply;

namespace {

GameSounds OneSound() {
    GameSounds s;
    const std::vector<float> samples(441, 0.25f);
    s.tick = engine::AudioClip::Make("tick", samples);
    return s;
}

}  // namespace

// Made once, whoever needs them first: the sounds given, the caller's own making when it comes
// before the job pool's began, or the job pool's, waited for.
TEST(SoundSupply, TheSoundsAreMadeOnceByWhoeverComesFirst) {
    enum class Way { MadeAtOnce, NeededBeforeBegun, BegunOnThePool };
    for (const Way way : {Way::MadeAtOnce, Way::NeededBeforeBegun, Way::BegunOnThePool}) {
        SCOPED_TRACE(static_cast<int>(way));
        std::atomic<int> makes{0};
        std::thread::id madeOn;
        std::promise<void> started;
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        const GameSounds given = OneSound();
        auto make = [&, released] {
            ++makes;
            madeOn = std::this_thread::get_id();
            if (way == Way::BegunOnThePool) {
                // A promise can be set only once, so a second making on the pool would throw here.
                started.set_value();
                released.wait();
            }
            return given;
        };
        SoundSupply supply = way == Way::MadeAtOnce ? SoundSupply(OneSound()) : SoundSupply(make);
        EXPECT_EQ(supply.Ready(), way == Way::MadeAtOnce);
        if (way == Way::BegunOnThePool) {
            supply.Begin();
            // The second Begin must not queue another making.
            supply.Begin();
            // Waits until the job is really running, so Get below meets a making under way and not
            // one still queued.
            started.get_future().wait();
            EXPECT_FALSE(supply.Ready());
            // Must come before Get, which would otherwise wait for a job that is itself waiting
            // for this release.
            release.set_value();
        }
        const GameSounds& got = supply.Get();
        EXPECT_TRUE(supply.Ready());
        ASSERT_TRUE(got.tick);
        EXPECT_EQ(got.tick->SampleCount(), 441u);
        EXPECT_EQ(&supply.Get(), &got);
        supply.Begin();  // after the making: nothing more to do
        // Lets a making queued by mistake run now, so that the count below would show it.
        engine::JobPool::Shared().Drain();
        EXPECT_EQ(makes.load(), way == Way::MadeAtOnce ? 0 : 1);
        if (way == Way::NeededBeforeBegun) {
            EXPECT_EQ(madeOn, std::this_thread::get_id());
        }
        if (way == Way::BegunOnThePool && !engine::JobPool::Shared().Inline()) {
            EXPECT_NE(madeOn, std::this_thread::get_id());
        }
        if (way != Way::MadeAtOnce) {
            EXPECT_EQ(got.tick, given.tick);
        }
    }
}
