#include "app/ButtonPress.h"

#include <algorithm>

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
    engine::UIButton* button = nullptr;
    PressableButtons(engine, {&traceName, 1}, {&button, 1});
    return button;
}

void PressableButtons(engine::Engine& engine, std::span<const std::string_view> traceNames,
                      std::span<engine::UIButton*> out) {
    std::fill(out.begin(), out.end(), nullptr);
    size_t left = traceNames.size();
    engine::UIEventSystem& ui = engine::UIEventSystem::Of(engine);
    for (engine::Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()}) {
        for (const auto& o : scene->Objects()) {
            // The button first: most objects have none, and the walk up for activity is dearer.
            auto* button = o->GetComponent<engine::UIButton>();
            if (!button || !o->IsAlive()) continue;
            for (size_t i = 0; i < traceNames.size(); ++i) {
                if (out[i] || button->traceName != traceNames[i]) continue;
                if (!o->ActiveInHierarchy() || !button->IsInteractableNow()) break;
                if (GoesTo(ui.HitTest(button->ViewCentre()), *button)) {
                    out[i] = button;
                    if (--left == 0) return;
                }
                break;
            }
        }
    }
}

void TapButton(engine::Engine& engine, const engine::UIButton& button) {
    engine.GetInput().Queue({engine::InputEvent::Kind::Tap, button.ViewCentre(), ""});
}

}  // namespace whirlwood
