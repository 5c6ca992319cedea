#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// The order of the flushes of a storage that keeps written files only when told to, and tells
// later that it has (a browser's IndexedDB under the data folder). One flush runs at a time.
// A request made while none runs starts one; requests made while one runs are all served by the
// next, which starts as the running one ends: that one may have passed their writes by. None
// is ever dropped, and each hears the end of exactly one flush, in the order they were made.
//
// `start` begins a flush; whoever runs it calls Finished when it ends, perhaps before `start`
// returns. Requests made by a `done` being told are served by a later flush.
class FlushQueue {
public:
    using Done = std::function<void(bool kept, const std::string& reason)>;
    using Start = std::function<void()>;

    explicit FlushQueue(Start start);

    void Request(Done done);
    // The running flush ended: its requests are told, then the next one starts if any waits.
    void Finished(bool kept, const std::string& reason);

    bool Running() const { return running_; }

private:
    Start start_;
    bool running_ = false;
    std::vector<Done> served_;   // by the running flush
    std::vector<Done> waiting_;  // for the next
};

}  // namespace engine
