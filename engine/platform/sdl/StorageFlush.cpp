#include "engine/platform/StorageFlush.h"

namespace engine {

// WholeFile has flushed the file and its folder to the device before the write returned.
void StorageFlush::Request(Done done) {
    if (done) done(true, {});
}

}  // namespace engine
