// The browser build speaks the browser's language: a page whose browser
// asks for French (navigator.languages "fr-FR", "fr") sets its own language
// to French, shows its own texts in French, and the game draws its title
// menu in French (the easy button's word is not the English art's), while
// an English browser gets the English menu.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { consoleErrors, sharedBrowser } from './harness.mjs';
import { Px, portrait, untilTitle } from './play.mjs';


const shared = sharedBrowser(before, after);

// The page opened by a browser whose languages are `languages`.
async function openIn(languages) {
  const context = await shared.chromium.browser.createBrowserContext();
  const page = await context.newPage();
  const log = { messages: [], errors: [] };
  page.on('console', (m) => log.messages.push({ type: m.type(), text: m.text() }));
  page.on('pageerror', (e) => log.errors.push(String(e)));
  page.on('response', (r) => { if (r.status() >= 400) log.errors.push(`${r.status()} ${r.url()}`); });
  await page.evaluateOnNewDocument((list) => {
    Object.defineProperty(navigator, 'languages', { get: () => list });
    Object.defineProperty(navigator, 'language', { get: () => list[0] });
  }, languages);
  await page.setViewport(portrait);
  await page.goto(shared.server.url, { waitUntil: 'load' });
  return { page, log };
}

// The easy button's word: virtual (100, 192), 60 by 14 around it.
function easyWord(p) {
  const out = [];
  for (let y = Px(185); y < Px(199); ++y) for (let x = Px(78); x < Px(138); ++x) out.push(p.at(x, y).join(','));
  return out;
}

test('a French browser gets the page and the game in French', { timeout: 180000 }, async () => {
  const english = await openIn(['en-US', 'en']);
  const french = await openIn(['fr-FR', 'fr']);
  try {
    const englishMenu = await untilTitle(english.page);
    const frenchMenu = await untilTitle(french.page);

    assert.equal(await english.page.evaluate(() => document.documentElement.lang), 'en');
    assert.equal(await french.page.evaluate(() => document.documentElement.lang), 'fr');
    // The page's own text, as the French translation file has it.
    const loading = await french.page.evaluate(() => document.getElementById('message').textContent);
    assert.equal(loading, 'Chargement de Zorbel…');
    // The game's catalogue: French is language 4 (en cs de es fr ...).
    assert.equal(await english.page.evaluate(() => Module._zorbel_language()), 0);
    assert.equal(await french.page.evaluate(() => Module._zorbel_language()), 4);
    // And what it draws.
    const a = easyWord(englishMenu), b = easyWord(frenchMenu);
    const differing = a.filter((v, i) => v !== b[i]).length;
    assert.ok(differing > a.length / 10, `the easy button's word differs (${differing} of ${a.length} pixels)`);

    assert.deepEqual(consoleErrors(english.log), []);
    assert.deepEqual(consoleErrors(french.log), []);
  } finally {
    await english.page.browserContext().close();
    await french.page.browserContext().close();
  }
});
