'use strict';
// Progress kept on the phone: through a reload, through the browser closed and opened again, and
// play going on, with the game's notice, where the browser refuses to keep anything.
const { describe, test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { serve, launch, launchPersistent, phone, GamePage, temporaryFolder } = require('./harness');
const { needs } = require('./pending');

// The perfect bot wins stages on its own; a run far enough to pass a stage's record of progress.
const botRun = '?trace=console&bot=perfect&seed=1';
const notice = /^whirlwood: progress cannot be saved for now: /;
// The page's own word of why, before the game's notice.
const refusedWarning = /^whirlwood: the browser keeps no data for this page: /;

// The home screen's first stage event says the highest stage the kept progress holds.
async function highestKept(game, from) {
    const stage = await game.waitForEvent('stage', {}, { from, what: 'the first stage' });
    return stage.highest;
}

// Plays with the bot until the third stage is built and a save after it has landed.
async function playTwoStages(game) {
    const third = await game.waitForEvent('stage', { number: 3 }, { seconds: 90, what: 'stage 3 reached by the bot' });
    await game.waitFor((e) => e.event === 'save', { from: game.events.indexOf(third), seconds: 30, what: 'a save after stage 3' });
}

// Two ways a browser refuses storage: open() throws, or the request it returns fails.
const refusals = [
    ['indexedDB.open throws a SecurityError', () => {
        indexedDB.open = () => { throw new DOMException('The user denied permission to access the database.', 'SecurityError'); };
    }],
    ['indexedDB.open\'s request fails', () => {
        indexedDB.open = () => {
            const request = new EventTarget();
            Object.defineProperty(request, 'error', { value: new DOMException('Quota exceeded', 'QuotaExceededError') });
            setTimeout(() => {
                const event = new Event('error');
                if (typeof request.onerror === 'function') request.onerror(event);
                request.dispatchEvent(event);
            }, 0);
            return request;
        };
    }],
];

describe('progress in the browser', () => {
    let site;
    before(async () => {
        site = await serve();
    });
    after(async () => {
        await site?.stop();
    });

    test('progress survives a reload and the browser closed and opened again', { skip: needs('storage') }, async () => {
        const profile = temporaryFolder('profile');
        let context = await launchPersistent(profile);
        try {
            const game = await GamePage.open(context, site, botRun);
            assert.equal(await highestKept(game, 0), 1, 'a fresh profile starts at stage 1');
            await playTwoStages(game);
            const from = game.mark();
            await game.goto(site, '?trace=console');
            assert.ok(await highestKept(game, from) >= 3, 'the stages won before the reload are kept');
            game.expectQuietConsole();
        } finally {
            await context.close();
        }
        context = await launchPersistent(profile);
        try {
            const game = await GamePage.open(context, site, '?trace=console');
            assert.ok(await highestKept(game, 0) >= 3, 'the stages won are kept with the browser closed and opened');
            game.expectQuietConsole();
        } finally {
            await context.close();
        }
    });

    for (const [name, refuse] of refusals) {
        test(`where ${name}, play goes on and the notice shows once`, { skip: needs('storage') }, async () => {
            const browser = await launch();
            try {
                const context = await browser.newContext(phone);
                await context.addInitScript(refuse);
                const game = await GamePage.open(context, site, '?trace=console');
                await game.waitForEvent('panel', { name: 'home', visible: true });
                const from = game.mark();
                await game.tapButton('PlayBtn');
                await game.waitForEvent('state', { state: 'Playing' }, { from });
                // The waiting knife comes in after Playing; a tap before it is ready throws nothing.
                await game.tapUntil('throw', { from });
                const notices = game.messages.filter((m) => notice.test(m.text));
                assert.equal(notices.length, 1, 'one notice that progress cannot be kept');
                game.expectQuietConsole([(m) => notice.test(m.text) || refusedWarning.test(m.text)]);
            } finally {
                await browser.close();
            }
        });
    }
});
