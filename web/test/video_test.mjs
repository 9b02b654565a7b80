// Making a video in the page, against the native program: the maker makes `message` videos of
// its own text and picture in a Worker, a short greeting and one of 120 full lines, both under
// 16 MB; ffprobe reads their size, rate and colours; their frames at five times (the first
// among them, the picture) match the frames the native --video hands ffmpeg; their sound has
// the level of the native video's; Cancel stops at once with no file.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {chmodSync, existsSync, mkdirSync, readdirSync, readFileSync, writeFileSync} from 'node:fs';
import {join, resolve} from 'node:path';
import {withFirefox} from './firefox.mjs';
import {cardOnShow, fill} from './maker_page.mjs';

const kWidth = 800;
const kHeight = 600;
const kFrameBytes = (kWidth * kHeight * 3) / 2;

// What the native --video sends ffmpeg, caught by a stand-in: the frames numbered in `keep` (in
// order), the whole sound and its rate.
function nativeStreams(vesna, scratch, card, keep) {
  const bin = join(scratch, 'bin');
  mkdirSync(bin, {recursive: true});
  writeFileSync(
    join(bin, 'ffmpeg'),
    `#!/usr/bin/env node
const fs = require('fs');
fs.writeFileSync('args.json', JSON.stringify(process.argv.slice(2)));
const keep = new Set(${JSON.stringify(keep)});
const sound = fs.createWriteStream('sound.raw');
fs.createReadStream(null, {fd: 3}).pipe(sound);
const frames = fs.openSync('frames.yuv', 'w');
let n = 0, held = Buffer.alloc(0);
process.stdin.on('data', (data) => {
  held = Buffer.concat([held, data]);
  for (; held.length >= ${kFrameBytes}; ++n, held = held.subarray(${kFrameBytes}))
    if (keep.has(n)) fs.writeSync(frames, held.subarray(0, ${kFrameBytes}));
});
`,
  );
  chmodSync(join(bin, 'ffmpeg'), 0o755);
  execFileSync(resolve(vesna), ['--card', card, '--video', 'native.mp4', '--preset', 'message'], {
    cwd: scratch,
    stdio: 'ignore',
    env: {...process.env, PATH: `${bin}:${process.env.PATH}`},
  });
  const args = JSON.parse(readFileSync(join(scratch, 'args.json'), 'utf8'));
  return {
    frames: readFileSync(join(scratch, 'frames.yuv')),
    sound: readFileSync(join(scratch, 'sound.raw')),
    rate: Number(args[args.indexOf('-sample_rate') + 1]),
  };
}

function probe(file) {
  return execFileSync(
    'ffprobe',
    [
      '-v',
      'error',
      '-show_entries',
      'stream=codec_type,codec_name,width,height,' +
        'pix_fmt,r_frame_rate,color_space,color_range,duration',
      '-of',
      'compact',
      file,
    ],
    {encoding: 'utf8'},
  );
}

function decoded(file, args) {
  return execFileSync('ffmpeg', ['-v', 'error', '-i', file, ...args, '-'], {maxBuffer: 2 ** 30});
}

function lumaPsnr(a, b) {
  let sum = 0;
  for (let i = 0; i < kWidth * kHeight; ++i) sum += (a[i] - b[i]) ** 2;
  return sum === 0 ? 99 : 10 * Math.log10((255 * 255 * kWidth * kHeight) / sum);
}

// The level of each 20 ms of 16-bit samples, in dB.
function levels(bytes, rate) {
  const samples = new Int16Array(bytes.buffer, bytes.byteOffset, bytes.length >> 1);
  const window = Math.round(rate / 50);
  const out = [];
  for (let at = 0; at + window <= samples.length; at += window) {
    let sum = 0;
    for (let i = at; i < at + window; ++i) sum += samples[i] * samples[i];
    if (sum > 0) out.push(10 * Math.log10(sum / window));
  }
  return out;
}

// The same with each sample's step from the last, which weighs the highs: a second look at
// the spectrum.
function highs(bytes, rate) {
  const samples = new Int16Array(bytes.buffer, bytes.byteOffset, bytes.length >> 1);
  const steps = new Int16Array(samples.length);
  for (let i = 1; i < samples.length; ++i)
    steps[i] = Math.max(-32768, Math.min(32767, samples[i] - samples[i - 1]));
  return levels(new Uint8Array(steps.buffer), rate);
}

const median = (values) => values.slice().sort((x, y) => x - y)[values.length >> 1];

