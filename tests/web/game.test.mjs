// The web build in headless Chromium: the page and its title menu, a game
// played with touch, the page's visibility, the layout following the
// viewport, a game in progress continued after a reload, and a browser
// without WebAssembly or WebGL. (Stored scores: scores.test.mjs.)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  consoleErrors, look, openGame, settled, sharedBrowser, sleep, waitFor,
} from './harness.mjs';
import {
  Px, click, credited, credits, difficulty, enterGuess, pegOfKind, portrait, readFeedback, showsGame, showsPause,
  showsPlay, untilTitle,
} from './play.mjs';

const shared = sharedBrowser(before, after);

// --- the tests ------------------------------------------------------------

test('the page loads cleanly and shows the title menu', { timeout: 120000 }, async () => {
  const { page, log } = await openGame(shared.chromium.browser, shared.server.url, portrait);
  await untilTitle(page);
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

test('touch taps start a game, place pegs and quit it from the pause menu', { timeout: 180000 }, async () => {
  const { page, log } = await openGame(shared.chromium.browser, shared.server.url,
    { ...portrait, hasTouch: true, isMobile: true });
  await untilTitle(page);
  await page.touchscreen.tap(...difficulty(1));
  assert.ok(await waitFor(10, async () => showsGame(await look(page))), 'a tap on a difficulty started no game');
  assert.ok(await settled(page), 'the game screen did not come to rest');
  for (const [i, kind] of [1, 2, 3, 4].entries()) {
    await page.touchscreen.tap(...pegOfKind(kind));
    assert.ok(await waitFor(5, async () => credited(await look(page), i)), `the tap on peg ${kind} placed nothing`);
  }
  assert.ok(await waitFor(15, async () => credits(await look(page)) === 0), 'the reveal did not end');
  const judged = await settled(page);
  assert.ok(judged && (!showsPlay(judged) || readFeedback(judged)), 'no judged row in the strip');
  if (showsPlay(judged)) {
    // Escape opens the pause menu; its quit button (84, 152) ends the game.
    await page.keyboard.press('Escape');
    assert.ok(await waitFor(5, async () => showsPause(await look(page))), 'Escape opened no pause menu');
    assert.ok(await settled(page), 'the pause menu did not come to rest');
    await page.touchscreen.tap(Px(84), Px(152));
  }
  await untilTitle(page);
  assert.deepEqual(consoleErrors(log), []);
  await page.browserContext().close();
});

test('the canvas follows the viewport: landscape layout, device pixel ratio', { timeout: 120000 }, async () => {
  const { page, log } = await openGame(shared.chromium.browser, shared.server.url, portrait);
  await untilTitle(page);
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
  const { page, log } = await openGame(shared.chromium.browser, shared.server.url, portrait);
  await untilTitle(page);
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
  // Running again: the menu is back and answers one click.
  await untilTitle(page);
  await click(page, ...difficulty(1));
  assert.ok(await waitFor(5, async () => showsGame(await look(page))), 'the game did not resume');
  assert.deepEqual(consoleErrors(log), []);
  await page.browserContext().close();
});

// A game in progress survives a reload: a row judged and two pegs placed,
// the page reloaded (hidden and closed on the way, which keeps the game
// under its own key), then Enter on the title menu continues it; the strip
// and the dressed character are the ones shown before. Quitting it from the
// pause menu removes the kept game.
const gameKey = 'zorbel:.gorvangame';
const region = (p, left, top, bottom) => {
  const out = [];
  for (let y = Px(top); y < Px(bottom); ++y) for (let x = Px(left); x < p.width; ++x) out.push(p.at(x, y).join(','));
  return out.join(' ');
};

test('a game in progress is continued after a reload exactly as it was left', { timeout: 180000 }, async () => {
  const { page, log } = await openGame(shared.chromium.browser, shared.server.url, portrait);
  await untilTitle(page);
  await click(page, ...difficulty(2));
  assert.ok(await waitFor(10, async () => showsGame(await look(page))), 'a click on medium started no game');
  assert.ok(await settled(page), 'the game screen did not come to rest');
  const feedback = await enterGuess(page, [1, 2, 3, 4]);
  if (!feedback || feedback.exact === 4) {
    await page.browserContext().close();
    return;  // the first guess was the code: nothing to continue
  }
  for (const [i, kind] of [5, 6].entries()) {
    await click(page, ...pegOfKind(kind));
    assert.ok(await waitFor(5, async () => credits(await look(page)) === i + 1), `peg ${kind} was not placed`);
  }
  const before = await settled(page);
  assert.ok(before, 'the board did not come to rest');
  assert.equal(await page.evaluate((key) => localStorage.getItem(key), gameKey), null, 'nothing kept during play');

  await page.reload({ waitUntil: 'load' });
  await untilTitle(page);
  const kept = await page.evaluate((key) => localStorage.getItem(key), gameKey);
  assert.ok(kept && kept.startsWith('zorbel game 1\n'), `the game was not kept: ${kept}`);
  await page.keyboard.press('Enter');
  assert.ok(await waitFor(10, async () => showsPlay(await look(page))), 'Enter did not continue the game');
  const after = await settled(page);
  assert.ok(after, 'the continued game did not come to rest');
  assert.equal(credits(after), 2, 'two pegs placed in the current row');
  assert.ok(region(after, 0, 204, 268) === region(before, 0, 204, 268), 'the history strip as it was');
  assert.ok(region(after, 110, 10, 200) === region(before, 110, 10, 200), 'the character as it was');

  await page.keyboard.press('Escape');
  assert.ok(await waitFor(5, async () => showsPause(await look(page))), 'Escape opened no pause menu');
  assert.ok(await settled(page), 'the pause menu did not come to rest');
  await click(page, Px(84), Px(152));
  await untilTitle(page);
  assert.equal(await page.evaluate((key) => localStorage.getItem(key), gameKey), null, 'a quit game is not kept');
  assert.deepEqual(consoleErrors(log), []);
  await page.browserContext().close();
});

test('a browser without WebAssembly or WebGL gets a clear message', { timeout: 90000 }, async () => {
  const cases = [
    // Told by the page's script at once: nothing is downloaded.
    { what: 'WebAssembly', atOnce: true, take: () => { delete window.WebAssembly; } },
    { what: 'WebGL', atOnce: true, take: () => { delete window.WebGLRenderingContext; } },
    // WebGL switched off: told by the program when its context is refused.
    { what: 'WebGL', atOnce: false, take: () => {
      const real = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return /webgl/.test(kind) ? null : real.call(this, kind, ...rest);
      };
    } },
  ];
  const status = (page) => page.evaluate(() => ({
    text: document.getElementById('message').textContent,
    visible: getComputedStyle(document.getElementById('status')).display !== 'none',
    program: !!document.querySelector('script[src="zorbel.js"]'),
  }));
  for (const c of cases) {
    const page = await shared.chromium.browser.newPage();
    await page.evaluateOnNewDocument(c.take);
    await page.goto(shared.server.url, { waitUntil: 'load' });
    const told = (s) => s.visible && s.text.startsWith(`Zorbel needs ${c.what}`);
    const shown = c.atOnce ? await status(page) : await waitFor(30, async () => {
      const s = await status(page);
      return told(s) ? s : null;
    });
    assert.ok(shown && told(shown), `${c.what}: ${JSON.stringify(shown || (await status(page)))}`);
    if (c.atOnce) assert.equal(shown.program, false, 'the program is not loaded');
    await sleep(2000);
    assert.deepEqual(await status(page), shown, `${c.what}: the message stays`);
    await page.close();
  }
});
