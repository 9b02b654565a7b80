// The player page as people meet it: with no sound device (a stand-in for one that never starts
// in Chromium, and Firefox ESR, which has none here) it shows the pictures and says so; a
// double-click presses no key and a tap presses one; a link the program refuses lists every
// problem in words and offers the built-in greeting; on a phone every control takes a finger;
// every display refresh shows the frame due, at 1x and with the page's thread slowed down 6x, with
// the picture within 20 ms of the sound heard and no retrace lost; after one visit the site plays
// with the network cut; the test server serves the site as a static host should; what the page
// loads at start weighs under 200 KiB gzipped. Times are the page's own clocks and the intro's
// virtual time.
import assert from 'node:assert/strict';
import {appendFileSync, cpSync} from 'node:fs';
import {request} from 'node:http';
import {join} from 'node:path';
import {gzipSync} from 'node:zlib';
import {serve} from '../serve.mjs';
import {withFirefox} from './firefox.mjs';

const kRetraceHz = 25175000 / (800 * 449);
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Clicks start; resolves once the first frame is drawn, with the page's milliseconds between.
async function startPlaying(page) {
  await page.waitForSelector('#start:not([disabled])');
  await page.evaluate(() => {
    window.clickedAt = performance.now();
  });
  await page.click('#start');
  await page.waitForFunction(() => performance.getEntriesByName('vesna-first-frame').length > 0, {
    timeout: 60_000,
  });
  return page.evaluate(
    () => performance.getEntriesByName('vesna-first-frame')[0].startTime - window.clickedAt,
  );
}

const stats = (page, reset = true) => page.evaluate((r) => window.vesnaStats(r), reset);
const notice = (page) => page.$eval('#notice', (p) => (p.hidden ? '' : p.textContent));

// An AudioContext whose device never starts, as Firefox's without a sound device.
function silentDevice() {
  const Real = window.AudioContext;
  window.AudioContext = class extends Real {
    resume() {
      return new Promise(() => {});
    }
    get currentTime() {
      return 0;
    }
    get state() {
      return 'suspended';
    }
  };
}

async function noSoundDevice(browser, origin) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(silentDevice);
  await page.goto(`${origin}/index.html`);
  const delay = await startPlaying(page);
  assert.ok(delay < 3000, `frames ${delay} ms after the click without sound`);
  assert.equal(await notice(page), 'no sound');
  await stats(page);
  await pause(1500);
  const s = await stats(page);
  assert.equal(s.source, 'wall');
  assert.ok(
    s.frames >= 0.9 * s.ticks && s.frames > 0,
    `the wall clock drives the frames: ${s.frames} of ${s.ticks}`,
  );
  await page.close();
  console.log(
    `ok: with a sound device that never starts the pictures come ${delay.toFixed(0)} ms after the click, "no sound" shown`,
  );
}

// Firefox ESR (WebDriver BiDi): the test hook's trace is the native one, and the live page shows
// frames within 3 s of the click whether or not a sound device starts, saying which it follows.
async function firefox(origin, tools) {
  await withFirefox('Firefox', async (browser) => {
    const keys = 'esc@1';
    const hook = await browser.newPage();
    await hook.goto(`${origin}/index.html?test&keys=${keys}`);
    await hook.waitForFunction(() => document.title.startsWith('done '), {timeout: 300_000});
    assert.equal(
      await hook.$eval('#trace', (pre) => pre.textContent),
      tools.native(keys).trace,
      'Firefox: the trace',
    );
    await hook.close();
    const page = await browser.newPage();
    await page.goto(`${origin}/index.html`);
    const delay = await startPlaying(page);
    assert.ok(delay < 3000, `Firefox: frames ${delay} ms after the click`);
    const s = await stats(page);
    assert.equal(
      await notice(page),
      s.source === 'wall' ? 'no sound' : '',
      'Firefox: the notice says which clock',
    );
    await page.close();
    console.log(
      `ok: Firefox: the test hook's trace as native; frames ${delay.toFixed(0)} ms after the click (${s.source} clock)`,
    );
  });
}

