// The player page: hosts vesna's WebAssembly build on a canvas with WebAudio. index.html plays
// the intro after a click (index.html?trace: and shows its trace at the end);
// index.html?test&keys=LIST runs it headless, as fast as the CPU goes, and writes the trace into
// <pre id="trace"> with the title "done N" (N lines).
'use strict';

(() => {
  const kChipRate = 49716;
  const kEscape = 1;
  const kEscapeUp = 129;
  const params = new URLSearchParams(window.location.search);
  // Set by the maker's single file, which carries the program, the worklet and the card inside.
  const offline = window.vesnaOffline ?? null;
  const $ = (id) => document.getElementById(id);
  const screen = $('screen');
  const start = $('start');
  let consoleText = '';
  let audio = null;  // the AudioContext
  let sound = null;  // its worklet node
  let fader = null;  // the gain between the worklet and the speakers
  let clockOrigin = 0;  // the context's frame at virtual time 0
  let underruns = 0;
  let running = false;

  function showProblem(text) {
    $('problem').textContent = text;
    $('problem').hidden = false;
  }

  // What the C++ side calls (pc/hosts/browser/: the audio clock, the host and its sound).
  const hooks = {
    clockFrames: () => Math.round(audio.currentTime * audio.sampleRate) - clockOrigin,
    clockRate: () => audio.sampleRate,
    startClock: () => {
      clockOrigin = Math.round(audio.currentTime * audio.sampleRate);
    },
    sound: (pointer, count) => {
      const samples = Module.HEAP16.subarray(pointer >> 1, (pointer >> 1) + count);
      const chunk = new Float32Array(count);
      for (let i = 0; i < count; ++i) chunk[i] = samples[i] / 32768;
      sound.port.postMessage(chunk, [chunk.buffer]);
    },
    silence: () => sound.port.postMessage('stop'),
    underruns: () => underruns,
    ended: () => {
      running = false;
      if (sound !== null) sound.port.postMessage('stop');
      $('text-screen').textContent = consoleText;  // the credits, already UTF-8
      $('text-screen').hidden = false;
      screen.hidden = true;
      if (params.has('trace')) {
        $('trace').textContent = Module.FS.readFile('/trace.txt', {encoding: 'utf8'});
        $('trace').hidden = false;
      }
    },
  };

  window.Module = {
    vesna: hooks,
    wasmBinary: offline !== null ? fromBase64Url(offline.wasm) : undefined,
    print: (line) => {
      consoleText += line + '\n';
    },
    printErr: (line) => showProblem(line),
    onRuntimeInitialized: () => (params.has('test') ? runTest() : offerStart()),
  };

  // --- a greeting of one's own: the text from a link's fragment, or the maker's card ---
  function fromBase64Url(text) {
    const binary = atob(text.replaceAll('-', '+').replaceAll('_', '/'));
    return Uint8Array.from(binary, (c) => c.charCodeAt(0));
  }

  // The options that give the run the greeting, its files written where the run reads them.
  // The converter checks what comes from outside as it checks any file.
  function greetingOptions() {
    const fragment = new URLSearchParams(window.location.hash.slice(1));
    const options = [];
    try {
      if (fragment.has('text')) {
        Module.FS.writeFile('/greeting.txt', fromBase64Url(fragment.get('text')));
        options.push('--text', '/greeting.txt');
        if (fragment.has('wrap')) options.push('--wrap');
        if (fragment.has('center')) options.push('--center');
      }
      const card = offline !== null ? offline.card : params.has('card') ? localStorage.getItem('vesna-card') : null;
      if (card !== null) {
        Module.FS.writeFile('/greeting.vesna', fromBase64Url(card));
        options.push('--card', '/greeting.vesna');
      }
    } catch (e) {
      showProblem('The greeting in this link is damaged; playing the built-in one.');
      return [];
    }
    return options;
  }

  // --- the test hook ---
  function wavSamples(wav) {
    const view = new DataView(wav.buffer, wav.byteOffset, wav.byteLength);
    for (let at = 12; at + 8 <= wav.length; at += 8 + view.getUint32(at + 4, true)) {
      if (String.fromCharCode(...wav.subarray(at, at + 4)) === 'data')
        return new Int16Array(wav.slice(at + 8, at + 8 + view.getUint32(at + 4, true)).buffer);
    }
    return new Int16Array(0);
  }

  function runTest() {
    const args = ['--headless', '--trace', '/trace.txt', '--wav', '/sound.wav', ...greetingOptions()];
    const keys = params.get('keys');
    if (keys) args.push('--keys', keys);
    const status = Module.callMain(args);
    if (status !== 0) {  // the program said why, through printErr
      document.title = `failed ${status}`;
      return;
    }
    const trace = Module.FS.readFile('/trace.txt', {encoding: 'utf8'});
    const samples = wavSamples(Module.FS.readFile('/sound.wav'));
    // Samples [from, from + count) as the bytes of 16-bit little-endian PCM, base64.
    window.vesnaTest = {
      status,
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

  // --- playing ---
  function offerStart() {
    start.textContent = 'Click to start';
    start.disabled = false;
    start.addEventListener('click', play, {once: true});
  }

  async function openSound() {
    try {
      audio = new AudioContext({sampleRate: kChipRate});
    } catch (e) {
      audio = new AudioContext();  // it refused the chip's rate: the worklet steps through
    }
    // A page from file:// has no origin for a Blob URL to share, so its worklet comes as data.
    const worklet = offline !== null ? `data:text/javascript,${encodeURIComponent(offline.worklet)}` : 'sound.js';
    await audio.audioWorklet.addModule(worklet);
    sound = new AudioWorkletNode(audio, 'vesna-sound', {
      numberOfInputs: 0,
      outputChannelCount: [1],
      processorOptions: {step: kChipRate / audio.sampleRate},
    });
    sound.port.onmessage = (event) => {
      underruns = event.data;
    };
    fader = new GainNode(audio, {gain: 1});
    sound.connect(fader).connect(audio.destination);
    await audio.resume();
  }

  // A pause fades the sound out over a few milliseconds before the clock stops, and back in
  // after it starts again, so neither clicks.
  const kFadeSeconds = 0.01;
  async function pause(hidden) {
    const now = audio.currentTime;
    fader.gain.cancelScheduledValues(now);
    fader.gain.setValueAtTime(fader.gain.value, now);
    if (hidden) {
      fader.gain.linearRampToValueAtTime(0, now + kFadeSeconds);
      await new Promise((resolve) => setTimeout(resolve, 3 * kFadeSeconds * 1000));
      if (document.hidden) await audio.suspend();
    } else {
      await audio.resume();
      fader.gain.linearRampToValueAtTime(1, audio.currentTime + kFadeSeconds);
    }
  }

  async function play() {
    start.hidden = true;
    try {
      await openSound();
    } catch (e) {
      showProblem('The sound cannot start here: ' + e.message);
      return;
    }
    running = true;
    listen();
    window.requestAnimationFrame(draw);
    const trace = params.has('trace') ? ['--trace', '/trace.txt'] : [];
    Module.callMain([...trace, ...greetingOptions()]);
  }

  const image = screen.getContext('2d').createImageData(320, 200);
  function draw() {
    if (!running) return;
    const frame = Module._vesna_take_frame();
    if (frame !== 0) {
      if (performance.getEntriesByName('vesna-first-frame').length === 0) performance.mark('vesna-first-frame');
      image.data.set(Module.HEAPU8.subarray(frame, frame + image.data.length));
      screen.getContext('2d').putImageData(image, 0, 0);
    }
    window.requestAnimationFrame(draw);
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else $('stage').requestFullscreen();
  }

  // Escape, and a tap or click on the picture, are the Escape key; the clock, being the sound's,
  // stops while the page is hidden.
  function listen() {
    document.addEventListener('keydown', (event) => {
      if (event.code !== 'Escape') return;
      event.preventDefault();
      Module._vesna_key(kEscape);
    });
    document.addEventListener('keyup', (event) => {
      if (event.code === 'Escape') Module._vesna_key(kEscapeUp);
    });
    screen.addEventListener('pointerdown', () => Module._vesna_key(kEscape));
    screen.addEventListener('pointerup', () => Module._vesna_key(kEscapeUp));
    screen.addEventListener('dblclick', toggleFullscreen);
    document.addEventListener('visibilitychange', () => pause(document.hidden));
  }

  $('fullscreen').addEventListener('click', toggleFullscreen);
  if (offline === null) {
    const script = document.createElement('script');
    script.src = 'vesna.js';
    document.head.appendChild(script);
  }
})();
