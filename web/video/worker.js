// Makes the greeting's video off the page's thread: vesna's headless run (the same program as
// the page's, with --video and a preset) hands each frame and its sound to the hooks below,
// which encode them with the browser's own encoders (WebCodecs) and mux them into one file.
// A frame waits while the encoder is busy, so the run goes as fast as this device encodes.
import {kDotClock, kDotsPerFrame} from '../constants.js';
import createVesna from '../vesna.js';

// What the page sends: {preset, files, options, wide, from, scale}: the files the run reads, the
// options that name them, the table of glyphs two cells wide its words need (or null), the first of the plans below to try and what share of the program's
// bitrate to ask for.
// What it gets: {progress, frames}, then {done, bytes, type, made}, {failed}, or {retry, next}
// when the plan's encoder or muxer failed and plan `next` may do better.
const kMicroseconds = (1e6 * kDotsPerFrame) / kDotClock; // one retrace
const kKeyFrameSeconds = 2;
const kQueued = 4; // frames an encoder may hold before the run waits for it
// The chip's whole samples a second, from the program (running by the time it calls the hooks).
const chipRate = () => Module._vesna_chip_sample_rate();
// The muxers' modules, by container.
const kMuxers = {mp4: () => import('./mp4-muxer.js'), webm: () => import('./webm-muxer.js')};

let video = null;
let audio = null;
let muxer = null;
let target = null;
let plan = null; // the container and codecs chosen, and the run's numbers
let framesSent = 0;
let samplesSent = 0;
let failure = null;
let lastProgress = 0;
let planIndex = 0;
let from = 0;
let scale = 1;
let retried = false; // the page has been told to try the next plan

function fail(error) {
  failure ??= error?.message ?? String(error);
}

// The best this browser encodes, from plan `from` on: H.264 with AAC in MP4, H.264 with Opus in
// MP4, then VP9 with Opus in WebM.
async function choose(format) {
  const avc = format.width <= 960 ? 'avc1.640020' : 'avc1.640032'; // High, levels 3.2 and 5.0
  const videoConfig = (codec) => ({
    codec,
    width: format.width,
    height: format.height,
    bitrate: Math.round(format.videoBits * scale),
    framerate: 1e6 / (kMicroseconds * format.retracesPerFrame),
    latencyMode: 'quality',
    ...(codec.startsWith('avc') ? {avc: {format: 'avc'}} : {}),
  });
  // The chip's own rate where the encoder takes it, else 48 kHz (AAC encoders often take only
  // the usual rates), to which the sound is then resampled here.
  const audioConfig = (codec, sampleRate = chipRate()) => ({
    codec,
    sampleRate,
    numberOfChannels: 1,
    bitrate: format.audioBits,
  });
  const plans = [
    {
      container: 'mp4',
      video: videoConfig(avc),
      audio: audioConfig('mp4a.40.2'),
      muxAudio: 'aac',
      label: 'MP4, H.264 and AAC',
    },
    {
      container: 'mp4',
      video: videoConfig(avc),
      audio: audioConfig('mp4a.40.2', 48000),
      muxAudio: 'aac',
      label: 'MP4, H.264 and AAC',
    },
    {
      container: 'mp4',
      video: videoConfig(avc),
      audio: audioConfig('opus'),
      muxAudio: 'opus',
      label: 'MP4, H.264 and Opus',
    },
    {
      container: 'webm',
      video: videoConfig('vp09.00.40.08'),
      audio: audioConfig('opus'),
      muxAudio: 'A_OPUS',
      label: 'WebM, VP9 and Opus',
    },
  ];
  for (planIndex = from; planIndex < plans.length; ++planIndex) {
    const p = plans[planIndex];
    const [v, a] = await Promise.all([
      VideoEncoder.isConfigSupported(p.video),
      AudioEncoder.isConfigSupported(p.audio),
    ]);
    if (v.supported && a.supported) return {...p, last: planIndex === plans.length - 1};
  }
  return null;
}