// The greetings made: a few words, and 120 lines as wide as the screen (the most letters
// moving at once, at the lowest bitrate the file's limit leaves). At that bitrate the letters'
// edges soften (some 29 dB while they scroll, as natively with x264), so its frames are held
// only to what a wrong or broken frame would miss by far.
const kLongLines = [
  "Dear Mum, happy Women's Day to you all!",
  'Thank you for every morning, my dearest!',
  'Дорогая мама, поздравляю тебя с 8 Марта!',
  'Спасибо тебе за тепло и заботу, за всё!!',
];
const kGreetings = [
  {name: 'short', text: '\n\n  A video of our own\n\n     for 8 March\n', leastPsnr: 34},
  {
    name: '120-line',
    text: Array.from({length: 120}, (_, i) => kLongLines[i % kLongLines.length]).join('\n') + '\n',
    leastPsnr: 25,
  },
];

// The maker's message video of `text` (with the photo given), downloaded into a folder of its own.
async function makeMessage(page, scratch, {name, text}) {
  await fill(page, '#text', text);
  await page.waitForFunction(() => document.getElementById('problems').children.length === 0);
  const folder = join(scratch, `video-${name}`);
  mkdirSync(folder, {recursive: true});
  const card = join(folder, 'greeting.vesna');
  writeFileSync(card, await cardOnShow(page));
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: folder});
  await page.select('#video-preset', 'message');
  const started = Date.now();
  await page.click('#video-make');
  await page.waitForFunction(() => document.body.dataset.video === 'done', {timeout: 600_000});
  const seconds = (Date.now() - started) / 1000;
  const made = await page.$eval('#video-status', (p) => p.textContent);
  await page.click('#video-download');
  const file = join(folder, 'greeting.mp4');
  for (let i = 0; i < 300 && !existsSync(file); ++i) await new Promise((r) => setTimeout(r, 100));
  return {folder, card, file, made, seconds};
}

// The video against the native run of the same card: its streams, five frames and its sound.
function compareWithNative(vesna, {folder, card, file, made, seconds}, {name, leastPsnr}) {
  const bytes = readFileSync(file);
  assert.ok(bytes.length < 16e6, `the ${name} message video is under 16 MB: ${bytes.length}`);
  assert.match(made, /MP4, H\.264 and (AAC|Opus)/, 'the page says what it made');
  assert.doesNotMatch(made, /more than messengers/, 'the page says nothing of a size it kept to');

  const info = probe(file);
  assert.match(
    info,
    new RegExp(
      `codec_name=h264\\|codec_type=video\\|width=${kWidth}\\|height=${kHeight}\\|` +
        'pix_fmt=yuv420p\\|color_range=tv\\|color_space=bt709\\|r_frame_rate=125875/3592',
    ),
    info,
  );
  assert.match(info, /codec_type=audio/, info);
  const duration = Number(/codec_type=video[^\n]*duration=([\d.]+)/.exec(info)[1]);
  const frames = Math.round((duration * 125875) / 3592);
  const keep = [0, 0.2, 0.45, 0.7, 0.95].map((at) => Math.floor(at * (frames - 1)));
  const native = nativeStreams(vesna, folder, card, keep);
  const samples = native.sound.length / 2;
  assert.ok(
    Math.abs(samples / native.rate - duration) <= 3592 / 125875,
    `the run's length: ${duration} s against the native ${samples / native.rate} s`,
  );
  const select = keep.map((k) => `eq(n\\,${k})`).join('+');
  const picked = decoded(file, [
    '-vf',
    `select=${select}`,
    '-vsync',
    '0',
    '-f',
    'rawvideo',
    '-pix_fmt',
    'yuv420p',
  ]);
  assert.equal(picked.length, native.frames.length, 'the five frames decode');
  const psnrs = keep.map((k, i) => {
    const psnr = lumaPsnr(
      picked.subarray(i * kFrameBytes),
      native.frames.subarray(i * kFrameBytes),
    );
    assert.ok(
      psnr >= leastPsnr,
      `${name}: frame ${k} against the native run's: ${psnr.toFixed(1)} dB`,
    );
    return psnr;
  });

  const sound = decoded(file, ['-vn', '-ac', '1', '-ar', String(native.rate), '-f', 's16le']);
  const page_levels = levels(sound, native.rate);
  const native_levels = levels(native.sound, native.rate);
  const level = median(page_levels) - median(native_levels);
  const high = median(highs(sound, native.rate)) - median(highs(native.sound, native.rate));
  assert.ok(
    Math.abs(level) <= 0.5,
    `the sound's median level against the native video's: ${level.toFixed(2)} dB`,
  );
  assert.ok(Math.abs(high) <= 1, `its highs against the native video's: ${high.toFixed(2)} dB`);
  console.log(
    `ok: the maker made a ${name} message video (${(bytes.length / 1e6).toFixed(1)} MB, ${frames} frames) ` +
      `in ${seconds.toFixed(1)} s, as the native run: frames at ${Math.min(...psnrs).toFixed(1)} dB or more, ` +
      `sound within ${level.toFixed(2)} dB`,
  );
}