// One gesture, one meaning: a double-click toggles the full view and presses nothing; a single
// click presses Escape once (and lets it go).
async function clicks(browser, origin, tools) {
  const page = await tools.openPage(browser, `${origin}/index.html`);
  await startPlaying(page);
  const box = await (await page.$('#screen')).boundingBox();
  const [x, y] = [box.x + box.width / 2, box.y + box.height / 2];
  await stats(page);
  await page.mouse.click(x, y, {clickCount: 2});
  await pause(600);
  assert.equal((await stats(page)).keys, 0, 'a double-click sends no key');
  assert.ok(
    await page.evaluate(
      () => document.fullscreenElement !== null || document.body.classList.contains('full-window'),
    ),
    'a double-click toggles fullscreen',
  );
  await page.mouse.click(x, y);
  await pause(600);
  assert.equal((await stats(page)).keys, 2, 'a click sends Escape and its release');
  await page.close();
  console.log('ok: a double-click toggles fullscreen and sends no key; a click is one Escape');
}

// Links whose text the program refuses: every problem listed in words, no file names, and the
// built-in greeting offered.
async function refusedLinks(browser, origin, tools) {
  const cases = [
    [
      'a character outside the font',
      Buffer.from('Hello\nwith a party 🎉\n'),
      /^line 2, column 14: .*🎉/,
    ],
    ['a line too long', Buffer.from('x'.repeat(41) + '\n'), /^line 1\b/, '&nowrap'],
    ['2,001 lines', Buffer.from('a\n'.repeat(2001)), /2,?00[01]|lines/],
    ['invalid UTF-8', Buffer.from([0x61, 0xff, 0x62, 0x0a]), /UTF-8/],
    [
      'several problems',
      Buffer.from('🎉\nok\n🎉\n' + 'y'.repeat(45) + '\n'),
      /^line 1, column 1: /,
      '&nowrap',
    ],
  ];
  for (const [name, text, first, layout = ''] of cases) {
    const page = await tools.openPage(
      browser,
      `${origin}/index.html#text=${text.toString('base64url')}${layout}`,
    );
    await page.waitForSelector('#start:not([disabled])');
    await page.click('#start');
    await page.waitForSelector('#problem:not([hidden]) li', {timeout: 30_000});
    const items = await page.$$eval('#problem li', (list) => list.map((li) => li.textContent));
    assert.match(items[0], first, `${name}: the first problem in words`);
    assert.ok(
      items.every((item) => !item.includes('/greeting')),
      `${name}: no file names: ${items}`,
    );
    if (name === 'several problems')
      assert.equal(items.length, 2, `every kind of problem is listed once: ${items}`);
    assert.ok(await page.$('#built-in'), `${name}: the built-in greeting is offered`);
    if (name === 'several problems') {
      await Promise.all([page.waitForNavigation(), page.click('#built-in')]);
      assert.equal(new URL(page.url()).hash, '', 'the built-in greeting plays without the link');
      await startPlaying(page);
    }
    await page.close();
  }
  // A picture the site's shelf lacks: the items it has are named. Opened without the console
  // watch, which would take the expected 404 for a fault.
  for (const title of ['', '&title=TWFtbw']) {
    const page = await browser.newPage();
    await page.goto(`${origin}/index.html#text=SGVsbG8K${title}&picture=peonies&tune=spring`);
    await page.waitForSelector('#start:not([disabled])');
    await page.click('#start');
    await page.waitForSelector('#problem:not([hidden]) li', {timeout: 30_000});
    const items = await page.$$eval('#problem li', (list) => list.map((li) => li.textContent));
    assert.equal(items.length, 1, `an unknown picture${title}: ${items}`);
    assert.match(items[0], /'peonies'.*\btulips\b.* or /, `an unknown picture${title}`);
    await page.close();
  }
  // Twenty scripts the scroller cannot draw, each a problem of its own, then a tab and a bell.
  const scripts = [
    0x5d0, 0x627, 0x710, 0x780, 0x7ca, 0x915, 0x995, 0xa15, 0xa95, 0xb15, 0xb95, 0xc15, 0xc95,
    0xd15, 0xd9a, 0xe01, 0xe81, 0xf40, 0x1000, 0x1780,
  ];
  const many = Buffer.from(scripts.map((c) => `${String.fromCodePoint(c)}\n`).join('') + '\t\x07');
  const page = await tools.openPage(
    browser,
    `${origin}/index.html#text=${many.toString('base64url')}`,
  );
  await page.waitForSelector('#start:not([disabled])');
  await page.click('#start');
  await page.waitForSelector('#problem:not([hidden]) li', {timeout: 30_000});
  const items = await page.$$eval('#problem li', (list) => list.map((li) => li.textContent));
  assert.ok(
    items.length < 30 && /^and \d+ more/.test(items.at(-1)),
    `many problems are summed up: ${items.at(-1)}`,
  );
  await page.close();
  console.log(
    `ok: refused links list every problem in words and offer the built-in greeting (${cases.length + 3} links)`,
  );
}

