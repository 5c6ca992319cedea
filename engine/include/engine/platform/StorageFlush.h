#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace engine {

// Whether what the writes so far put in a folder is kept. On the desktop a write is kept as it
// returns (WholeFile flushes to the device itself): `done` is told at once, on the calling
// thread. In a browser the data folder lives in the page's memory and is copied into its
// IndexedDB by a flush that ends later: `done` is told then, on the main thread between frames,
// in the order of the requests (a request made while a flush runs is served by the next, see
// FlushQueue). Any other folder there is the page's memory alone, with nothing to wait for. A
// save counts as landed only once it is told.
class StorageFlush {
public:
    using Done = std::function<void(bool kept, const std::string& reason)>;

    // For writes into `folder`. `done` may be empty: the flush is only started.
    static void Request(const std::filesystem::path& folder, Done done);
    // For everything written anywhere: a page about to close.
    static void RequestAll();
};

}  // namespace engine
