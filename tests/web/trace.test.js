'use strict';
// The same seeded bot run gives the same trace in the phone's browser as the desktop game does.
const { describe, test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { serve, launch, phone, GamePage, runDesktop } = require('./harness');

// A window's frames last as long as the display takes, and its target turns from the real clock's
// tick count, so only a headless run is the same wherever it runs: the page runs one too when
// its query says `headless`, with the game's own 1/60 s frames. Two bots, two seeds, two minutes
// each: stages won and lost, revives, game overs and adverts all come into it.
const runs = [
    { bot: 'perfect', seed: 1 },
    { bot: 'random', seed: 7 },
];
const frames = 7200;

describe('the trace in the browser', () => {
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

    for (const { bot, seed } of runs) {
        test(`a headless ${bot} bot with seed ${seed} writes the desktop's trace line for line`, async () => {
            const options = ['--headless', '--bot', bot, '--seed', String(seed), '--frames', String(frames)];
            const expected = (await runDesktop([...options, '--trace', '-'])).split('\n').filter((l) => l !== '');
            const context = await browser.newContext(phone);
            const game = await GamePage.open(context, site,
                `?headless&bot=${bot}&seed=${seed}&frames=${frames}&trace=console`);
            await game.waitForEvent('end', {}, { seconds: 120, what: 'the end of the run' });
            await context.close();
            assert.ok(expected.length > 100, `the desktop run wrote only ${expected.length} lines`);
            assert.ok(expected.some((l) => l.includes('"event":"stick"')), 'the desktop run stuck no knife');
            const differ = expected.findIndex((line, i) => game.lines[i] !== line);
            assert.equal(differ === -1 ? game.lines.length : differ, expected.length,
                differ === -1 ? 'the browser wrote lines past the desktop\'s end'
                    : `line ${differ + 1} differs: desktop ${expected[differ]} browser ${game.lines[differ]}`);
        });
    }
});
