// The maker page in Chromium: it opens with an example greeting and no problem; words are
// checked at their line and symbols go in at the cursor; a refused photo leaves the lilies
// both on show and in the card; the live preview draws the frames the native run of the
// card draws; a card or a link opens back to the same words and picture; and what the page
// sends (the link, the card, the single file) plays as the native options do.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {existsSync, readFileSync, writeFileSync} from 'node:fs';
import {join, resolve} from 'node:path';
import {cardOnShow, chunk, fill} from './maker_page.mjs';

const kKeys = 'esc@2,esc-up@3,esc@300,esc-up@301'; // past the logo and the tunnel

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The maker, its example's title taken away: with it the card carries the title's logo and the
// lilies with the title, and these tests hold the rest of the card (the title's own test holds
// that).
export async function openMaker(browser, url, tools) {
  const page = await tools.openPage(browser, url);
  await page.waitForSelector('body[data-ready]');
  await fill(page, '#title', '');
  return page;
}

const problems = (page) =>
  page.$$eval('#problems li', (items) => items.map((li) => li.textContent));

export async function downloads(page, scratch) {
  const folder = join(scratch, 'downloads');
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: folder});
  return async (button, name) => {
    await page.click(button);
    const file = join(folder, name);
    for (let i = 0; i < 300 && !existsSync(file); ++i) await pause(100);
    await pause(200);
    return file;
  };
}

// The screen changes of a native trace: [retrace, CRC] where the screen's CRC changes.
function screenChanges(trace) {
  const changes = [];
  for (const line of trace.trim().split('\n')) {
    const [n, , screen] = line.split(' ');
    if (changes.length === 0 || changes.at(-1)[1] !== screen) changes.push([Number(n), screen]);
  }
  return changes;
}

// Samples of the preview a second apart, each the step on show and its CRC (the first also the
// canvas's pixels), held to the native run of the card on show: every sample is a frame of that
// run, four retraces a step apart, and the canvas shows that frame's pixels.
async function previewIsNative(page, tools) {
  await page.click('#restart');
  const samples = [];
  for (let i = 0; i < 3; ++i) {
    await pause(1000);
    samples.push(
      await page.evaluate((read) => {
        const canvas = document.getElementById('preview-screen');
        const pixels = read
          ? Array.from(canvas.getContext('2d').getImageData(0, 0, 320, 200).data)
          : [];
        return {...window.vesnaMaker.shown(), pixels};
      }, i === 0),
    ); // a canvas read once: more would ask for a canvas kept for reading
  }
  const card = join(tools.scratch, 'shown.vesna');
  writeFileSync(card, await cardOnShow(page));
  const changes = screenChanges(tools.native(kKeys, ['--card', card]).trace);
  const retraces = samples.map(
    ({crc}) => changes.find(([, screen]) => screen === crc.toString(16).padStart(8, '0'))?.[0],
  );
  assert.ok(
    retraces.every((r) => r !== undefined),
    `every preview frame is a native frame: ${retraces}`,
  );
  for (let i = 1; i < samples.length; ++i) {
    assert.ok(samples[i].step > samples[i - 1].step, 'the preview moves on');
    assert.equal(
      retraces[i] - retraces[0],
      4 * (samples[i].step - samples[0].step),
      'four retraces a step',
    );
  }
  const shot = join(tools.scratch, 'step.png');
  execFileSync(tools.vesna, [
    '--headless',
    '--card',
    card,
    '--keys',
    kKeys,
    '--screenshot',
    `${retraces[0]}:${shot}`,
  ]);
  const rgb = execFileSync('convert', [shot, '-depth', '8', 'rgb:-']);
  const canvas = Buffer.from(samples[0].pixels.filter((_, i) => i % 4 !== 3));
  assert.ok(canvas.equals(rgb), 'the canvas shows the native frame');
  console.log(
    `ok: the maker's live preview draws the native frames of its card (steps ${samples.map((s) => s.step)})`,
  );
}