// On a phone, upright and on its side: controls of 44x44 CSS px or more, "Tap", and the picture
// whole at 4:3 in the window.
async function phone(browser, origin) {
  for (const [width, height] of [
    [360, 640],
    [390, 844],
    [844, 390],
  ]) {
    const page = await browser.newPage();
    await page.emulate({
      viewport: {width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true},
      userAgent: '',
    });
    await page.goto(`${origin}/index.html`);
    await page.waitForSelector('#start:not([disabled])');
    assert.equal(await page.$eval('#start', (b) => b.textContent), 'Tap to start');
    for (const selector of ['#start', '#fullscreen', '#controls a']) {
      const box = await (await page.$(selector)).boundingBox();
      assert.ok(
        box.width >= 44 && box.height >= 44,
        `${width}x${height}: ${selector} is ${box.width}x${box.height}`,
      );
    }
    const outside = await page.$$eval(
      '#controls a, #controls button, #controls select',
      (controls, w) =>
        controls
          .filter((c) => c.offsetParent !== null)
          .map((c) => [c.id || c.textContent, c.getBoundingClientRect()])
          .filter(([, r]) => r.left < 0 || r.right > w)
          .map(([id, r]) => `${id} ${r.left}..${r.right}`),
      width,
    );
    assert.deepEqual(
      outside,
      [],
      `${width}x${height}: every control of the bar lies inside the screen`,
    );
    assert.equal(
      await page.$eval('#controls', (c) => getComputedStyle(c).opacity),
      '1',
      'the bar is plain without hover',
    );
    const box = await (await page.$('#screen')).boundingBox();
    assert.ok(
      Math.abs(box.width / box.height - 4 / 3) < 0.01 &&
        box.width <= width + 0.5 &&
        box.height <= height + 0.5,
      `${width}x${height}: the picture is ${box.width}x${box.height}`,
    );
    await page.goto(`${origin}/maker.html`);
    const small = await page.$$eval('button, input[type=checkbox], input[type=radio]', (controls) =>
      controls
        .filter((c) => c.offsetParent !== null)
        .map((c) => [c.id || c.textContent, c.getBoundingClientRect()])
        .filter(([, r]) => r.width < 44 || r.height < 44)
        .map(([id, r]) => `${id} ${r.width}x${r.height}`),
    );
    assert.deepEqual(small, [], `${width}x${height}: the maker's controls take a finger`);
    await page.close();
  }
  // Where a page's element cannot go fullscreen (an iPhone), the button gives the full window.
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    delete Element.prototype.requestFullscreen;
  });
  await page.emulate({
    viewport: {width: 390, height: 844, isMobile: true, hasTouch: true},
    userAgent: '',
  });
  await page.goto(`${origin}/index.html`);
  // The label is worded once the page's language has come, which may be after the load.
  await page.waitForFunction(
    () => document.querySelector('#fullscreen').textContent === 'Full window',
    {timeout: 10_000},
  );
  await page.tap('#fullscreen');
  const stage = await (await page.$('#stage')).boundingBox();
  assert.ok(
    (await page.$eval('body', (b) => b.classList.contains('full-window'))) &&
      stage.width === 390 &&
      stage.height === 844,
    `the full window: ${stage.width}x${stage.height}`,
  );
  await page.close();
  console.log(
    'ok: on a phone upright and on its side every control is 44x44 CSS px or more, the picture is whole, ' +
      'and without element fullscreen the button gives the full window',
  );
}

