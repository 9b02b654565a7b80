// The AudioWorklet that plays the chip's samples as the engine (engine.js) hands them over, at
// the chip's 49,716 Hz, each chunk with the number of its first sample. Where the browser chose
// another rate it resamples them with a windowed-sinc filter (16 taps, Blackman window, cut off
// below the lower of the two Nyquist frequencies); at the chip's own rate that filter is the
// identity. It tells the engine which sample it plays at which of the context's frames, so the
// pictures can be shown with the sound, and counts the render quanta in which it ran dry once
// the sound had begun.

const kTaps = 16;
const kPhases = 512;
// How often the engine hears where the sound is, when nothing moved it: in output frames.
const kReportEvery = 24000;

// kPhases rows of kTaps weights: row p interpolates at p / kPhases past the middle tap.
function makeFilter(step) {
  const cutoff = Math.min(1, 1 / step);
  const table = new Float32Array(kPhases * kTaps);
  for (let p = 0; p < kPhases; ++p) {
    let sum = 0;
    for (let k = 0; k < kTaps; ++k) {
      const x = k - (kTaps / 2 - 1) - p / kPhases;
      const t = Math.PI * cutoff * x;
      const sinc = x === 0 ? 1 : Math.sin(t) / t;
      const r = x / (kTaps / 2);
      const window =
        Math.abs(r) >= 1
          ? 0
          : 0.42 + 0.5 * Math.cos(Math.PI * r) + 0.08 * Math.cos(2 * Math.PI * r);
      table[p * kTaps + k] = sinc * window;
      sum += sinc * window;
    }
    for (let k = 0; k < kTaps; ++k) table[p * kTaps + k] /= sum;
  }
  return table;
}

class VesnaSound extends AudioWorkletProcessor {
  constructor(options) {
    super();
    this.step = options.processorOptions.step; // source samples per output frame
    this.filter = makeFilter(this.step);
    this.history = new Float32Array(kTaps); // the latest source samples, oldest first
    this.latest = -1; // the number of history's last sample; -1 before the first
    this.phase = 0; // how far past history's middle the next output lies, in source samples
    this.chunks = [];
    this.offset = 0; // into chunks[0].samples
    this.playing = false;
    this.underruns = 0;
    this.moved = false; // the samples played no longer follow on from those reported
    this.reportedAt = -Infinity;
    this.engine = null; // the port to the engine, handed over by the page
    this.port.onmessage = (event) => {
      this.engine = event.data;
      this.engine.onmessage = (message) => this.receive(message.data);
    };
  }

  receive(data) {
    if (data === 'stop') {
      this.chunks = [];
      this.playing = false;
    } else {
      this.chunks.push(data);
      this.playing = true;
    }
  }

  // The next source sample into history; false when none has come yet.
  advance() {
    while (this.chunks.length > 0 && this.offset >= this.chunks[0].samples.length) {
      this.chunks.shift();
      this.offset = 0;
    }
    this.history.copyWithin(0, 1);
    if (this.chunks.length === 0) {
      this.history[kTaps - 1] = 0;
      return false;
    }
    const chunk = this.chunks[0];
    const number = chunk.at + this.offset;
    if (number !== this.latest + 1) this.moved = true;
    this.latest = number;
    this.history[kTaps - 1] = chunk.samples[this.offset++];
    return true;
  }

  // Which source sample (fractional) the quantum's first output frame plays.
  report() {
    const due = this.moved || currentFrame - this.reportedAt >= kReportEvery;
    if (!this.playing || this.latest < 0 || !due) return;
    this.engine.postMessage({frame: currentFrame, sample: this.latest - kTaps / 2 + this.phase});
    this.reportedAt = currentFrame;
    this.moved = false;
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    this.report();
    let dry = false;
    for (let i = 0; i < out.length; ++i) {
      while (this.phase >= 1) {
        if (!this.advance()) dry = true;
        this.phase -= 1;
      }
      const row = Math.floor(this.phase * kPhases) * kTaps;
      let sum = 0;
      for (let k = 0; k < kTaps; ++k) sum += this.history[k] * this.filter[row + k];
      out[i] = sum;
      this.phase += this.step;
    }
    if (dry && this.playing) {
      ++this.underruns;
      this.moved = true;
      this.engine.postMessage({underruns: this.underruns});
    }
    return true;
  }
}

registerProcessor('vesna-sound', VesnaSound);
