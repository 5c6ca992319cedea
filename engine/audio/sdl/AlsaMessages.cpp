#include "audio/sdl/AlsaMessages.h"

#if defined(__linux__)
#include <dlfcn.h>
#endif

namespace engine::detail {

#if defined(__linux__)
namespace {

// ALSA's snd_lib_error_handler_t.
using ErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt,
                              ...);
using SetErrorHandler = int (*)(ErrorHandler);

void Quiet(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietAlsaMessages() {
    static bool done = false;
    if (done) return;
    done = true;
    // Kept open for good: the handler must stay in place as long as SDL may call into ALSA.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;
    auto set = reinterpret_cast<SetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set) set(&Quiet);
}
#else
void QuietAlsaMessages() {}
#endif

}  // namespace engine::detail
