// The browser's keyboard and gamepads in headless Chromium, as on the
// desktop: rows typed fast (rollover, bursts within one frame, a digit
// twice) place exactly the pegs typed, read back from the history strip;
// letter keys follow the player's layout; F1 opens how to play; a gamepad
// plugged in while the game runs plays a row, and one unplugged while a
// button is held leaves nothing held.
//
// The viewport is 1200 by 480 CSS pixels at device pixel ratio 1: the game's
// virtual screen is the same size, wide enough for every strip column, with
// the pad's origin at (540, 300) and its pegs 60 apart.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  consoleErrors, look, openGame, settled, sharedBrowser, sleep, untilMenu, waitFor, waitUpdates,
} from './harness.mjs';

const wide = { width: 1200, height: 480, deviceScaleFactor: 1 };

const showsMenu = (p) => p.near(3, 3, [0, 0, 80], 6) && p.near(1200 - 76, 235, [0, 0, 48], 8);
const showsGame = (p) => p.near(8, 262, [140, 140, 100], 8);
const isStrip = (c, tol) => Math.abs(c[0] - 140) <= tol && Math.abs(c[1] - 140) <= tol && Math.abs(c[2] - 100) <= tol;

// One strip peg whose 0.2-size picture starts at window column `left`,
// centred on row `cy`: the kind (1..9) by its fill colour (the generator's),
// 8 the black block, 9 the hollow ring; 0 for none.
function pegKindAt(p, left, cy) {
  const fills = [[0xe8, 0x34, 0x4e], [0xf9, 0x8c, 0x1f], [0xf7, 0xd2, 0x1e], [0xf8, 0xf6, 0xf0],
                 [0x3d, 0xbb, 0x4f], [0x2f, 0x7c, 0xf6], [0x9b, 0x59, 0xe0]];
  let marked = 0, dark = 0, bright = 0;
  const sum = [0, 0, 0];
  for (let y = cy - 6; y <= cy + 6; ++y) {
    for (let x = left; x <= left + 13; ++x) {
      const c = p.at(x, y);
      if (isStrip(c, 16)) continue;
      if (Math.abs(c[0] - 101) <= 18 && Math.abs(c[1] - 101) <= 18 && Math.abs(c[2] - 72) <= 18) continue;
      ++marked;
      if (Math.max(...c) < 75) { ++dark; continue; }
      ++bright;
      for (let k = 0; k < 3; ++k) sum[k] += c[k];
    }
  }
  if (marked < 20) return 0;
  let hole = 0;
  for (let y = cy - 1; y <= cy + 1; ++y) for (let x = left + 5; x <= left + 8; ++x) hole += isStrip(p.at(x, y), 20) ? 1 : 0;
  if (hole >= 6) return 9;
  if (dark * 10 > marked * 6 || bright === 0) return 8;
  const mean = sum.map((v) => v / bright);
  let best = 0, bestD = Infinity;
  fills.forEach((f, k) => {
    const d = f.reduce((acc, v, i) => acc + (v - mean[i]) ** 2, 0);
    if (d < bestD) { bestD = d; best = k + 1; }
  });
  return best;
}

// The guess pegs of every judged column, left to right, as strings "1234".
function stripRows(p) {
  const rows = [];
  let gap = 1000;
  for (let x = 0; x < p.width; ++x) {
    let marked = false;
    for (let y = 214; y <= 266 && !marked; ++y) marked = !p.near(x, y, [140, 140, 100], 12);
    if (marked) {
      if (gap >= 20) rows.push([0, 1, 2, 3].map((k) => pegKindAt(p, x, 212 + 16 * k)).join(''));
      gap = 0;
    } else {
      ++gap;
    }
  }
  return rows;
}

async function expectStrip(page, want) {
  let rows = [];
  const ok = await waitFor(15, async () => {
    rows = stripRows(await look(page));
    return rows.join(' ') === want.join(' ');
  });
  assert.ok(ok, `strip shows [${rows.join(' ')}] instead of [${want.join(' ')}]`);
}

const shared = sharedBrowser(before, after);
const untilTitle = (page) => untilMenu(page, showsMenu);

// One press of Enter on the settled menu starts a game.
async function startWithEnter(page) {
  await page.keyboard.press('Enter');
  assert.ok(await waitFor(10, async () => showsGame(await look(page))), 'Enter did not start a game');
  assert.ok(await settled(page), 'the new game never stood still');
}

