// The player page: vesna's WebAssembly build (run by engine.js, in a worker where there is one)
// on a canvas with WebAudio. index.html plays the intro after a click or tap (index.html?trace:
// and shows its trace at the end); index.html?test&keys=LIST runs it headless, as fast as the
// CPU goes, and writes the trace into <pre id="trace"> with the title "done N" (N lines).
import {kEscape, kEscapeUp} from './constants.js';
import {ownGreeting} from './player/own_greeting.js';
import {plainWords, showProblems} from './player/problems.js';
import {fadeSound, openSound, soundClock, soundMoves, soundStamp} from './player/sound_output.js';
import {listenToTaps} from './player/taps.js';
import {fromBase64Url} from './base64url.js';
import {keepSite} from './install.js';
import {startLanguage, t} from './i18n.js';
import {offerVideo} from './video/video.js';

document.getElementById('file-note')?.remove(); // the scripts run

let chipRate = 0; // the chip's whole samples a second, as the program says when it is ready
// How long the sound's clock may stand still after the start before the pictures go on
// without it, and while playing before the page says the sound has stopped.
const kSoundWaitMs = 1000;
const kSoundStallMs = 500;
const params = new URLSearchParams(window.location.search);
// Set by the maker's single file, which carries the program, the worklet and the card inside.
const offline = window.vesnaOffline ?? null;
const $ = (id) => document.getElementById(id);
const screen = $('screen');
const start = $('start');
const touch = window.matchMedia('(pointer: coarse)').matches;
const delay = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// --- the engine: in a worker with the canvas where the browser can, else on this thread ---
let engine = null; // its port
const inWorker =
  offline === null &&
  window.Worker !== undefined &&
  screen.transferControlToOffscreen !== undefined;
async function openEngine() {
  if (inWorker) {
    engine = new Worker(new URL('engine_worker.js', import.meta.url), {type: 'module'});
    const canvas = screen.transferControlToOffscreen();
    engine.postMessage({canvas}, [canvas]);
  } else {
    const channel = new MessageChannel();
    engine = channel.port1;
    const {startEngine} = await import('./engine.js');
    startEngine(channel.port2, screen, offline !== null ? fromBase64Url(offline.wasm) : undefined);
  }
  engine.onmessage = (event) => receive(event.data);
}

const waiting = new Map(); // replies the page awaits, by type
function ask(message, reply) {
  return new Promise((resolve) => {
    waiting.set(reply, resolve);
    engine.postMessage(message);
  });
}

function receive(data) {
  if (waiting.has(data.type)) {
    waiting.get(data.type)(data);
    waiting.delete(data.type);
    return;
  }
  switch (data.type) {
    case 'ready':
      chipRate = data.sampleRate;
      return words.then(() => (params.has('test') ? runTest() : offerStart()));
    case 'problem':
      return problems.push(data.line);
    case 'failed':
      return failed(data.status);
    case 'first-frame':
      performance.mark('vesna-first-frame');
      return keepSite(); // what the first frame needed is loaded
    case 'test-done':
      return testDone(data);
    case 'ended':
      return ended(data);
  }
}

// --- the greeting, and what the program said of it ---
const problems = [];
let own = false; // the run plays a greeting of one's own

async function greeting() {
  const {files, options, wide, damaged, problems: refused} = await ownGreeting(offline, params);
  if (damaged) showProblems(t('player.damaged'), [], false);
  own = options.length > 0 || refused !== undefined;
  if (refused === undefined) return {files, options, wide};
  problems.push(...refused);
  failed(2);
  return null;
}

function failed(status) {
  document.title = `failed ${status}`;
  stopClockNews();
  screen.hidden = true;
  showProblems(t(own ? 'player.cannotPlay' : 'player.cannotStart'), problems, own);
}

function showNotice(text) {
  $('notice').textContent = text;
  $('notice').hidden = text === '';
}

