// make web-test: the built page (build/web) in Debian's Chromium, headless,
// served from 127.0.0.1 by web/serve.mjs, as a phone (360 × 640 CSS pixels
// at 2 device pixels each, touch).
//
//   node run.mjs BUILD_WEB_DIR
//
// Fails (exit 1) on any failed check, page error, console error or failed
// request that a step does not expect. Screenshots and figures go to
// build/web-test/ (ORVO_WEB_TEST_OUT overrides).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { startServer } from '../serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const webDir = path.resolve(process.argv[2] || path.join(here, '../../build/web'));
const outDir = path.resolve(process.env.ORVO_WEB_TEST_OUT || path.join(webDir, '../web-test'));
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const fixtures = path.join(here, 'fixtures');
const VIEW = { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const SCREEN_H = VIEW.height * VIEW.deviceScaleFactor;  // the game's pixels, y up

const figures = {};
let failures = 0;

function fail(message) {
  failures += 1;
  console.log(`  FAIL ${message}`);
}
function check(ok, message) {
  if (ok) console.log(`  ok   ${message}`);
  else fail(message);
  return ok;
}

// --- browser and page ------------------------------------------------------

function launch(profile, extraArgs = []) {
  const args = [
    // WebGL 2 without a GPU: ANGLE on SwiftShader.
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--no-first-run', '--no-default-browser-check', '--disable-extensions',
    ...extraArgs,
  ];
  // Chromium's sandbox refuses to start as root; everyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: profile, args,
                            protocolTimeout: 120000 });
}

// A page whose every console line, page error and failed request is kept;
// `expected` lists patterns of console errors this step provokes on purpose.
async function openPage(browser) {
  const page = await browser.newPage();
  await page.setViewport(VIEW);
  const state = { page, lines: [], problems: [], expected: [] };
  page.on('console', (msg) => {
    const text = msg.text();
    state.lines.push({ type: msg.type(), text });
    if (msg.type() === 'error' && !state.expected.some((re) => re.test(text))) {
      state.problems.push(`console error: ${text}`);
    }
  });
  page.on('pageerror', (e) => state.problems.push(`page error: ${e.message}`));
  page.on('requestfailed', (r) => {
    // Leaving a page cancels its downloads: not a failure of the page.
    const why = r.failure()?.errorText || '';
    if (!why.includes('ERR_ABORTED')) state.problems.push(`request failed: ${r.url()} ${why}`);
  });
  page.on('response', (r) => {
    if (r.status() >= 400) state.problems.push(`HTTP ${r.status()}: ${r.url()}`);
  });
  return state;
}

function reportProblems(state, step) {
  check(state.problems.length === 0,
        `${step}: no page error, console error or failed request` +
        (state.problems.length ? `\n       ${state.problems.join('\n       ')}` : ''));
  state.problems = [];
}

async function waitFor(what, predicate, timeoutMs) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await predicate();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out after ${timeoutMs / 1000} s waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

const hasLine = (state, needle) => state.lines.some((l) => l.text.includes(needle));
const waitForLine = (state, needle, timeoutMs = 60000) =>
  waitFor(`the log line "${needle}"`, () => hasLine(state, needle), timeoutMs);
const frames = (state) => state.page.evaluate(() => (window.Module && window.Module.orvoFrames) || 0);
const waitForFrame = (state, n, timeoutMs = 120000) =>
  waitFor(`game frame ${n}`, async () => (await frames(state)) >= n, timeoutMs);

// The summary a run with --frames prints when it ends.
async function summaryOf(state, timeoutMs = 120000) {
  await waitForLine(state, 'Summary: ', timeoutMs);
  const line = state.lines.find((l) => l.text.includes('Summary: ')).text;
  return JSON.parse(line.slice(line.indexOf('Summary: ') + 'Summary: '.length));
}

function freshProfile(name) {
  return fs.mkdtempSync(path.join(os.tmpdir(), `orvo-web-${name}-`));
}

// --- touch scripts ---------------------------------------------------------

