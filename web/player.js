// The player page: vesna's WebAssembly build (run by engine.js, in a worker where there is one)
// on a canvas with WebAudio. index.html plays the intro after a click or tap (index.html?trace:
// and shows its trace at the end); index.html?test&keys=LIST runs it headless, as fast as the
// CPU goes, and writes the trace into <pre id="trace"> with the title "done N" (N lines).
'use strict';

(() => {
  let chipRate = 0;  // the chip's whole samples a second, as the program says when it is ready
  const kEscape = 1;
  const kEscapeUp = 129;
  // How long the sound's clock may stand still after the start before the pictures go on
  // without it, and while playing before the page says the sound has stopped.
  const kSoundWaitMs = 1000;
  const kSoundStallMs = 500;
  // Two taps closer than this in time (and kDoubleTapPx in space) are one double tap.
  const kDoubleTapMs = 300;
  const kDoubleTapPx = 40;
  // The program itself sums up what is beyond its first problems; this only bounds the list.
  const kProblemsShown = 40;
  const params = new URLSearchParams(window.location.search);
  // Set by the maker's single file, which carries the program, the worklet and the card inside.
  const offline = window.vesnaOffline ?? null;
  const $ = (id) => document.getElementById(id);
  const screen = $('screen');
  const start = $('start');
  const touch = window.matchMedia('(pointer: coarse)').matches;
  const delay = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

  // --- the engine: in a worker with the canvas where the browser can, else on this thread ---
  let engine = null;  // its port
  const inWorker = offline === null && window.Worker !== undefined && screen.transferControlToOffscreen !== undefined;
  function openEngine() {
    const wasm = offline !== null ? fromBase64Url(offline.wasm) : undefined;
    if (inWorker) {
      engine = new Worker('engine.js');
      const canvas = screen.transferControlToOffscreen();
      engine.postMessage({canvas}, [canvas]);
    } else {
      const channel = new MessageChannel();
      engine = channel.port1;
      window.Module = window.vesnaEngine(channel.port2, screen, wasm);
    }
    engine.onmessage = (event) => receive(event.data);
  }

  const waiting = new Map();  // replies the page awaits, by type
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
        return params.has('test') ? runTest() : offerStart();
      case 'problem': return problems.push(data.line);
      case 'failed': return failed(data.status);
      case 'first-frame': return performance.mark('vesna-first-frame');
      case 'test-done': return testDone(data);
      case 'ended': return ended(data);
    }
  }

  // --- problems, in words a person reads ---
  const problems = [];
  // The program names the files it reads; here they came from the link or the maker.
  function plainWords(line) {
    return line
        .replace(/^\/greeting\.(txt|vesna): (and \d+ more)/, '$2')
        .replace(/^\/greeting\.txt:(\d+):(\d+): /, 'line $1, column $2: ')
        .replace(/^\/greeting\.txt:(\d+): /, 'line $1: ')
        .replace(/^\/greeting\.txt: /, 'the text: ')
        .replace(/^\/greeting\.vesna: /, 'the greeting: ');
  }

  function showProblems(heading, lines, offerBuiltIn) {
    const box = $('problem');
    box.replaceChildren();
    const title = document.createElement('p');
    title.textContent = heading;
    box.append(title);
    if (lines.length > 0) {
      const list = document.createElement('ul');
      for (const line of lines.slice(0, kProblemsShown)) {
        const item = document.createElement('li');
        item.textContent = plainWords(line);
        list.append(item);
      }
      if (lines.length > kProblemsShown) {
        const more = document.createElement('li');
        more.textContent = `and ${lines.length - kProblemsShown} more`;
        list.append(more);
      }
      box.append(list);
    }
    if (offerBuiltIn) {
      const button = document.createElement('button');
      button.type = 'button';
      button.id = 'built-in';
      button.textContent = 'Play the built-in greeting';
      button.addEventListener('click', () => {
        window.location.replace(window.location.pathname);
      });
      box.append(button);
    }
    box.hidden = false;
  }

  function showNotice(text) {
    $('notice').textContent = text;
    $('notice').hidden = text === '';
  }

  // --- a greeting of one's own: the text from a link's fragment, or the maker's card ---
  function fromBase64Url(text) {
    const binary = atob(text.replaceAll('-', '+').replaceAll('_', '/'));
    return Uint8Array.from(binary, (c) => c.charCodeAt(0));
  }

  // The files and options that give the run the greeting. The program checks what comes from
  // outside as it checks any file.
  let ownGreeting = false;
  function greeting() {
    const fragment = new URLSearchParams(window.location.hash.slice(1));
    const files = {};
    const options = [];
    try {
      if (fragment.has('text')) {
        files['/greeting.txt'] = fromBase64Url(fragment.get('text'));
        options.push('--text', '/greeting.txt');
        if (fragment.has('nowrap')) options.push('--no-wrap');
        if (fragment.has('center')) options.push('--center');
      }
      const card = offline !== null ? offline.card : params.has('card') ? localStorage.getItem('vesna-card') : null;
      if (card !== null) {
        files['/greeting.vesna'] = fromBase64Url(card);
        options.push('--card', '/greeting.vesna');
      }
    } catch (e) {
      showProblems('The greeting in this link is damaged; playing the built-in one.', [], false);
      return {files: {}, options: []};
    }
    ownGreeting = options.length > 0;
    return {files, options};
  }

  function failed(status) {
    document.title = `failed ${status}`;
    stopClockNews();
    screen.hidden = true;
    showProblems(ownGreeting ? 'This greeting cannot be played:' : 'The intro cannot start here:',
                 problems, ownGreeting);
  }

  // --- the test hook ---
  function runTest() {
    const {files, options} = greeting();
    const args = ['--headless', '--trace', '/trace.txt', '--wav', '/sound.wav', ...options];
    const keys = params.get('keys');
    if (keys) args.push('--keys', keys);
    engine.postMessage({type: 'run', test: true, args, files});
  }

  function testDone({trace, samples}) {
    // Samples [from, from + count) as the bytes of 16-bit little-endian PCM, base64.
    window.vesnaTest = {
      status: 0,
      sampleCount: samples.length,
      samples: (from, count) => {
        const bytes = new Uint8Array(samples.buffer, from * 2, Math.min(count, samples.length - from) * 2);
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

  // --- the sound ---
  let audio = null;  // the AudioContext
  let fader = null;  // the gain between the worklet and the speakers

  async function openSound() {
    try {
      audio = new AudioContext({sampleRate: chipRate});
    } catch (e) {
      audio = new AudioContext();  // it refused the chip's rate: the worklet steps through
    }
    // A page from file:// has no origin for a Blob URL to share, so its worklet comes as data.
    const worklet = offline !== null ? `data:text/javascript,${encodeURIComponent(offline.worklet)}` : 'sound.js';
    const resumed = audio.resume();  // within the click, as browsers want
    await audio.audioWorklet.addModule(worklet);
    const node = new AudioWorkletNode(audio, 'vesna-sound', {
      numberOfInputs: 0,
      outputChannelCount: [1],
      processorOptions: {step: chipRate / audio.sampleRate},
    });
    fader = new GainNode(audio, {gain: 1});
    node.connect(fader).connect(audio.destination);
    // The engine hands its samples to the worklet itself.
    const channel = new MessageChannel();
    node.port.postMessage(channel.port1, [channel.port1]);
    engine.postMessage({type: 'sound', port: channel.port2, rate: audio.sampleRate}, [channel.port2]);
    await resumed;
  }

  // True once the context's clock moves; false if it has not within `ms`.
  async function soundMoves(ms) {
    for (let waited = 0; waited < ms; waited += 20) {
      if (audio !== null && audio.state === 'running' && audio.currentTime > 0) return true;
      await delay(20);
    }
    return false;
  }

  // The sound's latest step: the context's time heard at a moment, in seconds of the
  // performance clock's epoch (the engine's thread has its own origin).
  function soundStamp() {
    const stamp = audio.getOutputTimestamp?.();
    if (stamp !== undefined && stamp.contextTime > 0)
      return {context: stamp.contextTime, at: (performance.timeOrigin + stamp.performanceTime) / 1000};
    const latency = audio.outputLatency ?? audio.baseLatency ?? 0;
    return {context: audio.currentTime - latency, at: (performance.timeOrigin + performance.now()) / 1000};
  }

  // --- playing ---
  let source = 'wall';  // the clock the pictures follow: 'sound' or 'wall'
  let clockNews = null;  // the timer that tells the engine about the sound's clock
  const kClockNewsMs = 50;
  let soundSeen = {time: -1, at: 0};  // the context's time when it last moved, and when

  function offerStart() {
    start.textContent = touch ? 'Tap to start' : 'Click to start';
    start.disabled = false;
    start.addEventListener('click', play, {once: true});
  }

  async function play() {
    start.hidden = true;
    const {files, options} = greeting();
    const opened = openSound().catch(() => null);
    const moving = await Promise.race([opened.then(() => soundMoves(kSoundWaitMs)), delay(kSoundWaitMs).then(() => false)]);
    useSource(moving ? 'sound' : 'wall');
    listen();
    clockNews = setInterval(tellClock, kClockNewsMs);
    tellClock();
    const trace = params.has('trace') ? ['--trace', '/trace.txt'] : [];
    engine.postMessage({type: 'run', test: false, args: [...trace, ...options], files});
  }

  function useSource(next) {
    source = next;
    showNotice(next === 'sound' ? '' : 'no sound');
  }

  // Which clock to follow: the sound's while it moves, the page's while it does not.
  function checkSound(at) {
    if (audio === null || document.hidden) return;
    const time = audio.currentTime;
    if (time !== soundSeen.time) soundSeen = {time, at};
    const moving = audio.state === 'running' && at - soundSeen.at < kSoundStallMs;
    if (moving && source === 'wall' && time > 0) useSource('sound');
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
    $('text-screen').textContent = text;  // the credits, already UTF-8
    $('text-screen').hidden = false;
    screen.hidden = true;
    if (params.has('trace') && trace !== null) {
      $('trace').textContent = trace;
      $('trace').hidden = false;
    }
  }

  // A pause fades the sound out over a few milliseconds before the clock stops, and back in
  // after it starts again, so neither clicks.
  const kFadeSeconds = 0.01;
  async function pause(hidden) {
    if (hidden) engine.postMessage({type: 'pause', paused: true});
    if (audio !== null && fader !== null) {
      const now = audio.currentTime;
      fader.gain.cancelScheduledValues(now);
      fader.gain.setValueAtTime(fader.gain.value, now);
      if (hidden) {
        fader.gain.linearRampToValueAtTime(0, now + kFadeSeconds);
        await delay(3 * kFadeSeconds * 1000);
        if (document.hidden) await audio.suspend();
      } else {
        await Promise.race([audio.resume(), delay(kSoundWaitMs)]);
        fader.gain.linearRampToValueAtTime(1, audio.currentTime + kFadeSeconds);
      }
    }
    if (!hidden) engine.postMessage({type: 'pause', paused: false});
  }

  function toggleFullscreen() {
    if (!document.documentElement.requestFullscreen) {  // iPhone: the page's own full view
      document.body.classList.toggle('full-window');
    } else if (document.fullscreenElement) {
      document.exitFullscreen();
    } else {
      $('stage').requestFullscreen();
    }
  }

  const key = (code) => engine.postMessage({type: 'key', code});

  // A tap or click on the picture is one press of Escape; two in quick succession are one double
  // tap, which toggles fullscreen and presses nothing. So a tap waits out the double tap's time.
  // The browser counts a mouse's clicks; taps where it does not (Safari) are timed here.
  let pendingTap = null;  // {timer, x, y, at}
  function tapped(event) {
    const near = pendingTap !== null && event.timeStamp - pendingTap.at < kDoubleTapMs &&
        Math.hypot(event.clientX - pendingTap.x, event.clientY - pendingTap.y) < kDoubleTapPx;
    if (pendingTap !== null) clearTimeout(pendingTap.timer);
    pendingTap = null;
    if (event.detail >= 2 || near) {
      toggleFullscreen();
      return;
    }
    const timer = setTimeout(() => {
      pendingTap = null;
      key(kEscape);
      key(kEscapeUp);
    }, kDoubleTapMs);
    pendingTap = {timer, x: event.clientX, y: event.clientY, at: event.timeStamp};
  }

  // Escape, and a tap or click on the picture, are the Escape key; the clock, being the sound's,
  // stops while the page is hidden.
  function listen() {
    document.addEventListener('keydown', (event) => {
      if (event.code !== 'Escape' || event.repeat) return;
      event.preventDefault();
      key(kEscape);
    });
    document.addEventListener('keyup', (event) => {
      if (event.code === 'Escape') key(kEscapeUp);
    });
    screen.addEventListener('click', tapped);
    document.addEventListener('visibilitychange', () => pause(document.hidden));
  }

  // For the browser tests: the engine's counts of refreshes, frames drawn and frames late, and
  // how far the picture led the sound; `reset` starts them again.
  window.vesnaStats = (reset = false) => ask({type: 'stats', reset}, 'stats').then((reply) => reply.stats);

  $('fullscreen').addEventListener('click', toggleFullscreen);
  if (!document.documentElement.requestFullscreen) $('fullscreen').textContent = 'Full window';
  const load = (src) => new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = src;
    script.onload = resolve;
    script.onerror = reject;
    document.head.appendChild(script);
  });
  // The single file carries engine.js before this script and vesna.js after it.
  if (inWorker || offline !== null) {
    openEngine();
  } else {
    load('engine.js').then(() => {
      openEngine();
      return load('vesna.js');
    });
  }
})();
