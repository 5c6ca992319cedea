#include "engine/platform/StorageFlush.h"

namespace engine {

// WholeFile has flushed the file and its folder to the device before the write returned.
void StorageFlush::Request(const std::filesystem::path&, Done done) {
    if (done) done(true, {});
}

void StorageFlush::RequestAll() {}

}  // namespace engine