// "<frame> down|move|up <x> <y>" in game pixels (origin bottom left) → CSS
// pixels of the page (origin top left).
function readScript(file) {
  return fs.readFileSync(file, 'utf8').split('\n')
    .map((l) => l.trim()).filter((l) => l && !l.startsWith('#'))
    .map((l) => {
      const [frame, verb, x, y] = l.split(/\s+/);
      return { frame: Number(frame), verb, x: Number(x) / VIEW.deviceScaleFactor,
               y: (SCREEN_H - Number(y)) / VIEW.deviceScaleFactor };
    });
}

// Real touches through the browser's input (trusted events, as a finger
// makes them). The page holds the game at the frame before the one a line
// names (Module.orvoFrameGate) until the touch is in, so that the touches
// land on the frames of the script however slow the browser is.
async function playTouches(state, lines, onFrame) {
  const ts = state.page.touchscreen;
  const gate = (n) => state.page.evaluate((g) => { window.Module.orvoFrameGate = g; }, n);
  for (const line of lines) {
    await gate(line.frame);
    await waitForFrame(state, line.frame);
    if (line.verb === 'down') await ts.touchStart(line.x, line.y);
    else if (line.verb === 'move') await ts.touchMove(line.x, line.y);
    else if (line.verb === 'up') await ts.touchEnd();
    if (onFrame) await onFrame(line);
  }
  await gate(-1);
}

// --- steps ----------------------------------------------------------------

async function measureDownload() {
  let raw = 0, gz = 0;
  const files = {};
  for (const name of fs.readdirSync(webDir)) {
    const data = fs.readFileSync(path.join(webDir, name));
    const z = zlib.gzipSync(data, { level: 9 }).length;
    files[name] = { raw: data.length, gzip: z };
    raw += data.length;
    gz += z;
  }
  figures.download = { files, rawBytes: raw, gzipBytes: gz };
  console.log(`  figure download: ${(raw / 1048576).toFixed(2)} MB raw, ${(gz / 1048576).toFixed(2)} MB gzip`);
  check(gz < 8 * 1048576, 'the page\'s files are under 8 MB gzip');
}

async function firstVisitWithRealTouches(base) {
  console.log('first visit: start-up, start screen, Play and level 1 by touch');
  const browser = await launch(freshProfile('touch'));
  try {
    const state = await openPage(browser);
    const { page } = state;
    // --record: the game writes the touches it took, to compare with those sent.
    const script = readScript(path.join(fixtures, 'level1.txt'));
    const tap = script[0];
    const endFrame = script.at(-1).frame + 40;
    await page.goto(`${base}/?seed=1&fixed-frame&record=/tmp/touches-taken.txt&frames=${endFrame}`, { waitUntil: 'load' });
    await waitFor('the first frame', () => page.evaluate(() => window.orvoTimes && window.orvoTimes.firstFrame), 60000);
    const times = await page.evaluate(() => window.orvoTimes);
    figures.firstFrameMs = Math.round(times.firstFrame);
    console.log(`  figure navigation to the first frame: ${figures.firstFrameMs} ms`);
    for (const needle of ['Firebase初始化开始', 'Graphics: OpenGL ES 3.0', 'WebGL 2.0',
                          'MaxSdk (simulated): initialised', '加载完成']) {
      check(hasLine(state, needle) || (await waitForLine(state, needle, 20000).then(() => true, () => false)),
            `start-up line "${needle}"`);
    }
    check(await page.evaluate(() => document.getElementById('loading').style.display === 'none'),
          'the loading screen is gone once the game draws');
    // The boot splash takes 3.2 s of game time; the start screen is up
    // well before the frame the bot tapped Play on.
    await waitForFrame(state, tap.frame - 5);
    await page.screenshot({ path: path.join(outDir, 'start.png') });
    const canvasSize = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return [c.width, c.height, c.clientWidth, c.clientHeight];
    });
    check(canvasSize[0] === 720 && canvasSize[1] === 1280 && canvasSize[2] === 360 && canvasSize[3] === 640,
          `the canvas has the phone's device pixels (${canvasSize.join(' × ')})`);
    // Headless Chromium may allow sound before a gesture; a phone does not.
    const before = await page.evaluate(() => window.orvoAudioState());
    check(before.length > 0, `the game opened its sound (Web Audio ${before.join(', ')} before the first tap)`);

    let playShot = false;
    await playTouches(state, script, async (line) => {
      if (!playShot && line.verb === 'up' && line.frame > tap.frame + 10) {
        playShot = true;
        // The ball is on its way after the first swipe.
        await page.evaluate((g) => { window.Module.orvoFrameGate = g; }, line.frame + 20);
        await waitForFrame(state, line.frame + 20);
        await page.screenshot({ path: path.join(outDir, 'play.png') });
      }
      if (line.frame === tap.frame + 1) {
        check((await page.evaluate(() => window.orvoAudioState())).some((s) => s === 'running'),
              'sound runs after the first tap');
      }
    });
    check(playShot, 'a screenshot in play');
    // The browser gives the game touches in whole CSS pixels (two of the
    // game's), so the level need not end as the bot's did; it must have
    // been played.
    const played = await summaryOf(state, 180000);
    check(played.isPlay || played.outcome !== null,
          `Play was tapped and the level played by touch (outcome ${played.outcome}, in play ${played.isPlay})`);
    const taken = await page.evaluate(() => window.Module.FS.readFile('/tmp/touches-taken.txt', { encoding: 'utf8' }));
    const takenLines = taken.split('\n').filter((l) => l && !l.startsWith('#'));
    const count = (lines, verb) => lines.filter((l) => (l.verb || l.split(' ')[1]) === verb).length;
    check(count(takenLines, 'down') === count(script, 'down') && count(takenLines, 'up') === count(script, 'up') &&
          count(takenLines, 'move') <= count(script, 'move'),
          `every touch is taken once (${count(takenLines, 'down')} downs, ${count(takenLines, 'move')} moves and ` +
          `${count(takenLines, 'up')} ups taken for ${count(script, 'down')}, ${count(script, 'move')} and ` +
          `${count(script, 'up')} sent)`);
    reportProblems(state, 'first visit');

  } finally {
    await browser.close();
  }
}

