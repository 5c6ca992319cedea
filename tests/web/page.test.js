'use strict';
// The page as a phone's browser keeps it: still under the thumb, and playing with no network.
const { describe, test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { serve, launch, phone, GamePage } = require('./harness');
const { needs } = require('./pending');

describe('the page on a phone', () => {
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

    // Fingers as a touch screen sends them, each gesture one that scrolls, zooms or reloads an
    // ordinary page: a line of points per finger, moved together in ten steps.
    const gestures = [
        ['a swipe up', [[[195, 600], [195, 200]]]],
        ['a swipe down from the top (pull to refresh)', [[[195, 60], [195, 600]]]],
        ['a sideways swipe', [[[340, 400], [40, 400]]]],
        ['a double tap', 'double tap'],
        ['a pinch', [[[180, 400], [80, 400]], [[210, 400], [310, 400]]]],
    ];
    async function perform(game, cdp, gesture) {
        if (gesture === 'double tap') {
            await game.page.touchscreen.tap(195, 300);
            await game.page.waitForTimeout(60);
            await game.page.touchscreen.tap(195, 300);
            return;
        }
        const at = (step) => gesture.map(([[x0, y0], [x1, y1]], id) =>
            ({ x: x0 + ((x1 - x0) * step) / 10, y: y0 + ((y1 - y0) * step) / 10, id }));
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(0) });
        for (let step = 1; step <= 10; step++) {
            await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(step) });
            await game.page.waitForTimeout(16);
        }
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    }

    test('no swipe, double tap or pinch scrolls, zooms or reloads the page', async () => {
        const context = await browser.newContext(phone);
        const game = await GamePage.open(context, site, '?trace=console');
        await game.waitForEvent('panel', { name: 'home', visible: true });
        const cdp = await context.newCDPSession(game.page);
        const view = () => game.page.evaluate(() => ({
            scrollX: window.scrollX, scrollY: window.scrollY, scale: window.visualViewport.scale,
            offsetTop: window.visualViewport.offsetTop, kept: window.__stillHere === true,
        }));
        await game.page.evaluate(() => { window.__stillHere = true; });
        const start = await view();
        assert.deepEqual(start, { scrollX: 0, scrollY: 0, scale: 1, offsetTop: 0, kept: true });
        for (const [name, gesture] of gestures) {
            await perform(game, cdp, gesture);
            // A scroll or zoom that the browser animates has run its course by the next frames.
            await game.page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
            await game.page.waitForTimeout(300);
            assert.deepEqual(await view(), start, `after ${name}`);
        }
        await context.close();
    });

    test('a reload with no network plays', { skip: needs('offline') }, async () => {
        const context = await browser.newContext(phone);
        const game = await GamePage.open(context, site, '?trace=console');
        await game.waitForEvent('panel', { name: 'home', visible: true });
        // The first visit has cached the bundle once the worker is ready and controls the page.
        await game.page.evaluate(() => navigator.serviceWorker.ready);
        await game.page.reload();
        await game.page.waitForFunction(() => navigator.serviceWorker.controller !== null);
        await context.setOffline(true);
        const from = game.mark();
        await game.page.reload();
        await game.waitForEvent('panel', { name: 'home', visible: true }, { from, what: 'the home screen offline' });
        await game.tapButton('PlayBtn');
        await game.waitForEvent('state', { state: 'Playing' }, { from, what: 'play offline' });
        // The waiting knife comes in after Playing; a tap before it is ready throws nothing.
        await game.tapUntil('throw', { from });
        await context.close();
    });
});
