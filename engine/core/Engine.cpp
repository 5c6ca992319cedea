/*
 * Owns the scenes, the modules and the lists of woken behaviours, and drives them frame by frame.
 * New objects are awakened at once, or together after the builder has run when a scene is being
 * built. RunFrame goes through input, physics steps, Start, Update, tasks and drawing, then
 * advances the clock and settles delayed destruction and scene loads at the boundary. Destroyed
 * objects are only marked dead and moved to the graveyard, so pointers held by a running loop stay
 * valid until FlushGraveyard. Hooks may call back into the engine at nearly any point, hence the
 * flags set before calls and the loops by index.
 */
#include "engine/core/Engine.h"

#include <cassert>
#include <cstddef>
#include <cstdio>

#include "engine/core/Behaviour.h"
#include "engine/core/EventTrace.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SettingOverrides.h"
#include "engine/core/TaskScheduler.h"
#include "engine/input/Input.h"

#include "core/CloneMap.h"
#include "core/FramePhases.h"

namespace engine {

Engine* Engine::current_ = nullptr;

Engine::Engine()
    : active_(std::make_unique<Scene>("")),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad")),
      templates_(std::make_unique<Scene>("Templates")),
      scheduler_(std::make_unique<TaskScheduler>()),
      input_(std::make_unique<Input>()),
      trace_(std::make_unique<EventTrace>()),
      overrides_(std::make_unique<SettingOverrides>()) {
    assert(!current_ && "one engine at a time");
    current_ = this;
}

Engine::~Engine() {
    // The modules and current_ outlive the objects here, so OnDestroy and OnDetached can still
    // reach both.
    DestroyScene(*active_);
    DestroyScene(*persistent_);
    DestroyScene(*templates_);
    FlushGraveyard();
    modules_.clear();
    if (current_ == this) current_ = nullptr;
}

Engine& Engine::Current() {
    assert(current_ && "no engine is running");
    return *current_;
}

Engine* Engine::TryCurrent() { return current_; }

void Engine::Emit(std::string_view event, std::initializer_list<TraceField> fields) {
    trace_->Emit(frame_, time_, event, fields);
}

Component* Engine::FindFirstComponent(bool (*matches)(const Component&)) const {
    // The active scene wins over the persistent one, and templates are not searched.
    for (const Scene* s : {active_.get(), persistent_.get()}) {
        for (const auto& o : s->Objects()) {
            if (!o->IsAlive() || !o->IsLive() || !o->ActiveInHierarchy()) continue;
            for (const auto& c : o->Components()) {
                if (c->IsAlive() && matches(*c)) return c.get();
            }
        }
    }
    return nullptr;
}

// --- scenes --------------------------------------------------------------------------------

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
    builders_[std::move(name)] = std::move(builder);
}

bool Engine::CheckSceneName(const std::string& name) const {
    if (builders_.count(name) != 0) return true;
    std::string known;
    for (const auto& [registered, builder] : builders_) known += (known.empty() ? "" : ", ") + registered;
    std::fprintf(stderr, "engine: no scene named '%s' to load (registered: %s)\n", name.c_str(),
                 known.empty() ? "none" : known.c_str());
    return false;
}

bool Engine::LoadScene(std::string name) {
    if (!CheckSceneName(name)) return false;
    // A second request before the boundary replaces the first.
    pendingScene_ = std::move(name);
    sceneLoadPending_ = true;
    return true;
}

bool Engine::LoadSceneNow(const std::string& name) {
    // Inside a frame the caller, and whatever the frame is walking, may belong to the scene
    // that the load would free.
    if (inFrame_ || loading_) return LoadScene(name);
    if (!CheckSceneName(name)) return false;
    PerformSceneLoad(name);
    return true;
}

const std::string& Engine::ActiveSceneName() const { return active_->Name(); }

void Engine::PerformSceneLoad(const std::string& name) {
    auto builder = builders_.find(name);
    assert(builder != builders_.end() && "scene names are checked when the load is asked for");
    if (builder == builders_.end()) return;
    for (auto& m : modules_) m->BeforeSceneUnload();
    // Done while active_ is still the old scene, so OnDestroy hooks see that scene as the current
    // one.
    DestroyScene(*active_);
    // The old scene's objects wait in the graveyard until the flush; so does the scene itself.
    auto old = std::move(active_);
    active_ = std::make_unique<Scene>(name);
    loading_ = true;
    // While this is set, CreateObject and Instantiate leave their objects asleep. The loop below
    // wakes them once the whole scene stands, so an Awake can find objects that the builder made
    // later.
    building_ = true;
    builder->second(*this);
    building_ = false;
    for (SceneObject* root : active_->RootObjects()) {
        // A root that is already live is passed over, or its components would get OnAttached
        // twice.
        if (!root->IsLive()) Awaken(*root);
    }
    loading_ = false;
    FlushGraveyard();
    old.reset();
    for (auto& m : modules_) m->AfterSceneLoad();
    if (onSceneLoaded_) onSceneLoaded_(name);
}

