// The web build in headless Chromium: the page, the title menu, a game played
// with the mouse and one with touch, the score kept over a reload in the
// browser's storage, and the layout following the viewport.
//
// The portrait viewport is 480 by 640 CSS pixels at device pixel ratio 1, so
// the game shows its 360 by 480 virtual pixels at 4/3, as on the desktop.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { consoleErrors, launchBrowser, look, openGame, sleep, startServer, waitFor } from './harness.mjs';

const portrait = { width: 480, height: 640, deviceScaleFactor: 1 };
const Px = (v) => Math.round((v * 4) / 3);

// The title menu: blue background in the top left corner and the translucent
// side panel between the two score lists.
const showsMenu = (p) => p.near(Px(3), Px(3), [0, 0, 80], 6) && p.near(Px(224), Px(235), [0, 0, 48], 8);
// The game screen: the history strip's colour at its left end.
const showsGame = (p) => p.near(Px(8), Px(262), [140, 140, 100], 8);
// The pause panel's orange body over the strip's left end.
const showsPause = (p) => {
  const [r, g, b] = p.at(Px(60), Px(250));
  return r > 170 && g > 90 && g < 170 && b < 80;
};
// Pixels in the strip's lower band that are not the strip's colour, and
// their horizontal extent: a judged row is guess pegs plus feedback pegs.
function stripMarks(p) {
  let count = 0, lo = p.width, hi = -1;
  for (let y = Px(214); y <= Px(266); ++y) {
    for (let x = 0; x < p.width; ++x) {
      if (!p.near(x, y, [140, 140, 100], 12)) {
        ++count;
        lo = Math.min(lo, x);
        hi = Math.max(hi, x);
      }
    }
  }
  return { count, extent: hi >= lo ? hi - lo + 1 : 0 };
}
const judgedRow = (p) => {
  const m = stripMarks(p);
  return m.count > 100 && m.extent >= Px(30);
};

// Difficulty buttons of the portrait menu (virtual 108, 216 + 96 k) and the
// pad's pegs (origin 120, 300; 60 apart).
const difficulty = (k) => [Px(108), Px(216 + 96 * (k - 1))];
const pegs = [[0, 0], [1, 0], [1, 1], [2, 2], [0, 1], [2, 0], [0, 2], [1, 2]];
const pegAt = ([i, j]) => [Px(120 + 60 * i), Px(300 + 60 * j)];

// The state after one game quit at difficulty 2 with `score`: settings and
// their checksum, badges, then per difficulty ten best and ten last scores
// and their checksum (difficulty 2's: 4 x best + 4 x last of place 1).
const repeat = (t, n) => t.repeat(n);
function stateAfterOneGame(score) {
  const head = '0|0|0|0|0|1|0|0|0|0|64|64|10|' + repeat('0|', 12) + '1469|' + repeat('0|', 9) + repeat('0|', 21);
  const block2 = `${score}|${score}|` + repeat('0|', 18) + `${4 * score + 4 * score}|`;
  return head + block2 + repeat('0|', 21);
}

let server, chromium;
before(async () => {
  server = await startServer();
  chromium = await launchBrowser();
});
after(async () => {
  if (chromium) await chromium.close();
  if (server) await server.close();
});

async function untilMenu(page) {
  assert.ok(await waitFor(60, async () => showsMenu(await look(page))), 'the title menu never appeared');
}

// Taps or clicks pegs until a judged row stands in the strip; a press that
// falls between two updates can go unseen on a loaded machine, and then one
// more peg completes the row.
async function playOneRow(page, press) {
  for (let i = 0; i < 4; ++i) {
    await press(...pegAt(pegs[i]));
    await sleep(150);
  }
  let shown = await waitFor(8, async () => judgedRow(await look(page)));
  for (let extra = 4; !shown && extra < 8; ++extra) {
    await press(...pegAt(pegs[extra]));
    shown = await waitFor(5, async () => judgedRow(await look(page)));
  }
  return shown;
}

async function click(page, x, y) {
  await page.mouse.move(x, y);
  await page.mouse.down();
  await sleep(80);
  await page.mouse.up();
}

