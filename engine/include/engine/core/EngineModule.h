#pragma once

namespace engine {

// A part of the engine that takes a turn in the frame: widgets after the input in phase 1,
// physics steps in phase 2, particles in phase 4, drawing in phase 6. Modules are owned by the
// engine and live as long as it does; within a phase they take their turns in the order they
// were added.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    // Phase 1, before input: the frame's start time is known.
    virtual void BeginFrame(double /*gameTime*/) {}
    // Phase 1, after input: what reacts to this frame's input before anything else runs
    // (widgets take their presses and clicks here).
    virtual void AfterInput() {}
    // One fixed step of 1/60 s; may run several times per frame, or not at all.
    virtual void FixedStep(double /*fixedDeltaTime*/) {}
    // After the step: deliver what the step found (trigger entries).
    virtual void AfterFixedStep() {}
    // Phase 4, after every behaviour's Update: what the engine itself moves each frame
    // (particles), whether or not the frame is drawn.
    virtual void Update(double /*deltaTime*/) {}
    // Phase 6, after the frame's updates and tasks and before drawing, every frame whether or not
    // it is drawn: what must see the frame as it will be drawn (the widgets' layout and trace).
    virtual void BeforeRender() {}
    // Phase 6: draw the frame, when drawing is wanted.
    virtual void Render() {}
    // The active scene is about to be replaced by a load: its objects are all still there.
    virtual void BeforeSceneUnload() {}
    // A scene has been loaded and its objects are awake, before its first frame.
    virtual void AfterSceneLoad() {}
};

}  // namespace engine
