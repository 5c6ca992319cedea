#pragma once

#include <filesystem>
#include <string>

namespace engine {

// The folders the game makes for itself below one the player chose (the data folder, the cache
// folder): `cache/`, `cache/rasters`, a screenshot folder inside the data folder. The root is the
// player's to place, through a link if they like; every step below it is the game's own, and one
// that is a link was planted by someone else. Nothing is written into it, nor pruned from it:
// the game's files would land, or its prune would delete, in a folder somebody else chose.
//
// A check is only as good as the moment it is made: the raster cache checks again before each
// write and each prune, and the share before each picture, so that a link planted later is met
// too. A link swapped in between a check and the write it guards is not: writes go by name.
class OwnFolder {
public:
    enum class State {
        Ready,       // every step below the root is a folder, none a link
        Missing,     // a step is not there (only when not asked to make it)
        Link,        // a step is a link
        NotAFolder,  // a step is a file, a pipe, ...
        Failed,      // a step could not be made or looked at
    };

    // Walks from `root` (not itself checked) down to `folder`, one step at a time, making the
    // missing ones when `make` is true. A folder that is not below `root` is checked alone. On
    // anything but Ready, `reason` is one line naming the step and what is wrong with it.
    static State Reach(const std::filesystem::path& root, const std::filesystem::path& folder, bool make,
                       std::string& reason);
};

}  // namespace engine
