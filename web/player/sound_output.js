// The player's sound: an AudioContext at the chip's rate where the browser allows it, the
// worklet (sound.js) fed by the engine directly, and a gain that fades around pauses.

const delay = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
// A pause fades the sound out over a few milliseconds before the clock stops, and back in after
// it starts again, so neither clicks.
const kFadeSeconds = 0.01;

let audio = null; // the AudioContext
let fader = null; // the gain between the worklet and the speakers

// Opens the sound within the click, as browsers want, and connects the engine's samples to it.
// `worklet`: the worklet's URL.
export async function openSound(engine, chipRate, worklet) {
  try {
    audio = new AudioContext({sampleRate: chipRate});
  } catch {
    audio = new AudioContext(); // it refused the chip's rate: the worklet steps through
  }
  const resumed = audio.resume();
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
export async function soundMoves(ms) {
  for (let waited = 0; waited < ms; waited += 20) {
    if (audio !== null && audio.state === 'running' && audio.currentTime > 0) return true;
    await delay(20);
  }
  return false;
}

// The context's time and whether it runs; null before the sound is opened.
export function soundClock() {
  return audio === null ? null : {time: audio.currentTime, running: audio.state === 'running'};
}

// The sound's latest step: the context's time heard at a moment, in seconds of the performance
// clock's epoch (the engine's thread has its own origin).
export function soundStamp() {
  const stamp = audio.getOutputTimestamp?.();
  if (stamp !== undefined && stamp.contextTime > 0)
    return {
      context: stamp.contextTime,
      at: (performance.timeOrigin + stamp.performanceTime) / 1000,
    };
  const latency = audio.outputLatency ?? audio.baseLatency ?? 0;
  return {
    context: audio.currentTime - latency,
    at: (performance.timeOrigin + performance.now()) / 1000,
  };
}

// Fades the sound out and suspends it while the page is hidden, or resumes it and fades it in
// (giving up on a context that does not resume within `waitMs`).
export async function fadeSound(out, waitMs) {
  if (audio === null || fader === null) return;
  const now = audio.currentTime;
  fader.gain.cancelScheduledValues(now);
  fader.gain.setValueAtTime(fader.gain.value, now);
  if (out) {
    fader.gain.linearRampToValueAtTime(0, now + kFadeSeconds);
    await delay(3 * kFadeSeconds * 1000);
    if (document.hidden) await audio.suspend();
  } else {
    await Promise.race([audio.resume(), delay(waitMs)]);
    fader.gain.linearRampToValueAtTime(1, audio.currentTime + kFadeSeconds);
  }
}
