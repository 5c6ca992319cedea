#include "core/FramePhases.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using engine::FramePhases;

// Every frame an engine runs is told apart by its number, its phases add up to its total, the
// longest is kept with the notes of its own frame only, and one that is not timed is left out.
TEST(FramePhases, EveryFrameIsTimedByPhaseAndTheLongestKeepsItsOwnNotes) {
    engine::Engine e;
    FramePhases phases;
    e.RunFrame(engine::Engine::kFixedDeltaTime);  // before the phases are given: not counted
    e.SetFramePhases(&phases);
    double longest = 0.0;
    for (uint64_t i = 0; i < 30; ++i) {
        phases.Note("between frames");
        e.RunFrame(engine::Engine::kFixedDeltaTime);
        const FramePhases::Frame& last = phases.Last();
        EXPECT_EQ(last.number, i + 1);
        double sum = 0.0;
        for (double s : last.seconds) {
            EXPECT_GE(s, 0.0);
            sum += s;
        }
        EXPECT_DOUBLE_EQ(sum, last.Total());
        EXPECT_EQ(last.notes, "") << "a note made before a frame belongs to none";
        longest = std::max(longest, last.Total());
    }
    EXPECT_EQ(phases.Frames(), 30u);
    EXPECT_DOUBLE_EQ(phases.Longest().Total(), longest);
    e.SetFramePhases(nullptr);
    e.RunFrame(engine::Engine::kFixedDeltaTime);
    EXPECT_EQ(phases.Frames(), 30u);
}

// What a frame notes while it runs (here, a posted call's) is kept with it and said after its
// phases.
TEST(FramePhases, ANoteMadeDuringAFrameIsSaidWithIt) {
    engine::Engine e;
    FramePhases phases;
    e.SetFramePhases(&phases);
    e.Post([&phases] { phases.Note("scene"); });
    e.Post([&phases] { phases.Note("state"); });
    e.RunFrame(engine::Engine::kFixedDeltaTime);
    EXPECT_EQ(phases.Last().notes, "scene state");
    const std::string said = phases.Last().Describe();
    EXPECT_EQ(said.rfind("frame 0: ", 0), 0u) << said;
    EXPECT_NE(said.find(": scene state"), std::string::npos) << said;
    e.RunFrame(engine::Engine::kFixedDeltaTime);
    EXPECT_EQ(phases.Last().notes, "");
    e.SetFramePhases(nullptr);
}
