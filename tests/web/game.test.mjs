// The web build in headless Chromium: the page, the title menu, won games
// played with the mouse whose scores are stored and shown again after a
// reload, two tabs that both keep their games (one closed right after its
// game), scores stored by the earlier IndexedDB layout, a refused write, a
// game played with touch, the page's visibility, the layout following the
// viewport and a game in progress continued after a reload.
//
// The tests wait for conditions: the game's update count (the page's
// read-only hook Module._zorbel_updates()) and pixels of the screen. Every
// click and tap is made once, when what it aims at stands still; a press
// the game does not take is a fault, never retried.
//
// The portrait viewport is 480 by 640 CSS pixels at device pixel ratio 1, so
// the game shows its 360 by 480 virtual pixels at 4/3, as on the desktop.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  consoleErrors, look, openGame, settled, sharedBrowser, sleep, untilMenu, waitFor, waitUpdates,
} from './harness.mjs';

const portrait = { width: 480, height: 640, deviceScaleFactor: 1 };
const Px = (v) => Math.round((v * 4) / 3);
const stateKey = 'zorbel:.gorvanstate';

// --- what the screen shows ------------------------------------------------

// The title menu: blue background in the top left corner and the translucent
// side panel between the two score lists.
const showsMenu = (p) => p.near(Px(3), Px(3), [0, 0, 80], 6) && p.near(Px(224), Px(235), [0, 0, 48], 8);
// The game screen: the history strip's colour at its left end.
const showsGame = (p) => p.near(Px(8), Px(262), [140, 140, 100], 8);
// The character panel's light grey in its top right corner, shaded over
// once the game is over.
const showsPlay = (p) => p.near(Px(352), Px(10), [180, 180, 200], 8);
// The pause panel's orange body over the strip's left end.
const showsPause = (p) => {
  const [r, g, b] = p.at(Px(60), Px(250));
  return r > 170 && g > 90 && g < 170 && b < 80;
};

const isStrip = ([r, g, b]) => Math.abs(r - 140) <= 14 && Math.abs(g - 140) <= 14 && Math.abs(b - 100) <= 14;
// The strip, the dark backing of the feedback pegs (40, 40, 60), or a blend
// of the two where the backing's edge falls inside a screen pixel.
function isGround(c) {
  if (isStrip(c)) return true;
  const t = (c[0] - 40) / 100;
  return t > -0.1 && t < 1.1 && Math.abs(c[1] - c[0]) <= 10 && Math.abs(c[2] - (60 + 40 * t)) <= 10;
}
const isDark = ([r, g, b]) => r + g + b < 180;
const isBright = ([r, g, b]) => r > 200 && g > 200 && b > 200;

function stripMarks(p) {
  let count = 0;
  for (let y = Px(214); y <= Px(266); ++y) {
    for (let x = 0; x < p.width; ++x) count += !isGround(p.at(x, y));
  }
  return count;
}

// White "Drawn by" text of a worn piece: position 0 (hat) 30, 1 (top) 86,
// 2 (trousers) 140, 3 (shoes) 170, left of the character panel.
function credited(p, position) {
  const y0 = [30, 86, 140, 170][position];
  let bright = 0;
  for (let y = Px(y0 - 4); y <= Px(y0 + 4); ++y) {
    for (let x = Px(36); x <= Px(72); ++x) bright += isBright(p.at(x, y));
  }
  return bright > 12;
}
const credits = (p) => [0, 1, 2, 3].filter((i) => credited(p, i)).length;

// Runs of columns with a mark (neither strip nor backing) within 5 virtual
// pixels of a peg row's centre line.
function blobs(p, y) {
  const out = [];
  for (let x = 0; x < p.width; ++x) {
    let mark = false;
    for (let yy = y - Px(5); yy <= y + Px(5) && !mark; ++yy) mark = !isGround(p.at(x, yy));
    if (!mark) continue;
    if (out.length && x - out[out.length - 1][1] <= 3) out[out.length - 1][1] = x;
    else out.push([x, x]);
  }
  return out;
}

// The newest column's feedback pegs, the rightmost marks of the four peg
// rows (y 212 + 16 k): a dark ticked block is an exact peg, a white ball a
// kind peg, a grey ring a miss. Null when a row has no mark.
function readFeedback(p) {
  let exact = 0, kind = 0;
  for (let k = 0; k < 4; ++k) {
    const y = Px(212 + 16 * k);
    const b = blobs(p, y);
    if (!b.length) return null;
    const [x0, x1] = b[b.length - 1];
    let dark = 0, bright = 0, all = 0;
    for (let yy = y - Px(5); yy <= y + Px(5); ++yy) {
      for (let x = x0; x <= x1; ++x) {
        const c = p.at(x, yy);
        if (isGround(c)) continue;
        ++all;
        dark += isDark(c);
        bright += isBright(c);
      }
    }
    if (bright > dark) ++kind;
    else if (bright * 6 >= all) ++exact;
  }
  return { exact, kind };
}