test('rows typed fast place exactly the digits typed, in order', { timeout: 180000 }, async () => {
  const { page, log } = await openGame(shared.chromium.browser, shared.server.url, wide);
  try {
    await untilTitle(page);
    await startWithEnter(page);
    const kb = page.keyboard;
    // Each digit down 30 ms after the last, before the last is up; the last
    // up 15 ms after it went down.
    const rollover = async (digits) => {
      for (let i = 0; i < digits.length; ++i) {
        await kb.down(digits[i]);
        if (i > 0) await kb.up(digits[i - 1]);
        await sleep(i + 1 < digits.length ? 30 : 15);
      }
      await kb.up(digits[digits.length - 1]);
    };
    // Four digits within one frame.
    const burst = async (digits) => {
      for (const d of digits) {
        await kb.down(d);
        await kb.up(d);
      }
    };
    // Digits pressed 30 ms apart, each held 15 ms.
    const spaced = async (digits) => {
      for (const d of digits) {
        await kb.down(d);
        await sleep(15);
        await kb.up(d);
        await sleep(15);
      }
    };
    const rows = [[rollover, '1234'], [burst, '9876'], [spaced, '5577'], [burst, '31313131']];
    const want = [];
    for (const [type, digits] of rows) {
      await type(digits.split(''));
      // Digits beyond a row's four, typed in the same burst, are dropped.
      want.push(digits.slice(0, 4));
      await expectStrip(page, want);
    }
    assert.deepEqual(consoleErrors(log), []);
  } finally {
    await page.browserContext().close();
  }
});

test('letter keys follow the layout: the French Z starts a game; F1 opens how to play', { timeout: 120000 }, async () => {
  const { page, log } = await openGame(shared.chromium.browser, shared.server.url, wide);
  try {
    await untilTitle(page);
    const cdp = await page.createCDPSession();
    const key = async (type, k, code, vk) =>
      cdp.send('Input.dispatchKeyEvent', { type, key: k, code, windowsVirtualKeyCode: vk, text: type === 'keyDown' ? k : undefined });
    // F1: the page keeps the browser from taking it, and the help page
    // covers the menu until Escape closes it.
    await page.evaluate(() => {
      window.zorbelF1 = [];
      document.addEventListener('keydown', (e) => { if (e.code === 'F1') window.zorbelF1.push(e.defaultPrevented); });
    });
    await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'F1', code: 'F1', windowsVirtualKeyCode: 112 });
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'F1', code: 'F1', windowsVirtualKeyCode: 112 });
    assert.ok(await waitFor(5, async () => !showsMenu(await look(page))), 'F1 did not open how to play');
    assert.deepEqual(await page.evaluate(() => window.zorbelF1), [true]);
    await page.keyboard.press('Escape', { delay: 60 });
    assert.ok(await waitFor(5, async () => showsMenu(await look(page))), 'Escape did not close how to play');
    assert.ok(await settled(page), 'the menu never stood still after how to play');
    // On a French keyboard the key in W's place types "z": it acts as Z,
    // which starts a game (W would move the difficulty up instead).
    await key('keyDown', 'z', 'KeyW', 90);
    await key('keyUp', 'z', 'KeyW', 90);
    assert.ok(await waitFor(5, async () => showsGame(await look(page))), 'the French Z did not start a game');
    assert.deepEqual(consoleErrors(log), []);
  } finally {
    await page.browserContext().close();
  }
});

test('a gamepad plugged in during the game plays a row; unplugged while held, nothing stays held',
  { timeout: 180000 }, async () => {
    const context = await shared.chromium.browser.createBrowserContext();
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    // A scripted standard gamepad: window.zorbelPad(connected, buttons held,
    // left stick) sets what navigator.getGamepads reports.
    await page.evaluateOnNewDocument(() => {
      let pad = null;
      window.zorbelPad = (connected, held = [], stick = [0, 0]) => {
        pad = !connected ? null : {
          id: 'Scripted pad', index: 0, connected: true, mapping: 'standard', timestamp: performance.now(),
          axes: [stick[0], stick[1], 0, 0],
          buttons: Array.from({ length: 17 }, (_, i) => ({ pressed: held.includes(i), touched: held.includes(i), value: held.includes(i) ? 1 : 0 })),
        };
      };
      Object.defineProperty(Navigator.prototype, 'getGamepads', {
        configurable: true, value: () => [pad, null, null, null],
      });
    });
    await page.setViewport(wide);
    await page.goto(shared.server.url, { waitUntil: 'load' });
    try {
      await untilTitle(page);
      await startWithEnter(page);
      const pad = (held, stick) => page.evaluate((h, s) => window.zorbelPad(true, h, s), held, stick);
      // The game reads the pad once an update: a state holds until two
      // updates have seen it.
      const seen = async () => assert.ok(await waitUpdates(page, 2), 'the game stopped updating');
      const tap = async (button) => {
        await pad([button]);
        await seen();
        await pad([]);
        await seen();
      };
      await pad([]);
      await seen();
      // The ring starts on peg 5: A places it; the d-pad (12 up, 13 down,
      // 14 left, 15 right) and the first stick move the ring; B (1) takes
      // the last peg back.
      await tap(0);             // 5
      await tap(15);            // ring to 6
      await tap(0);             // 6
      await pad([], [0, 0.9]);  // stick down: ring to 9
      await seen();
      await pad([]);
      await seen();
      await tap(0);             // 9
      await tap(1);             // 9 taken back
      await tap(14);            // ring to 8
      // A held, then the pad unplugged and plugged in again: A is up, and
      // its next press places the peg.
      await pad([0]);
      await seen();
      await page.evaluate(() => window.zorbelPad(false));
      await seen();
      await pad([]);
      await seen();
      await tap(0);             // 8, only if A was not left held
      await expectStrip(page, ['5688']);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