// Frames per second while the bot plays: in real time (each frame's time
// is what it took, so a slow frame brings more physics steps) and at the
// fixed frame time (the drawing and one frame's work only).
async function framesPerSecond(base) {
  console.log('frames per second in play (720 × 1280 on SwiftShader)');
  figures.framesPerSecondInPlay = {};
  for (const [name, query] of [['realTime', '?seed=1&autoplay'], ['fixedFrame', '?seed=1&autoplay&fixed-frame']]) {
    const browser = await launch(freshProfile('fps'));
    try {
      const state = await openPage(browser);
      const { page } = state;
      await page.goto(`${base}/${query}`, { waitUntil: 'load' });
      await waitForLine(state, 'autoplay: tap Middle/StartUI/PlayBut', 120000);
      await new Promise((r) => setTimeout(r, 1000));
      const f0 = await frames(state);
      const t0 = Date.now();
      await new Promise((r) => setTimeout(r, 6000));
      const f1 = await frames(state);
      const fps = Number(((f1 - f0) / ((Date.now() - t0) / 1000)).toFixed(1));
      figures.framesPerSecondInPlay[name] = fps;
      if (name === 'realTime') {
        const metrics = await page.metrics();
        const wasmBytes = await page.evaluate(() => window.Module.HEAPU8.length);
        figures.memory = { wasmHeapBytes: wasmBytes, jsHeapUsedBytes: metrics.JSHeapUsedSize,
                           jsHeapTotalBytes: metrics.JSHeapTotalSize };
        console.log(`  figure memory: wasm heap ${(wasmBytes / 1048576).toFixed(0)} MB, JS heap ` +
                    `${(metrics.JSHeapUsedSize / 1048576).toFixed(1)} MB used`);
      }
      console.log(`  figure ${fps} frames/s in play (${name}; load average ${os.loadavg()[0].toFixed(1)} ` +
                  `on ${os.cpus().length} cores)`);
      check(fps > 0, `frames run in play (${name})`);
      reportProblems(state, `frames per second (${name})`);
    } finally {
      await browser.close();
    }
  }
  figures.loadAverage = os.loadavg()[0];
}