test('the page loads cleanly and shows the title menu', { timeout: 120000 }, async () => {
  const { page, log } = await openGame(chromium.browser, server.url, portrait);
  await untilMenu(page);
  assert.equal(await page.title(), 'Zorbel');
  const layout = await page.evaluate(() => ({
    scrollW: document.documentElement.scrollWidth, scrollH: document.documentElement.scrollHeight,
    innerW: innerWidth, innerH: innerHeight,
    canvasW: document.getElementById('canvas').width, canvasH: document.getElementById('canvas').height,
    icon: document.querySelector('link[rel=icon]')?.href,
    status: getComputedStyle(document.getElementById('status')).display,
  }));
  assert.ok(layout.scrollW <= layout.innerW && layout.scrollH <= layout.innerH, 'scroll bars');
  assert.deepEqual([layout.canvasW, layout.canvasH], [480, 640], 'canvas fills the window');
  assert.equal(layout.status, 'none', 'the progress bar is gone once the game runs');
  assert.ok(layout.icon, 'an icon');
  const icon = await page.evaluate(async (u) => (await fetch(u)).status, layout.icon);
  assert.equal(icon, 200);
  assert.deepEqual(consoleErrors(log), []);
  await page.browserContext().close();
});

test('a mouse game: difficulty, a judged row, quit, and the score after a reload',
  { timeout: 240000 }, async () => {
    const { page, log } = await openGame(chromium.browser, server.url, portrait);
    await untilMenu(page);
    await sleep(1000);  // slide-in done

    // Sound: OpenAL over Web Audio, running once the page had its first click
    // (headless Chromium lets audio start even before it).
    const audio = () => page.evaluate(() => (typeof AL !== 'undefined' && AL.currentCtx
      ? AL.currentCtx.audioCtx.state : 'no OpenAL context'));
    await click(page, ...difficulty(2));
    assert.ok(await waitFor(10, async () => showsGame(await look(page))), 'a click on a difficulty started no game');
    assert.ok(await waitFor(5, async () => (await audio()) === 'running'), `sound after the first click: ${await audio()}`);
    await sleep(300);
    assert.equal(stripMarks(await look(page)).count, 0, 'the strip starts empty');
    assert.ok(await playOneRow(page, (x, y) => click(page, x, y)), 'no judged row in the strip');

    // Escape opens the pause menu; its quit button (84, 152) ends the game.
    let paused = false;
    for (let attempt = 0; attempt < 3 && !paused; ++attempt) {
      await page.keyboard.press('Escape', { delay: 150 });
      paused = await waitFor(3, async () => showsPause(await look(page)));
    }
    assert.ok(paused, 'Escape opened no pause menu');
    await sleep(500);
    const stored = await page.evaluate(() => window.zorbelStoredCount || 0);
    // A click while the panel still moves can miss the button; then the
    // pause menu stays and the click is repeated.
    const storedMore = async () => (await page.evaluate(() => window.zorbelStoredCount || 0)) > stored;
    let saved = false;
    for (let attempt = 0; attempt < 3 && !saved; ++attempt) {
      if (attempt > 0 && !showsPause(await look(page))) {
        saved = await waitFor(10, storedMore);
        break;
      }
      await click(page, Px(84), Px(152));
      saved = await waitFor(6, storedMore);
    }
    assert.ok(saved, 'the scores never reached the browser storage');
    await untilMenu(page);
    assert.ok(!log.messages.some((m) => /Highscore \d+ Loaded/.test(m.text)), 'a first visit has no scores');

    const beforeReload = log.messages.length;
    await page.reload({ waitUntil: 'load' });
    await untilMenu(page);
    await sleep(1000);
    assert.ok(log.messages.slice(beforeReload).some((m) => m.text === 'Highscore 1 Loaded'),
      `no "Highscore 1 Loaded" after the reload: ${JSON.stringify(log.messages.map((m) => m.text))}`);
    // The stored state after reloading holds the game: quit at difficulty 2
    // with score 0 (or 144, had the first guess hit the code). A quit
    // game's 0 looks like an empty place in the lists, so the lists are
    // read from the state the menu was built from.
    const state = await page.evaluate(() => new TextDecoder().decode(Module.FS.readFile('/save/.gorvanstate')));
    assert.ok(state === stateAfterOneGame(0) || state === stateAfterOneGame(144), `stored state: ${state}`);
    assert.deepEqual(consoleErrors(log), []);
    await page.browserContext().close();
  });

