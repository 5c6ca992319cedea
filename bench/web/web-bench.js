// The browser figures of bench/RESULTS.md, in headless Chromium on a phone's profile, each
// against the bare SDL page (bare/, BareReplay.cpp) making the game's own SDL calls again:
//   - navigation to the first frame: the page as a player opens it (no query) and the bare page
//     making the calls of that first frame, run in turn, median of RUNS each;
//   - time per frame over SECONDS of bot play: the game's page, then the bare page making the
//     calls of the same run as the log build noted them.
// A frame's time is from just before the page's main loop calls into the program to just after
// it returns (Module.preMainLoop and postMainLoop, which emscripten's loop calls around each
// frame): the program's wasm and the JS it calls, WebGL's calls included, not the GPU's work.
//
//   node web-bench.js BUILD_FOLDER    (make web-bench; RUNS, SECONDS, BOT, SEED, FRAMES_OUT in the
//                                     environment: FRAMES_OUT=F writes each frame's time to F)
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const { chromium } = require('playwright-core');

const build = path.resolve(process.argv[2] || 'build');
const runs = Number(process.env.RUNS || 9);
const seconds = Number(process.env.SECONDS || 120);
const bot = process.env.BOT || 'perfect';
const seed = Number(process.env.SEED || 1);
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const sites = {
  game: path.join(build, 'web'),
  log: path.join(build, 'web-bench', 'log'),
  bare: path.join(build, 'web-bench', 'bare'),
};
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.log': 'text/plain' };

// The three folders under their names, nothing outside them; nothing kept between runs.
function serve() {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    const [, site, ...rest] = decodeURIComponent(url.pathname).split('/');
    const root = sites[site];
    const file = root && path.join(root, rest.join('/') || 'index.html');
    if (!file || !file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    // Cross-origin isolated, so that performance.now() counts in microseconds, not the tenth of
    // a millisecond a page gets otherwise; neither program uses anything isolation allows.
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store',
      'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Before any of the page's scripts: the page's Module gets the frame hooks as it is made.
function hooks() {
  let module;
  window.__frameMs = [];
  window.__canvas = [0, 0];
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get() { return module; },
    set(m) {
      module = m;
      if (!m || m.__timed) return;
      m.__timed = true;
      let start = 0;
      // Whatever the page's own Module does at these moments still runs, after the note.
      const chain = (name, note) => {
        const own = m[name];
        m[name] = function () {
          const r = note.apply(this, arguments);
          return own ? own.apply(this, arguments) : r;
        };
      };
      // The steps to the first frame: the program compiled and its files in place, main's setup,
      // the first frame itself.
      chain('onRuntimeInitialized', () => { window.__ready = performance.now(); });
      chain('preMainLoop', () => {
        start = performance.now();
        if (window.__frameMs.length === 0) window.__firstStart = start;
      });
      chain('postMainLoop', () => {
        const end = performance.now();
        if (window.__frameMs.length === 0) {
          performance.mark('first-frame');
          window.__firstFrame = end;
        }
        window.__frameMs.push(end - start);
        // What the page really draws: the canvas's backing store, once the frame is timed.
        const c = m.canvas;
        if (c && c.width * c.height > window.__canvas[0] * window.__canvas[1]) window.__canvas = [c.width, c.height];
      });
      // The frame the game ends in is its teardown, not a frame of play: left out.
      chain('onExit', (code) => {
        window.__exit = code;
        // emscripten calls it again once the frame has returned: the first call is the one.
        if (window.__exitAt === undefined) window.__exitAt = window.__frameMs.length;
      });
    },
  });
}

async function open(browser, url, errors) {
  const context = await browser.newContext(phone);
  await context.addInitScript(hooks);
  const page = await context.newPage();
  page.on('pageerror', (e) => errors.push(url + ': ' + e.message));
  page.on('console', (m) => {
    if (m.type() === 'error' && !m.text().startsWith('Failed to load resource')) errors.push(url + ': ' + m.text());
  });
  page.on('response', (r) => { if (r.status() >= 400) errors.push(url + ': ' + r.status() + ' for ' + r.url()); });
  await page.goto(url);
  return { context, page };
}

async function firstFrame(browser, url, errors) {
  const { context, page } = await open(browser, url, errors);
  await page.waitForFunction(() => window.__firstFrame !== undefined, null, { timeout: 60000 });
  const ms = await page.evaluate(() => [window.__ready, window.__firstStart, window.__firstFrame]);
  await context.close();
  return ms;
}

const median = (v) => { const s = [...v].sort((a, b) => a - b); const m = s.length >> 1; return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2; };
const quantile = (v, q) => { const s = [...v].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.ceil(q * s.length) - 1)]; };
const f = (x, d = 2) => x.toFixed(d);

// The first frame makes every texture the run starts with (the bare page's, every texture the
// whole run draws): the first-frame figure covers it, so it is given apart.
function summary(all) {
  const ms = all.slice(1);
  return { frames: all.length, first: all[0], p50: quantile(ms, 0.5), p99: quantile(ms, 0.99), max: Math.max(...ms),
    over: ms.filter((x) => x > 16.7).length };
}

