// The web build in headless Chromium on this machine: the download sizes
// against their goals (what a canvas of each art scale waits for); cold
// starts in a 480x640 and a 1280x720 canvas, from navigation to the data and
// module fetched, the first frame, the title menu clickable and fully shown
// (read from the game's update count at every animation frame), next to the
// floor in the same run: a minimal Emscripten page with GLFW, OpenAL,
// IndexedDB and the same art package (bench/web/floor, built beside the site
// when missing), whose 58th frame stands for the menu fully shown; and the
// CPU time per frame on a board of judged rows, next to the same figure for
// the desktop build (bench/game's BM_FrameFullBoard, when its result file is
// given).
//
//   node bench/web/web_bench.mjs [desktop-benchmark.json]
//
// Needs build-web/site (bash scripts/web.sh --build) and the npm packages of
// tests/web (npm ci there).
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { spawnSync } from 'node:child_process';
import { launchBrowser, look, openGame, siteDir, sleep, startServer, waitFor } from '../../tests/web/harness.mjs';

const Px = (v) => Math.round((v * 4) / 3);
const showsMenu = (p) => p.near(Px(3), Px(3), [0, 0, 80], 6) && p.near(Px(224), Px(235), [0, 0, 48], 8);
const showsGame = (p) => p.near(Px(8), Px(262), [140, 140, 100], 8);
// The strip's right end, where no row has reached yet: its left end scrolls
// under the judged rows' marks.
const showsBoard = (p) => p.near(Px(340), Px(250), [140, 140, 100], 8);

// The site's files: the page and program every visit needs, the data every
// canvas needs, and one package per art scale.
const shell = ['index.html', 'boot.js', 'messages.js', 'zorbel.js', 'zorbel.wasm', 'data-common.js', 'data-common.data'];
const scalePackage = (scale) => [`data-${scale}.js`, `data-${scale}.data`];

function sizes() {
  // The art the loader reads behind the loading screen (loading-N) and the
  // art read only when drawn (later-N) come after the first frame.
  const later = [1, 2, 4].flatMap((scale) => ['loading', 'later'].flatMap(
    (kind) => [`data-${kind}-${scale}.js`, `data-${kind}-${scale}.data`]));
  const files = [...shell, ...[1, 2, 4].flatMap(scalePackage), ...later];
  const out = {};
  let total = 0, gzipTotal = 0;
  for (const f of files) {
    const bytes = fs.readFileSync(path.join(siteDir, f));
    const gz = zlib.gzipSync(bytes, { level: 9 }).length;
    out[f] = { bytes: bytes.length, gzip: gz };
    total += bytes.length;
    gzipTotal += gz;
  }
  const firstFrame = {};
  for (const scale of [1, 2, 4]) {
    firstFrame[scale] = [...shell, ...scalePackage(scale)].reduce((sum, f) => sum + out[f].bytes, 0);
  }
  return { files: out, total, gzipTotal, firstFrame };
}

// The game's update count when its title menu becomes clickable (the
// loader's 26 updates after the first frame) and when it is fully shown (and
// the 32-update slide-in after them).
const kClickable = 26;
const kShown = 58;

// Watches the page from its first script on: at every animation frame, the
// time at which the game's update count (its read-only test hook) first
// reached each mark.
function watchUpdates(marks) {
  window.benchMarks = {};
  const tick = () => {
    requestAnimationFrame(tick);
    let n = 0;
    try {
      n = Module._zorbel_updates();
    } catch (e) {
      return;  // the program has not started yet
    }
    for (const [name, at] of Object.entries(marks)) {
      if (n >= at && !(name in window.benchMarks)) window.benchMarks[name] = performance.now();
    }
  };
  requestAnimationFrame(tick);
}