test('touch taps start a game and place pegs', { timeout: 180000 }, async () => {
  const { page, log } = await openGame(chromium.browser, server.url,
    { ...portrait, hasTouch: true, isMobile: true });
  await untilMenu(page);
  await sleep(1000);
  await page.touchscreen.tap(...difficulty(1));
  assert.ok(await waitFor(10, async () => showsGame(await look(page))), 'a tap on a difficulty started no game');
  await sleep(300);
  assert.ok(await playOneRow(page, (x, y) => page.touchscreen.tap(x, y)), 'taps gave no judged row');
  assert.deepEqual(consoleErrors(log), []);
  await page.browserContext().close();
});

test('the canvas follows the viewport: landscape layout, device pixel ratio', { timeout: 120000 }, async () => {
  const { page, log } = await openGame(chromium.browser, server.url, portrait);
  await untilMenu(page);
  await page.setViewport({ width: 640, height: 480, deviceScaleFactor: 1 });
  // Landscape 640 by 480 shows the whole design space at scale 1: the blue
  // corner, and the difficulty buttons side by side at y 336 (x 128, 256,
  // 384) where the portrait layout has none.
  const landscape = async () => {
    const p = await look(page);
    if (p.width !== 640 || p.height !== 480 || !p.near(3, 3, [0, 0, 80], 6)) return false;
    const size = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
    return size[0] === 640 && size[1] === 480 && buttonsInARow(p);
  };
  assert.ok(await waitFor(30, landscape), 'the layout did not switch to landscape');
  // At device pixel ratio 2 the canvas has twice the pixels each way.
  await page.setViewport({ width: 640, height: 480, deviceScaleFactor: 2 });
  const sharp = await waitFor(10, () => page.evaluate(() => {
    const c = document.getElementById('canvas');
    return c.width === 1280 && c.height === 960;
  }));
  assert.ok(sharp, 'the canvas does not follow the device pixel ratio');
  assert.deepEqual(consoleErrors(log), []);
  await page.browserContext().close();
});

// Each landscape difficulty button differs from the menu's blue background
// at its centre.
function buttonsInARow(p) {
  return [128, 256, 384].every((x) => !p.near(x, 336, [0, 0, 80], 30));
}

test('a hidden page suspends the game (which saves) and a shown one resumes it', { timeout: 120000 }, async () => {
  const { page, log } = await openGame(chromium.browser, server.url, portrait);
  await untilMenu(page);
  const stored = await page.evaluate(() => window.zorbelStoredCount || 0);
  // Another tab in front hides this one.
  const other = await page.browserContext().newPage();
  await other.bringToFront();
  assert.ok(await waitFor(10, () => page.evaluate(() => document.visibilityState === 'hidden')), 'the page never became hidden');
  assert.ok(await waitFor(10, async () => (await page.evaluate(() => window.zorbelStoredCount || 0)) > stored),
    'hiding the page did not save the state');
  await other.close();
  await page.bringToFront();
  assert.ok(await waitFor(10, () => page.evaluate(() => document.visibilityState === 'visible')));
  // Running again: the menu is back and answers a click.
  await untilMenu(page);
  let started = false;
  for (let attempt = 0; attempt < 3 && !started; ++attempt) {
    await click(page, ...difficulty(1));
    started = await waitFor(5, async () => showsGame(await look(page)));
  }
  assert.ok(started, 'the game did not resume');
  assert.deepEqual(consoleErrors(log), []);
  await page.browserContext().close();
});

test('a browser without WebAssembly or WebGL gets a clear message', { timeout: 60000 }, async () => {
  const cases = [
    { what: 'WebAssembly', take: () => { delete window.WebAssembly; } },
    { what: 'WebGL', take: () => {
      const real = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return /webgl/.test(kind) ? null : real.call(this, kind, ...rest);
      };
    } },
  ];
  for (const c of cases) {
    const page = await chromium.browser.newPage();
    await page.evaluateOnNewDocument(c.take);
    await page.goto(server.url, { waitUntil: 'load' });
    await sleep(500);
    const shown = await page.evaluate(() => ({
      text: document.getElementById('message').textContent,
      visible: getComputedStyle(document.getElementById('status')).display !== 'none',
      program: !!document.querySelector('script[src="zorbel.js"]'),
    }));
    assert.ok(shown.visible && shown.text.startsWith(`Zorbel needs ${c.what}`), `${c.what}: ${JSON.stringify(shown)}`);
    assert.equal(shown.program, false, `${c.what}: the program is not loaded`);
    await page.close();
  }
});