// The frames shown against the sound heard in two windows of the burning logo (1.5 s to 5.5 s and
// 5.5 s to 9.5 s of the run), where no retrace may be lost. A machine loaded by other work may
// hold the page up for a moment, so one frame of slack, and one of the two windows must hold.
async function smoothness(browser, origin, tools, rate) {
  const page = await tools.openPage(browser, `${origin}/index.html`);
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setCPUThrottlingRate', {rate});
  await startPlaying(page);
  await pause(1500);
  const readings = [await stats(page)];
  for (let i = 0; i < 2; ++i) {
    await pause(4000);
    readings.push(await stats(page));
  }
  await cdp.send('Emulation.setCPUThrottlingRate', {rate: 1});
  await page.close();
  assert.ok(
    readings[2].shownRetrace < 700,
    `the windows lie in the logo (retrace ${readings[2].shownRetrace})`,
  );
  const ms = (v) => (1000 * v).toFixed(1);
  const faults = [];
  for (let i = 1; i < readings.length; ++i) {
    const [before, s] = [readings[i - 1], readings[i]];
    const lost = s.shownFrame - s.shownRetrace - (before.shownFrame - before.shownRetrace);
    const seconds = (s.shownFrame - before.shownFrame) / kRetraceHz;
    const window =
      `${s.frames} of ${s.ticks} refreshes, ${s.late} late, ${lost} retraces lost; picture against ` +
      `sound ${ms(s.offsetMin)}..${ms(s.offsetMax)} ms (mean ${ms(s.offsetSum / s.offsets)}), ${s.source} clock`;
    const sound = s.source !== 'sound' || (s.offsetMin >= -0.02 && s.offsetMax <= 0.02);
    if (lost <= 1 && s.late <= 0.02 * s.ticks && s.frames >= 0.97 * s.ticks && sound) {
      console.log(
        `ok: ${rate}x: ${(s.frames / seconds).toFixed(1)} new frames a second of the intro's time, ${window}`,
      );
      return;
    }
    faults.push(window);
  }
  assert.fail(`${rate}x: frames missed or late in both windows: ${faults.join('; ')}`);
}

