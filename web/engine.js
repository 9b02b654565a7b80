// The engine: vesna's WebAssembly build run for the player page (player.js), in a worker of its
// own with the canvas handed over, so the page's thread only listens and forwards; where there is
// no such worker (the single file from file://), on the page's thread, through a port all the
// same. It keeps the clock the intro runs on: the time of the sound being heard, interpolated
// between the browser's steps on the performance clock, or that clock alone while no sound
// plays; it hands the chip's samples straight to the sound's worklet (sound.js), and at each
// display refresh draws the frame due at the moment it will be seen, which is when its sound is
// heard.
import {kDotClock, kDotsPerFrame} from './constants.js';
import createVesna from './vesna.js';

// Starts vesna.js for a page that talks through `port` (postMessage, onmessage) and draws on
// `canvas` (an OffscreenCanvas or the canvas itself).
// `wasmBinary`: the program's bytes where they come with the page, else undefined.
export function startEngine(port, canvas, wasmBinary) {
  let chipRate = 0; // the chip's samples a second, from the program once it is loaded
  // How long a step of the browser's clock is followed on the performance clock alone: beyond
  // it the page has gone quiet (a stalled or hidden page) and the clock waits for its news.
  const kLongestGuess = 0.25;

  const now = () => (performance.timeOrigin + performance.now()) / 1000; // seconds, any thread

  // The clock, in seconds: the source's time plus a bias that keeps it continuous when the
  // source changes or a pause ends.
  const clock = {
    source: 'wall', // 'wall' or 'sound'
    stamp: null, // the sound's last step: {context: seconds heard, at: seconds of now()}
    bias: 0,
    last: 0, // the latest time given, so it never goes back
    paused: false,
    rebase: false, // at the page's next news the bias is set to go on from `last`
    origin: null, // the time at virtual 0
  };

  function heard(at) {
    // the context's time of the sound heard at `at`
    return clock.stamp.context + Math.min(at - clock.stamp.at, kLongestGuess);
  }

  function sourceTime(at) {
    return clock.source === 'sound' && clock.stamp !== null ? heard(at) : at;
  }

  function clockTime() {
    if (clock.paused || clock.rebase) return clock.last;
    clock.last = Math.max(clock.last, sourceTime(now()) + clock.bias);
    return clock.last;
  }

  // From the page, a few times a second: the clock's source and the sound's latest step.
  function follow(news) {
    const changed = news.source !== clock.source;
    if (changed) clock.source = news.source;
    if (news.stamp !== null) clock.stamp = news.stamp;
    if ((changed || clock.rebase) && !clock.paused) {
      clock.bias = clock.last - sourceTime(now());
      clock.rebase = false;
    }
  }

  // --- the sound: samples numbered from the run's start, sent only while the sound plays ---
  const sound = {port: null, rate: 0, sent: 0, underruns: 0, report: null};

  function connectSound(soundPort, rate) {
    sound.port = soundPort;
    sound.rate = rate;
    soundPort.onmessage = (event) => {
      if (event.data.underruns !== undefined) sound.underruns = event.data.underruns;
      else sound.report = event.data;
    };
  }

  function sendSamples(pointer, count) {
    const at = sound.sent;
    sound.sent += count;
    if (sound.port === null || clock.source !== 'sound') return;
    const samples = Module.HEAP16.subarray(pointer >> 1, (pointer >> 1) + count);
    const chunk = new Float32Array(count);
    for (let i = 0; i < count; ++i) chunk[i] = samples[i] / 32768;
    sound.port.postMessage({at, samples: chunk}, [chunk.buffer]);
  }

  // The virtual time heard at `at`, from where the worklet said it plays; null before it has.
  function heardVirtual(at) {
    if (sound.report === null || clock.source !== 'sound' || clock.stamp === null) return null;
    return sound.report.sample / chipRate + heard(at) - sound.report.frame / sound.rate;
  }

  // --- the pictures ---
  const context = canvas.getContext('2d', {alpha: false});
  const image = context.createImageData(320, 200);
  let running = false;
  const fresh = () => ({
    ticks: 0,
    frames: 0,
    late: 0,
    keys: 0,
    offsets: 0,
    offsetMin: Infinity,
    offsetMax: -Infinity,
    offsetSum: 0,
  });
  const stats = {...fresh(), firstFrame: null};

  // At each display refresh, on this thread's own animation frames.
  const nextRefresh = self.requestAnimationFrame
    ? (f) => self.requestAnimationFrame(f)
    : (f) => setTimeout(() => f(performance.now()), 1000 / 60);
  let lastRefresh = null;
  let interval = 1 / 60; // between refreshes, in seconds
  function refresh(time) {
    if (!running) return;
    const at = (performance.timeOrigin + time) / 1000;
    if (lastRefresh !== null) interval += (at - lastRefresh - interval) / 16;
    lastRefresh = at;
    draw(at);
    nextRefresh(refresh);
  }

  function draw(at) {
    if (clock.origin === null) return;
    const seen = at + interval; // the refresh after this one shows what is drawn now
    const sounded = heardVirtual(seen);
    const virtual = sounded ?? clockTime() - clock.origin;
    const frame = Module._vesna_take_frame(virtual);
    const status = frameStatus();
    ++stats.ticks;
    if (stats.firstFrame !== null && status[3] + kDotsPerFrame <= virtual * kDotClock) ++stats.late;
    if (frame === 0) return;
    image.data.set(Module.HEAPU8.subarray(frame, frame + image.data.length));
    context.putImageData(image, 0, 0);
    ++stats.frames;
    if (sounded !== null) {
      // how far the picture leads the sound, in seconds
      const offset = status[1] / kDotClock - sounded;
      stats.offsets += 1;
      stats.offsetSum += offset;
      stats.offsetMin = Math.min(stats.offsetMin, offset);
      stats.offsetMax = Math.max(stats.offsetMax, offset);
    }
    if (stats.firstFrame === null) {
      stats.firstFrame = performance.now();
      port.postMessage({type: 'first-frame'});
    }
  }

  // The retrace count and start of the frame shown last, and of the latest made.
  function frameStatus() {
    const at = Module._vesna_frame_status() >> 3;
    return Module.HEAPF64.subarray(at, at + 4);
  }

  function statistics(reset) {
    const status = running ? frameStatus() : null;
    const result = {
      ...stats,
      shownRetrace: status?.[0] ?? 0,
      shownFrame: (status?.[1] ?? 0) / kDotsPerFrame,
      underruns: sound.underruns,
      source: clock.source,
    };
    if (reset) Object.assign(stats, fresh());
    return result;
  }

  // --- runs ---
  let consoleText = '';
  let ready = null; // resolved when the runtime is
  const readyPromise = new Promise((resolve) => (ready = resolve));

  // Each file in its folder (a shelf item's is /shelf/), made where it is missing.
  // The run's files, and the table of glyphs two cells wide when its words need it.
  function writeFiles(files, wide) {
    for (const [name, bytes] of Object.entries(files)) {
      Module.FS.mkdirTree(name.slice(0, name.lastIndexOf('/')) || '/');
      Module.FS.writeFile(name, bytes);
    }
    if (wide) Module.HEAPU8.set(wide, Module._vesna_wide_glyphs(wide.length));
  }

  function wavSamples(wav) {
    const view = new DataView(wav.buffer, wav.byteOffset, wav.byteLength);
    for (let at = 12; at + 8 <= wav.length; at += 8 + view.getUint32(at + 4, true)) {
      if (String.fromCharCode(...wav.subarray(at, at + 4)) === 'data')
        return new Int16Array(wav.slice(at + 8, at + 8 + view.getUint32(at + 4, true)).buffer);
    }
    return new Int16Array(0);
  }

  // Headless, as fast as the CPU goes: the trace and the sound for the test hook.
  function runTest(args) {
    const status = Module.callMain(args);
    if (status !== 0) {
      port.postMessage({type: 'failed', status});
      return;
    }
    const trace = Module.FS.readFile('/trace.txt', {encoding: 'utf8'});
    const samples = wavSamples(Module.FS.readFile('/sound.wav'));
    port.postMessage({type: 'test-done', trace, samples}, [samples.buffer]);
  }

  function runLive(args) {
    running = true;
    nextRefresh(refresh);
    const status = Module.callMain(args);
    // A run that starts sleeps at once; one that returns here was refused before it began.
    if (running && typeof status === 'number' && status !== 0) {
      running = false;
      port.postMessage({type: 'failed', status});
    }
  }

  async function receive(data) {
    switch (data.type) {
      case 'run':
        await readyPromise;
        writeFiles(data.files, data.wide);
        if (data.test) runTest(data.args);
        else runLive(data.args);
        break;
      case 'sound':
        connectSound(data.port, data.rate);
        break;
      case 'clock':
        follow(data);
        break;
      case 'pause':
        clockTime();
        clock.paused = data.paused;
        if (!data.paused) clock.rebase = true;
        break;
      case 'key':
        ++stats.keys;
        Module._vesna_key(data.code);
        break;
      case 'stats':
        port.postMessage({type: 'stats', stats: statistics(data.reset)});
        break;
    }
  }
  port.onmessage = (event) => receive(event.data);

  // What the C++ side calls (hosts/browser).
  const hooks = {
    clockMicroseconds: () => (clockTime() - (clock.origin ?? clockTime())) * 1e6,
    startClock: () => {
      clock.origin = clockTime();
    },
    sound: sendSamples,
    silence: () => sound.port?.postMessage('stop'),
    underruns: () => sound.underruns,
    ended: () => {
      running = false;
      sound.port?.postMessage('stop');
      const trace = Module.FS.analyzePath('/trace.txt').exists
        ? Module.FS.readFile('/trace.txt', {encoding: 'utf8'})
        : null;
      port.postMessage({type: 'ended', console: consoleText, trace});
    },
  };

  // The program's module: these settings, and once it runs, its memory and exports as well.
  const Module = {
    vesna: hooks,
    wasmBinary,
    // Where the program's files lie: beside this script, wherever the page is.
    locateFile: (name) => new URL(name, import.meta.url).href,
    print: (line) => {
      consoleText += line + '\n';
    },
    printErr: (line) => port.postMessage({type: 'problem', line}),
    onRuntimeInitialized: () => {
      chipRate = Module._vesna_chip_rate();
      ready();
      port.postMessage({type: 'ready', sampleRate: Module._vesna_chip_sample_rate()});
    },
  };
  createVesna(Module);
}