(async () => {
  const server = await serve();
  const base = 'http://127.0.0.1:' + server.address().port;
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium',
    args: ['--no-sandbox', '--enable-unsafe-swiftshader'] });
  const errors = [];
  try {
    // The first frame's calls, from the page as a player opens it.
    {
      const { context, page } = await open(browser, base + '/log/', errors);
      await page.waitForFunction(() => window.__firstFrame !== undefined, null, { timeout: 60000 });
      const first = await page.evaluate(() => Module.sdlCallLog[0]);
      fs.writeFileSync(path.join(sites.bare, 'first.log'), first);
      await context.close();
    }
    const game = [];
    const floor = [];
    for (let i = 0; i < runs; ++i) {
      game.push(await firstFrame(browser, base + '/game/', errors));
      floor.push(await firstFrame(browser, base + '/bare/?log=first.log&mode=first', errors));
    }
    const g = median(game.map((x) => x[2]));
    const b = median(floor.map((x) => x[2]));
    console.log(`first frame after navigation (median of ${runs}, in turn): gameMs=${f(g, 1)} floorMs=${f(b, 1)} ratio=${f(g / b)}`);
    const steps = (v) => `program ready ${f(median(v.map((x) => x[0])), 0)}, setup done ${f(median(v.map((x) => x[1])), 0)},` +
      ` first frame ${f(median(v.map((x) => x[2] - x[1])), 1)} ms long (medians)`;
    console.log(`  game:  ${steps(game)}; runs ${game.map((x) => f(x[2], 0)).join(' ')}`);
    console.log(`  floor: ${steps(floor)}; runs ${floor.map((x) => f(x[2], 0)).join(' ')}`);

    // The bot's run: its calls noted by the log build, then timed in the game's page, then made
    // again by the bare page. SECONDS=0: the first frame alone.
    if (seconds <= 0) return;
    const query = `?bot=${bot}&seed=${seed}&seconds=${seconds}&data-dir=/tmp/bench`;
    const played = async (site) => {
      const { context, page } = await open(browser, base + '/' + site + '/' + query, errors);
      await page.waitForFunction(() => window.__exit !== undefined, null, { timeout: (seconds * 4 + 60) * 1000, polling: 1000 });
      const out = await page.evaluate(() => ({
        ms: window.__frameMs.slice(0, window.__exitAt), exit: window.__exit, log: Module.sdlCallLog ? Module.sdlCallLog.join('') : '',
        canvas: window.__canvas, isolated: window.crossOriginIsolated,
        css: [Module.canvas.getBoundingClientRect().width, Module.canvas.getBoundingClientRect().height] }));
      await context.close();
      return out;
    };
    const logged = await played('log');
    fs.writeFileSync(path.join(sites.bare, 'all.log'), logged.log);
    const presents = (logged.log.match(/^present$/gm) || []).length;
    const timed = await played('game');
    const { context, page } = await open(browser, base + '/bare/?log=all.log&mode=all', errors);
    await page.waitForFunction(() => Module.replayDone !== undefined, null, { timeout: (seconds * 4 + 60) * 1000, polling: 1000 });
    const bare = await page.evaluate(() => ({ ms: window.__frameMs, canvas: window.__canvas }));
    await context.close();

    const s = summary(timed.ms);
    const r = summary(bare.ms);
    console.log(`${seconds} s of --bot ${bot} --seed ${seed}, canvas ${timed.canvas.join('x')} backing pixels` +
      ` (${timed.css.map((x) => f(x, 0)).join('x')} CSS px; bare page ${bare.canvas.join('x')}), exit ${timed.exit},` +
      ` ${timed.isolated ? 'microsecond' : 'coarse'} timer:`);
    console.log(`  game:  frames=${s.frames} firstMs=${f(s.first)}, then p50Ms=${f(s.p50)} p99Ms=${f(s.p99)} maxMs=${f(s.max)} over16.7ms=${s.over}`);
    console.log(`  floor: frames=${r.frames} firstMs=${f(r.first)}, then p50Ms=${f(r.p50)} p99Ms=${f(r.p99)} maxMs=${f(r.max)} over16.7ms=${r.over}` +
      ` (the log build's run: ${logged.ms.length} frames, ${presents} presents noted)`);
    console.log(`  ratio: p50 ${f(s.p50 / r.p50)} p99 ${f(s.p99 / r.p99)} max ${f(s.max / r.max)}`);
    if (process.env.FRAMES_OUT) fs.writeFileSync(process.env.FRAMES_OUT, JSON.stringify({ game: timed.ms, floor: bare.ms }));
  } finally {
    await browser.close();
    server.close();
  }
  for (const e of errors) console.log('page error: ' + e.slice(0, 300));
})().catch((e) => { console.error(e); process.exit(1); });
