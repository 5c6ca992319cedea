/*
 * Registers the canvas with the engine's UIEventSystem while it is attached, and asks that system
 * for the metrics afresh on each call, so no layout is cached here.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Settings.h"
#include "engine/ui/UIEventSystem.h"

namespace engine {

CanvasMetrics Canvas::Metrics() const { return UIEventSystem::Of(Owner().GetEngine()).CurrentMetrics(); }

void Canvas::DeclareSettings(SettingsVisitor& v) {
    Drawable::DeclareSettings(v);
    v.Field("sortingLayer", sortingLayer);
}

void Canvas::OnAttached() { UIEventSystem::Of(Owner().GetEngine()).AddCanvas(*this); }

void Canvas::OnDetached() { UIEventSystem::Of(Owner().GetEngine()).RemoveCanvas(*this); }

}  // namespace engine
