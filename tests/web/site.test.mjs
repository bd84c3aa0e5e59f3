// The web site as a player's browser meets it: only the art the canvas
// needs is downloaded before the first frame, another art scale arrives
// when the canvas grows into it, a second visit starts and plays from the
// service worker's copy with the server gone, and the browser finds nothing
// that keeps it from installing the page as an app.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  consoleErrors, look, openGame, settled, sharedBrowser, startServer, untilMenu, waitFor, waitUpdates,
} from './harness.mjs';

const shared = sharedBrowser(before, after);

// 480 by 640 device pixels: the game draws at art scale 2.
const portraitView = { width: 480, height: 640, deviceScaleFactor: 1 };

// The title menu at any canvas size: the blue of its top left corner.
const showsMenu = (p) => p.near(3, 3, [0, 0, 80], 6);

// The files the page fetched (their names, without the server's address).
async function fetched(page) {
  return page.evaluate(() => performance.getEntriesByType('resource').map((e) => ({
    name: new URL(e.name).pathname.slice(1), bytes: e.encodedBodySize, start: e.startTime,
  })));
}

test('the first frame waits only for the data of its own art scale; a larger canvas fetches its own',
  { timeout: 180000 }, async () => {
    const { page, log } = await openGame(shared.chromium.browser, shared.server.url, portraitView);
    await untilMenu(page, showsMenu);
    const started = await page.evaluate(() => window.zorbelStarted);
    const byMenu = await fetched(page);
    const names = byMenu.filter((f) => f.start < started).map((f) => f.name);
    // The loader's package is fetched beside its script, which takes those
    // bytes instead of asking for them once more. (Seen as the menu shows:
    // the offline copy fetches every package again later.)
    assert.deepEqual(byMenu.map((f) => f.name).filter((n) => n.startsWith('data-loading-')).sort(),
      ['data-loading-2.data', 'data-loading-2.js'], 'the loader\'s package, each file once');
    for (const name of ['zorbel.js', 'zorbel.wasm', 'data-common.data', 'data-2.data']) {
      assert.ok(names.includes(name), `${name} before the first frame`);
    }
    for (const name of ['data-loading-2.data', 'data-later-2.data']) {
      assert.ok(!names.includes(name), `${name} comes after the first frame`);
    }
    assert.deepEqual(names.filter((n) => n.startsWith('data-locale-')), [],
      'an English page starts without translations');
    const all = () => fetched(page).then((files) => files.map((f) => f.name));
    for (const name of ['data-loading-2.data', 'data-later-2.data']) {
      assert.ok(await waitFor(60, async () => (await all()).includes(name)), `${name} was never fetched`);
    }
    assert.ok(await waitFor(60, async () => (await all()).includes('data-locale-de.data')),
      'the translations for the language page never came');
    for (const name of ['data-1.data', 'data-4.data', 'data-loading-4.data', 'data-later-4.data']) {
      assert.ok(!(await all()).includes(name), `no ${name}`);
    }

    // 640 by 480 at ratio 2 is a canvas of 1280 by 960: art scale 4.
    await page.setViewport({ width: 640, height: 480, deviceScaleFactor: 2 });
    for (const name of ['data-4.data', 'data-loading-4.data']) {
      assert.ok(await waitFor(60, async () => (await all()).includes(name)), `${name} was never fetched`);
    }
    assert.ok(await waitFor(60, () => page.evaluate(() => document.getElementById('canvas').width === 1280)),
      'the canvas never took its new size');
    assert.ok(await waitFor(60, async () => (await all()).includes('data-later-4.data')),
      'the scale 4 art read only when drawn was never fetched');
    await untilMenu(page, showsMenu);
    assert.ok(!(await all()).includes('data-1.data'), 'no scale 1 data');
    assert.deepEqual(consoleErrors(log), []);
    await page.browserContext().close();
  });

// Opens the game in a context of its own with its request for the loader's
// art at art scale 2 handed to `handle` (the others go through; the service
// worker is left out so that the page sees every request). Returns the page;
// the caller closes its context.
async function openWithLoaderArt(handle) {
  const { page } = await openGame(shared.chromium.browser, shared.server.url, portraitView, null, async (p) => {
    await p.setBypassServiceWorker(true);
    await p.setRequestInterception(true);
    p.on('request', (request) => {
      if (request.url().endsWith('/data-loading-2.data')) handle(request);
      else request.continue();
    });
  });
  return page;
}

