#pragma once
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer2D.h"

#include "bench/BenchGame.h"

// Four hit bursts in the air at all times: played once through the run controller, which fills
// its pool with them, and each played again in place as soon as it has ended, as a pooled
// effect is.
class FourHitBursts {
public:
    explicit FourHitBursts(BenchGame& game) : game_(game) {
        for (float x : {-1.5f, -0.5f, 0.5f, 1.5f}) BenchGame::Run().PlayHitTargetParticle({x, 0.5f});
    }

    const std::vector<engine::Ref<engine::ParticleSystem>>& Pool() const {
        return BenchGame::Run().ListHitTargetParticle();
    }

    // One frame of the game with the four kept playing.
    void Frame() {
        for (const auto& p : Pool()) {
            if (p->IsPlaying()) continue;
            p->Owner().SetActive(true);
            p->Play();
        }
        game_.Frame();
    }

    // Past the run controller's own plays and their put-away, and, when the game draws, past the
    // renderer's look at which rasters are still needed with all four at their fullest at once:
    // every buffer then has its steady size and grows no more.
    void WarmUp(int frames) {
        for (int i = 0; i < frames; ++i) Frame();
        engine::Renderer2D* renderer = game_.session->Renderer();
        if (!renderer) return;
        for (const auto& p : Pool()) p->Play();
        renderer->PrepareTextures();
        game_.Frame();
    }

private:
    BenchGame& game_;
};