void Engine::DestroyScene(Scene& scene) {
    for (SceneObject* root : scene.RootObjects()) DestroyNow(*root);
}

// The whole tree moves, even when a child is passed: a child left under a root of the active scene
// would be destroyed with that root.
void Engine::DontDestroyOnLoad(SceneObject& object) {
    SceneObject* root = &object;
    while (root->GetTransform().Parent()) root = &root->GetTransform().Parent()->Owner();
    if (&root->GetScene() != persistent_.get()) MoveSubtree(*root, *persistent_);
}

void Engine::MoveSubtree(SceneObject& root, Scene& to) {
    std::vector<SceneObject*> subtree;
    root.CollectSubtree(subtree);
    for (SceneObject* o : subtree) {
        if (&o->GetScene() == &to) continue;
        // Only the ownership changes hands; the object keeps its address, so the pointers in
        // subtree stay good.
        std::unique_ptr<SceneObject> owned = o->GetScene().Take(*o);
        if (owned) to.Add(std::move(owned));
    }
}

// --- objects -------------------------------------------------------------------------------

SceneObject& Engine::CreateObject(std::string name) {
    SceneObject& o = active_->Add(std::make_unique<SceneObject>(*this, *active_, std::move(name)));
    if (!building_) Awaken(o);
    return o;
}

SceneObject& Engine::CreateTemplate(std::string name) {
    return templates_->Add(std::make_unique<SceneObject>(*this, *templates_, std::move(name)));
}

namespace {
void CopyPlacement(const Transform& from, Transform& to) {
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalEulerAngles(from.LocalEulerAngles());
    to.SetLocalScale(from.LocalScale());
}
}  // namespace

// Copies the tree into the active scene in two passes, first the objects and components, then
// their references. The copy is awakened last, so its hooks already see the final references,
// placement and parent.
SceneObject& Engine::Instantiate(const SceneObject& original, Vector3 position, Vector3 eulerAngles,
                                 Transform* parent) {
    CloneMap map;
    std::vector<Component*> copies;
    // Depth first, so that the copy's children keep the original's order.
    std::function<SceneObject&(const SceneObject&, Transform*)> copyTree =
        [&](const SceneObject& from, Transform* under) -> SceneObject& {
        SceneObject& to = active_->Add(std::make_unique<SceneObject>(*this, *active_, from.Name()));
        map.Add(&from, &to);
        to.SetTag(from.Tag());
        to.SetLayer(from.Layer());
        // Written directly, so no hook is sent for a copy that is not yet live.
        to.activeSelf_ = from.ActiveSelf();
        SceneObject::ActivityChanged();
        for (const auto& c : from.Components()) {
            if (!c->IsAlive()) continue;
            auto clone = c->Clone();
            map.Add(c.get(), clone.get());
            copies.push_back(clone.get());
            to.Attach(std::move(clone));
        }
        if (under) to.GetTransform().SetParent(under, false);
        // Comes after the parenting, so the local placement of the original is what finally
        // stands.
        CopyPlacement(from.GetTransform(), to.GetTransform());
        for (Transform* child : from.GetTransform().Children()) copyTree(child->Owner(), &to.GetTransform());
        return to;
    };
    SceneObject& root = copyTree(original, nullptr);
    // Has to wait for the whole tree: a component on the root may refer to the last child, which
    // has no copy until copyTree returns.
    for (Component* c : copies) map.RemapReferences(*c);
    // Set while the copy has no parent, so both are world values; the scale stays that of the
    // original.
    root.GetTransform().SetPosition(position);
    root.GetTransform().SetEulerAngles(eulerAngles);
    if (parent) root.GetTransform().SetParent(parent, true);
    if (!building_) Awaken(root);
    return root;
}

SceneObject& Engine::Instantiate(const SceneObject& original) {
    return Instantiate(original, original.GetTransform().LocalPosition(),
                       original.GetTransform().LocalEulerAngles());
}

// Works in three rounds over the subtree: all objects become live, then all components are
// attached, and only then does activity spread. A component attached early therefore finds the
// rest of its tree live already.
void Engine::Awaken(SceneObject& root) {
    std::vector<SceneObject*> subtree;
    root.CollectSubtree(subtree);
    for (SceneObject* o : subtree) o->live_ = true;
    for (SceneObject* o : subtree) {
        // Counted by index because OnAttached may add components, which would invalidate
        // iterators; the added ones are visited too.
        for (size_t i = 0; i < o->components_.size(); ++i) o->components_[i]->OnAttached();
    }
    if (root.ActiveInHierarchy()) root.PropagateActive(true);
}