// One cold start (a fresh browser context) of the game or of the floor page
// in a canvas of `view`: when the data and the module had arrived, the first
// frame, the menu clickable and fully shown, in ms from navigation.
async function startOnce(browser, url, view, floor) {
  const ctx = await browser.createBrowserContext();
  const page = await ctx.newPage();
  await page.setViewport(view);
  if (!floor) await page.evaluateOnNewDocument(watchUpdates, { clickable: kClickable, shown: kShown });
  await page.goto(url, { waitUntil: 'load' });
  let r;
  if (floor) {
    await page.waitForFunction(() => window.floorShown, { timeout: 60000 });
    r = await page.evaluate(() => ({ firstFrame: window.floorFirstFrame, shown: window.floorShown }));
  } else {
    await page.waitForFunction(() => window.benchMarks && window.benchMarks.shown, { timeout: 60000 });
    r = await page.evaluate(() => ({ firstFrame: window.zorbelStarted, ...window.benchMarks }));
  }
  const arrived = await page.evaluate(() => {
    const end = (re) => Math.max(0, ...performance.getEntriesByType('resource')
      .filter((e) => re.test(e.name)).map((e) => e.responseEnd));
    return { data: end(/data-\w+\.data$/), wasm: end(/\.wasm$/) };
  });
  await ctx.close();
  return { ...arrived, ...r };
}

// `runs` cold starts of the game and of the floor, alternating.
async function startUp(browser, gameUrl, floorUrl, view, runs) {
  const game = [], floor = [];
  for (let i = 0; i < runs; ++i) {
    game.push(await startOnce(browser, gameUrl, view, false));
    if (floorUrl) floor.push(await startOnce(browser, floorUrl, view, true));
  }
  return { game, floor };
}

const median = (runs, key) => {
  const v = runs.map((r) => r[key]).sort((a, b) => a - b);
  return v[Math.floor(v.length / 2)];
};

