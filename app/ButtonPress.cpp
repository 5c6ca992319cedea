#include "app/ButtonPress.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIEventSystem.h"

namespace whirlwood {

namespace {

// Whether a press landing on `hit` goes to `button`: the nearest enabled button at or above it.
bool GoesTo(engine::SceneObject* hit, const engine::UIButton& button) {
    for (engine::SceneObject* o = hit; o;) {
        if (auto* b = o->GetComponent<engine::UIButton>(); b && b->Enabled()) return b == &button;
        if (o->GetComponent<engine::Canvas>()) return false;
        engine::Transform* parent = o->GetTransform().Parent();
        o = parent ? &parent->Owner() : nullptr;
    }
    return false;
}

}  // namespace

engine::UIButton* PressableButton(engine::Engine& engine, std::string_view traceName) {
    engine::UIEventSystem& ui = engine::UIEventSystem::Of(engine);
    for (engine::Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()}) {
        for (const auto& o : scene->Objects()) {
            if (!o->IsAlive() || !o->ActiveInHierarchy()) continue;
            auto* button = o->GetComponent<engine::UIButton>();
            if (!button || button->traceName != traceName || !button->IsInteractableNow()) continue;
            if (GoesTo(ui.HitTest(button->ViewCentre()), *button)) return button;
        }
    }
    return nullptr;
}

void TapButton(engine::Engine& engine, const engine::UIButton& button) {
    engine.GetInput().Queue({engine::InputEvent::Kind::Tap, button.ViewCentre(), ""});
}

}  // namespace whirlwood