// --- the rules ------------------------------------------------------------

// Exact and kind pegs of a guess against a code: exact by position; exact
// plus kind is the sum over the kinds of the smaller count.
function score(code, guess) {
  let exact = 0, common = 0;
  for (let i = 0; i < 4; ++i) exact += code[i] === guess[i];
  for (let k = 1; k <= 9; ++k) {
    common += Math.min(code.filter((v) => v === k).length, guess.filter((v) => v === k).length);
  }
  return { exact, kind: common - exact };
}

function allCodes() {
  const out = [];
  for (let a = 1; a <= 9; ++a)
    for (let b = 1; b <= 9; ++b)
      for (let c = 1; c <= 9; ++c)
        for (let d = 1; d <= 9; ++d) out.push([a, b, c, d]);
  return out;
}

// The state text after won or lost games at medium (difficulty 2), in the
// order played, on a fresh start: settings (sound on, control size 64 x 64,
// 10 rows; checksum 5 + 10 x 64 + 11 x 64 + 12 x 10 = 1469), no badges,
// then per difficulty ten best and ten last scores, each pair weighted
// (place + 4) for the best and (difficulty - 1 + place + 3) for the last
// list, and their sum.
function stateAfterGames(scores) {
  const zeros = (n) => '0|'.repeat(n);
  const head = '0|0|0|0|0|1|0|0|0|0|64|64|10|' + zeros(12) + '1469|' + zeros(9) + zeros(21);
  const best = [...scores].sort((a, b) => b - a).concat(Array(10).fill(0)).slice(0, 10);
  const last = [...scores].reverse().concat(Array(10).fill(0)).slice(0, 10);
  let sum = 0, block = '';
  for (let i = 0; i < 10; ++i) {
    block += `${best[i]}|${last[i]}|`;
    sum += (i + 4) * best[i] + (1 + i + 3) * last[i];
  }
  return head + block + `${sum}|` + zeros(21);
}

// --- playing --------------------------------------------------------------

// Difficulty buttons of the portrait menu (virtual 108, 216 + 96 k) and the
// pad's pegs (origin 120, 300; 60 apart): kind n is button n - 1, row by row.
const difficulty = (k) => [Px(108), Px(216 + 96 * (k - 1))];
const pegOfKind = (n) => [Px(120 + 60 * ((n - 1) % 3)), Px(300 + 60 * Math.floor((n - 1) / 3))];
const click = (page, x, y) => page.mouse.click(x, y);

const shared = sharedBrowser(before, after);
const untilTitle = (page) => untilMenu(page, showsMenu);

// Enters a guess peg by peg, each click checked by its piece's credit; then
// waits for the reveal to end. Returns the feedback, or null when the game
// is over (the overlay shades the character panel).
async function enterGuess(page, guess) {
  for (let i = 0; i < 4; ++i) {
    await click(page, ...pegOfKind(guess[i]));
    assert.ok(await waitFor(5, async () => credited(await look(page), i)),
      `peg ${guess[i]} at position ${i} was not placed by its click`);
  }
  assert.ok(await waitFor(15, async () => credits(await look(page)) === 0), 'the reveal did not end');
  if (!showsPlay(await look(page))) return null;
  const p = await settled(page);
  assert.ok(p, 'the strip did not come to rest');
  const feedback = readFeedback(p);
  assert.ok(feedback, 'no feedback pegs in the strip');
  return feedback;
}

// Plays a game at medium from the title menu, each guess the first code that
// fits all the feedback read so far (after 1122 this finds any of the 6,561
// codes within 11 guesses, one below the 12 allowed), until it is won;
// returns the number of guesses used. `beforeMenu` runs once the game is over, before the menu
// comes back.
async function winGame(page, beforeMenu = async () => {}) {
  await click(page, ...difficulty(2));
  assert.ok(await waitFor(10, async () => showsGame(await look(page))), 'a click on medium started no game');
  assert.ok(await settled(page), 'the game screen did not come to rest');
  assert.equal(stripMarks(await look(page)), 0, 'the strip starts empty');
  let left = allCodes();
  for (let row = 1; row <= 12; ++row) {
    assert.ok(left.length > 0, 'no code fits the feedback read');
    const guess = row === 1 ? [1, 1, 2, 2] : left[0];
    const feedback = await enterGuess(page, guess);
    if (!feedback) {
      await beforeMenu();
      return row;
    }
    assert.ok(feedback.exact < 4, `feedback ${JSON.stringify(feedback)} but the game goes on`);
    left = left.filter((c) => {
      const s = score(c, guess);
      return s.exact === feedback.exact && s.kind === feedback.kind;
    });
  }
  assert.fail('not solved in 12 guesses');
}

