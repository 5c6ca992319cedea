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
    const screens = ['home', 'hud', 'gameover'];
    // Shape, then screen: the gallery's pictures shrunk.
    const gallery = {};
    const shots = {};
    before(async () => {
        site = await serve();
        browser = await launch();
        if (!needs('screen')) {
            const folder = temporaryFolder('gallery');
            await runDesktop(['--headless', '--gallery', folder]);
            for (const shape of fs.readdirSync(folder)) {
                gallery[shape] = {};
                for (const screen of screens)
                    gallery[shape][screen] = shrink(PNG.sync.read(fs.readFileSync(path.join(folder, shape, `${screen}.png`))));
            }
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

    test('home, play and game over are not blank', () => {
        for (const screen of screens) {
            const png = PNG.sync.read(shots[screen]);
            assert.deepEqual([png.width, png.height], [1170, 2532], `${screen}: the phone's pixels`);
            // A blank or one-colour page spreads 0; the three screens measure 42 to 54.
            assert.ok(spread(shrink(png)) > 10, `${screen} is blank`);
        }
    });

    // The bound of a screen: how far the gallery's picture of it at the phone's shape is from its
    // picture at the nearest other shape (9:16 or 3:4). A page that lays the screen out for its
    // own shape comes nearer than a phone of another shape would; one stretched or laid out for
    // another shape does not. (Measured: home 20.6, play 13.5, game over 16.9; the canvas
    // stretched to the page from a 9:16 backing store gave 21.1, 13.7 and 17.2, the page at the
    // device's density 12.4, 9.2 and 15.2.) The picture must also be nearer its own screen than
    // any other screen's at that shape (26.5 and more apart in the same runs).
    test('each shows the gallery\'s picture of its screen', { skip: needs('screen') }, () => {
        const others = Object.keys(gallery).filter((shape) => shape !== galleryShape);
        assert.ok(others.length >= 1, 'the gallery wrote no other shape to measure the bound by');
        for (const screen of screens) {
            const shot = shrink(PNG.sync.read(shots[screen]));
            const own = difference(shot, gallery[galleryShape][screen]);
            const bound = Math.min(...others.map((shape) => difference(gallery[shape][screen], gallery[galleryShape][screen])));
            assert.ok(own < bound, `${screen}: ${own.toFixed(1)} from the gallery's picture, more than its other shapes' ${bound.toFixed(1)}`);
            for (const other of screens.filter((s) => s !== screen)) {
                const apart = difference(shot, gallery[galleryShape][other]);
                assert.ok(own < apart, `${screen}: nearer the gallery's ${other} (${apart.toFixed(1)}) than its own (${own.toFixed(1)})`);
            }
        }
    });
});