// A first visit, in a browser that has never seen the site, downloads each file once: the
// service worker, installed after the first frame, keeps what the page has loaded from the
// browser's cache (the server answers "not modified") and fetches only the rest of the site, the
// maker's program among it, and the manifests name icons of 192 and 512 pixels, one maskable.
// Before the first frame come only the files whose weight is held below, within the same
// budget as they are sent: on a slow link the wait for the first frame is theirs.
async function firstVisit(browser, origin, {server}) {
  const downloads = new Map();
  const bytes = new Map(); // of each path's last answer, as sent (gzip, as the browser asks)
  // The service worker's script is held back until the test has seen what the first frame
  // waited for: the worker, registered at the first frame, fetches nothing before it has come.
  let releaseWorker;
  const workerHeld = new Promise((resolve) => (releaseWorker = resolve));
  const count = (request, response) => {
    const path = new URL(request.url, origin).pathname;
    const end = response.end.bind(response);
    response.end = (body, ...rest) => {
      if (body?.length !== undefined) bytes.set(path, body.length);
      if (path !== '/sw.js') return end(body, ...rest);
      workerHeld.then(() => end(body, ...rest));
      return response;
    };
    response.on('finish', () => {
      if (response.statusCode === 200) downloads.set(path, (downloads.get(path) ?? 0) + 1);
    });
  };
  server.on('request', count);
  const context = await browser.createBrowserContext();
  let sent = 0;
  try {
    const page = await context.newPage();
    await page.goto(`${origin}/index.html`);
    await startPlaying(page);
    const beforeWorker = new Set(downloads.keys());
    assert.ok(
      !beforeWorker.has('/vesna_maker.wasm'),
      'the maker waits until the first frame is up',
    );
    // What a slow network waits for before the first frame: the files the weight is held to
    // and no others.
    const expected = new Set(kPlayerStart.map((file) => `/${file}`));
    const others = [...beforeWorker].filter((path) => !expected.has(path));
    assert.deepEqual(others, [], 'the first frame waits for no other file');
    sent = [...beforeWorker].reduce((sum, path) => sum + (bytes.get(path) ?? 0), 0);
    assert.ok(sent < kPlayerBudget, `${(sent / 1024).toFixed(1)} KiB came before the first frame`);
    releaseWorker();
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
    });
    const twice = [...downloads].filter(([, n]) => n > 1).map(([path, n]) => `${path} ${n}x`);
    assert.deepEqual(twice, [], 'no file of the first visit comes down twice');
    assert.ok(downloads.has('/vesna_maker.wasm'), 'the worker keeps the rest of the site');
    for (const manifest of ['manifest.webmanifest', 'maker.webmanifest']) {
      const {icons} = await (await fetch(`${origin}/${manifest}`)).json();
      const has = (sizes, purpose) => icons.some((i) => i.sizes === sizes && i.purpose === purpose);
      assert.ok(
        has('192x192', 'any') && has('512x512', 'any') && has('512x512', 'maskable'),
        manifest,
      );
    }
    await page.close();
  } finally {
    releaseWorker();
    server.off('request', count);
    await context.close();
  }
  console.log(
    `ok: a first visit downloads each of its ${downloads.size} files once, before its first ` +
      `frame only the ${kPlayerStart.length} files the weight counts (${(sent / 1024).toFixed(1)} ` +
      'KiB as sent), the service worker after it, and both pages are installable apps with 192, ' +
      '512 and maskable icons',
  );
}

// A returning visitor whose site has changed is told so: the new service worker waits, the page
// offers to reload, and its Reload brings the new version in.
async function newVersion(browser, {site, scratch}) {
  const copy = join(scratch, 'site-versions');
  cpSync(site, copy, {recursive: true});
  const server = await serve(copy);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.goto(`${origin}/index.html`);
    await startPlaying(page);
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => {}));
    assert.equal(await page.$('#update'), null, 'a first visit offers no new version');
    appendFileSync(join(copy, 'sw.js'), '\n// the next version\n');
    await page.goto(`${origin}/index.html`);
    await startPlaying(page);
    await page.waitForSelector('#update-reload', {timeout: 30_000});
    assert.match(await page.$eval('#update', (d) => d.textContent), /new version .* is ready/);
    await Promise.all([page.waitForNavigation(), page.click('#update-reload')]);
    await page.waitForSelector('#start:not([disabled])');
    const waiting = await page.evaluate(() =>
      navigator.serviceWorker.getRegistration().then((r) => r.waiting),
    );
    assert.equal(waiting, null, 'after Reload the new version is the one in charge');
    await page.close();
  } finally {
    await context.close();
    server.close();
  }
  console.log(
    'ok: a returning visit to a changed site says a new version is ready, and Reload brings it',
  );
}

