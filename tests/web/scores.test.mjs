// The web build's stored scores in headless Chromium: a won mouse game whose
// score is stored and shown again after a reload (with the sound's
// AudioContext made at the first click and suspended when silent), scores
// stored by the earlier IndexedDB layout, and a write the browser refuses.
// (Two tabs that both keep their games: tabs.test.mjs.)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { consoleErrors, openGame, sharedBrowser, waitFor, waitUpdates } from './harness.mjs';
import {
  Px, click, menuShowing, portrait, sameLists, stateAfterGames, stateKey, storedState, untilTitle, winGame,
} from './play.mjs';

const shared = sharedBrowser(before, after);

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
    assert.ok(sameLists(shown, await menuShowing(shared, expected)), `the lists do not show ${won}`);
    assert.deepEqual(consoleErrors(log), []);
    await page.browserContext().close();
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
  assert.ok(sameLists(shown, await menuShowing(shared, old)), 'the earlier scores are not shown');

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
