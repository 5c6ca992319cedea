#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/FastCast.h"
#include "engine/core/Ref.h"
#include "engine/core/TraceField.h"
#include "engine/math/Vector3.h"

namespace engine {

class Behaviour;
class Component;
class EventTrace;
class Input;
class Scene;
class SceneObject;
class SettingOverrides;
class TaskScheduler;
class Transform;

// The running world: scenes and their objects, the frame, frame tasks, destruction and scene
// loads. One engine is current at a time (a process runs one; each test makes its own).
//
// One frame, always in this order:
//   1. input, then the modules' input turn (widgets: presses and clicks) and posted callbacks
//   2. physics steps   3. Start   4. Update, then the modules' update (particles)
//   5. frame tasks (next frame, seconds)
//   6. the modules' turn before drawing (widget layout and trace), render, end-of-frame tasks
//   7. end-of-frame and due delayed destruction, scene load
// The engine starts with no modules: whoever builds it installs the ones it needs (widgets,
// physics, particles, drawing, sound), in the order they should take their turns.
class FramePhases;

class Engine {
public:
    using SceneBuilder = std::function<void(Engine&)>;
    static constexpr double kFixedDeltaTime = 1.0 / 60.0;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent();

    // --- scenes -------------------------------------------------------------------------
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(const std::string& name) const { return builders_.count(name) != 0; }
    // Replaces the active scene at the end of the current frame, never inside this call. Of two
    // requests before the boundary the last wins. An unknown name is refused here: false, one
    // line on stderr naming it and the registered scenes, and an earlier request stands.
    bool LoadScene(std::string name);
    // Between frames (the first scene, before the first frame) loads at once. Inside a frame,
    // from the start of RunFrame to its end (Update, frame tasks, event handlers, OnDestroy at
    // the end of the frame) and while a scene loads, the tree is locked: the call is
    // the same request as LoadScene, carried out at the frame boundary. Unknown names as there.
    bool LoadSceneNow(const std::string& name);
    const std::string& ActiveSceneName() const;
    Scene& ActiveScene() { return *active_; }
    Scene& PersistentScene() { return *persistent_; }
    // Where templates are kept; nothing in it runs or draws.
    const Scene& TemplateScene() const { return *templates_; }
    // Moves a root object, with its children, to the scene that survives loads.
    void DontDestroyOnLoad(SceneObject& object);
    // Called after each scene load, once its objects are awake (the trace's `scene` event).
    void SetSceneLoadedObserver(std::function<void(const std::string&)> f) { onSceneLoaded_ = std::move(f); }

    // --- objects ------------------------------------------------------------------------
    // A new empty object in the active scene; live at once, unless a scene is being built.
    SceneObject& CreateObject(std::string name);
    // A template: a stored, mutable object tree that never runs, outlives scene loads and
    // is copied by Instantiate.
    SceneObject& CreateTemplate(std::string name);
    // An independent copy of `original` and its children, at a world position and rotation,
    // optionally under a parent (keeping that world placement). The references and listeners
    // that the copied components declare (DeclareSettings) and that point into the original's
    // tree point into the copy; those to objects outside it stay as they are.
    SceneObject& Instantiate(const SceneObject& original, Vector3 position, Vector3 eulerAngles,
                             Transform* parent = nullptr);
    SceneObject& Instantiate(const SceneObject& original);

    // Gone before this call returns: no longer found, references read empty.
    void DestroyNow(SceneObject& object);
    // At the end of this frame (delay 0) or of the first frame at least `delay` seconds later;
    // still found until then.
    void Destroy(SceneObject& object, float delay = 0.0f);

    // The first live component of type T on an object active in the loaded scenes.
    template <class T>
    T* FindFirst() const {
        // Generic, so that the component is complete where T is.
        Component* found = FindFirstComponent([](const auto& c) { return c.template Kinds<T>() != 0; });
        return static_cast<T*>(found);
    }

    // --- the frame ----------------------------------------------------------------------
    // Runs one frame of `deltaTime` seconds.
    void RunFrame(double deltaTime);
    // Time at the start of the current frame (sum of earlier frame durations). Between frames,
    // and during the end-of-frame phase (destruction, scene loads), it is the next frame's.
    double GameTime() const { return time_; }
    float DeltaTime() const { return static_cast<float>(deltaTime_); }
    uint64_t FrameCount() const { return frame_; }
    // Frames that have begun; a wait that begins now is due from the next frame to begin.
    uint64_t FramesBegun() const { return framesBegun_; }
    uint64_t PhysicsStepCount() const { return physicsSteps_; }
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    // Headless runs that do not read pixels skip drawing; the game behaves the same.
    void SetDrawing(bool draw) { drawing_ = draw; }
    bool Drawing() const { return drawing_; }
    void RequestDraw() { drawRequested_ = true; }

