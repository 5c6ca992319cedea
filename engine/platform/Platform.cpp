/*
 * Holds process-wide pointers to services that others own. Install must run before the getters,
 * and the services must outlive their use here.
 */
#include "engine/platform/Platform.h"

#include <cassert>

namespace engine {

namespace {
PreferenceStore* prefs = nullptr;
Clock* clock = nullptr;
const Folders* folders = nullptr;
}  // namespace

PreferenceStore& Platform::Prefs() {
    assert(prefs && "no platform installed");
    return *prefs;
}

Clock& Platform::GetClock() {
    assert(clock && "no platform installed");
    return *clock;
}

const Folders& Platform::GetFolders() {
    assert(folders && "no platform installed");
    return *folders;
}

// One pointer answers for all three, because Install and Uninstall change them together.
bool Platform::Installed() { return prefs != nullptr; }

void Platform::Install(PreferenceStore& p, Clock& c, const Folders& f) {
    prefs = &p;
    clock = &c;
    folders = &f;
}

void Platform::Uninstall() {
    prefs = nullptr;
    clock = nullptr;
    folders = nullptr;
}

}  // namespace engine