// The bot's recorded level 1, played by the game's own script player at
// the headless frame time: it must end as it does headless on the desktop.
// The browser is killed one second after the level was closed, and the next
// visit must find the result: a committed write is durable within a second.
async function scriptedLevelAndKill(base) {
  console.log('level 1 by script as headless on the desktop; the browser killed a second after it');
  const profile = freshProfile('script');
  const expected = JSON.parse(fs.readFileSync(path.join(fixtures, 'level1.summary.json'), 'utf8'));
  const script = readScript(path.join(fixtures, 'level1.txt'));
  const lastFrame = script.at(-1).frame;
  let browser = await launch(profile);
  try {
    const state = await openPage(browser);
    await state.page.goto(`${base}/?seed=1&fixed-frame&script=/extra/level1.txt`, { waitUntil: 'load' });
    // The script's last tap closes the level on the win screen.
    await waitForFrame(state, lastFrame + 2, 900000);
    await new Promise((r) => setTimeout(r, 1000));
    reportProblems(state, 'scripted level');
    browser.process().kill('SIGKILL');
    await new Promise((r) => setTimeout(r, 500));
    browser = await launch(profile);
    const next = await openPage(browser);
    await next.page.goto(`${base}/?frames=3`, { waitUntil: 'load' });
    const got = await summaryOf(next);
    const keys = ['level', 'coin', 'keyCount', 'nowBall'];
    const same = keys.every((k) => JSON.stringify(got[k]) === JSON.stringify(expected[k]));
    check(same, `the level ends as headless on the desktop and a killed browser keeps it ` +
                `(${keys.map((k) => `${k} ${got[k]} (desktop ${expected[k]})`).join(', ')})`);
    figures.scriptedLevel1 = { web: got, desktop: expected };
    // And once more: a plain reload keeps it too.
    next.lines = [];
    await next.page.reload({ waitUntil: 'load' });
    const again = await summaryOf(next);
    check(again.level === expected.level, `after a reload the level reached is kept (level ${again.level})`);
    reportProblems(next, 'after the kill');
  } finally {
    await browser.close().catch(() => {});
  }
}

// A store that IndexedDB gives back damaged is moved aside and the game
// starts afresh, as on the desktop; the next visit finds a good store.
async function damagedStore(base) {
  console.log('a damaged store in IndexedDB recovers');
  const browser = await launch(freshProfile('damaged'));
  try {
    const state = await openPage(browser);
    const { page } = state;
    await page.goto(`${base}/?frames=30`, { waitUntil: 'load' });
    await summaryOf(state);
    // Leave the game (it writes back on leaving), then damage its file.
    await page.goto(`${base}/extra/blank.html`, { waitUntil: 'load' });
    await new Promise((r) => setTimeout(r, 500));
    const damaged = await page.evaluate(() => new Promise((resolve, reject) => {
      const open = indexedDB.open('/data');
      open.onerror = () => reject(new Error('cannot open the store database'));
      open.onsuccess = () => {
        const db = open.result;
        const tx = db.transaction(['FILE_DATA'], 'readwrite');
        const files = tx.objectStore('FILE_DATA');
        const garbage = new Uint8Array(8192);
        for (let i = 0; i < garbage.length; i += 1) garbage[i] = (i * 37 + 11) & 0xff;
        const keys = [];
        files.openCursor().onsuccess = (e) => {
          const cursor = e.target.result;
          if (!cursor) return;
          const key = String(cursor.key);
          if (key.startsWith('/data/prefs.sqlite3')) {
            keys.push(key);
            if (key === '/data/prefs.sqlite3') {
              cursor.update({ timestamp: new Date(), mode: cursor.value.mode, contents: garbage });
            } else {
              cursor.delete();
            }
          }
          cursor.continue();
        };
        tx.oncomplete = () => resolve(keys);
        tx.onerror = () => reject(new Error('cannot damage the store'));
      };
    }));
    check(damaged.includes('/data/prefs.sqlite3'), `the store file was in IndexedDB (${damaged.join(', ')})`);
    state.expected.push(/Settings store \/data\/prefs\.sqlite3 is unusable/);
    state.lines = [];
    await page.goto(`${base}/?frames=3`, { waitUntil: 'load' });
    const fresh = await summaryOf(state);
    check(state.lines.some((l) => l.type === 'error' && /Settings store \/data\/prefs\.sqlite3 is unusable/.test(l.text)),
          'the damaged store is named in the log');
    check(fresh.level === 1, `the game starts afresh (level ${fresh.level})`);
    reportProblems(state, 'damaged store');
    state.expected = [];
    state.lines = [];
    await new Promise((r) => setTimeout(r, 500));
    await page.goto(`${base}/?frames=3`, { waitUntil: 'load' });
    await summaryOf(state);
    check(!state.lines.some((l) => /unusable/.test(l.text)), 'the next visit finds a good store');
    reportProblems(state, 'after the recovery');
  } finally {
    await browser.close();
  }
}