    // Runs `callback` on the main thread at a fixed point of a frame: in phase 1, right after
    // the input, in the order posted. A callback posted during that phase waits for the next
    // frame, so no callback ever runs in the middle of another handler. Platform stand-ins (an
    // advert's completion, a sign-in) deliver their notifications through it.
    void Post(std::function<void()> callback) { posted_.push_back(std::move(callback)); }
    size_t PendingPosts() const { return posted_.size(); }

    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // --- services -----------------------------------------------------------------------
    TaskScheduler& Scheduler() { return *scheduler_; }
    Input& GetInput() { return *input_; }
    EventTrace& Trace() { return *trace_; }
    // Every frame from now on is timed phase by phase into `phases` (null: none, the default);
    // it must outlive the engine or be taken back first.
    void SetFramePhases(FramePhases* phases) { phases_ = phases; }
    void Emit(std::string_view event, std::initializer_list<TraceField> fields = {});
    SettingOverrides& Overrides() { return *overrides_; }

    template <class T>
    T& AddModule(std::unique_ptr<T> module) {
        T& ref = *module;
        modules_.push_back(std::move(module));
        return ref;
    }
    template <class T>
    T* GetModule() const {
        for (const auto& m : modules_) {
            if (auto* t = FastCast<T>(m.get())) return t;
        }
        return nullptr;
    }

    // Runs a behaviour's Awake the first time its object is active (engine use).
    void WakeBehaviour(Behaviour& behaviour);

private:
    friend class SceneObject;
    struct PendingDestroy {
        Ref<SceneObject> object;
        double dueTime;
        uint64_t requestedFrame;
    };

    // The first live component that `matches`, on a live object active in the loaded scenes,
    // the active scene's first.
    Component* FindFirstComponent(bool (*matches)(const Component&)) const;
    void Awaken(SceneObject& root);
    void RunStartPass();
    void RunUpdatePass();
    void RunPosted();
    void EndOfFrame();
    void PerformSceneLoad(const std::string& name);
    bool CheckSceneName(const std::string& name) const;
    void DestroyScene(Scene& scene);
    void FlushGraveyard();
    void MoveSubtree(SceneObject& root, Scene& to);

    static Engine* current_;

    std::map<std::string, SceneBuilder> builders_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> templates_;
    std::vector<std::unique_ptr<SceneObject>> graveyard_;
    std::vector<Behaviour*> behaviours_;  // every awoken behaviour, in wake order
    std::vector<Behaviour*> unstarted_;   // those of them not started yet, in the same order
    std::vector<PendingDestroy> pendingDestroy_;
    std::vector<PendingDestroy> dueDestroy_;  // reused by every end of frame
    std::string pendingScene_;
    bool sceneLoadPending_ = false;
    bool building_ = false;
    // The tree is locked: from the start of RunFrame to its end, and while a scene loads.
    bool inFrame_ = false;
    bool loading_ = false;
    std::function<void(const std::string&)> onSceneLoaded_;
    std::vector<std::function<void()>> posted_;
    std::vector<std::function<void()>> running_;  // the posts of this frame, kept for its buffer

    // Held apart so that what includes the engine need not see them.
    std::unique_ptr<TaskScheduler> scheduler_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<EventTrace> trace_;
    std::unique_ptr<SettingOverrides> overrides_;
    std::vector<std::unique_ptr<EngineModule>> modules_;

    double time_ = 0.0;
    double otherTime_ = 0.0;
    uint64_t fixedFrames_ = 0;
    double deltaTime_ = kFixedDeltaTime;
    double physicsAccumulator_ = 0.0;
    uint64_t frame_ = 0;
    uint64_t framesBegun_ = 0;
    uint64_t physicsSteps_ = 0;
    int targetFrameRate_ = -1;
    bool drawing_ = true;
    bool drawRequested_ = false;
    FramePhases* phases_ = nullptr;
    bool quitRequested_ = false;
};

}  // namespace engine
