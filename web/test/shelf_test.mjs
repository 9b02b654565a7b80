// The maker's shelf, in Chromium and in Firefox ESR: it offers every picture and tune vesna
// --list names; a picture and a tune chosen with a tap reach the preview (its frame is one of
// the native run's with --picture NAME --tune NAME), the card (their bytes) and the link (by
// name), which the player fetches and plays as natively, every frame and the sound; the one-file
// page carries the card; the link and the card open back in the maker with them chosen; a play button
// plays the tune's first seconds.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {readFileSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';

import {withFirefox} from './firefox.mjs';
import {cardOnShow, chunk} from './maker_page.mjs';
import {downloads, openMaker} from './maker_test.mjs';

const kKeys = 'esc@2,esc-up@3,esc@300,esc-up@301'; // past the logo and the tunnel
const kPicture = 'tulips';
const kTune = 'spring';
const kSoundSeconds = 10;

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The names vesna --list gives, as [kind, name].
function listed(vesna) {
  return execFileSync(vesna, ['--list'], {encoding: 'utf8'})
    .trim()
    .split('\n')
    .map((line) => line.split(/\s+/).slice(0, 2));
}

// The run a link of the words with the shelf's picture and tune gives natively.
function nativeRun(tools, words) {
  const text = join(tools.scratch, 'shelf-words.txt');
  writeFileSync(text, words);
  return tools.native(kKeys, ['--text', text, '--picture', kPicture, '--tune', kTune]);
}

async function offered(page) {
  return page.evaluate(() => [
    ...[...document.querySelectorAll('input[name="picture-kind"]')]
      .filter((radio) => radio.id !== 'use-photo')
      .map((radio) => ['picture', radio.id === 'use-lilies' ? 'lilies' : radio.id.slice(8)]),
    ...[...document.querySelectorAll('input[name="tune-kind"]')].map((r) => [
      'tune',
      r.id.slice(5),
    ]),
  ]);
}

async function shelfInMaker(browser, origin, tools, name, native) {
  const page = await openMaker(browser, `${origin}/maker.html`, tools);
  assert.deepEqual(await offered(page), listed(tools.vesna), `${name}: the maker offers the list`);
  await page.click(`#picture-${kPicture} + img`);
  await page.click(`#tune-${kTune}-name`);
  await page.waitForFunction(
    (p, t) => document.getElementById('link').href.includes(`&picture=${p}&tune=${t}`),
    {timeout: 30_000},
    kPicture,
    kTune,
  );
  const card = await cardOnShow(page);
  const shelf = join(tools.root, 'data', 'shelf');
  assert.ok(
    chunk(card, 'PICT').equals(readFileSync(join(shelf, `${kPicture}.bmp`))),
    'card: picture',
  );
  assert.ok(chunk(card, 'TUNE').equals(readFileSync(join(shelf, `${kTune}.rad`))), 'card: tune');
  const run = native ?? nativeRun(tools, await page.$eval('#text', (area) => area.value));
  await page.click('#restart');
  await pause(1000);
  const {crc} = await page.evaluate(() => window.vesnaMaker.shown());
  const screen = crc.toString(16).padStart(8, '0');
  assert.ok(run.trace.includes(` ${screen} `), `${name}: the preview shows the native frame`);

  await page.click(`.shelf-tune:has(#tune-${kTune}) button.play`);
  await page.waitForSelector(`.shelf-tune:has(#tune-${kTune}) button[aria-pressed="true"]`);
  const link = await page.$eval('#link', (a) => a.href);
  await page.close();
  return {link, card, run};
}

// The player's test hook on the link: every trace line, and the first seconds of the sound.
async function linkPlays(browser, tools, link, run, name) {
  const page = await tools.openPage(browser, link.replace('#', `?test&keys=${kKeys}#`));
  await page.waitForFunction(() => document.title.startsWith('done '), {timeout: 300_000});
  assert.equal(await page.$eval('#trace', (pre) => pre.textContent), run.trace, `${name}: trace`);
  const count = kSoundSeconds * run.rate;
  const samples = Buffer.from(
    await page.evaluate((n) => window.vesnaTest.samples(0, n), count),
    'base64',
  );
  assert.ok(samples.equals(run.samples.subarray(0, count * 2)), `${name}: the tune's sound`);
  await page.close();
}

// The link, and the card, open back in the maker with the shelf's picture and tune chosen.
async function reopens(browser, origin, tools, link, card) {
  const page = await tools.openPage(browser, link.replace('index.html', 'maker.html'));
  await page.waitForSelector('body[data-ready]');
  const chosen = () =>
    page.waitForFunction(
      (p, t) =>
        document.getElementById(`picture-${p}`).checked &&
        document.getElementById(`tune-${t}`).checked,
      {timeout: 30_000},
      kPicture,
      kTune,
    );
  await chosen();
  await page.click('#use-lilies + img');
  await page.click(`#tune-vesna-name`);
  const file = join(tools.scratch, 'shelf.vesna');
  writeFileSync(file, card);
  await (await page.$('#open-card')).uploadFile(file);
  await chosen();
  await page.close();
}

// The one-file page carries the card on show, the shelf's picture and tune inside it.
async function singleFileCarries(browser, origin, tools) {
  const page = await openMaker(browser, `${origin}/maker.html`, tools);
  await page.click(`#picture-${kPicture} + img`);
  await page.click(`#tune-${kTune}-name`);
  await page.waitForFunction(
    (t) => document.getElementById('link').href.includes(`&tune=${t}`),
    {},
    kTune,
  );
  const card = await cardOnShow(page);
  const take = await downloads(page, tools.scratch);
  const html = readFileSync(await take('#single', 'greeting.html'), 'utf8');
  const carried = html.match(/"card":"([\w-]*)"/)[1];
  assert.ok(Buffer.from(carried, 'base64url').equals(card), 'the one-file page: the card');
  await page.close();
}

export async function shelfTests(browser, origin, tools) {
  const {link, card, run} = await shelfInMaker(browser, origin, tools, 'Chromium');
  await linkPlays(browser, tools, link, run, 'Chromium');
  await reopens(browser, origin, tools, link, card);
  await singleFileCarries(browser, origin, tools);
  await withFirefox('the shelf in Firefox', async (firefox) => {
    const chosen = await shelfInMaker(firefox, origin, tools, 'Firefox', run);
    await linkPlays(firefox, tools, chosen.link, run, 'Firefox');
  });
  console.log(
    `ok: the maker offers every item of vesna --list; ${kPicture} and ${kTune} chosen with a tap ` +
      'reach the preview, the card, the one-file page and the link, which plays as natively (Chromium, Firefox)',
  );
}