// The remote configuration comes over the browser's fetch; a server of
// another origin that does not allow ours is a failed fetch in the log.
async function remoteConfiguration(base, port) {
  console.log('the remote configuration over fetch');
  const browser = await launch(freshProfile('remote'));
  try {
    const state = await openPage(browser);
    const url = encodeURIComponent(`${base}/extra/remote-config.json`);
    await state.page.goto(`${base}/?frames=120&remote-config-url=${url}`, { waitUntil: 'load' });
    await summaryOf(state);
    check(hasLine(state, 'Fetch completed successfully!'), 'a fetch from the page\'s own origin succeeds');
    reportProblems(state, 'remote configuration');
    // localhost is another origin than 127.0.0.1, and the server sends no
    // Access-Control-Allow-Origin.
    state.lines = [];
    state.expected.push(/CORS|Failed to load resource|ERR_FAILED/);
    const other = encodeURIComponent(`http://localhost:${port}/extra/remote-config.json`);
    await state.page.goto(`${base}/?frames=120&remote-config-url=${other}`, { waitUntil: 'load' });
    await summaryOf(state);
    check(state.lines.some((l) => /fetch from http:\/\/localhost:\d+ failed: the fetch failed/.test(l.text)),
          'a cross-origin fetch the server does not allow is logged as a failed fetch');
    check(hasLine(state, 'Fetch encountered an error.'), 'the game goes on with its defaults');
    state.problems = state.problems.filter((p) => !/^request failed: http:\/\/localhost/.test(p));
    reportProblems(state, 'refused fetch');
  } finally {
    await browser.close();
  }
}

