'use strict';
// What every browser test stands on: the page's folder served on 127.0.0.1 by the same server as
// make web-serve, Debian's chromium in a phone's profile, and the game's trace read from the
// console, so a test waits on the game's own events and taps where the game says its buttons are.
const { spawn, execFile } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');
const { pending } = require('./pending');

const root = path.resolve(__dirname, '..', '..');
const webFolder = process.env.WHIRLWOOD_WEB || path.join(root, 'build', 'web');
const desktopGame = process.env.WHIRLWOOD_DESKTOP || path.join(root, 'build', 'dev', 'whirlwood');

// A phone held upright: an ordinary 6.1-inch screen in CSS pixels at its real density.
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// Nothing the tests start may read or write the player's own folders, the browser included.
const home = fs.mkdtempSync(path.join(os.tmpdir(), 'whirlwood-web-home-'));
for (const [name, sub] of [['HOME', ''], ['XDG_CONFIG_HOME', 'config'], ['XDG_DATA_HOME', 'data'],
    ['XDG_CACHE_HOME', 'cache'], ['XDG_STATE_HOME', 'state']]) {
    process.env[name] = path.join(home, sub);
    fs.mkdirSync(process.env[name], { recursive: true });
}
process.on('exit', () => fs.rmSync(home, { recursive: true, force: true }));

function temporaryFolder(name) {
    return fs.mkdtempSync(path.join(home, `${name}-`));
}

// The console lines the browser itself writes whatever the page does, matched whole: SDL's audio
// back end uses the deprecated node, and the software GPU reports each read of the canvas.
const knownNoise = [
    /^The ScriptProcessorNode is deprecated\. Use AudioWorkletNode instead\. \(https:\/\/bit\.ly\/audio-worklet\)$/,
    /^\[\.WebGL-0x[0-9a-f]+\]GL Driver Message \(OpenGL, Performance, GL_CLOSE_PATH_NV, High\): GPU stall due to ReadPixels( \(this message will no longer repeat\))?$/,
];

// Until the page links its own icon the browser asks for /favicon.ico and logs the 404.
const missingIcon = (m) => pending.icons && m.type === 'error' && /\/favicon\.ico$/.test(m.url || '');

function chromiumPath() {
    if (process.env.WHIRLWOOD_CHROMIUM) return process.env.WHIRLWOOD_CHROMIUM;
    for (const dir of (process.env.PATH || '').split(path.delimiter)) {
        const file = path.join(dir, 'chromium');
        try {
            fs.accessSync(file, fs.constants.X_OK);
            return file;
        } catch {
            // not in this folder
        }
    }
    throw new Error('no chromium on PATH (make web-test installs Debian\'s; or set WHIRLWOOD_CHROMIUM)');
}

// make web-serve's server (Python's) on a port the system picks; stop() ends it.
async function serve(folder = webFolder) {
    if (!fs.existsSync(path.join(folder, 'index.html'))) throw new Error(`${folder}/index.html is missing: run make web`);
    const server = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '--directory', folder, '0'],
        { stdio: ['ignore', 'pipe', 'pipe'] });
    const port = await new Promise((resolve, reject) => {
        let out = '';
        const timer = setTimeout(() => reject(new Error('the static server did not say its port within 10 s')), 10000);
        server.stdout.on('data', (chunk) => {
            out += chunk;
            const m = /port (\d+)/.exec(out);
            if (m) {
                clearTimeout(timer);
                resolve(Number(m[1]));
            }
        });
        server.on('exit', (code) => {
            clearTimeout(timer);
            reject(new Error(`the static server exited (${code}) before serving`));
        });
    });
    // Its request log goes to stderr; read so it never blocks.
    server.stderr.resume();
    return {
        url: `http://127.0.0.1:${port}/`,
        stop: () => new Promise((resolve) => {
            if (server.exitCode !== null) return resolve();
            server.once('exit', resolve);
            server.kill('SIGTERM');
        }),
    };
}

