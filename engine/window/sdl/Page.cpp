/*
 * Constant answers for a window that no page controls.
 */
#include "window/sdl/Page.h"

namespace engine::detail {

bool Page::SizesWindow() { return false; }

SafeAreaInsets Page::SafeArea(int, int) { return {}; }

}  // namespace engine::detail
