#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Where the frames of a run spend their time, phase by phase, in processor time of the thread
// that runs them (the waits of a machine shared with other work are left out), and the longest
// frame so far with its phases. Given to an engine (Engine::SetFramePhases), it is filled by
// every frame; reading the thread's clock costs a little, so only benchmarks and the soak ask.
class FramePhases {
public:
    enum Phase : uint8_t {
        kInput,       // the modules' frame start, the input and the posted calls
        kPhysics,     // the fixed steps and the tasks that wait for them
        kUpdate,      // Start, Update and the modules' update
        kTasks,       // the frame tasks
        kRender,      // drawing, when the frame is drawn
        kEndOfFrame,  // the tasks that wait for the frame's end (screen captures)
        kBoundary,    // destruction and the scene load between this frame and the next
        kPhaseCount
    };
    static const char* Name(Phase phase);

    struct Frame {
        uint64_t number = 0;
        std::array<double, kPhaseCount> seconds{};
        std::string notes;  // what the frame did, as its watchers said (e.g. its trace events)
        double Total() const;
        Phase Largest() const;
        // "frame 7478: 16.4 ms, render 12.1, update 2.0, ...: notes" with every phase that took
        // time.
        std::string Describe() const;
    };

    void Begin(uint64_t frame);
    // The time since the last mark (or Begin) went to `phase`.
    void Mark(Phase phase);
    void End();
    // Adds a word to what the frame in progress did, e.g. from a trace observer.
    void Note(std::string_view note);

    const Frame& Last() const { return last_; }
    // The longest frame since the start, by its total; none (frame 0, no time) before one ends.
    const Frame& Longest() const { return longest_; }
    uint64_t Frames() const { return frames_; }

private:
    Frame current_;
    Frame last_;
    Frame longest_;
    double markedAt_ = 0.0;
    uint64_t frames_ = 0;
};

}  // namespace engine