const chromiumArgs = ['--enable-unsafe-swiftshader', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--disable-quic', '--no-first-run'];

function launch() {
    return chromium.launch({ executablePath: chromiumPath(), args: chromiumArgs });
}

// A browser whose profile lives in `folder`: closing it and launching again on the same folder is
// a player closing the browser and coming back.
function launchPersistent(folder) {
    return chromium.launchPersistentContext(folder, { executablePath: chromiumPath(), args: chromiumArgs, ...phone });
}

// The game's clock, read in the page. A window's frame lasts the time since the last one, up to
// 0.1 s (a stall plays on as one long frame), and the page's frames are its animation frames, so
// adding up the same clamped steps and anchoring them at the last trace line tells the game time
// of any moment within a frame's jitter.
function gameClock() {
    const clock = { t: 0, last: null, anchor: null };
    window.__whirlwoodClock = clock;
    const request = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => request((stamp) => {
        const now = performance.now();
        if (clock.last !== null) clock.t += Math.min(Math.max((now - clock.last) / 1000, 0), 0.1);
        clock.last = now;
        callback(stamp);
    });
    const log = console.log.bind(console);
    console.log = (...items) => {
        const text = String(items[0]);
        const m = /^\{"frame":\d+,"time":([-0-9.e]+),/.exec(text);
        if (m) clock.anchor = { game: Number(m[1]), at: clock.t };
        log(...items);
    };
    window.__whirlwoodGameTime = () => (clock.anchor ? clock.anchor.game + (clock.t - clock.anchor.at) : null);
}

// One page of the game and everything it wrote to the console: trace events (trace=console) in
// order, the other lines, and the page's uncaught errors.
class GamePage {
    constructor(page) {
        this.page = page;
        this.events = [];
        this.lines = [];
        this.messages = [];
        this.waiters = new Set();
        page.on('console', (msg) => {
            const text = msg.text();
            if (text.startsWith('{"frame":')) {
                let event;
                try {
                    event = JSON.parse(text);
                } catch {
                    this.messages.push({ type: 'error', text: `unreadable trace line: ${text}` });
                    return;
                }
                this.events.push(event);
                this.lines.push(text);
                for (const w of this.waiters) w();
                return;
            }
            this.messages.push({ type: msg.type(), text, url: msg.location().url });
            for (const w of this.waiters) w();
        });
        page.on('pageerror', (e) => this.messages.push({ type: 'pageerror', text: e.message }));
    }

    static async open(context, site, query = '') {
        const game = new GamePage(await context.newPage());
        await game.page.addInitScript(gameClock);
        await game.goto(site, query);
        return game;
    }

    async goto(site, query = '') {
        await this.page.goto(`${site.url}index.html${query}`);
    }

    // Where the next wait starts looking: events before it are taken as already seen.
    mark() {
        return this.events.length;
    }

    // The first event from `from` on for which `match` holds, waiting for it up to `seconds`.
    waitFor(match, { from = 0, seconds = 30, what = 'an event' } = {}) {
        const find = () => {
            for (let i = from; i < this.events.length; i++) if (match(this.events[i])) return this.events[i];
            return null;
        };
        const found = find();
        if (found) return Promise.resolve(found);
        return new Promise((resolve, reject) => {
            const waiter = () => {
                const e = find();
                if (!e) return;
                this.waiters.delete(waiter);
                clearTimeout(timer);
                resolve(e);
            };
            const timer = setTimeout(() => {
                this.waiters.delete(waiter);
                const last = this.events.slice(-3).map((e) => JSON.stringify(e)).join(' ');
                reject(new Error(`no ${what} within ${seconds} s (last events: ${last || 'none'})`));
            }, seconds * 1000);
            this.waiters.add(waiter);
        });
    }

    waitForEvent(name, fields = {}, options = {}) {
        const match = (e) => e.event === name && Object.entries(fields).every(([k, v]) => e[k] === v);
        return this.waitFor(match, { what: `${name} ${JSON.stringify(fields)}`, ...options });
    }

    // Waits until the game's clock has reached `time` (seconds of game time).
    async waitForGameTime(time, { seconds = 30 } = {}) {
        await this.page.waitForFunction((t) => window.__whirlwoodGameTime() >= t, time,
            { polling: 'raf', timeout: seconds * 1000 });
    }

    // The button's latest state, from its trace events.
    button(name) {
        for (let i = this.events.length - 1; i >= 0; i--) {
            const e = this.events[i];
            if (e.event === 'button' && e.name === name) return e;
        }
        return null;
    }

    // The game's screen pixels (the canvas's backing pixels) as CSS pixels of the page.
    async toPage(x, y) {
        const r = await this.page.evaluate(() => {
            const c = document.querySelector('canvas');
            const b = c.getBoundingClientRect();
            return { left: b.left, top: b.top, width: b.width, height: b.height, w: c.width, h: c.height };
        });
        return { x: r.left + (x * r.width) / r.w, y: r.top + (y * r.height) / r.h };
    }

    // Taps the button by touch once it shows, can be pressed and has stopped moving (panels pop
    // up: the button's events stop when it comes to rest).
    // With `tapped: false` it only waits for the button to come to rest (a settled screen).
    async tapButton(name, { seconds = 30, tapped = true } = {}) {
        const usable = (e) => e.event === 'button' && e.name === name;
        await this.waitFor(() => {
            const b = this.button(name);
            return b && b.visible && b.interactable;
        }, { seconds, what: `button ${name} shown and pressable` });
        const restBy = Date.now() + seconds * 1000;
        for (;;) {
            const count = this.events.filter(usable).length;
            await this.page.waitForTimeout(300);
            if (this.events.filter(usable).length === count) break;
            if (Date.now() > restBy) throw new Error(`button ${name} never came to rest within ${seconds} s`);
        }
        const b = this.button(name);
        if (!b.visible || !b.interactable) throw new Error(`button ${name} went away before the tap`);
        if (!tapped) return b;
        const p = await this.toPage(b.x + b.w / 2, b.y + b.h / 2);
        await this.page.touchscreen.tap(p.x, p.y);
        return b;
    }

    // A tap on the open play field (the upper middle of the page, where no button sits).
    async tapField() {
        const size = this.page.viewportSize();
        await this.page.touchscreen.tap(size.width / 2, size.height * 0.45);
    }

    // Taps the field every half second until `event` comes, ten taps at most.
    async tapUntil(event, { from = 0 } = {}) {
        for (let tap = 0; tap < 10; tap++) {
            await this.tapField();
            try {
                return await this.waitForEvent(event, {}, { from, seconds: 0.5 });
            } catch (e) {
                if (tap === 9) throw e;
            }
        }
    }

    // Console errors and warnings that are not the browser's known noise; `alsoTolerate` adds
    // predicates for what a part not on this branch yet is known to cause.
    unexpectedMessages(alsoTolerate = []) {
        return this.messages.filter((m) => {
            if (m.type !== 'error' && m.type !== 'warning' && m.type !== 'pageerror') return false;
            if (knownNoise.some((re) => re.test(m.text)) || missingIcon(m)) return false;
            return !alsoTolerate.some((t) => t(m));
        });
    }

    // Fails, naming them, on unexpected console lines (see unexpectedMessages).
    expectQuietConsole(alsoTolerate = []) {
        const unexpected = this.unexpectedMessages(alsoTolerate);
        if (unexpected.length) {
            const list = unexpected.map((m) => `${m.type}: ${m.text}${m.url ? ` (${m.url})` : ''}`).join(' | ');
            throw new Error(`${unexpected.length} unexpected console line(s): ${list}`);
        }
    }
}

// The desktop game, headless, with `args`; resolves with its standard output.
function runDesktop(args, { seconds = 240 } = {}) {
    if (!fs.existsSync(desktopGame)) throw new Error(`${desktopGame} is missing: build it (make web-test does)`);
    return new Promise((resolve, reject) => {
        execFile(desktopGame, args, { maxBuffer: 256 * 1024 * 1024, timeout: seconds * 1000, cwd: home },
            (error, stdout, stderr) => {
                if (error) reject(new Error(`whirlwood ${args.join(' ')}: ${error.message} ${stderr}`.trim()));
                else resolve(stdout);
            });
    });
}

module.exports = { root, webFolder, phone, serve, launch, launchPersistent, GamePage, runDesktop, temporaryFolder,
    knownNoise };
