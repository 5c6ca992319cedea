/*
 * Splits a frame's processor time among its phases by reading the thread's clock at each mark.
 * Begin sets the starting point, each Mark charges the time since the previous reading to one
 * phase, and End files the frame as the last and perhaps the longest. Time between End and the
 * next Begin is not counted.
 */
#include "core/FramePhases.h"

#include <cstdio>
#include <ctime>

namespace engine {

namespace {

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

}  // namespace

const char* FramePhases::Name(Phase phase) {
    switch (phase) {
        case kInput:
            return "input";
        case kPhysics:
            return "physics";
        case kUpdate:
            return "update";
        case kTasks:
            return "tasks";
        case kRender:
            return "render";
        case kEndOfFrame:
            return "end-of-frame";
        case kBoundary:
            return "boundary";
        case kPhaseCount:
            break;
    }
    return "?";
}

double FramePhases::Frame::Total() const {
    double total = 0.0;
    for (double s : seconds) total += s;
    return total;
}

FramePhases::Phase FramePhases::Frame::Largest() const {
    int largest = 0;
    for (int p = 1; p < kPhaseCount; ++p) {
        // Strictly greater, so on a tie the earlier phase wins.
        if (seconds[p] > seconds[largest]) largest = p;
    }
    return static_cast<Phase>(largest);
}

std::string FramePhases::Frame::Describe() const {
    char part[96];
    std::snprintf(part, sizeof part, "frame %llu: %.2f ms", static_cast<unsigned long long>(number),
                  1000.0 * Total());
    std::string text = part;
    // Phases come in enum order, not by size: 2 ms of update and 12.1 ms of render in frame 7 read
    // "frame 7: 14.10 ms, update 2.00, render 12.10".
    for (int p = 0; p < kPhaseCount; ++p) {
        // Under a hundredth of a millisecond says nothing about where the frame went.
        if (seconds[p] < 1e-5) continue;
        std::snprintf(part, sizeof part, ", %s %.2f", Name(static_cast<Phase>(p)), 1000.0 * seconds[p]);
        text += part;
    }
    if (!notes.empty()) text += ": " + notes;
    return text;
}

void FramePhases::Begin(uint64_t frame) {
    // Kept, not made anew, so that a frame's notes reuse the last one's room.
    current_.number = frame;
    current_.seconds = {};
    current_.notes.clear();
    markedAt_ = ThreadSeconds();
}

void FramePhases::Mark(Phase phase) {
    const double now = ThreadSeconds();
    // Adds rather than assigns, so a phase marked twice in a frame keeps both shares.
    current_.seconds[phase] += now - markedAt_;
    markedAt_ = now;
}

void FramePhases::End() {
    last_ = current_;
    // The first frame is always taken; after that a tie keeps the earlier one.
    if (frames_ == 0 || last_.Total() > longest_.Total()) longest_ = last_;
    ++frames_;
}

// Notes are joined by spaces, and one made after End is wiped by the next Begin.
void FramePhases::Note(std::string_view note) {
    if (!current_.notes.empty()) current_.notes += ' ';
    current_.notes += note;
}

}  // namespace engine