const storedState = (page) => page.evaluate((key) => localStorage.getItem(key), stateKey);

// The score lists of the menu (the right-hand panel).
function sameLists(a, b) {
  for (let y = Px(60); y < Px(430); ++y) {
    for (let x = Px(225); x < a.width; ++x) {
      if (!a.near(x, y, b.at(x, y), 2)) return false;
    }
  }
  return true;
}

// The menu a page shows on loading with `state` stored.
async function menuShowing(state) {
  const { page } = await openGame(shared.chromium.browser, shared.server.url, portrait);
  await untilTitle(page);
  await page.evaluate((key, text) => localStorage.setItem(key, text), stateKey, state);
  await page.reload({ waitUntil: 'load' });
  const menu = await untilTitle(page);
  await page.browserContext().close();
  return menu;
}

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

test('a won mouse game: its score is stored, and shown in the lists after a reload',
  { timeout: 240000 }, async () => {
    const { page, log } = await openGame(shared.chromium.browser, shared.server.url, portrait);
    const empty = await untilTitle(page);
    // Sound: OpenAL over Web Audio, made at the first sound, after the first
    // click (the start does not wait for an AudioContext that could not play
    // yet); after a second with nothing to play it is suspended, and the
    // next sound wakes it.
    const audio = () => page.evaluate(() => (typeof AL !== 'undefined' && AL.currentCtx
      ? AL.currentCtx.audioCtx.state : 'no OpenAL context'));
    assert.equal(await audio(), 'no OpenAL context', 'no AudioContext before the first click');
    const guesses = await winGame(page);
    assert.notEqual(await audio(), 'no OpenAL context', 'no AudioContext after the first click');
    await untilTitle(page);
    assert.ok(await waitFor(10, async () => (await audio()) === 'suspended'), `still sound: ${await audio()}`);
    await click(page, Px(195), Px(439));  // the studio logo: its sound, and the credits
    assert.ok(await waitFor(5, async () => (await audio()) === 'running'), `the next sound: ${await audio()}`);
    // The open box redraws only its lines over a kept picture of the rest,
    // which WebGL must accept.
    assert.ok(await waitUpdates(page, 60), 'the credits stopped updating');
    assert.deepEqual(log.messages.filter((m) => /GL_INVALID/.test(m.text)).map((m) => m.text), [],
      'WebGL refused a call');
    await click(page, Px(100), Px(100));  // closes the credits
    await untilTitle(page);
    const won = (13 - guesses) ** 2;
    const expected = stateAfterGames([won]);
    assert.equal(await storedState(page), expected, `stored after a win in ${guesses} guesses`);

    const beforeReload = log.messages.length;
    await page.reload({ waitUntil: 'load' });
    const shown = await untilTitle(page);
    assert.ok(log.messages.slice(beforeReload).some((m) => m.text === 'Highscore 1 Loaded'),
      `no "Highscore 1 Loaded" after the reload: ${JSON.stringify(log.messages.map((m) => m.text))}`);
    assert.equal(await storedState(page), expected, 'stored after the reload');
    // The lists show what a page loaded with the expected state shows, and
    // not the empty lists of the first visit.
    assert.ok(!sameLists(shown, empty), 'the lists after the reload are the empty ones');
    assert.ok(sameLists(shown, await menuShowing(expected)), `the lists do not show ${won}`);
    assert.deepEqual(consoleErrors(log), []);
    await page.browserContext().close();
  });

test('two tabs each win a game, the second closed right after it: both games are kept',
  { timeout: 300000 }, async () => {
    const context = await shared.chromium.browser.createBrowserContext();
    // Both tabs are open, and have read the storage, before either plays.
    const first = await openGame(shared.chromium.browser, shared.server.url, portrait, context);
    const second = await openGame(shared.chromium.browser, shared.server.url, portrait, context);
    await first.page.bringToFront();
    await untilTitle(first.page);
    const firstScore = (13 - await winGame(first.page)) ** 2;
    await untilTitle(first.page);
    assert.equal(await storedState(first.page), stateAfterGames([firstScore]));

    // The second tab: F10 turns on the debug output, under which each save
    // prints the state text it writes; the tab is closed as soon as the
    // game's save has printed, before the menu is back on the screen.
    await second.page.bringToFront();
    await untilTitle(second.page);
    let saved = null;
    const savedPrinted = new Promise((resolve) => { saved = resolve; });
    second.page.on('console', (m) => { if (/^\d+\|/.test(m.text())) saved(); });
    const secondGuesses = await winGame(second.page, async () => {
      await second.page.keyboard.press('F10');
    });
    await savedPrinted;
    await second.page.close();
    const secondScore = (13 - secondGuesses) ** 2;

    const again = await openGame(shared.chromium.browser, shared.server.url, portrait, context);
    const shown = await untilTitle(again.page);
    const expected = stateAfterGames([firstScore, secondScore]);
    assert.equal(await storedState(again.page), expected, `won ${firstScore} and then ${secondScore}`);
    assert.ok(sameLists(shown, await menuShowing(expected)), 'the reopened tab does not show both games');
    for (const { log } of [first, second, again]) assert.deepEqual(consoleErrors(log), []);
    await context.close();
  });

