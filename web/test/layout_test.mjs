// Both pages as phones upright and on their side, a tablet and a computer show them, in Chromium
// and in Firefox ESR: every control lies inside the screen's width, is 44x44 CSS pixels or more
// (a checkbox or a radio button with its label), and nothing covers it or the start button;
// the video's links stay hidden until there is a video.
import assert from 'node:assert/strict';
import {withFirefox} from './firefox.mjs';

const kSizes = [
  [360, 640],
  [390, 844],
  [640, 360],
  [844, 390],
  [768, 1024],
  [1280, 800],
];

// In the page: what is wrong with each control that can be seen (but those in `under`, which an
// open panel may cover). A control is scrolled into the middle of the screen first, so that one
// below the fold is looked at where she would see it.
function controlFaults(under = []) {
  const faults = [];
  const width = document.documentElement.clientWidth;
  const shown = (e) => e.checkVisibility({visibilityProperty: true});
  const controls = [...document.querySelectorAll('a[href], button, select, input, textarea')];
  for (const control of controls.filter(shown)) {
    const target = ['checkbox', 'radio'].includes(control.type)
      ? (control.closest('label') ?? control)
      : control;
    if (getComputedStyle(control).position !== 'fixed' && !control.closest('#controls'))
      target.scrollIntoView({block: 'center', inline: 'nearest'});
    const r = target.getBoundingClientRect();
    const name = control.id || control.textContent.trim() || control.tagName;
    if (r.left < -0.5 || r.right > width + 0.5)
      faults.push(`${name} spans x ${r.left}..${r.right}`);
    if (r.width < 43.5 || r.height < 43.5) faults.push(`${name} is ${r.width}x${r.height}`);
    const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
    if (
      hit !== null &&
      !target.contains(hit) &&
      !hit.contains(target) &&
      !under.includes(control.id)
    )
      faults.push(`${name} is covered by ${hit.id || hit.tagName}`);
  }
  for (const id of ['video-download', 'video-share']) {
    const link = document.getElementById(id);
    if (link !== null && shown(link)) faults.push(`${id} shows before there is a video`);
  }
  return faults;
}

// In the page: the points of the start button that something else covers.
function startCovered() {
  const start = document.getElementById('start');
  const r = start.getBoundingClientRect();
  const covered = [];
  for (const fx of [0.05, 0.5, 0.95]) {
    for (const fy of [0.05, 0.5, 0.95]) {
      const hit = document.elementFromPoint(r.left + fx * r.width, r.top + fy * r.height);
      if (hit !== start && !start.contains(hit))
        covered.push(`${fx},${fy}: ${hit?.id || hit?.tagName}`);
    }
  }
  return covered;
}

async function open(browser, chromium, url, [width, height]) {
  const page = await browser.newPage();
  const touch = width < 1000;
  if (chromium) {
    await page.emulate({
      viewport: {width, height, deviceScaleFactor: 1, isMobile: touch, hasTouch: touch},
      userAgent: '',
    });
  } else {
    await page.setViewport({width, height});
  }
  await page.goto(url);
  return page;
}

async function pages(browser, chromium, origin, name) {
  for (const size of kSizes) {
    const at = `${name} ${size.join('x')}`;
    const player = await open(browser, chromium, `${origin}/index.html`, size);
    await player.waitForSelector('#start:not([disabled])');
    assert.deepEqual(await player.evaluate(startCovered), [], `${at}: the start button is covered`);
    assert.deepEqual(await player.evaluate(controlFaults), [], `${at}: the player's controls`);
    await player.click('#video-open');
    assert.deepEqual(
      await player.evaluate(controlFaults, ['start']),
      [],
      `${at}: the player's video panel (which may cover the start button)`,
    );
    await player.close();
    const maker = await open(browser, chromium, `${origin}/maker.html`, size);
    await maker.waitForSelector('body[data-ready]');
    assert.deepEqual(await maker.evaluate(controlFaults), [], `${at}: the maker's controls`);
    await maker.close();
  }
  console.log(
    `ok: ${name}: at ${kSizes.map((s) => s.join('x')).join(', ')} every control of both pages ` +
      'is inside the width, 44x44 or more and uncovered, the start button too, no video link before a video',
  );
}

export async function layoutTests(browser, origin) {
  await pages(browser, true, origin, 'Chromium');
  await withFirefox('the layout in Firefox', (firefox) => pages(firefox, false, origin, 'Firefox'));
}
