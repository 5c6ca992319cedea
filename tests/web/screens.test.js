'use strict';
// What the phone's browser shows is the game's screen: home, play and game over, each against the
// headless gallery's picture of the same screen at the phone's shape.
const { describe, test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { PNG } = require('pngjs');
const { serve, launch, phone, GamePage, runDesktop, temporaryFolder } = require('./harness');
const { needs } = require('./pending');
const { Thrower, steadyTarget } = require('./thrower');

// The gallery's shape nearest the phone's 390x844 (1170x2532 at density 3): 1080x2340, 9:19.5.
const galleryShape = '9x19.5';
// Both pictures averaged down to this grid: a cell is about 45 device pixels square, so a knife's
// exact angle, a digit or the gallery's notch margin moves a few cells' shade, not the whole.
const grid = { width: 26, height: 56 };

// Mean of each grid cell, RGB, of a decoded PNG.
function shrink(png) {
    const out = new Float64Array(grid.width * grid.height * 3);
    const count = new Float64Array(grid.width * grid.height);
    for (let y = 0; y < png.height; y++) {
        const gy = Math.min(grid.height - 1, Math.floor((y * grid.height) / png.height));
        for (let x = 0; x < png.width; x++) {
            const gx = Math.min(grid.width - 1, Math.floor((x * grid.width) / png.width));
            const cell = gy * grid.width + gx;
            const i = (y * png.width + x) * 4;
            out[cell * 3] += png.data[i];
            out[cell * 3 + 1] += png.data[i + 1];
            out[cell * 3 + 2] += png.data[i + 2];
            count[cell] += 1;
        }
    }
    for (let c = 0; c < count.length; c++) for (let k = 0; k < 3; k++) out[c * 3 + k] /= count[c];
    return out;
}

// Mean absolute difference of two shrunk pictures, 0 to 255.
function difference(a, b) {
    let sum = 0;
    for (let i = 0; i < a.length; i++) sum += Math.abs(a[i] - b[i]);
    return sum / a.length;
}

// Spread of the cells' brightness: a blank (one-colour) picture has none.
function spread(cells) {
    const light = [];
    for (let i = 0; i < cells.length; i += 3) light.push((cells[i] + cells[i + 1] + cells[i + 2]) / 3);
    const mean = light.reduce((s, v) => s + v, 0) / light.length;
    return Math.sqrt(light.reduce((s, v) => s + (v - mean) ** 2, 0) / light.length);
}

describe('the screens in the browser', () => {
    let site;
    let browser;
    let gallery;
    const shots = {};
    before(async () => {
        site = await serve();
        browser = await launch();
        if (!needs('screen')) {
            const folder = temporaryFolder('gallery');
            await runDesktop(['--headless', '--gallery', folder]);
            gallery = {};
            for (const screen of ['home', 'hud', 'gameover'])
                gallery[screen] = shrink(PNG.sync.read(fs.readFileSync(path.join(folder, galleryShape, `${screen}.png`))));
        }

        // Home, then Play by touch, then a knife lost and the second chance skipped.
        const context = await browser.newContext(phone);
        const game = await GamePage.open(context, site, `?trace=console${steadyTarget}`);
        await game.waitForEvent('panel', { name: 'home', visible: true });
        await game.tapButton('PlayBtn', { tapped: false });
        shots.home = await game.page.screenshot();
        let from = game.mark();
        await game.tapButton('PlayBtn');
        await game.waitForEvent('state', { state: 'Playing' }, { from });
        const thrower = new Thrower(game);
        await thrower.throwOnce();
        shots.hud = await game.page.screenshot();
        from = game.mark();
        const lost = await thrower.loseAKnife();
        assert.equal(lost.landed.event, 'fail', 'no knife was lost');
        await game.tapButton('SkipBtn');
        await game.waitForEvent('panel', { name: 'gameover', visible: true }, { from });
        await game.tapButton('RestartBtn', { tapped: false });
        shots.gameover = await game.page.screenshot();
        await context.close();
    });
    after(async () => {
        await browser?.close();
        await site?.stop();
    });

    const screens = ['home', 'hud', 'gameover'];
    test('home, play and game over are not blank', () => {
        for (const screen of screens) {
            const png = PNG.sync.read(shots[screen]);
            assert.deepEqual([png.width, png.height], [1170, 2532], `${screen}: the phone's pixels`);
            // A blank or one-colour page spreads 0; the three screens measure 42 to 54.
            assert.ok(spread(shrink(png)) > 10, `${screen} is blank`);
        }
    });

    // The bound: half the least difference between two screens of the gallery. A picture nearer
    // than that to one screen's is, the difference being a distance, farther than that from every
    // other screen's, so it shows that screen and no other. (Measured: home to game over 17.8,
    // the closest pair; the same screen at the gallery's 9:16 shape differs from 9:19.5 by 13.5
    // to 20.6, so a picture laid out for another shape does not pass.)
    test('each shows the gallery\'s picture of its screen', { skip: needs('screen') }, () => {
        let closest = Infinity;
        for (const a of screens) for (const b of screens) if (a < b) closest = Math.min(closest, difference(gallery[a], gallery[b]));
        const bound = closest / 2;
        for (const screen of screens) {
            const own = difference(shrink(PNG.sync.read(shots[screen])), gallery[screen]);
            assert.ok(own < bound, `${screen}: ${own.toFixed(1)} from the gallery's picture, bound ${bound.toFixed(1)}`);
        }
    });
});
