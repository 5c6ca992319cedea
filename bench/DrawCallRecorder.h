#pragma once
#include <cstddef>
#include <vector>

#include <SDL.h>

// Keeps the SDL drawing calls a frame makes, with their textures and arguments, so that a bare
// loop can make the very same calls again with no engine around them: the floor under a drawn
// frame. While recording, this program's SDL draw and render-state calls are noted on their way
// through to SDL; otherwise they pass straight on. Only the calls the engine draws with are
// kept (clip, draw colour and blend, texture colour, alpha and blend, clear, fill, copy, turned
// copy, geometry).
namespace bench {

class DrawCallRecorder {
public:
    // Calls from now on are kept (after those kept before; Clear forgets them).
    static void Start();
    static void Stop();
    static void Clear();
    static size_t Count();
    // Makes the kept calls again on `renderer`, in their order; a call kept for another renderer
    // goes to this one.
    static void Replay(SDL_Renderer* renderer);
};

}  // namespace bench
