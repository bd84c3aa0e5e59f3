// What the web build's screens show and how a test plays them, shared by
// the browser tests: pixels of the title menu, the game screen, the pause
// panel and the strip's feedback pegs; the rules (a guess's score, every
// code, the state text after won games); and a game won with the mouse.
//
// The tests wait for conditions: the game's update count (the page's
// read-only hook Module._zorbel_updates()) and pixels of the screen. Every
// click and tap is made once, when what it aims at stands still; a press
// the game does not take is a fault, never retried.
//
// The portrait viewport is 480 by 640 CSS pixels at device pixel ratio 1, so
// the game shows its 360 by 480 virtual pixels at 4/3, as on the desktop.
import assert from 'node:assert/strict';
import { look, openGame, settled, untilMenu, waitFor } from './harness.mjs';

export const portrait = { width: 480, height: 640, deviceScaleFactor: 1 };
export const Px = (v) => Math.round((v * 4) / 3);
export const stateKey = 'zorbel:.gorvanstate';

// --- what the screen shows ------------------------------------------------

// The title menu: blue background in the top left corner and the translucent
// side panel between the two score lists.
export const showsMenu = (p) => p.near(Px(3), Px(3), [0, 0, 80], 6) && p.near(Px(224), Px(235), [0, 0, 48], 8);
// The game screen: the history strip's colour at its left end.
export const showsGame = (p) => p.near(Px(8), Px(262), [140, 140, 100], 8);
// The character panel's light grey in its top right corner, shaded over
// once the game is over.
export const showsPlay = (p) => p.near(Px(352), Px(10), [180, 180, 200], 8);
// The pause panel's orange body over the strip's left end.
export const showsPause = (p) => {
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
export function credited(p, position) {
  const y0 = [30, 86, 140, 170][position];
  let bright = 0;
  for (let y = Px(y0 - 4); y <= Px(y0 + 4); ++y) {
    for (let x = Px(36); x <= Px(72); ++x) bright += isBright(p.at(x, y));
  }
  return bright > 12;
}
export const credits = (p) => [0, 1, 2, 3].filter((i) => credited(p, i)).length;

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
export function readFeedback(p) {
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
export function stateAfterGames(scores) {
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
export const difficulty = (k) => [Px(108), Px(216 + 96 * (k - 1))];
export const pegOfKind = (n) => [Px(120 + 60 * ((n - 1) % 3)), Px(300 + 60 * Math.floor((n - 1) / 3))];
export const click = (page, x, y) => page.mouse.click(x, y);

export const untilTitle = (page) => untilMenu(page, showsMenu);

// Enters a guess peg by peg, each click checked by its piece's credit; then
// waits for the reveal to end. Returns the feedback, or null when the game
// is over (the overlay shades the character panel).
export async function enterGuess(page, guess) {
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
export async function winGame(page, beforeMenu = async () => {}) {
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

export const storedState = (page) => page.evaluate((key) => localStorage.getItem(key), stateKey);

// The score lists of the menu (the right-hand panel).
export function sameLists(a, b) {
  for (let y = Px(60); y < Px(430); ++y) {
    for (let x = Px(225); x < a.width; ++x) {
      if (!a.near(x, y, b.at(x, y), 2)) return false;
    }
  }
  return true;
}

// The menu a page shows on loading with `state` stored (in a page of the
// shared browser, sharedBrowser() of the harness).
export async function menuShowing(shared, state) {
  const { page } = await openGame(shared.chromium.browser, shared.server.url, portrait);
  await untilTitle(page);
  await page.evaluate((key, text) => localStorage.setItem(key, text), stateKey, state);
  await page.reload({ waitUntil: 'load' });
  const menu = await untilTitle(page);
  await page.browserContext().close();
  return menu;
}
