'use strict';
// A run played by touch in the phone's browser, and the browser's trace against the desktop's.
const { describe, test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { serve, launch, phone, GamePage } = require('./harness');
const { Thrower, steadyTarget } = require('./thrower');


describe('a run played by touch', () => {
    let site;
    let browser;
    before(async () => {
        site = await serve();
        browser = await launch();
    });
    after(async () => {
        await browser?.close();
        await site?.stop();
    });

    test('Play and throws by touch; a stage won, one lost; Revive and Restart by touch; no console error',
        async () => {
            const context = await browser.newContext(phone);
            const game = await GamePage.open(context, site, `?trace=console${steadyTarget}`);

            await game.waitForEvent('panel', { name: 'home', visible: true });
            const first = await game.waitForEvent('stage', { number: 1 });
            let from = game.mark();
            await game.tapButton('PlayBtn');
            await game.waitForEvent('state', { state: 'Playing' }, { from, what: 'play after the tap on Play' });

            // The first stage, won: its knives spaced evenly round the rim.
            const thrower = new Thrower(game);
            const spacing = 360 / first.knives / first.speed;
            const opening = await thrower.throwOnce();
            assert.equal(opening.landed.event, 'stick', 'the first knife of a bare target sticks');
            assert.equal(opening.thrown.knivesLeft, first.knives - 1, 'a throw takes one knife');
            from = game.mark();
            for (let i = 1; i < first.knives; i++) {
                const { landed } = await thrower.throwToStickAt(opening.landed.time + i * spacing);
                assert.equal(landed.event, 'stick',
                    `knife ${i + 1} of ${first.knives} (spaced ${(360 / first.knives).toFixed(0)} degrees) did not stick`);
            }
            const second = await game.waitForEvent('stage', { number: 2 }, { from, what: 'the second stage after a won first' });

            // The second stage, lost: a knife thrown one whole turn after the first lands on it.
            await game.waitForEvent('player', { state: 'Living' }, { from: game.events.indexOf(second) });
            const turn = 360 / second.speed;
            let thrown = await thrower.throwOnce();
            from = game.mark();
            for (let i = 1; i < second.knives && thrown.landed.event === 'stick'; i++)
                thrown = await thrower.throwToStickAt(thrown.landed.time + turn);
            assert.deepEqual([thrown.landed.event, thrown.landed.hit], ['fail', 'knife'],
                'knives thrown a turn apart, each onto the one before, were not lost');
            await game.waitForEvent('panel', { name: 'revive', visible: true }, { from });

            // Revive (the rewarded advert stand-in completes by itself), then lose again and Restart.
            from = game.mark();
            await game.tapButton('ReviveBtn');
            await game.waitForEvent('advert', { kind: 'rewarded', action: 'complete' }, { from });
            await game.waitForEvent('state', { state: 'Playing' }, { from, what: 'play going on after Revive' });
            // Knives a turn apart, while the stage (or the next one, should this one be won) lasts.
            thrown = await thrower.throwOnce();
            for (let i = 0; i < 16 && thrown.landed.event === 'stick'; i++) {
                const stage = [...game.events].reverse().find((e) => e.event === 'stage');
                thrown = await thrower.throwToStickAt(thrown.landed.time + 360 / stage.speed);
            }
            assert.equal(thrown.landed.event, 'fail', 'knives thrown a turn apart kept sticking after Revive');
            await game.waitForEvent('panel', { name: 'gameover', visible: true }, { from, what: 'game over' });
            from = game.mark();
            await game.tapButton('RestartBtn');
            await game.waitForEvent('stage', { number: 1 }, { from, what: 'stage 1 again after Restart' });
            await game.waitForEvent('state', { state: 'Playing' }, { from });

            game.expectQuietConsole();
            await context.close();
        });
});