// The card app: example, checking, symbols, picture choice, tune, preview; gives what it sends.
async function cardApp(browser, origin, tools) {
  const page = await openMaker(browser, `${origin}/maker.html`, tools);
  assert.match(
    await page.$eval('#text', (area) => area.value),
    /Dear Mum/,
    'an example greeting to start from',
  );
  assert.equal(await page.$eval('#text-verdict', (p) => p.className), 'ok');
  assert.deepEqual(await problems(page), []);
  assert.equal(await page.$eval('#card', (button) => button.disabled), false);

  await fill(page, '#text', 'Hello, Mum!\nС 8 Марта!\n\ttabbed\n');
  assert.equal((await problems(page)).length, 1);
  assert.match((await problems(page))[0], /^line 3, column 1: /);
  assert.equal(
    await page.$eval('#card', (button) => button.disabled),
    true,
    'nothing is sent until mended',
  );
  await fill(page, '#text', 'Hello, Mum!\nС 8 Марта! Dzień Kobiet!\n');
  await page.$eval('#text', (area) => area.setSelectionRange(11, 11));
  const symbol = await page.$eval('#symbols button', (button) => button.dataset.symbol);
  await page.click('#symbols button');
  await page.keyboard.type(' and love');
  const text = await page.$eval('#text', (area) => area.value);
  assert.equal(
    text,
    `Hello, Mum!${symbol} and love\nС 8 Марта! Dzień Kobiet!\n`,
    'a tapped symbol goes in at the cursor',
  );
  assert.deepEqual(await problems(page), []);

  await (await page.$('#picture')).uploadFile(join(tools.root, 'data', 'tune.rad'));
  await page.waitForSelector('#picture-verdict.bad');
  assert.equal(
    await page.$eval('#use-lilies', (radio) => radio.checked),
    true,
    'a refused photo leaves the lilies',
  );
  assert.equal(chunk(await cardOnShow(page), 'PICT').length, 0, 'and the card has the lilies too');
  await (await page.$('#picture')).uploadFile(join(tools.root, 'docs', 'picture.png'));
  await page.waitForFunction(() =>
    document.getElementById('picture-verdict').textContent.includes(': ready.'),
  );
  assert.equal(await page.$eval('#use-photo', (radio) => radio.checked), true);
  await (await page.$('#tune')).uploadFile(join(tools.root, 'data', 'tune.rad'));
  await page.waitForSelector('#tune-verdict.ok');
  await previewIsNative(page, tools);

  const link = new URL(await page.$eval('#link', (a) => a.href));
  const fromLink = Buffer.from(new URLSearchParams(link.hash.slice(1)).get('text'), 'base64url');
  assert.equal(fromLink.toString('utf8'), text, 'the link carries the words');
  const download = await downloads(page, tools.scratch);
  const card = await download('#card', 'greeting.vesna');
  const single = await download('#single', 'greeting.html');
  const bytes = readFileSync(card);
  assert.ok(bytes.equals(await cardOnShow(page)), 'the card downloaded is the card on show');
  assert.ok(
    chunk(bytes, 'PICT').length > 0 && chunk(bytes, 'TUNE').length > 0,
    'with the picture and the tune',
  );
  console.log(
    'ok: the maker starts with an example, checks the words at their line, adds symbols, keeps the lilies for a refused photo and gives a card',
  );
  await page.close();
  return {text, link: link.href, card, single};
}

// A card opened back gives the same words, picture and tune, so the same card; a link, its words.
async function reopen(browser, origin, tools, {text, link, card}) {
  const page = await openMaker(browser, `${origin}/maker.html`, tools);
  await (await page.$('#open-card')).uploadFile(card);
  await page.waitForSelector('#open-verdict.ok');
  assert.equal(await page.$eval('#text', (area) => area.value), text);
  assert.ok(
    (await cardOnShow(page)).equals(readFileSync(card)),
    'the card opened back is the same card',
  );
  await (await page.$('#open-card')).uploadFile(join(tools.root, 'docs', 'picture.png'));
  await page.waitForSelector('#open-verdict.bad');
  assert.equal(
    await page.$eval('#text', (area) => area.value),
    text,
    'a file that is no card changes nothing',
  );
  await page.$eval(
    '#open-link',
    (input, value) => {
      input.value = value;
    },
    link,
  );
  await fill(page, '#text', '');
  await page.click('#open-link-form button');
  await page.waitForSelector('#open-verdict.ok');
  assert.equal(await page.$eval('#text', (area) => area.value), text);
  assert.equal(
    await page.$eval('#use-lilies', (radio) => radio.checked),
    true,
    'a link has the lilies',
  );
  await page.close();
  const linked = await openMaker(browser, `${origin}/maker.html${new URL(link).hash}`, tools);
  assert.equal(
    await linked.$eval('#text', (area) => area.value),
    text,
    'maker.html#text= opens the words',
  );
  await linked.close();

  // Words wrapped and centred come back as typed, with the boxes as they were.
  const long = "Happy International Women's Day, dear Mum and Gran, with all our love!\n";
  const maker = await openMaker(browser, `${origin}/maker.html`, tools);
  await fill(maker, '#text', long);
  assert.equal(await maker.$eval('#wrap', (box) => box.checked), true, 'long lines wrap unasked');
  await maker.click('#center');
  assert.deepEqual(await problems(maker), []);
  const laidOut = join(tools.scratch, 'laid-out.vesna');
  writeFileSync(laidOut, await cardOnShow(maker));
  await maker.close();
  const opened = await openMaker(browser, `${origin}/maker.html`, tools);
  await (await opened.$('#open-card')).uploadFile(laidOut);
  await opened.waitForSelector('#open-verdict.ok');
  assert.equal(await opened.$eval('#text', (area) => area.value), long, 'the words as typed');
  assert.deepEqual(
    await opened.$$eval('#wrap, #center', (boxes) => boxes.map((box) => box.checked)),
    [true, true],
  );
  assert.ok((await cardOnShow(opened)).equals(readFileSync(laidOut)), 'and the same card');
  await opened.close();
  console.log(
    'ok: a card and a link open back in the maker to the same greeting, a card to the words as typed',
  );
}

