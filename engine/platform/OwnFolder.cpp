/*
 * Walks from a root down to a folder one name at a time and stops at the first step that is not a
 * real folder. Reach takes the path apart as text, then has Step look at each part on the disk,
 * parents before children, so that a link is met before anything is looked at or made beyond it.
 */
#include "platform/OwnFolder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace fs = std::filesystem;

namespace {

// The steps of `folder` below `root`, or nothing when it does not lie below it.
bool StepsBelow(const fs::path& root, const fs::path& folder, fs::path& steps) {
    const fs::path rootNormal = root.lexically_normal();
    const fs::path folderNormal = folder.lexically_normal();
    steps = folderNormal.lexically_relative(rootNormal);
    if (steps.empty() || *steps.begin() == "..") return false;
    // The folder is the root itself: with no steps left, Reach answers Ready without looking at
    // it.
    if (steps == ".") steps.clear();
    return true;
}

OwnFolder::State Step(const fs::path& step, bool make, std::string& reason) {
    struct stat info {};
    if (::lstat(step.c_str(), &info) != 0) {
        if (errno != ENOENT) {
            reason = step.string() + ": " + std::strerror(errno);
            return OwnFolder::State::Failed;
        }
        if (!make) {
            reason = step.string() + " is missing";
            return OwnFolder::State::Missing;
        }
        // mkdir never follows a link at its name: one planted there meanwhile fails with EEXIST
        // and is looked at again below.
        if (::mkdir(step.c_str(), 0777) != 0 && errno != EEXIST) {
            reason = "cannot make " + step.string() + ": " + std::strerror(errno);
            return OwnFolder::State::Failed;
        }
        // Looked at again even after a successful mkdir, since what counts is what holds the name
        // now.
        if (::lstat(step.c_str(), &info) != 0) {
            reason = step.string() + ": " + std::strerror(errno);
            return OwnFolder::State::Failed;
        }
    }
    if (S_ISLNK(info.st_mode)) {
        reason = step.string() + " is a link, not a folder of the game's own";
        return OwnFolder::State::Link;
    }
    if (!S_ISDIR(info.st_mode)) {
        reason = step.string() + " is not a folder";
        return OwnFolder::State::NotAFolder;
    }
    return OwnFolder::State::Ready;
}

}  // namespace

OwnFolder::State OwnFolder::Reach(const fs::path& root, const fs::path& folder, bool make,
                                  std::string& reason) {
    fs::path steps;
    // Only the folder's own last name is looked at here, and mkdir makes a single level, so a
    // missing parent gives Failed when `make` is true.
    if (!StepsBelow(root, folder, steps)) return Step(folder.lexically_normal(), make, reason);
    fs::path at = root.lexically_normal();
    for (const fs::path& name : steps) {
        if (name.empty()) continue;  // the trailing "" of "a/b/"
        // For the root /d and the folder /d/cache/rasters, this is /d/cache first, then
        // /d/cache/rasters.
        at /= name;
        const State state = Step(at, make, reason);
        if (state != State::Ready) return state;
    }
    return State::Ready;
}

}  // namespace engine