// --- the test hook ---
async function runTest() {
  const run = await greeting();
  if (run === null) return;
  const {files, options, wide} = run;
  const args = ['--headless', '--trace', '/trace.txt', '--wav', '/sound.wav', ...options];
  const keys = params.get('keys');
  if (keys) args.push('--keys', keys);
  engine.postMessage({type: 'run', test: true, args, files, wide});
}

function testDone({trace, samples}) {
  // Samples [from, from + count) as the bytes of 16-bit little-endian PCM, base64.
  window.vesnaTest = {
    status: 0,
    sampleCount: samples.length,
    samples: (from, count) => {
      const bytes = new Uint8Array(
        samples.buffer,
        from * 2,
        Math.min(count, samples.length - from) * 2,
      );
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000)
        text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      return btoa(text);
    },
  };
  $('trace').textContent = trace;
  $('trace').hidden = false;
  screen.hidden = true;
  start.hidden = true;
  document.title = 'done ' + trace.split('\n').filter((line) => line !== '').length;
}

// --- playing ---
let source = 'wall'; // the clock the pictures follow: 'sound' or 'wall'
let clockNews = null; // the timer that tells the engine about the sound's clock
const kClockNewsMs = 50;
let soundSeen = {time: -1, at: 0}; // the context's time when it last moved, and when

function offerStart() {
  start.textContent = t(touch ? 'player.tap' : 'player.click');
  start.disabled = false;
  start.addEventListener('click', play, {once: true});
}

// The worklet's address: the site's file, or from file://, which has no origin for a Blob URL
// to share, the single file's copy as data.
function workletUrl() {
  if (offline === null) return new URL('sound.js', import.meta.url).href;
  return `data:text/javascript,${encodeURIComponent(offline.worklet)}`;
}

async function play() {
  start.hidden = true;
  // The sound first, while the tap still lets a page start it; the greeting's items meanwhile.
  const opened = openSound(engine, chipRate, workletUrl()).catch(() => null);
  const fetched = greeting();
  const moving = await Promise.race([
    opened.then(() => soundMoves(kSoundWaitMs)),
    delay(kSoundWaitMs).then(() => false),
  ]);
  useSource(moving ? 'sound' : 'wall');
  listen();
  clockNews = setInterval(tellClock, kClockNewsMs);
  tellClock();
  const run = await fetched;
  if (run === null) return;
  const {files, options, wide} = run;
  const trace = params.has('trace') ? ['--trace', '/trace.txt'] : [];
  engine.postMessage({type: 'run', test: false, args: [...trace, ...options], files, wide});
}

function useSource(next) {
  source = next;
  showNotice(next === 'sound' ? '' : t('player.noSound'));
}

// Which clock to follow: the sound's while it moves, the page's while it does not.
function checkSound(at) {
  const clock = soundClock();
  if (clock === null || document.hidden) return;
  if (clock.time !== soundSeen.time) soundSeen = {time: clock.time, at};
  const moving = clock.running && at - soundSeen.at < kSoundStallMs;
  if (moving && source === 'wall' && clock.time > 0) useSource('sound');
  else if (!moving && source === 'sound') useSource('wall');
}

// The engine draws on its own; it hears from here which clock to follow and where the sound is.
function tellClock() {
  checkSound(performance.now());
  engine.postMessage({type: 'clock', source, stamp: source === 'sound' ? soundStamp() : null});
}

function stopClockNews() {
  clearInterval(clockNews);
}

function ended({console: text, trace}) {
  stopClockNews();
  document.body.classList.remove('playing');
  $('pause').hidden = true;
  wakeBar();
  $('text-screen').textContent = text; // the credits, already UTF-8
  $('text-screen').hidden = false;
  screen.hidden = true;
  if (params.has('trace') && trace !== null) {
    $('trace').textContent = trace;
    $('trace').hidden = false;
  }
}

