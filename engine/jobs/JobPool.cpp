#include "engine/jobs/JobPool.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace engine {

namespace {
// The pool whose worker this thread is: waiting for that pool from inside it would never end.
thread_local const void* workerOf = nullptr;
// Handles of workers that a forked child inherited without their threads: never joined, never
// destroyed (a joinable handle's destructor ends the process).
std::vector<std::thread>* orphanedWorkers = nullptr;
}  // namespace

struct JobPool::State {
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::function<void()>> queue;
    std::deque<std::function<void()>> later;  // an inline pool's jobs for the frames to come
    std::vector<std::thread> threads;
    unsigned most = 1;
    size_t free = 0;     // workers waiting for a job
    size_t running = 0;  // jobs begun on a worker and not yet done
    bool inlineMode = false;
    bool stopping = false;

    void Work() {
        workerOf = this;
        std::unique_lock lock(mutex);
        for (;;) {
            ++free;
            wake.wait(lock, [this] { return !queue.empty() || stopping; });
            --free;
            if (queue.empty()) return;  // stopping, and nothing left
            std::function<void()> job = std::move(queue.front());
            queue.pop_front();
            ++running;
            lock.unlock();
            job();
            job = nullptr;  // what it holds goes before the job counts as done
            lock.lock();
            --running;
            if (queue.empty() && running == 0) idle.notify_all();
        }
    }

    // In a forked child, with the lock the fork was made under.
    void ForgetTheParentsWorkers() {
        mutex.unlock();
        // The condition variables may count the parent's waiting workers: made anew, and never
        // destroyed, since destroying one with waiters would wait for them.
        new (&wake) std::condition_variable;
        new (&idle) std::condition_variable;
        if (!orphanedWorkers) orphanedWorkers = new std::vector<std::thread>;
        for (std::thread& t : threads) orphanedWorkers->push_back(std::move(t));
        threads.clear();
        queue.clear();
        later.clear();
        free = 0;
        running = 0;
    }
};

JobPool::JobPool(Mode mode, unsigned workers) : state_(std::make_unique<State>()) {
    state_->inlineMode = mode == Mode::Inline;
    state_->most = std::clamp(workers, 1u, kMostWorkers);
}

JobPool::~JobPool() { Shutdown(); }

JobPool& JobPool::Shared() {
#if defined(__EMSCRIPTEN__)
    // The one place the browser build differs here: a page served without cross-origin isolation
    // has no shared memory, hence no threads, and every job runs inline.
    static JobPool pool(Mode::Inline);
    return pool;
#else
    static JobPool pool;
    // A forked child (the tests' isolated runs) has none of the workers: it starts its own as its
    // jobs need them, and leaves the parent's queued jobs to the parent, which runs them. The
    // lock is held across the fork, so the child's copy of the state is whole.
    static const int forkWatch =
        pthread_atfork([] { pool.state_->mutex.lock(); }, [] { pool.state_->mutex.unlock(); },
                       [] { pool.state_->ForgetTheParentsWorkers(); });
    (void)forkWatch;
    return pool;
#endif
}

unsigned JobPool::DefaultWorkers() {
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, kMostWorkers);
}

bool JobPool::Inline() const {
    std::lock_guard lock(state_->mutex);
    return state_->inlineMode;
}

unsigned JobPool::Started() const {
    std::lock_guard lock(state_->mutex);
    return static_cast<unsigned>(state_->threads.size());
}

void JobPool::Post(std::function<void()> job) {
    State& s = *state_;
    std::unique_lock lock(s.mutex);
    if (!s.inlineMode) {
        s.queue.push_back(std::move(job));
        if (s.queue.size() <= s.free || s.threads.size() >= s.most) {
            lock.unlock();
            s.wake.notify_one();
            return;
        }
        try {
            s.threads.emplace_back([&s] { s.Work(); });
            return;
        } catch (const std::system_error&) {
            // No thread to be had: the workers there are take it, or, with none, this thread.
            if (!s.threads.empty()) {
                lock.unlock();
                s.wake.notify_one();
                return;
            }
            s.inlineMode = true;
            job = std::move(s.queue.back());
            s.queue.pop_back();
        }
    }
    lock.unlock();
    job();
}

void JobPool::PostLater(std::function<void()> job) {
    {
        std::lock_guard lock(state_->mutex);
        if (state_->inlineMode) {
            state_->later.push_back(std::move(job));
            return;
        }
    }
    Post(std::move(job));
}

size_t JobPool::RunLater(std::chrono::nanoseconds budget) {
    State& s = *state_;
    const auto start = std::chrono::steady_clock::now();
    std::unique_lock lock(s.mutex);
    while (!s.later.empty()) {
        std::function<void()> job = std::move(s.later.front());
        s.later.pop_front();
        lock.unlock();
        job();
        job = nullptr;
        lock.lock();
        if (std::chrono::steady_clock::now() - start >= budget) break;
    }
    return s.later.size();
}

void JobPool::ForEach(size_t count, size_t helpers, const std::function<void(size_t)>& body) {
    if (count == 0) return;
    struct Batch {
        std::atomic<size_t> next{0};
        std::atomic<size_t> done{0};
        size_t count = 0;
        const std::function<void(size_t)>* body = nullptr;
        std::mutex mutex;
        std::condition_variable finished;
    };
    auto batch = std::make_shared<Batch>();
    batch->count = count;
    batch->body = &body;
    // A helper that begins after the caller took the last index touches only the batch, which it
    // keeps alive itself: the caller waits for the indices, never for the helpers.
    auto take = [](Batch& b) {
        for (size_t i = b.next++; i < b.count; i = b.next++) {
            (*b.body)(i);
            if (b.done.fetch_add(1) + 1 == b.count) {
                std::lock_guard lock(b.mutex);
                b.finished.notify_all();
            }
        }
    };
    if (!Inline()) {
        const size_t most = std::min<size_t>({helpers, count - 1, state_->most});
        for (size_t i = 0; i < most; ++i) Post([batch, take] { take(*batch); });
    }
    take(*batch);
    std::unique_lock lock(batch->mutex);
    batch->finished.wait(lock, [&] { return batch->done.load() == count; });
}

void JobPool::Drain() {
    State& s = *state_;
    assert(workerOf != &s && "a job of the pool waits for the pool");
    while (RunLater(std::chrono::nanoseconds::max()) > 0) {
    }
    std::unique_lock lock(s.mutex);
    s.idle.wait(lock, [&s] { return s.queue.empty() && s.running == 0; });
}

void JobPool::Shutdown() {
    Drain();
    State& s = *state_;
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(s.mutex);
        s.stopping = true;
        s.inlineMode = true;
        threads.swap(s.threads);
    }
    s.wake.notify_all();
    // A job posted between the drain and the stop is still in the queue: the workers leave only
    // once it is empty.
    for (std::thread& t : threads) t.join();
}

}  // namespace engine
