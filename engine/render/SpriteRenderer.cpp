#include "engine/render/SpriteRenderer.h"

#include "engine/core/Settings.h"

namespace engine {

uint64_t SpriteRenderer::NextSerial() {
    static uint64_t next = 0;
    return ++next;
}

void SpriteRenderer::DeclareSettings(SettingsVisitor& v) { v.Field("sortingOrder", sortingOrder); }

}  // namespace engine
