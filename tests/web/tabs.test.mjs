// Two tabs of the web build in one headless Chromium profile each win a
// game, the second closed right after its game's save: both games are kept,
// and a tab opened later shows both.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { consoleErrors, openGame, sharedBrowser } from './harness.mjs';
import {
  menuShowing, portrait, sameLists, stateAfterGames, storedState, untilTitle, winGame,
} from './play.mjs';

const shared = sharedBrowser(before, after);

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
    assert.ok(sameLists(shown, await menuShowing(shared, expected)), 'the reopened tab does not show both games');
    for (const { log } of [first, second, again]) assert.deepEqual(consoleErrors(log), []);
    await context.close();
  });