// An encoder may put B-frames before the frames they follow, so its chunks come in decode
// order with their presentation times out of order, and the MP4 muxer needs each chunk's decode
// time. A few chunks are held back: a chunk is decoded no later than any chunk after it is shown,
// less a step for each between, so decode times rise and never pass presentation times; for
// chunks in order they are the presentation times themselves.
const kReorderWindow = 32;
const kDecodeStep = 10; // microseconds, more than one tick of the MP4's clock
const heldChunks = [];
function addVideoChunk(chunk, meta) {
  if (plan.container !== 'mp4') {
    muxer.addVideoChunk(chunk, meta);
    return;
  }
  heldChunks.push({chunk, meta});
  if (heldChunks.length > kReorderWindow) releaseChunk();
}
function releaseChunk() {
  let decode = Infinity;
  heldChunks.forEach(({chunk}, i) => {
    decode = Math.min(decode, chunk.timestamp - i * kDecodeStep);
  });
  const {chunk, meta} = heldChunks.shift();
  muxer.addVideoChunk(chunk, meta, chunk.timestamp, chunk.timestamp - decode);
}
function releaseChunks() {
  while (heldChunks.length > 0) releaseChunk();
}

// Whatever the callbacks throw fails the video rather than vanishing.
const guarded =
  (handle) =>
  (...args) => {
    try {
      handle(...args);
    } catch (e) {
      fail(e);
    }
  };

function openMuxer(format, {Muxer, ArrayBufferTarget}) {
  // MP4 counts the frames' time in 1/125,875 s, of which a retrace is exactly 1,796.
  const videoTrack = {width: format.width, height: format.height};
  // Opus always decodes at 48 kHz, whatever rate it was fed.
  const audioTrack = {
    numberOfChannels: 1,
    sampleRate: plan.muxAudio === 'aac' ? plan.audio.sampleRate : 48000,
  };
  if (plan.container === 'mp4') {
    target = new ArrayBufferTarget();
    return new Muxer({
      target,
      fastStart: 'in-memory',
      firstTimestampBehavior: 'offset',
      video: {codec: 'avc', frameRate: 125875, ...videoTrack},
      audio: {codec: plan.muxAudio, ...audioTrack},
    });
  }
  target = new ArrayBufferTarget();
  return new Muxer({
    target,
    firstTimestampBehavior: 'offset',
    video: {codec: 'V_VP9', ...videoTrack},
    audio: {codec: 'A_OPUS', ...audioTrack},
  });
}

async function start(format) {
  try {
    plan = await choose(format);
    if (plan === null) return false;
    plan.format = format;
    muxer = openMuxer(format, await kMuxers[plan.container]());
    video = new VideoEncoder({output: guarded(addVideoChunk), error: fail});
    video.configure(plan.video);
    audio = new AudioEncoder({
      output: guarded((chunk, meta) => muxer.addAudioChunk(chunk, meta)),
      error: fail,
    });
    audio.configure(plan.audio);
    return true;
  } catch (e) {
    fail(e);
    return false;
  }
}

// Resolves once the encoder holds fewer than kQueued frames.
function drained(encoder) {
  if (encoder.encodeQueueSize < kQueued) return Promise.resolve();
  return new Promise((resolve) => {
    const check = () => {
      if (encoder.encodeQueueSize < kQueued) {
        encoder.removeEventListener('dequeue', check);
        resolve();
      }
    };
    encoder.addEventListener('dequeue', check);
  });
}

async function frame(pointer, size) {
  if (failure !== null) return false;
  const {width, height, retracesPerFrame, frames} = plan.format;
  const every = Math.round((kKeyFrameSeconds * 1e6) / (kMicroseconds * retracesPerFrame));
  const picture = new VideoFrame(Module.HEAPU8.subarray(pointer, pointer + size), {
    format: 'I420',
    codedWidth: width,
    codedHeight: height,
    timestamp: Math.round(framesSent * kMicroseconds * retracesPerFrame),
    duration: Math.round(kMicroseconds * retracesPerFrame),
    colorSpace: {primaries: 'bt709', transfer: 'bt709', matrix: 'bt709', fullRange: false},
  });
  video.encode(picture, {keyFrame: framesSent % every === 0});
  picture.close();
  ++framesSent;
  if (performance.now() - lastProgress > 250) {
    lastProgress = performance.now();
    postMessage({progress: Math.min(framesSent / frames, 1), frames: framesSent});
  }
  await Promise.all([drained(video), drained(audio)]);
  return failure === null;
}

