'use strict';
// The target turns one way for ten whole turns before it first changes direction, so within a
// stage's first seconds a knife lands where the target has turned to by then, and throws spaced
// evenly in game time stick evenly round the rim.
const steadyTarget = '&set=TargetController.minRotatingAngle%3D3600&set=TargetController.maxRotatingAngle%3D3600';

// Throws by touch so that knife i sticks at game time firstStick + i * spacing: the tap goes in
// once the game's clock (read in the page) says the knife, flying as long as the last one did,
// will stick then.
class Thrower {
    constructor(game) {
        this.game = game;
        this.flight = 0;
        this.lags = [];
    }

    // One tap that throws (tapped again if the knife was not ready yet); the throw and the stick
    // or fail that ends it.
    async throwOnce() {
        for (let attempt = 0; attempt < 10; attempt++) {
            const from = this.game.mark();
            const tappedAt = await this.game.page.evaluate(() => window.__whirlwoodGameTime());
            await this.game.tapField();
            let thrown;
            try {
                thrown = await this.game.waitForEvent('throw', {}, { from, seconds: 2 });
            } catch {
                continue;
            }
            const landed = await this.game.waitFor((e) => e.event === 'stick' || e.event === 'fail',
                { from, seconds: 10, what: 'the knife landing' });
            this.flight = landed.time - thrown.time;
            // From the tap to the frame that takes it (the touch's way through the browser): the
            // next throw goes in that much sooner.
            if (tappedAt !== null && attempt === 0) this.lags.push(thrown.time - tappedAt);
            return { thrown, landed };
        }
        throw new Error('ten taps on the field threw no knife');
    }

    // Knives each thrown a whole turn after the last one stuck, until one is lost (at most
    // `most`); the last throw.
    async loseAKnife(most = 16) {
        let thrown = await this.throwOnce();
        for (let i = 0; i < most && thrown.landed.event === 'stick'; i++) {
            const stage = [...this.game.events].reverse().find((e) => e.event === 'stage');
            thrown = await this.throwToStickAt(thrown.landed.time + 360 / stage.speed);
        }
        return thrown;
    }

    async throwToStickAt(stickAt) {
        const lags = [...this.lags].sort((a, b) => a - b);
        const lag = lags.length ? lags[Math.floor(lags.length / 2)] : 0;
        await this.game.waitForGameTime(stickAt - this.flight - lag);
        return this.throwOnce();
    }
}

module.exports = { Thrower, steadyTarget };
