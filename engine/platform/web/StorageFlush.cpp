#include "engine/platform/StorageFlush.h"

#include <emscripten.h>

#include "platform/FlushQueue.h"

namespace engine {

namespace {

// The flush itself is the page's (web/DataFolder.js): FS.syncfs copies the folder into IndexedDB,
// and its end, kept or not, comes back through whirlwood_flush_ended. (JavaScript, which
// clang-format would take for C++.)
// clang-format off
EM_JS(void, BeginPageFlush, (), {
    WhirlwoodStorage.flush(function(reason) { _whirlwood_flush_ended(reason === null ? 1 : 0); });
});

// Whether `folder` lies in the data folder that IndexedDB keeps (not when the browser refused it).
EM_JS(int, IsKeptFolder, (const char* folder), {
    var path = UTF8ToString(folder);
    var kept = WhirlwoodStorage.folder;
    return WhirlwoodStorage.kept && (path === kept || path.startsWith(kept + '/')) ? 1 : 0;
});

// Why the last flush failed, into `buffer`.
EM_JS(void, LastFlushFailure, (char* buffer, int size), {
    stringToUTF8(WhirlwoodStorage.lastFailure, buffer, size);
});
// clang-format on

// Never destroyed: a flush may end after the run has exited.
FlushQueue& Queue() {
    static FlushQueue* queue = new FlushQueue([] { BeginPageFlush(); });
    return *queue;
}

}  // namespace

void StorageFlush::Request(const std::filesystem::path& folder, Done done) {
    if (!IsKeptFolder(folder.lexically_normal().c_str())) {
        if (done) done(true, {});
        return;
    }
    Queue().Request(std::move(done));
}

void StorageFlush::RequestAll() { Queue().Request({}); }

}  // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void whirlwood_flush_ended(int kept) {
    char reason[256] = {};
    if (!kept) engine::LastFlushFailure(reason, sizeof reason);
    engine::Queue().Finished(kept != 0, reason);
}