// A phone turns, and pages go to the background: the canvas follows the
// screen without stretching (letterboxed when wider than portrait), the
// page never scrolls or zooms, and a hidden page plays no frames.
async function phoneBehaviour(base) {
  console.log('rotation, letterbox, no scrolling, paused while hidden');
  const browser = await launch(freshProfile('phone'));
  try {
    const state = await openPage(browser);
    const { page } = state;
    await page.goto(`${base}/?seed=1`, { waitUntil: 'load' });
    await waitFor('the first frame', () => page.evaluate(() => window.orvoTimes && window.orvoTimes.firstFrame), 60000);
    const geometry = () => page.evaluate(() => {
      const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect();
      return { w: c.width, h: c.height, cssW: r.width, cssH: r.height, left: r.left, top: r.top };
    });
    await page.setViewport({ ...VIEW, width: 640, height: 360 });
    const landscape = await waitFor('the canvas to follow the turn', async () => {
      const g = await geometry();
      return g.h === 720 ? g : null;
    }, 20000).catch(() => null);
    check(landscape && landscape.cssH === 360 && Math.abs(landscape.cssW - 203) <= 1 &&
          Math.abs(landscape.left - (640 - landscape.cssW) / 2) <= 1 && Math.abs(landscape.w - 2 * landscape.cssW) <= 2,
          `landscape: a centred portrait canvas, not stretched (${JSON.stringify(landscape)})`);
    await page.setViewport(VIEW);
    const portrait = await waitFor('the canvas to turn back', async () => {
      const g = await geometry();
      return g.w === 720 && g.h === 1280 ? g : null;
    }, 20000).catch(() => null);
    check(portrait && portrait.cssW === 360 && portrait.cssH === 640, `portrait again: the whole screen (${JSON.stringify(portrait)})`);
    await page.touchscreen.touchStart(180, 500);
    await page.touchscreen.touchMove(180, 200);
    await page.touchscreen.touchEnd();
    const still = await page.evaluate(() => ({
      scroll: window.scrollY + window.scrollX, scale: window.visualViewport ? window.visualViewport.scale : 1,
      touchAction: getComputedStyle(document.body).touchAction, select: getComputedStyle(document.body).userSelect,
    }));
    check(still.scroll === 0 && still.scale === 1 && still.touchAction === 'none' && still.select === 'none',
          `a swipe neither scrolls nor zooms, and nothing is selectable (${JSON.stringify(still)})`);
    // Another tab in front: this page is hidden.
    const other = await browser.newPage();
    await other.bringToFront();
    const hidden = await page.evaluate(() => document.visibilityState);
    if (hidden === 'hidden') {
      await waitForLine(state, 'Page hidden: frames paused', 10000);
      const f0 = await frames(state);
      await new Promise((r) => setTimeout(r, 1500));
      const f1 = await frames(state);
      check(f1 === f0, `no frames while hidden (${f0} → ${f1})`);
      await page.bringToFront();
      await waitForLine(state, 'Page shown: frames resumed', 10000);
      const f2 = await frames(state);
      await new Promise((r) => setTimeout(r, 1000));
      check((await frames(state)) > f2, 'frames go on when shown again');
    } else {
      console.log(`  note this Chromium keeps a background tab ${hidden}; the pause is not checked here`);
    }
    reportProblems(state, 'phone behaviour');
  } finally {
    await browser.close();
  }
}

async function noWebGL2(base) {
  console.log('a browser without WebGL 2 gets a clear message');
  const browser = await launch(freshProfile('nowebgl'), ['--disable-webgl2', '--disable-webgl']);
  try {
    const state = await openPage(browser);
    await state.page.goto(`${base}/`, { waitUntil: 'load' });
    const text = await state.page.evaluate(() => {
      const m = document.getElementById('message');
      return getComputedStyle(m).display !== 'none' ? m.textContent : '';
    });
    check(/WebGL 2/.test(text), `the page says WebGL 2 is missing ("${text.slice(0, 60)}…")`);
    check(!state.lines.some((l) => l.text.includes('Firebase')), 'the game is not started');
    reportProblems(state, 'no WebGL 2');
  } finally {
    await browser.close();
  }
}

// --- main -----------------------------------------------------------------

if (!fs.existsSync(path.join(webDir, 'index.html'))) {
  console.error(`No page in ${webDir}: run make web first`);
  process.exit(1);
}
fs.mkdirSync(outDir, { recursive: true });
const server = await startServer(webDir, 0, fixtures);
const base = `http://127.0.0.1:${server.port}`;
console.log(`serving ${webDir} at ${base}`);
const steps = {
  download: measureDownload,
  touch: () => firstVisitWithRealTouches(base),
  script: () => scriptedLevelAndKill(base),
  damaged: () => damagedStore(base),
  remote: () => remoteConfiguration(base, server.port),
  phone: () => phoneBehaviour(base),
  fps: () => framesPerSecond(base),
  nowebgl: () => noWebGL2(base),
};
// ORVO_WEB_TEST_ONLY=phone,remote runs only those steps.
const only = (process.env.ORVO_WEB_TEST_ONLY || '').split(',').filter(Boolean);
try {
  for (const [name, step] of Object.entries(steps)) {
    if (only.length && !only.includes(name)) continue;
    try {
      await step();
    } catch (e) {
      fail(`${e.message}`);
    }
  }
} finally {
  await server.close();
}
fs.writeFileSync(path.join(outDir, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
console.log(`screenshots and figures in ${outDir}`);
if (failures > 0) {
  console.log(`web-test: ${failures} check(s) failed`);
  process.exit(1);
}
console.log('web-test: all checks passed');