// The run pauses while the page is hidden or she paused it (the Pause button, Space or P), and
// goes on when neither holds.
let pausedByHand = false;
let paused = false;
async function pause() {
  const next = pausedByHand || document.hidden;
  if (next === paused) return;
  paused = next;
  $('pause').textContent = t(pausedByHand ? 'player.goOn' : 'player.pause');
  if (next) engine.postMessage({type: 'pause', paused: true});
  await fadeSound(next, kSoundWaitMs);
  if (!next) engine.postMessage({type: 'pause', paused: false});
}

function togglePause() {
  pausedByHand = !pausedByHand;
  pause();
}

// --- the bar: out of the picture while the intro plays, back on a move, a tap or a key ---
const kBarRestMs = 3000;
let barTimer = null;
function wakeBar() {
  $('controls').classList.remove('resting');
  clearTimeout(barTimer);
  const open = !$('send-more').hidden;
  if (document.body.classList.contains('playing') && !open)
    barTimer = setTimeout(() => $('controls').classList.add('resting'), kBarRestMs);
}

function toggleVideo() {
  const open = $('send-more').hidden;
  $('send-more').hidden = !open;
  $('video-open').setAttribute('aria-expanded', String(open));
  wakeBar();
}

function toggleFullscreen() {
  if (!document.documentElement.requestFullscreen) {
    document.body.classList.toggle('full-window'); // iPhone: the page's own full view
  } else if (document.fullscreenElement) {
    document.exitFullscreen();
  } else {
    $('stage').requestFullscreen();
  }
}

const key = (code) => engine.postMessage({type: 'key', code});

// Escape, and a tap or click on the picture, are the Escape key (a double tap toggles the full
// view); the clock, being the sound's, stops while the page is hidden.
function listen() {
  document.addEventListener('keydown', (event) => {
    if (event.code !== 'Escape' || event.repeat) return;
    event.preventDefault();
    key(kEscape);
  });
  document.addEventListener('keyup', (event) => {
    if (event.code === 'Escape') key(kEscapeUp);
  });
  listenToTaps(
    screen,
    () => {
      key(kEscape);
      key(kEscapeUp);
    },
    toggleFullscreen,
  );
  document.addEventListener('visibilitychange', pause);
  document.addEventListener('keydown', (event) => {
    if (
      (event.code === 'Space' || event.code === 'KeyP') &&
      !event.repeat &&
      event.target === document.body
    ) {
      event.preventDefault();
      togglePause();
    }
  });
  for (const type of ['pointermove', 'pointerdown', 'keydown'])
    document.addEventListener(type, wakeBar);
  $('pause').hidden = false;
  $('pause').addEventListener('click', togglePause);
  document.body.classList.add('playing');
  wakeBar();
}

// For the browser tests: the engine's counts of refreshes, frames drawn and frames late, and
// how far the picture led the sound; `reset` starts them again.
window.vesnaStats = (reset = false) =>
  ask({type: 'stats', reset}, 'stats').then((reply) => reply.stats);

$('fullscreen').addEventListener('click', toggleFullscreen);
// The page in the visitor's language before anything is offered in words.
const words = startLanguage(params.has('test') ? null : $('languages'), () => {
  if (!start.disabled) start.textContent = t(touch ? 'player.tap' : 'player.click');
  if (!document.documentElement.requestFullscreen)
    $('fullscreen').textContent = t('player.fullWindow');
});
// The program loads while the words do.
openEngine();
await words;
start.textContent = t('player.loading');
if (!document.documentElement.requestFullscreen)
  $('fullscreen').textContent = t('player.fullWindow');
// The video of the greeting this page plays (the single file has no such offer).
if (offline === null) {
  offerVideo(async () => {
    const link = await ownGreeting(offline, params);
    if (link.problems) throw new Error(link.problems.map(plainWords).join('; '));
    return link;
  });
  $('video-open').addEventListener('click', toggleVideo);
} else {
  $('video-open').hidden = true;
}