// Awake runs once per behaviour, as awoken_ is set before anything else. The overrides are applied
// first so that Awake works with the final settings. Joining the lists before Awake puts a
// behaviour ahead of those its own Awake creates, in Start and in Update.
void Engine::WakeBehaviour(Behaviour& b) {
    if (b.awoken_ || b.destroyed_) return;
    b.awoken_ = true;
    overrides_->ApplyTo(b);
    behaviours_.push_back(&b);
    unstarted_.push_back(&b);
    b.Awake();
}

// Takes a subtree out of play in order: OnDisable while everything is intact, OnDestroy on
// behaviours that were awoken, then detaching and marking dead. Nothing is freed here.
void Engine::DestroyNow(SceneObject& object) {
    if (!object.IsAlive() || object.dying_) return;
    std::vector<SceneObject*> subtree;
    object.CollectSubtree(subtree);
    // Marks the whole subtree before any hook runs, so a hook that destroys this object or one of
    // its children returns at once.
    for (SceneObject* o : subtree) o->dying_ = true;
    if (object.live_ && object.ActiveInHierarchy()) object.PropagateActive(false);
    for (SceneObject* o : subtree) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            auto* b = o->components_[i]->As<Behaviour>();
            if (b && b->awoken_ && !b->destroyed_) {
                // Set before the hook, so a task started from OnDestroy is refused rather than
                // left behind.
                b->destroyed_ = true;
                b->OnDestroy();
            }
        }
    }
    for (SceneObject* o : subtree) {
        for (auto& c : o->components_) {
            if (o->live_) c->OnDetached();
            if (auto* b = c->As<Behaviour>()) {
                // Also reaches behaviours that were never awoken and so were skipped above.
                b->destroyed_ = true;
                b->UnsubscribeAll();
                b->KillTasks();
            }
            c->MarkDead();
        }
        o->MarkDead();
    }
    SceneObject::TreeChangedAt(object);
    // Only the top is cut loose from its parent; links inside the subtree stay as they are.
    object.transform_.Detach();
    for (SceneObject* o : subtree) {
        if (auto owned = o->GetScene().Take(*o)) graveyard_.push_back(std::move(owned));
    }
}

void Engine::Destroy(SceneObject& object, float delay) {
    // Holds a Ref, not a pointer, because the object may die in another way before the delay is
    // over.
    pendingDestroy_.push_back({Ref<SceneObject>(&object), time_ + static_cast<double>(delay), frame_});
}

void Engine::FlushGraveyard() {
    if (graveyard_.empty()) return;
    // The lists must be pruned before the graveyard is cleared, since IsAlive reads the very
    // objects about to be freed.
    std::erase_if(behaviours_, [](Behaviour* b) { return !b->IsAlive(); });
    std::erase_if(unstarted_, [](Behaviour* b) { return !b->IsAlive(); });
    graveyard_.clear();
}

// --- the frame -----------------------------------------------------------------------------

void Engine::RunStartPass() {
    // Behaviours woken by another's Start are started in the same pass. Only those not started
    // yet are looked at, in wake order as in behaviours_: most are started in their first frame,
    // and the rest (under inactive objects) wait in the list. Start may wake more: they join the
    // end, past the place written.
    size_t kept = 0;
    for (size_t i = 0; i < unstarted_.size(); ++i) {
        Behaviour* b = unstarted_[i];
        if (b->started_ || b->destroyed_ || !b->IsAlive()) continue;
        if (!b->IsActiveAndEnabled()) {
            // Compacts in place. With A inactive, B and C ready, and D woken by B's Start, the
            // list grows to four; B, C and D are started and A alone remains in slot 0.
            unstarted_[kept++] = b;
            continue;
        }
        b->started_ = true;
        b->Start();
    }
    unstarted_.resize(kept);
}

void Engine::RunUpdatePass() {
    // Behaviours woken during this pass have their Start, then Update, in the next frame.
    size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        // started_ is still false for a behaviour that was activated after the start pass; it
        // waits for the next frame.
        if (!b->started_ || b->destroyed_ || !b->IsAlive() || !b->IsActiveAndEnabled()) continue;
        b->Update();
    }
}

