// The browser build against the native one, in Debian's chromium, headless: the test hook's
// trace and sound equal the native headless run's bit for bit; real key presses and a tap end the
// scenes as the same keys do natively; the maker page (maker_test.mjs) gives what the native
// options give; no page logs an error or a warning.
//   node web/test/web_test.mjs SITE_DIR NATIVE_VESNA [SCREENSHOT.png]
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {fileURLToPath} from 'node:url';
import puppeteer from 'puppeteer-core';

import {serve} from '../serve.mjs';
import {playerTests} from './player_test.mjs';
import {makerTests} from './maker_test.mjs';
import {shelfTests} from './shelf_test.mjs';
import {pictureTests} from './picture_test.mjs';
import {firefoxVideo, videoTests} from './video_test.mjs';
import {layoutTests} from './layout_test.mjs';
import {languageTests} from './language_test.mjs';

const [site, vesna, screenshot] = process.argv.slice(2);
const root = fileURLToPath(new URL('../../', import.meta.url));
const scratch = mkdtempSync(join(tmpdir(), 'vesna-web-'));
const problems = []; // console errors and warnings of every page

// The native headless run with these keys (and options): its trace, its samples and their rate.
function native(keys, options = []) {
  const trace = join(scratch, 'native.trace');
  const wav = join(scratch, 'native.wav');
  const args = ['--headless', '--trace', trace, '--wav', wav, ...options];
  if (keys) args.push('--keys', keys);
  execFileSync(vesna, args, {stdio: ['ignore', 'ignore', 'inherit']});
  const bytes = readFileSync(wav);
  return {
    trace: readFileSync(trace, 'utf8'),
    samples: wavSamples(bytes),
    rate: bytes.readUInt32LE(24),
  };
}

function wavSamples(bytes) {
  for (let at = 12; at + 8 <= bytes.length; at += 8 + bytes.readUInt32LE(at + 4)) {
    if (bytes.toString('latin1', at, at + 4) === 'data')
      return bytes.subarray(at + 8, at + 8 + bytes.readUInt32LE(at + 4));
  }
  return Buffer.alloc(0);
}

async function openPage(browser, url) {
  const page = await browser.newPage();
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warn')
      problems.push(`${url}: ${message.type()}: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`${url}: ${error.message}`));
  await page.goto(url);
  return page;
}

// The test hook gives the native trace; the default run also its first 20 s of sound.
async function testHook(browser, origin, keys, checkSound) {
  const query = keys ? `?test&keys=${encodeURIComponent(keys)}` : '?test';
  const page = await openPage(browser, `${origin}/index.html${query}`);
  await page.waitForFunction(() => document.title.startsWith('done '), {timeout: 300_000});
  const trace = await page.$eval('#trace', (pre) => pre.textContent);
  const expected = native(keys);
  const lines = expected.trace.split('\n').length - 1;
  assert.equal(await page.title(), `done ${lines}`, `title for keys "${keys}"`);
  assert.equal(trace, expected.trace, `trace for keys "${keys}"`);
  if (checkSound) {
    const count = 20 * expected.rate;
    const samples = Buffer.from(
      await page.evaluate((n) => window.vesnaTest.samples(0, n), count),
      'base64',
    );
    assert.equal(samples.length, count * 2, 'the page has 20 s of sound');
    assert.ok(samples.equals(expected.samples.subarray(0, count * 2)), 'the first 20 s of sound');
  }
  console.log(`ok: the test hook with keys "${keys}": ${lines} trace lines as native`);
  await page.close();
}

// The keys a trace shows arriving: a code at each line where the byte read changes.
function keysOf(trace) {
  const keys = [];
  let last = '0';
  for (const line of trace.trim().split('\n')) {
    const [n, code] = line.split(' ');
    if (code !== last) keys.push(`${code}@${n}`);
    last = code;
  }
  return keys.join(',');
}

// In real time: Escape in the logo, a tap in the tunnel, Escape again until the greeting ends.
async function realTime(browser, origin) {
  const page = await openPage(browser, `${origin}/index.html?trace`);
  await page.waitForSelector('#start:not([disabled])');
  await page.click('#start');
  const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  await pause(3500);
  await page.keyboard.press('Escape');
  await pause(3000);
  if (screenshot) await page.screenshot({path: screenshot});
  const box = await (await page.$('#screen')).boundingBox();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  while (!(await page.$eval('#trace', (pre) => !pre.hidden))) {
    await pause(2000);
    await page.keyboard.press('Escape');
  }
  const trace = await page.$eval('#trace', (pre) => pre.textContent);
  const keys = keysOf(trace);
  assert.ok(keys.split(',').length >= 6, `three presses and their releases arrived: ${keys}`);
  assert.equal(trace, native(keys).trace, `the real-time run equals the native run of ${keys}`);
  console.log(`ok: a key press and a tap in real time end the scenes as natively (${keys})`);
  await page.close();
}

// A page's test-hook trace.
async function hookTrace(browser, url) {
  const page = await openPage(browser, url);
  await page.waitForFunction(() => document.title.startsWith('done '), {timeout: 300_000});
  const trace = await page.$eval('#trace', (pre) => pre.textContent);
  await page.close();
  return trace;
}

const server = await serve(site);
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required'],
});
try {
  await testHook(browser, origin, 'esc@1', false);
  await testHook(browser, origin, '', true);
  await makerTests(browser, origin, {openPage, native, hookTrace, scratch, root, vesna, site});
  await shelfTests(browser, origin, {openPage, native, scratch, root, vesna});
  await pictureTests(browser, origin, {openPage, scratch, vesna});
  await languageTests(browser, origin, {openPage, native, hookTrace, scratch, root, vesna});
  await videoTests(browser, origin, {openPage, scratch, root, vesna});
  await firefoxVideo(origin, {scratch});
  await realTime(browser, origin);
  await layoutTests(browser, origin);
  await playerTests(browser, origin, {openPage, native, server, site, scratch});
  assert.deepEqual(problems, [], 'no page logs an error or a warning');
  console.log('ok: no console errors or warnings');
} finally {
  await browser.close();
  server.close();
  rmSync(scratch, {recursive: true, force: true});
}
