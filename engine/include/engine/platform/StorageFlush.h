#pragma once

#include <functional>
#include <string>

namespace engine {

// Whether what the writes so far put in the data folder is kept. On the desktop a write is kept
// as it returns (WholeFile flushes to the device itself): `done` is told at once, on the calling
// thread. In a browser the folder lives in the page's memory and is copied into its IndexedDB
// by a flush that ends later: `done` is told then, on the main thread between frames, in the
// order of the requests (a request made while a flush runs is served by the next, see
// FlushQueue). A save counts as landed only once it is told.
class StorageFlush {
public:
    using Done = std::function<void(bool kept, const std::string& reason)>;

    // `done` may be empty: the flush is only started (a page about to close).
    static void Request(Done done);
};

}  // namespace engine
