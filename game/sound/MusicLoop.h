#pragma once
#include <memory>
#include <vector>

namespace VarnelGames {

// The background music: a gentle loop in C major, a soft pad under a plucked arpeggio and a
// bass, twelve bars of C G Am F | C G F G | Am F C G. The last chord leads back into the first
// and every note that rings past the end is folded onto the start, so the loop has no seam.
class MusicLoop {
public:
    static constexpr float kBeatsPerMinute = 96.0f;
    static constexpr int kBars = 12;
    static constexpr int kBeatsPerBar = 4;

    static float BarSeconds() { return 60.0f / kBeatsPerMinute * kBeatsPerBar; }
    static float LengthSeconds() { return BarSeconds() * kBars; }

    // One turn of the loop, as samples in [-1, 1].
    static std::vector<float> Compose();

    // The same loop made a bar at a time, for work spread over frames: the samples come out the
    // same as Compose's, since every note is added in the same order.
    MusicLoop();
    ~MusicLoop();
    MusicLoop(const MusicLoop&) = delete;
    MusicLoop& operator=(const MusicLoop&) = delete;
    // Adds the next bar; false once every bar is in.
    bool AddBar();
    // The bars not added yet, then the whole loop evened out: the samples of Compose. Once.
    std::vector<float> Finish();

private:
    struct Voices;
    std::unique_ptr<Voices> voices_;
    std::vector<float> loop_;
    int nextBar_ = 0;
};

}  // namespace VarnelGames