test('the loading screen waits for the art that comes after the first frame', { timeout: 180000 }, async () => {
  // The menu of a start whose art came at once.
  const first = await openGame(shared.chromium.browser, shared.server.url, portraitView);
  await untilMenu(first.page, showsMenu);
  const reference = await settled(first.page);
  await first.page.browserContext().close();
  assert.ok(reference, 'the menu never stood still');

  // The same start with the loader's art held back.
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  const page = await openWithLoaderArt((request) => held.then(() => request.continue()));
  try {
    assert.ok(await waitFor(60, () => page.evaluate(() => !!window.zorbelStarted)), 'no first frame');
    assert.ok(await waitUpdates(page, 60, 30), 'the game stopped updating');
    assert.ok((await look(page)).near(3, 3, [40, 40, 80], 6), 'the loading screen, long after its 26 updates');
    release();
    await untilMenu(page, showsMenu);
    const menu = await settled(page);
    assert.ok(menu && menu.rgba.equals(reference.rgba), 'the menu is not the one drawn with every sheet');
  } finally {
    release();
    await page.browserContext().close();
  }
});

test('the loader\'s art that cannot be fetched is named instead of waited for', { timeout: 120000 }, async () => {
  const page = await openWithLoaderArt((request) => request.abort('failed'));
  try {
    const told = await waitFor(30, () => page.evaluate(() => {
      const text = document.getElementById('message').textContent;
      const shown = getComputedStyle(document.getElementById('status')).display !== 'none';
      return shown && text.startsWith('Zorbel could not be downloaded (data-loading-2.data)') ? text : null;
    }));
    assert.ok(told, 'no message named the missing package');
  } finally {
    await page.browserContext().close();
  }
});

test('a second visit starts from the page\'s own copy with the server gone', { timeout: 180000 }, async () => {
  const server = await startServer();
  // The game's update count when the page registers its service worker
  // (-1: before the program runs).
  const { page } = await openGame(shared.chromium.browser, server.url, portraitView, null,
    (p) => p.evaluateOnNewDocument(() => {
      const container = navigator.serviceWorker;
      const register = container.register.bind(container);
      container.register = (...args) => {
        try {
          window.registeredAt = Module._zorbel_updates();
        } catch (e) {
          window.registeredAt = -1;
        }
        return register(...args);
      };
    }));
  try {
    await untilMenu(page, showsMenu);
    assert.ok(await waitFor(60, () => page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      return !!registration && !!registration.active && registration.active.state === 'activated';
    })), 'no service worker took over');
    // Its install downloads the shell again: not while the game starts (the
    // loader's 26 updates and the menu's 32-update slide-in).
    const at = await page.evaluate(() => window.registeredAt);
    assert.ok(at >= 58, `the service worker was registered at update ${at}, before the menu was fully shown`);
    for (const name of ['data-2.data', 'data-loading-2.data']) {
      assert.ok(await waitFor(60, () => page.evaluate(async (n) => !!(await caches.match(n)), name)),
        `${name} of the first visit was not kept`);
    }
    await server.close();
    await page.reload({ waitUntil: 'load' });
    await untilMenu(page, showsMenu);
    // The menu answers: Enter starts a game (the history strip's colour).
    await page.keyboard.press('Enter');
    assert.ok(await waitFor(30, async () => (await look(page)).near(11, 349, [140, 140, 100], 8)),
      'no game started offline');
  } finally {
    await page.browserContext().close();
    await server.close().catch(() => {});
  }
});

test('the page is installable: its manifest names the game and its icons', { timeout: 120000 }, async () => {
  const context = shared.chromium.browser.defaultBrowserContext();
  const { page } = await openGame(shared.chromium.browser, shared.server.url, portraitView, context);
  try {
    await untilMenu(page, showsMenu);
    const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
    assert.equal(manifest.name, 'Zorbel');
    for (const icon of manifest.icons) {
      const size = await page.evaluate(async (src) => {
        const image = new Image();
        image.src = src;
        await image.decode();
        return `${image.naturalWidth}x${image.naturalHeight}`;
      }, icon.src);
      assert.equal(size, icon.sizes, icon.src);
    }
    const cdp = await page.createCDPSession();
    const result = await waitFor(30, async () => {
      const r = await cdp.send('Page.getInstallabilityErrors');
      return r.installabilityErrors.length === 0 ? r : null;
    });
    assert.ok(result, JSON.stringify((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors));
  } finally {
    await page.close();
  }
});
