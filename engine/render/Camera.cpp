/*
 * Finds the camera to render with and reduces a camera to a plain CameraView. The search goes
 * through the active scene before the persistent one and stops at the first living, enabled camera
 * on an active object, so object and component order decide between several. View copies position
 * and size at the call, so a camera that moves needs a new one.
 */
#include "engine/render/Camera.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Settings.h"

namespace engine {

Camera* Camera::Main() {
    Engine* engine = Engine::TryCurrent();
    return engine ? Main(*engine) : nullptr;
}

Camera* Camera::Main(Engine& engine) {
    for (Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()}) {
        for (const auto& o : scene->Objects()) {
            if (!o->IsAlive() || !o->IsLive() || !o->ActiveInHierarchy()) continue;
            // Walked in place: the renderer asks every frame, and a list would be an allocation.
            for (const auto& component : o->Components()) {
                auto* c = component->As<Camera>();
                if (c && c->IsAlive() && c->Enabled()) return c;
            }
        }
    }
    // Neither scene has a usable camera; callers must expect null.
    return nullptr;
}

CameraView Camera::View() const {
    CameraView view;
    view.centre = GetTransform().Position().XY();
    view.orthographicSize = orthographicSize;
    return view;
}

void Camera::DeclareSettings(SettingsVisitor& v) { v.Field("orthographicSize", orthographicSize); }

}  // namespace engine
