#pragma once
#include "game/playfield/DynamicKnifeController.h"

#include "bench/BenchGame.h"
#include "tests/support/StageToml.h"

// Sixteen knives stuck in the target and the seventeenth ready: more than a stage record may
// hand out, so the records are made here rather than read. Drawn at `screen` every frame when
// it has a size.
struct SixteenKnivesGame : BenchGame {
    static VarnelGames::StageData Stages() {
        VarnelGames::StageData stages = Parse(UniformStages(5, 90));
        stages.normal.front().MinKnifeNumber = 17;
        stages.normal.front().MaxKnifeNumber = 17;
        return stages;
    }

    explicit SixteenKnivesGame(BenchScreen screen = {}) : BenchGame(Stages(), screen) {
        Press("PlayBtn");
        Frame();
        for (int frames = 0; Run().KnifeCount() > 1 && frames < 20000; ++frames) {
            auto* knife = Run().ThrowableKnife();
            if (knife && !knife->DecideThrow().fails) Tap();
            Frame();
        }
        while (!Run().ThrowableKnife()) Frame();
    }
};
