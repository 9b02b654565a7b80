// The maker's photos against vesna --picture: JPEGs of a camera's sizes, one taken on its side,
// a progressive one, a CMYK one and one with a colour profile give the bytes of --picture to
// the bit; a WebP is refused in
// the program's words; a 50-megapixel photo is taken within the page's memory budget, measured
// as the peak resident memory of the browser's processes before and after it is chosen.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {readFileSync, readdirSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';
import puppeteer from 'puppeteer-core';
import {cardOnShow, chunk} from './maker_page.mjs';

const kBudgetMiB = 300; // what a 50-megapixel photo may add to the page's peak

// An EXIF block with only the orientation tag, put after the file's start-of-image marker.
function withOrientation(jpeg, orientation) {
  const tiff = [
    0x49,
    0x49,
    42,
    0,
    8,
    0,
    0,
    0,
    1,
    0,
    0x12,
    1,
    3,
    0,
    1,
    0,
    0,
    0,
    orientation,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
  ];
  const body = [0x45, 0x78, 0x69, 0x66, 0, 0, ...tiff];
  const marker = Buffer.from([
    0xff,
    0xe1,
    (body.length + 2) >> 8,
    (body.length + 2) & 0xff,
    ...body,
  ]);
  return Buffer.concat([jpeg.subarray(0, 2), marker, jpeg.subarray(2)]);
}

// A display profile whose red and blue primaries are swapped, for a JPEG whose colours the
// browser would change if it applied it: gamma 2.2, primaries and white point in D50.
function swappingProfile() {
  const s15 = (v) => Math.round(v * 65536);
  const xyz = (x, y, z) => {
    const b = Buffer.alloc(20);
    b.write('XYZ ', 0, 'latin1');
    [x, y, z].forEach((v, i) => b.writeInt32BE(s15(v), 8 + 4 * i));
    return b;
  };
  const curve = Buffer.alloc(16);
  curve.write('curv', 0, 'latin1');
  curve.writeUInt32BE(1, 8);
  curve.writeUInt16BE(563, 12); // 2.2 in 8.8 fixed point
  const tags = [
    ['wtpt', xyz(0.9642, 1, 0.8249)],
    ['rXYZ', xyz(0.1431, 0.0606, 0.7141)],
    ['gXYZ', xyz(0.3851, 0.7169, 0.0971)],
    ['bXYZ', xyz(0.4361, 0.2225, 0.0139)],
    ['rTRC', curve],
    ['gTRC', curve],
    ['bTRC', curve],
  ];
  const table = Buffer.alloc(4 + 12 * tags.length);
  table.writeUInt32BE(tags.length, 0);
  let at = 128 + table.length;
  tags.forEach(([signature, body], i) => {
    table.write(signature, 4 + 12 * i, 'latin1');
    table.writeUInt32BE(at, 8 + 12 * i);
    table.writeUInt32BE(body.length, 12 + 12 * i);
    at += body.length;
  });
  const header = Buffer.alloc(128);
  header.writeUInt32BE(at, 0);
  header.writeUInt32BE(0x02100000, 8);
  header.write('mntrRGB XYZ ', 12, 'latin1');
  header.write('acsp', 36, 'latin1');
  [0.9642, 1, 0.8249].forEach((v, i) => header.writeInt32BE(s15(v), 68 + 4 * i));
  return Buffer.concat([header, table, ...tags.map(([, body]) => body)]);
}

function withProfile(jpeg, profile) {
  const body = Buffer.concat([Buffer.from('ICC_PROFILE\0\x01\x01', 'latin1'), profile]);
  const marker = Buffer.from([0xff, 0xe2, (body.length + 2) >> 8, (body.length + 2) & 0xff]);
  return Buffer.concat([jpeg.subarray(0, 2), marker, body, jpeg.subarray(2)]);
}

// The page's answer to a chosen photo: its picture, or why it was refused.
async function choose(page, file) {
  await (await page.$('#picture')).uploadFile(file);
  await page.waitForFunction(
    () =>
      /: ready\.| cannot be used: /.test(document.querySelector('#picture-verdict').textContent),
    {timeout: 120_000},
  );
  const verdict = await page.$eval('#picture-verdict', (p) => p.textContent);
  return {verdict, picture: chunk(await cardOnShow(page), 'PICT')};
}

function nativePicture(tools, file) {
  const dump = join(tools.scratch, `dump-${Date.now()}`);
  execFileSync(tools.vesna, ['--picture', file, '--dump-data', dump]);
  return readFileSync(join(dump, 'picture.bmp'));
}

