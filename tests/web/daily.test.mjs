// The daily code in the browser build: the same code for the same date as the
// desktop (the page's read-only hook Module._zorbel_daily_code, against codes
// worked out by hand from the mixing rule in game/daily.h), and a daily won
// by keys with the date fixed by the page's address, whose share text the
// page puts on its clipboard (read back with the clipboard permissions
// granted): the feedback only, no guess and no code.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  consoleErrors, look, openGame, settled, sharedBrowser, sleep, waitFor, waitUpdates,
} from './harness.mjs';
import { portrait, showsGame, showsMenu, untilTitle } from './play.mjs';


const shared = sharedBrowser(before, after);

test('the daily code of a date is the one worked out by hand', { timeout: 120000 }, async () => {
  const { page, log } = await openGame(shared.chromium.browser, shared.server.url, portrait);
  try {
    await untilTitle(page);
    const cases = [
      [20261212, 4188], [20240229, 7219], [20310704, 7684], [19991231, 7695], [20261213, 9555],
      [20261214, 1266], [20260230, 0],
    ];
    for (const [date, code] of cases) {
      assert.equal(await page.evaluate((d) => Module._zorbel_daily_code(d), date), code, `daily code of ${date}`);
    }
    assert.deepEqual(consoleErrors(log), []);
  } finally {
    await page.browserContext().close();
  }
});

test('a won daily puts its share text on the page\'s clipboard', { timeout: 180000 }, async () => {
  const context = await shared.chromium.browser.createBrowserContext();
  await context.overridePermissions(shared.server.url,
    ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  const url = `${shared.server.url}?today=2026-12-13`;
  const { page, log } = await openGame(shared.chromium.browser, url, portrait, context);
  try {
    await untilTitle(page);
    // The clipboard, not a share sheet, in this test.
    await page.evaluate(() => {
      Module.noShareSheet = true;
      window.copied = [];
      Module.onTextCopied = (text) => window.copied.push(text);
    });
    await page.keyboard.press('d');
    assert.ok(await waitFor(10, async () => showsGame(await look(page))), 'D did not start the daily');
    assert.ok(await settled(page), 'the daily never stood still');
    // The code of 2026-12-13 is 9 5 5 5: four misses, then the code.
    for (const row of ['1234', '9555']) {
      for (const digit of row) {
        await page.keyboard.press(digit);
        await waitUpdates(page, 2);
      }
      assert.ok(await waitUpdates(page, 150, 20), 'the game stopped updating');
    }
    await sleep(500);
    await untilTitle(page);
    await page.keyboard.press('d');
    assert.ok(await waitFor(10, async () => !showsMenu(await look(page))), 'D did not open today\'s result');
    await page.keyboard.press('c');
    assert.ok(await waitFor(10, () => page.evaluate(() => window.copied.length > 0)), 'nothing was copied');
    const want = 'Zorbel daily 2026-12-13 2/12\n\u2B1C\u2B1C\u2B1C\u2B1C\n'
      + '\u{1F7E9}\u{1F7E9}\u{1F7E9}\u{1F7E9}';
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), want);
    assert.deepEqual(consoleErrors(log), []);
  } finally {
    await context.close();
  }
});