export async function videoTests(browser, origin, {openPage, scratch, root, vesna}) {
  const page = await openPage(browser, `${origin}/maker.html`);
  await page.waitForSelector('body[data-ready]');
  // The greetings whose figures these tests hold have no title of their own.
  await fill(page, '#title', '');
  await (await page.$('#picture')).uploadFile(join(root, 'docs', 'greeting', 'coffee.png'));
  await page.waitForFunction(() =>
    document.getElementById('picture-verdict').textContent.includes(': ready.'),
  );
  for (const greeting of kGreetings)
    compareWithNative(vesna, await makeMessage(page, scratch, greeting), greeting);

  const folder = join(scratch, 'video-short');
  await page.click('#video-make');
  await page.waitForFunction(
    () => /Making the video/.test(document.getElementById('video-status').textContent),
    {timeout: 120_000},
  );
  const before = readdirSync(folder).length;
  await page.click('#video-cancel');
  assert.equal(
    await page.$eval('#video-status', (p) => p.textContent),
    'Cancelled: no video was made.',
  );
  assert.equal(await page.$eval('#video-download', (a) => a.hidden), true);
  await new Promise((r) => setTimeout(r, 1500));
  assert.equal(readdirSync(folder).length, before, 'Cancel leaves no download');
  assert.equal(await page.$eval('#video-make', (b) => b.disabled), false);
  console.log('ok: Cancel stops the video at once and leaves nothing');
  await page.close();
}

// Firefox ESR (WebDriver BiDi), whose H.264 encoder puts B-frames first: the maker makes the
// short message video, a whole file whose every frame decodes, and the page says what it made.
export async function firefoxVideo(origin, {scratch}) {
  await withFirefox('Firefox video', async (browser) => {
    const page = await browser.newPage();
    await page.goto(`${origin}/maker.html`);
    await page.waitForSelector('body[data-ready]');
    await fill(page, '#text', kGreetings[0].text);
    await page.select('#video-preset', 'message --short');
    const started = Date.now();
    await page.click('#video-make');
    await page.waitForFunction(
      () =>
        document.body.dataset.video === 'done' ||
        /cannot/.test(document.getElementById('video-status').textContent),
      {timeout: 600_000},
    );
    const made = await page.$eval('#video-status', (p) => p.textContent);
    assert.equal(await page.evaluate(() => document.body.dataset.video), 'done', made);
    const {type, base64} = await page.evaluate(async () => {
      const file = window.vesnaVideo.file;
      const url = await new Promise((resolve) => {
        const reader = new FileReader();
        reader.onload = () => resolve(reader.result);
        reader.readAsDataURL(file);
      });
      return {type: file.type, base64: url.slice(url.indexOf(',') + 1)};
    });
    const file = join(scratch, type === 'video/mp4' ? 'firefox.mp4' : 'firefox.webm');
    writeFileSync(file, Buffer.from(base64, 'base64'));
    const bytes = readFileSync(file).length;
    assert.ok(bytes < 16e6, `Firefox: under 16 MB: ${bytes}`);
    const info = probe(file);
    assert.match(info, /codec_name=(h264|vp9)\|codec_type=video\|width=800\|height=600/, info);
    assert.match(info, /codec_type=audio/, info);
    const duration = Number(/codec_type=video[^\n]*duration=([\d.]+)/.exec(info)[1]);
    assert.ok(duration > 20 && duration < 40, `Firefox: the short run's length: ${duration} s`);
    const counted = execFileSync(
      'ffprobe',
      [
        '-v',
        'quiet',
        '-count_frames',
        '-select_streams',
        'v',
        '-show_entries',
        'stream=nb_frames,nb_read_frames',
        '-of',
        'compact',
        file,
      ],
      {encoding: 'utf8'},
    );
    const [, stored, read] = /nb_frames=(\d+)\|nb_read_frames=(\d+)/.exec(counted);
    assert.equal(read, stored, `Firefox: every frame decodes: ${counted}`);
    console.log(
      `ok: Firefox made the short message video in ${((Date.now() - started) / 1000).toFixed(1)} s: ${made}`,
    );
    await page.close();
  });
}