void Engine::EndOfFrame() {
    // Delayed destruction is due at the end of the first frame by whose end the delay has
    // passed; a delay of 0 means the end of this frame.
    constexpr double kSlack = 1e-6;
    size_t kept = 0;
    for (size_t i = 0; i < pendingDestroy_.size(); ++i) {
        PendingDestroy& p = pendingDestroy_[i];
        // time_ has already moved past this frame. A delay of 0.05 asked for at time 0 is stored
        // from a float as slightly more than 0.05, and after three frames of 1/60 s time_ is 0.05;
        // without the slack it would take a fourth frame.
        if (time_ + kSlack >= p.dueTime) {
            dueDestroy_.push_back(std::move(p));
        } else if (kept++ != i) {
            // Closes the gaps left by due entries and keeps the order: of A due, B, C due, D,
            // entry B moves to slot 0 and D to slot 1, and the erase drops the rest.
            pendingDestroy_[kept - 1] = std::move(p);
        }
    }
    pendingDestroy_.erase(pendingDestroy_.begin() + static_cast<std::ptrdiff_t>(kept), pendingDestroy_.end());
    // OnDestroy may ask for more delayed destruction; it joins pendingDestroy_, not this list.
    for (auto& p : dueDestroy_) {
        if (SceneObject* o = p.object.Get()) DestroyNow(*o);
    }
    dueDestroy_.clear();
    // Checked after the destruction, so a load requested by an OnDestroy above still happens at
    // this boundary.
    if (sceneLoadPending_) {
        sceneLoadPending_ = false;
        // Passes a copy and clears the flag first, because an Awake in the new scene may call
        // LoadScene, which overwrites pendingScene_ and asks for a load at the next boundary.
        PerformSceneLoad(std::string(pendingScene_));
    }
    FlushGraveyard();
}

void Engine::RunPosted() {
    running_.clear();
    // Callbacks added to posted_ during the walk wait for the next frame and cannot disturb it.
    // Swapping also lets both vectors keep their storage.
    running_.swap(posted_);
    for (auto& callback : running_) {
        if (callback) callback();
    }
    running_.clear();
}

void Engine::RunFrame(double deltaTime) {
    assert(!inFrame_ && "RunFrame inside a frame");
    inFrame_ = true;
    // Read once, so that Begin, the marks and End all go to the same object even if phases_
    // changes during the frame.
    FramePhases* phases = phases_;
    if (phases) phases->Begin(frame_);
    deltaTime_ = deltaTime;
    ++framesBegun_;
    for (auto& m : modules_) m->BeginFrame(time_);
    input_->BeginFrame();
    for (auto& m : modules_) m->AfterInput();
    RunPosted();
    if (phases) phases->Mark(FramePhases::kInput);

    physicsAccumulator_ += deltaTime;
    // A frame of 1/30 s runs two steps; one of 0.02 s runs one and carries about 0.0033 s over.
    // The 1e-9 keeps rounding from pushing a step into the next frame.
    while (physicsAccumulator_ + 1e-9 >= kFixedDeltaTime) {
        physicsAccumulator_ -= kFixedDeltaTime;
        for (auto& m : modules_) m->FixedStep(kFixedDeltaTime);
        ++physicsSteps_;
        for (auto& m : modules_) m->AfterFixedStep();
        scheduler_->ResumePhysicsStep(physicsSteps_);
    }
    // That tolerance can leave a tiny negative rest, which is dropped here.
    if (physicsAccumulator_ < 0.0) physicsAccumulator_ = 0.0;
    if (phases) phases->Mark(FramePhases::kPhysics);

    RunStartPass();
    RunUpdatePass();
    for (auto& m : modules_) m->Update(deltaTime);
    if (phases) phases->Mark(FramePhases::kUpdate);
    scheduler_->ResumeFrameTasks(time_, framesBegun_);
    if (phases) phases->Mark(FramePhases::kTasks);

    for (auto& m : modules_) m->BeforeRender();
    if (drawing_ || drawRequested_) {
        for (auto& m : modules_) m->Render();
    }
    // Cleared whether or not drawing_ was on, so a request covers one frame; one made by an
    // end-of-frame task below counts for the next.
    drawRequested_ = false;
    if (phases) phases->Mark(FramePhases::kRender);
    scheduler_->ResumeEndOfFrame();
    if (phases) phases->Mark(FramePhases::kEndOfFrame);

    // The frame's time is spent: what happens at the boundary belongs to the next frame. Frames
    // of exactly 1/60 s are counted rather than summed, so headless times read 0.5, not 0.49999.
    if (deltaTime == kFixedDeltaTime) {
        ++fixedFrames_;
    } else {
        otherTime_ += deltaTime;
    }
    // Thirty fixed frames and one of 0.1 s give 0.1 + 30 / 60 = 0.6.
    time_ = otherTime_ + static_cast<double>(fixedFrames_) / 60.0;
    ++frame_;
    // inFrame_ is still set, so LoadSceneNow called from a hook in here becomes a request instead
    // of freeing objects in use.
    EndOfFrame();
    inFrame_ = false;
    if (phases) {
        phases->Mark(FramePhases::kBoundary);
        phases->End();
    }
}

}  // namespace engine