test('scores stored by the IndexedDB layout of earlier versions are read once', { timeout: 120000 }, async () => {
  const { page, log } = await openGame(shared.chromium.browser, shared.server.url, portrait);
  await untilTitle(page);
  // The earlier layout: the file .gorvanstate in Emscripten's IDBFS mounted
  // on /save, written by IDBFS itself; localStorage as before any version
  // that uses it.
  const writeOld = (text) => page.evaluate((t) => new Promise((resolve, reject) => {
    const FS = Module.FS;
    FS.chdir('/');
    FS.mount(FS.filesystems.IDBFS, {}, '/save');
    FS.writeFile('/save/.gorvanstate', t);
    FS.syncfs(false, (err) => {
      FS.unmount('/save');
      FS.chdir('/save');
      if (err) reject(String(err));
      else resolve();
    });
  }), text);
  const old = stateAfterGames([81, 25]);
  await writeOld(old);
  // The page stores its state as it goes (on leaving, too): the next page
  // starts without it.
  const fresh = await page.evaluateOnNewDocument(() => localStorage.clear());
  await page.reload({ waitUntil: 'load' });
  await page.removeScriptToEvaluateOnNewDocument(fresh.identifier);
  const shown = await untilTitle(page);
  assert.equal(await storedState(page), old, 'the earlier scores were not taken over');
  assert.ok(sameLists(shown, await menuShowing(old)), 'the earlier scores are not shown');

  // Read once: what the old layout holds later is not read again.
  await writeOld(stateAfterGames([4]));
  await page.reload({ waitUntil: 'load' });
  await untilTitle(page);
  assert.equal(await storedState(page), old, 'the earlier layout was read again');
  assert.deepEqual(consoleErrors(log), []);
  await page.browserContext().close();
});

test('a write the browser refuses is reported and leaves the stored scores alone', { timeout: 120000 }, async () => {
  const { page, log } = await openGame(shared.chromium.browser, shared.server.url, portrait);
  await untilTitle(page);
  const kept = stateAfterGames([100]);
  await page.evaluate((key, text) => localStorage.setItem(key, text), stateKey, kept);
  // Storage full from now on.
  await page.evaluate(() => {
    Storage.prototype.setItem = function () {
      throw new DOMException('the storage is full', 'QuotaExceededError');
    };
  });
  const stored = await page.evaluate(() => window.zorbelStoredCount || 0);
  // Hiding the page saves.
  const other = await page.browserContext().newPage();
  await other.bringToFront();
  const reported = () => consoleErrors(log).filter((t) => t.startsWith('Zorbel: the scores could not be stored: '));
  assert.ok(await waitFor(10, () => reported().length === 1), `no report: ${JSON.stringify(consoleErrors(log))}`);
  assert.equal(await page.evaluate(() => window.zorbelStoredCount || 0), stored, 'a refused write counted as stored');
  assert.equal(await storedState(page), kept);
  assert.equal(consoleErrors(log).length, 1, JSON.stringify(consoleErrors(log)));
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
  const status = (page) => page.evaluate(() => ({
    text: document.getElementById('message').textContent,
    visible: getComputedStyle(document.getElementById('status')).display !== 'none',
    program: !!document.querySelector('script[src="zorbel.js"]'),
  }));
  for (const c of cases) {
    const page = await shared.chromium.browser.newPage();
    await page.evaluateOnNewDocument(c.take);
    await page.goto(shared.server.url, { waitUntil: 'load' });
    // The message is shown at once when the page's script runs. Without
    // WebAssembly nothing is downloaded; without WebGL the downloads have
    // already begun (they do not wait for the page's probe), and the
    // program, once it runs, keeps the same message.
    const shown = await status(page);
    assert.ok(shown.visible && shown.text.startsWith(`Zorbel needs ${c.what}`), `${c.what}: ${JSON.stringify(shown)}`);
    if (c.what === 'WebAssembly') assert.equal(shown.program, false, 'the program is not loaded');
    await sleep(2000);
    assert.deepEqual(await status(page), shown, `${c.what}: the message stays`);
    await page.close();
  }
});
