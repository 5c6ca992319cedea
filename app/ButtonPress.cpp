#include "app/ButtonPress.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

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
        // A disabled button is passed over and its parents are tried. The button test precedes the
        // canvas test, so a button on the canvas object itself still counts.
        if (auto* b = o->GetComponent<engine::UIButton>(); b && b->Enabled()) return b == &button;
        if (o->GetComponent<engine::Canvas>()) return false;
        engine::Transform* parent = o->GetTransform().Parent();
        o = parent ? &parent->Owner() : nullptr;
    }
    return false;
}

// The objects with a button, in the order of a walk of the active scene's objects and then the
// persistent scene's, each with its first button; kept while no object tree changes. Most
// objects have no button: the bot asks every frame.
struct ButtonList {
    const engine::Engine* engine = nullptr;
    const engine::Scene* active = nullptr;
    const engine::Scene* persistent = nullptr;
    uint64_t treeAt = 0;
    std::vector<std::pair<engine::SceneObject*, engine::UIButton*>> buttons;

    void Refresh(engine::Engine& e) {
        const uint64_t tree = engine::SceneObject::TreeChanges();
        if (engine == &e && active == &e.ActiveScene() && persistent == &e.PersistentScene() &&
            treeAt == tree && treeAt != 0) {
            return;
        }
        engine = &e;
        active = &e.ActiveScene();
        persistent = &e.PersistentScene();
        treeAt = tree;
        buttons.clear();
        for (engine::Scene* scene : {&e.ActiveScene(), &e.PersistentScene()}) {
            for (const auto& o : scene->Objects()) {
                if (auto* button = o->GetComponent<engine::UIButton>()) buttons.emplace_back(o.get(), button);
            }
        }
    }
};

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
    thread_local ButtonList list;
    list.Refresh(engine);
    for (auto [o, button] : list.buttons) {
        if (!o->IsAlive()) continue;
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

void TapButton(engine::Engine& engine, const engine::UIButton& button) {
    engine.GetInput().Queue({engine::InputEvent::Kind::Tap, button.ViewCentre(), ""});
}

}  // namespace whirlwood