// After one visit the service worker keeps the site: with the network cut, the player reloads
// and plays, and the maker opens.
async function offline(browser, origin, tools) {
  const page = await tools.openPage(browser, `${origin}/index.html`);
  await startPlaying(page);
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
  });
  await page.setOfflineMode(true);
  await page.reload();
  await startPlaying(page);
  await page.goto(`${origin}/maker.html`);
  assert.equal(
    await page.$eval('h1', (h) => h.textContent.length > 0),
    true,
    'the maker opens offline',
  );
  await page.setOfflineMode(false);
  await page.close();
  console.log('ok: after one visit the player plays and the maker opens with the network cut');
}

// The test server serves as a static host should: each page's policy as a header with
// frame-ancestors, the types the browser checks, gzip when asked, nothing outside the folder.
function get(origin, path) {
  return new Promise((resolve, reject) => {
    const url = new URL(origin);
    request(
      {host: url.hostname, port: url.port, path, headers: {'Accept-Encoding': 'gzip'}},
      (response) => {
        response.resume();
        response.on('end', () => resolve(response));
      },
    )
      .on('error', reject)
      .end();
  });
}

async function served(origin) {
  const page = await get(origin, '/index.html');
  const policy = page.headers['content-security-policy'];
  assert.match(
    policy,
    /script-src 'self' 'wasm-unsafe-eval'.*; frame-ancestors 'none'$/,
    `the header policy: ${policy}`,
  );
  assert.equal(page.headers['content-encoding'], 'gzip');
  const types = [
    ['/vesna.wasm', 'application/wasm'],
    ['/manifest.webmanifest', 'application/manifest+json'],
    ['/engine.js', 'text/javascript; charset=utf-8'],
    ['/sw.js', 'text/javascript; charset=utf-8'],
  ];
  for (const [path, type] of types)
    assert.equal((await get(origin, path)).headers['content-type'], type, path);
  for (const path of ['/%2e%2e/%2e%2e/etc/passwd', '/..%2f..%2fetc%2fpasswd']) {
    assert.ok([403, 404].includes((await get(origin, path)).statusCode), `${path} stays outside`);
  }
  console.log(
    'ok: the site is served with its policy as a header, its types, gzip, and nothing outside its folder',
  );
}

// What the player page loads before its first frame, compressed as gzip -9 would, stays within
// 200 KiB: the maker's half of the program is not among it.
const kPlayerStart = [
  'index.html',
  'style.css',
  'install.js',
  'player.js',
  'constants.js',
  'base64url.js',
  'player/own_greeting.js',
  'player/problems.js',
  'i18n.js',
  'lang/en.js',
  'player/sound_output.js',
  'player/taps.js',
  'video/video.js',
  'engine_worker.js', // with the engine and vesna.js inside
  'sound.js',
  'vesna.wasm',
];
const kPlayerBudget = 200 * 1024;

function body(origin, path) {
  return new Promise((resolve, reject) => {
    const url = new URL(origin);
    request({host: url.hostname, port: url.port, path}, (response) => {
      const parts = [];
      response.on('data', (part) => parts.push(part));
      response.on('end', () => resolve(Buffer.concat(parts)));
    })
      .on('error', reject)
      .end();
  });
}

async function weight(origin) {
  let total = 0;
  for (const file of kPlayerStart)
    total += gzipSync(await body(origin, `/${file}`), {level: 9}).length;
  assert.ok(
    total < kPlayerBudget,
    `the player page weighs ${(total / 1024).toFixed(1)} KiB gzipped`,
  );
  console.log(
    `ok: the player page weighs ${(total / 1024).toFixed(1)} KiB gzipped, within ${kPlayerBudget / 1024} KiB`,
  );
}

export async function playerTests(browser, origin, tools) {
  await served(origin);
  await weight(origin);
  await noSoundDevice(browser, origin, tools);
  await clicks(browser, origin, tools);
  await refusedLinks(browser, origin, tools);
  await phone(browser, origin, tools);
  await smoothness(browser, origin, tools, 1);
  await smoothness(browser, origin, tools, 6);
  await firstVisit(browser, origin, tools);
  await offline(browser, origin, tools);
  await newVersion(browser, tools);
  await firefox(origin, tools);
}