// The sound at `rate` by linear interpolation between the chip's samples; `resampled` counts
// the samples made so far, so that the steps run on from one piece to the next.
let resampled = 0;
let lastSample = 0;
function resample(samples, rate) {
  const step = chipRate() / rate;
  const out = [];
  for (; ; ++resampled) {
    const at = resampled * step - samplesSent + 1; // in this piece, with the last one's end at 0
    if (at >= samples.length) break;
    const i = Math.floor(at);
    const before = i === 0 ? lastSample : samples[i - 1];
    out.push(Math.round(before + (samples[i] - before) * (at - i)));
  }
  lastSample = samples[samples.length - 1];
  return Int16Array.from(out);
}

function sound(pointer, count) {
  if (failure !== null) return false;
  if (count === 0) return true;
  const rate = plan.audio.sampleRate;
  const chip = Module.HEAP16.slice(pointer >> 1, (pointer >> 1) + count);
  const first = rate === chipRate() ? samplesSent : resampled;
  const samples = rate === chipRate() ? chip : resample(chip, rate);
  samplesSent += count;
  if (samples.length === 0) return true;
  const data = new AudioData({
    format: 's16',
    sampleRate: rate,
    numberOfFrames: samples.length,
    numberOfChannels: 1,
    timestamp: Math.round((first * 1e6) / rate),
    data: samples,
  });
  audio.encode(data);
  data.close();
  return true;
}

async function end() {
  try {
    await Promise.all([video.flush(), audio.flush()]);
    if (failure === null) {
      releaseChunks();
      muxer.finalize();
    }
  } catch (e) {
    fail(e);
  }
  if (failure !== null) {
    postMessage(
      plan.last
        ? {failed: `the browser's encoder failed (${plan.label}): ${failure}`}
        : {retry: `${plan.label}: ${failure}`, next: planIndex + 1},
    );
    retried = !plan.last;
    return false;
  }
  const bytes = new Uint8Array(target.buffer);
  const type = plan.container === 'mp4' ? 'video/mp4' : 'video/webm';
  postMessage(
    {
      done: true,
      bytes,
      type,
      made: plan.label,
      frames: framesSent,
      seconds: (framesSent * plan.format.retracesPerFrame * kMicroseconds) / 1e6,
    },
    [bytes.buffer],
  );
  return true;
}

const problems = [];
const Module = {
  vesna: {videoStart: start, videoFrame: frame, videoSound: sound, videoEnd: end},
  locateFile: (name) => new URL(`../${name}`, import.meta.url).href,
  print: () => {},
  printErr: (line) => problems.push(line),
};
const loaded = createVesna(Module);

self.onmessage = async (event) => {
  const {preset, files, options, wide} = event.data;
  from = event.data.from ?? 0;
  scale = event.data.scale ?? 1;
  await loaded;
  for (const [name, bytes] of Object.entries(files)) {
    Module.FS.mkdirTree(name.slice(0, name.lastIndexOf('/')) || '/'); // a shelf item's /shelf/
    Module.FS.writeFile(name, bytes);
  }
  if (wide) Module.HEAPU8.set(wide, Module._vesna_wide_glyphs(wide.length));
  const status = Module.callMain([
    '--headless',
    '--video',
    '/greeting.mp4',
    '--preset',
    preset,
    ...options,
  ]);
  if (typeof status === 'number' && status !== 0 && framesSent === 0 && !retried)
    postMessage({failed: problems.join('\n') || `the run failed (${status})`});
};
