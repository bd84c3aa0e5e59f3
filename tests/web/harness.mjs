// What the browser tests share: a static server for the web build on this
// machine, headless Chromium (the system's, driven by puppeteer-core) with a
// fresh profile, the page's console, waiting for conditions (the game's
// update count, pixels of screenshots).
//
// Every file Chromium writes (its profile and its own temporary files) goes
// into one folder under the temporary folder ($TMPDIR), removed when the
// browser is closed or, failing that, when the test process exits.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const siteDir = process.env.ZORBEL_WEB_SITE || path.resolve(here, '../../build-web/site');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// Serves the site folder on 127.0.0.1 at a free port.
export async function startServer(dir = siteDir) {
  const server = http.createServer((req, res) => {
    let name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(dir, path.normalize(name));
    if (!file.startsWith(dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                         'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const url = `http://127.0.0.1:${server.address().port}/`;
  return {
    url,
    close: () => new Promise((resolve) => {
      server.close(resolve);
      server.closeAllConnections();
    }),
  };
}

export const chromiumFlags = [
  '--headless', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--no-first-run', '--disable-quic', '--autoplay-policy=user-gesture-required',
];

// Chromium with a folder of its own for its profile and temporary files,
// removed by close().
export async function launchBrowser() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zorbel-web-'));
  const remove = () => fs.rmSync(folder, { recursive: true, force: true });
  process.on('exit', remove);
  const profile = path.join(folder, 'profile');
  const tmp = path.join(folder, 'tmp');
  fs.mkdirSync(tmp);
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: chromiumFlags,
    env: { ...process.env, TMPDIR: tmp },
    protocolTimeout: 120000,
  });
  return {
    browser,
    async close() {
      try {
        await browser.close();
      } finally {
        remove();
        process.off('exit', remove);
      }
    },
  };
}

// A page of the game with its console captured; `view` is the viewport.
// Each page gets a browser context of its own, so its storage starts empty
// (close it with page.browserContext().close()), unless `context` names
// the one to open it in (another tab of the same browser window).
// `prepare(page)`, when given, runs before the page navigates (scripts to
// run in it first, requests to intercept).
export async function openGame(browser, url, view, context = null, prepare = null) {
  context = context || await browser.createBrowserContext();
  const page = await context.newPage();
  if (prepare) await prepare(page);
  const log = { messages: [], errors: [] };
  page.on('console', (m) => log.messages.push({ type: m.type(), text: m.text() }));
  page.on('pageerror', (e) => log.errors.push(String(e)));
  page.on('requestfailed', (r) => log.errors.push(`request failed: ${r.url()}`));
  page.on('response', (r) => { if (r.status() >= 400) log.errors.push(`${r.status()} ${r.url()}`); });
  await page.setViewport(view);
  await page.goto(url, { waitUntil: 'load' });
  return { page, log };
}

export function consoleErrors(log) {
  return log.messages.filter((m) => m.type === 'error').map((m) => m.text).concat(log.errors);
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Polls `check` until it gives a true value or `seconds` have passed;
// returns its last value.
export async function waitFor(seconds, check) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) return value;
    await sleep(100);
  }
}

// --- pixels of a screenshot --------------------------------------------

// Decodes a PNG of 8-bit RGB or RGBA without interlacing (what Chromium
// writes) to { width, height, rgba }.
export function decodePng(buf) {
  let pos = 8, width = 0, height = 0, type = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const kind = buf.toString('latin1', pos + 4, pos + 8);
    const body = buf.subarray(pos + 8, pos + 8 + len);
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error('unsupported PNG');
      type = body[9];
    } else if (kind === 'IDAT') {
      idat.push(body);
    }
    pos += 12 + len;
  }
  const channels = type === 6 ? 4 : type === 2 ? 3 : 0;
  if (!channels) throw new Error(`unsupported PNG colour type ${type}`);
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0;
      const b = prev[i];
      const c = i >= channels ? prev[i - channels] : 0;
      let v = 0;
      if (filter === 1) v = a;
      else if (filter === 2) v = b;
      else if (filter === 3) v = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + v) & 255;
    }
    for (let x = 0; x < width; ++x) {
      for (let k = 0; k < 3; ++k) out[(y * width + x) * 4 + k] = line[x * channels + k];
      out[(y * width + x) * 4 + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    prev = line;
  }
  return { width, height, rgba: out };
}

export class Picture {
  constructor(png) {
    Object.assign(this, decodePng(png));
  }
  at(x, y) {
    const i = (y * this.width + x) * 4;
    return [this.rgba[i], this.rgba[i + 1], this.rgba[i + 2]];
  }
  near(x, y, rgb, tolerance) {
    const c = this.at(x, y);
    return c.every((v, k) => Math.abs(v - rgb[k]) <= tolerance);
  }
}

export async function look(page) {
  return new Picture(Buffer.from(await page.screenshot({ type: 'png' })));
}

// Updates the game has run (the page's read-only test hook).
export const updates = (page) => page.evaluate(() => Module._zorbel_updates());

// Waits until `updates` more updates have run; false when the game stopped
// updating for `seconds`.
export async function waitUpdates(page, count, seconds = 10) {
  const start = await updates(page);
  return waitFor(seconds, async () => (await updates(page)) >= start + count);
}

// Waits until the screen stands still: two pictures with at least five
// updates between them are the same. Returns the picture, or null after
// `seconds`.
export async function settled(page, seconds = 15) {
  let last = await look(page);
  return waitFor(seconds, async () => {
    if (!(await waitUpdates(page, 5, 5))) return null;
    const now = await look(page);
    const same = now.rgba.equals(last.rgba);
    last = now;
    return same ? now : null;
  });
}

// The site's server and a browser for every test of one file: started before
// the first test, closed after the last. Its `server` and `chromium` are set
// once the tests run.
export function sharedBrowser(before, after) {
  const shared = { server: null, chromium: null };
  before(async () => {
    shared.server = await startServer();
    shared.chromium = await launchBrowser();
  });
  after(async () => {
    if (shared.chromium) await shared.chromium.close();
    if (shared.server) await shared.server.close();
  });
  return shared;
}

// Waits for the title menu (`showsMenu` tells it from a picture) to appear
// and come to rest, its buttons slid in; returns the still picture.
export async function untilMenu(page, showsMenu) {
  assert.ok(await waitFor(60, async () => showsMenu(await look(page))), 'the title menu never appeared');
  const still = await settled(page);
  assert.ok(still && showsMenu(still), 'the title menu did not come to rest');
  return still;
}
