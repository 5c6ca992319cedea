#pragma once
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <ctime>
#include <vector>

// Frame times of a long run, in milliseconds, and the figures the goals are set in: the median,
// the 99th percentile and the longest. Room for every frame is made before the run, so keeping
// them allocates nothing while it goes.
class FrameTimes {
public:
    explicit FrameTimes(size_t frames) { ms_.reserve(frames); }

    void Add(double ms) { ms_.push_back(ms); }
    size_t Count() const { return ms_.size(); }
    size_t Over(double ms) const {
        return static_cast<size_t>(std::count_if(ms_.begin(), ms_.end(), [ms](double t) { return t > ms; }));
    }
    // The share `q` (0..1) of frames at or under it, by the nearest rank.
    double Quantile(double q) const {
        if (ms_.empty()) return 0.0;
        std::vector<double> sorted = ms_;
        std::sort(sorted.begin(), sorted.end());
        auto rank = static_cast<size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5);
        return sorted[std::min(rank, sorted.size() - 1)];
    }
    double Longest() const { return ms_.empty() ? 0.0 : *std::max_element(ms_.begin(), ms_.end()); }

private:
    std::vector<double> ms_;
};

// The time this thread has spent on a processor: what a frame cost, without the waits of a
// machine shared with other work.
inline double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

inline double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