// CPU of the page's main thread per animation frame while the board with
// `rows` judged rows is shown, measured over `seconds`.
async function boardCpu(browser, url, rows, seconds) {
  const { page } = await openGame(browser, url, { width: 480, height: 640, deviceScaleFactor: 1 });
  await waitFor(60, async () => showsMenu(await look(page)));
  await sleep(1000);
  const click = async (x, y) => { await page.mouse.click(x, y, { delay: 60 }); };
  await click(Px(108), Px(216));  // easy: 16 rows
  await waitFor(10, async () => showsGame(await look(page)));
  const pegs = [[0, 0], [1, 0], [1, 1], [2, 2]];
  for (let r = 0; r < rows; ++r) {
    for (const [i, j] of pegs) {
      await click(Px(120 + 60 * i), Px(300 + 60 * j));
      await sleep(120);
    }
    await sleep(2300);  // the reveal
  }
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const metric = async () => {
    const { metrics } = await cdp.send('Performance.getMetrics');
    return Object.fromEntries(metrics.map((m) => [m.name, m.value]));
  };
  await page.evaluate(() => {
    window.benchFrames = 0;
    const tick = () => { ++window.benchFrames; requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
  });
  const m0 = await metric();
  const f0 = await page.evaluate(() => window.benchFrames);
  await sleep(seconds * 1000);
  const m1 = await metric();
  const f1 = await page.evaluate(() => window.benchFrames);
  const still = showsBoard(await look(page));
  await page.close();
  const frames = f1 - f0;
  return {
    rows, frames, stillOnBoard: still,
    taskMsPerFrame: ((m1.TaskDuration - m0.TaskDuration) * 1000) / frames,
    scriptMsPerFrame: ((m1.ScriptDuration - m0.ScriptDuration) * 1000) / frames,
  };
}

const server = await startServer();
const chromium = await launchBrowser();
try {
  const s = sizes();
  console.log('download sizes (bytes, gzip -9):');
  for (const [f, v] of Object.entries(s.files)) console.log(`  ${f.padEnd(12)} ${String(v.bytes).padStart(9)} ${String(v.gzip).padStart(9)}`);
  console.log(`  total        ${String(s.total).padStart(9)} ${String(s.gzipTotal).padStart(9)}`);
  for (const scale of [1, 2, 4]) {
    const b = s.firstFrame[scale];
    console.log(`  before the first frame at art scale ${scale}: ${b} bytes; goal at most 2 MB: ${b <= 2 * (1 << 20) ? 'met' : 'MISSED'}`);
  }
  const wasm = s.files['zorbel.wasm'].bytes;
  console.log(`  goal: module under 1 MB: ${wasm < 1 << 20 ? 'met' : 'MISSED'} (${(wasm / 1048576).toFixed(2)} MiB); ` +
              `everything under 7 MB: ${s.total < 7 * (1 << 20) ? 'met' : 'MISSED'} (${(s.total / 1048576).toFixed(2)} MiB)`);

  // The floor page (bench/web/floor): built beside the site when missing.
  const floorDir = path.resolve(siteDir, '../floor');
  if (!fs.existsSync(path.join(floorDir, 'floor.wasm'))) {
    const built = spawnSync('bash', [path.resolve(siteDir, '../../bench/web/floor/build.sh')], { stdio: 'inherit' });
    if (built.status !== 0) console.log('the floor page could not be built: no comparison');
  }
  const floorServer = fs.existsSync(path.join(floorDir, 'floor.wasm')) ? await startServer(floorDir) : null;
  const views = [
    { name: '480x640', view: { width: 480, height: 640, deviceScaleFactor: 1 }, scale: 2, goal: 1.1 },
    { name: '1280x720', view: { width: 1280, height: 720, deviceScaleFactor: 1 }, scale: 4, goal: 1.3 },
  ];
  for (const v of views) {
    const floorUrl = floorServer ? `${floorServer.url}?scale=${v.scale}` : null;
    const { game, floor } = await startUp(chromium.browser, server.url, floorUrl, v.view, 5);
    const row = (label, runs, key) => console.log(`  ${label.padEnd(34)} ${runs.map((r) => r[key].toFixed(0)).join(', ')} ms ` +
                                                  `(median ${median(runs, key).toFixed(0)})`);
    console.log(`cold start in a ${v.name} canvas (art scale ${v.scale}), ms from navigation, 5 runs:`);
    row('game: data fetched', game, 'data');
    row('game: module fetched', game, 'wasm');
    row('game: first frame', game, 'firstFrame');
    row(`game: menu clickable (update ${kClickable})`, game, 'clickable');
    row(`game: menu fully shown (update ${kShown})`, game, 'shown');
    if (floor.length) {
      row('floor: first frame', floor, 'firstFrame');
      row(`floor: frame ${kShown}`, floor, 'shown');
      const ratio = median(game, 'shown') / median(floor, 'shown');
      console.log(`  menu shown / floor: ${ratio.toFixed(2)}x; goal at most ${v.goal}x: ${ratio <= v.goal ? 'met' : 'MISSED'}`);
    }
  }
  if (floorServer) await floorServer.close();

  const cpu = await boardCpu(chromium.browser, server.url, 15, 5);
  console.log(`board of ${cpu.rows} judged rows (${cpu.stillOnBoard ? 'still shown' : 'NOT shown at the end'}), ${cpu.frames} frames: ` +
              `main-thread CPU ${cpu.taskMsPerFrame.toFixed(3)} ms/frame, of it script ${cpu.scriptMsPerFrame.toFixed(3)} ms`);

  const desktop = process.argv[2];
  if (desktop) {
    const j = JSON.parse(fs.readFileSync(desktop, 'utf8'));
    const b = j.benchmarks.find((x) => x.name.startsWith('BM_FrameFullBoard'));
    if (b) {
      const ms = b.cpu_time / (b.time_unit === 'us' ? 1000 : b.time_unit === 'ns' ? 1e6 : 1);
      console.log(`desktop build, full board (update + render into the GL recorder): ${ms.toFixed(3)} ms/frame CPU; ` +
                  `browser / desktop: ${(cpu.taskMsPerFrame / ms).toFixed(1)}x`);
    }
  }
} finally {
  await chromium.close();
  await server.close();
}