// The peak resident memory, in MiB, of the browser's processes (the renderer that decodes and
// converts, the GPU process that may hold the bitmap), each as the kernel counts it.
function peaksMiB(root) {
  const parents = new Map();
  for (const name of readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      parents.set(Number(name), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch {
      // a process that ended meanwhile
    }
  }
  const inTree = (pid) => pid === root || (parents.has(pid) && pid > 1 && inTree(parents.get(pid)));
  const peaks = {};
  for (const pid of parents.keys()) {
    if (!inTree(pid)) continue;
    try {
      const type =
        /--type=([a-z-]+)/.exec(readFileSync(`/proc/${pid}/cmdline`, 'latin1'))?.[1] ?? 'browser';
      const hwm =
        Number(/VmHWM:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))[1]) / 1024;
      peaks[type] = Math.max(peaks[type] ?? 0, Math.round(hwm));
    } catch {
      // a process that ended meanwhile
    }
  }
  return peaks;
}

async function sameAsNative(browser, origin, tools) {
  const scratch = tools.scratch;
  const make = (args, name) => {
    execFileSync('convert', [...args, join(scratch, name)]);
    return join(scratch, name);
  };
  const files = [
    make(
      ['-size', '2000x1500', 'plasma:red-blue', '-quality', '90', '-sampling-factor', '2x2'],
      'camera.jpg',
    ),
    make(
      ['-size', '4032x3024', 'plasma:orange-navy', '-quality', '88', '-sampling-factor', '2x2'],
      'phone.jpg',
    ),
    make(
      ['-size', '1600x1200', 'plasma:green-white', '-interlace', 'JPEG', '-sampling-factor', '1x1'],
      'progressive.jpg',
    ),
    make(['-size', '800x600', 'plasma:yellow-purple', '-colorspace', 'CMYK'], 'print.jpg'),
  ];
  const upright = make(['-size', '1500x2000', 'plasma:pink-navy', '-quality', '90'], 'side.jpg');
  writeFileSync(upright, withOrientation(readFileSync(upright), 6));
  files.push(upright);
  const profiled = make(['-size', '640x480', 'plasma:red-blue', '-quality', '90'], 'profiled.jpg');
  writeFileSync(profiled, withProfile(readFileSync(profiled), swappingProfile()));
  files.push(profiled);
  const page = await tools.openPage(browser, `${origin}/maker.html`);
  await page.waitForSelector('body[data-ready]');
  for (const file of files) {
    const {verdict, picture} = await choose(page, file);
    assert.match(verdict, /: ready\./, file);
    assert.ok(
      picture.equals(nativePicture(tools, file)),
      `${file}: the page's picture is --picture's`,
    );
  }
  writeFileSync(join(scratch, 'photo.webp'), Buffer.from('RIFF\x24\0\0\0WEBPVP8 ', 'latin1'));
  const {verdict} = await choose(page, join(scratch, 'photo.webp'));
  assert.match(verdict, /this is a WebP picture, which is not read here: save it as JPEG or PNG/);
  await page.close();
  console.log(
    "ok: JPEGs (2000x1500, 4032x3024, progressive, CMYK, on its side, with a colour profile) give --picture's bytes in the page",
  );
}

// A fresh browser, so that its peaks are the page's alone.
async function largePhoto(origin, tools) {
  const file = join(tools.scratch, 'fifty.jpg');
  execFileSync('convert', [
    '-size',
    '8160x6120',
    'gradient:white-navy',
    '-quality',
    '85',
    '-sampling-factor',
    '2x2',
    file,
  ]);
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox'],
  });
  try {
    const page = await tools.openPage(browser, `${origin}/maker.html`);
    await page.waitForSelector('body[data-ready]');
    const before = peaksMiB(browser.process().pid);
    const {verdict, picture} = await choose(page, file);
    const after = peaksMiB(browser.process().pid);
    assert.match(verdict, /: ready\./);
    assert.ok(
      picture.equals(nativePicture(tools, file)),
      "the 50-megapixel photo gives --picture's bytes",
    );
    for (const type of ['renderer', 'gpu-process']) {
      const added = (after[type] ?? 0) - (before[type] ?? 0);
      assert.ok(
        added < kBudgetMiB,
        `the photo adds ${added} MiB to the ${type}'s peak, under ${kBudgetMiB}`,
      );
    }
    console.log(
      `ok: a 50-megapixel JPEG in the page gives --picture's bytes; peaks ${JSON.stringify(before)} MiB ` +
        `before it, ${JSON.stringify(after)} after`,
    );
  } finally {
    await browser.close();
  }
}

// tools: openPage(browser, url), scratch (a folder), vesna (the native program).
export async function pictureTests(browser, origin, tools) {
  await sameAsNative(browser, origin, tools);
  await largePhoto(origin, tools);
}