// What the maker gave plays as natively: the link's words as --text, the card and the single
// file, opened from file://, as --card; the single file also plays with its sound.
async function sentAsNative(browser, origin, tools, {text, card, single}) {
  const textFile = join(tools.scratch, 'greeting.txt');
  writeFileSync(textFile, text);
  const fragment = `#text=${Buffer.from(text).toString('base64url')}`;
  const link = await tools.hookTrace(browser, `${origin}/index.html?test&keys=${kKeys}${fragment}`);
  assert.equal(
    link,
    tools.native(kKeys, ['--text', textFile]).trace,
    'the link plays its words as --text does',
  );
  const offline = await tools.hookTrace(browser, `file://${single}?test&keys=${kKeys}`);
  assert.equal(
    offline,
    tools.native(kKeys, ['--card', card]).trace,
    'the single file plays its card as --card does',
  );
  const played = await tools.openPage(browser, `file://${single}`);
  await played.waitForSelector('#start:not([disabled])');
  await played.click('#start');
  await played.waitForFunction(() => performance.getEntriesByName('vesna-first-frame').length > 0);
  await played.close();
  const dump = join(tools.scratch, 'dump');
  execFileSync(tools.vesna, [
    '--picture',
    join(tools.root, 'docs', 'picture.png'),
    '--dump-data',
    dump,
  ]);
  assert.ok(
    chunk(readFileSync(card), 'PICT').equals(readFileSync(join(dump, 'picture.bmp'))),
    'the PNG chosen in the page gives the bytes of --picture',
  );
  const bad = await tools.openPage(
    browser,
    `${origin}/index.html?test#text=${Buffer.from('a party 🎉\n').toString('base64url')}`,
  );
  await bad.waitForFunction(() => document.title.startsWith('failed'));
  assert.match(
    await bad.$eval('#problem', (p) => p.textContent),
    /line 1, column 9: .*emoji not in the font; it has ♥/,
  );
  await bad.close();
  console.log(
    'ok: the link, the card and the single file from file:// play as natively; a bad link is refused',
  );
}

// Dragging a wide photo in the preview moves it in the frame: dragged right as far as it goes,
// the frame keeps the photo's left edge, as --picture-focus 0,0.5 does.
async function dragPhoto(browser, origin, tools) {
  const page = await openMaker(browser, `${origin}/maker.html`, tools);
  const photo = join(tools.root, 'docs', 'greeting', 'coffee.jpg');
  await (await page.$('#picture')).uploadFile(photo);
  await page.waitForFunction(() =>
    document.getElementById('picture-verdict').textContent.includes(': ready.'),
  );
  const centred = chunk(await cardOnShow(page), 'PICT');
  const box = await (await page.$('#preview-screen')).boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  await page.mouse.move(box.x + box.width - 1, box.y + box.height / 2, {steps: 4});
  await page.mouse.up();
  const dragged = chunk(await cardOnShow(page), 'PICT');
  assert.ok(!dragged.equals(centred), 'the drag moved the photo');
  const dump = join(tools.scratch, 'left');
  execFileSync(tools.vesna, ['--picture', photo, '--picture-focus', '0,0.5', '--dump-data', dump]);
  assert.ok(
    dragged.equals(readFileSync(join(dump, 'picture.bmp'))),
    'to its left edge, as --picture-focus 0,0.5',
  );
  await page.close();
  console.log(
    'ok: dragging the photo in the preview moves it in the frame as --picture-focus does',
  );
}

// tools: openPage(browser, url), native(keys, options) -> {trace}, hookTrace(browser, url),
// scratch (a folder), root (the sources), vesna (the native program).
// Opened as a file, where Chromium runs no module, the maker says on the page how to open it.
async function fromFile(browser, {site}) {
  const page = await browser.newPage();
  await page.goto(`file://${resolve(site)}/maker.html`);
  await page.waitForFunction(
    () => getComputedStyle(document.getElementById('file-note')).visibility === 'visible',
    {timeout: 10_000},
  );
  assert.match(await page.$eval('#file-note', (p) => p.textContent), /Firefox.*web server/s);
  await page.close();
  console.log('ok: the maker opened as a file in Chromium says how to open it');
}

export async function makerTests(browser, origin, tools) {
  await fromFile(browser, tools);
  const made = await cardApp(browser, origin, tools);
  await reopen(browser, origin, tools, made);
  await dragPhoto(browser, origin, tools);
  await sentAsNative(browser, origin, tools, made);
}
