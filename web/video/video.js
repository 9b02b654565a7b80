// "Make the video" on the player and maker pages: the greeting's headless run rendered into a
// video in a Worker (worker.js), with a progress bar, the time left and Cancel, then Share (the
// system's share sheet, where the browser can hand it files) or Download. The page stays
// responsive; nothing leaves the device. Fills <div id="send-more"> on the page that offers it,
// in the page's language (the words it keeps showing follow the chooser).
import {t} from '../i18n.js';

const kMessageBytes = 16e6;

// `greeting()`: the run's files and options and the glyphs two cells wide its words need
// ({files, options, wide}), as the page plays it, or the promise of them; it may throw when they
// cannot be read.
export function offerVideo(greeting) {
  const slot = document.getElementById('send-more');
  // Each choice: the preset, the options it adds, the key of its name.
  const presets = [
    ['message', [], 'video.message'],
    ['message', ['--short'], 'video.short'],
    ['hd', [], 'video.hd'],
    ['exact', [], 'video.exact'],
  ];
  const element = (tag, properties = {}, children = []) => {
    const e = Object.assign(document.createElement(tag), properties);
    e.append(...children);
    return e;
  };
  // An element whose text is the words of `key`, worded again when the language changes.
  const worded = (tag, key, properties = {}) => {
    const e = element(tag, {textContent: t(key), ...properties});
    e.dataset.i18n = key;
    return e;
  };
  const choice = element(
    'select',
    {id: 'video-preset'},
    presets.map(([preset, options, label]) =>
      worded('option', label, {value: [preset, ...options].join(' ')}),
    ),
  );
  const make = worded('button', 'video.make', {id: 'video-make', type: 'button'});
  const cancel = worded('button', 'video.cancel', {
    id: 'video-cancel',
    type: 'button',
    hidden: true,
  });
  const bar = element('progress', {id: 'video-progress', max: 1, value: 0, hidden: true});
  const status = element('p', {id: 'video-status', role: 'status'});
  const share = worded('button', 'video.share', {id: 'video-share', type: 'button', hidden: true});
  const download = worded('a', 'video.download', {id: 'video-download', hidden: true});
  const note = worded('p', 'video.travels', {id: 'video-note'});
  slot.append(
    element('div', {id: 'video'}, [choice, make, cancel, bar, status, share, download, note]),
  );

  let worker = null;
  let file = null;
  let making = null; // the preset of the video under way
  // An encoder meets a bitrate only on average: a message video that comes out larger than
  // messengers take is made again at a bitrate cut by as much, up to this many times in all.
  const kMessageAttempts = 3;

  function say(text) {
    status.textContent = text;
  }

  if (!('VideoEncoder' in window) || !('AudioEncoder' in window) || !('Worker' in window)) {
    make.disabled = true;
    say(t('video.cannotHere'));
    return;
  }

  function minutes(seconds) {
    const s = Math.max(0, Math.round(seconds));
    return `${Math.floor(s / 60)}:${String(s % 60).padStart(2, '0')}`;
  }

  function stop() {
    worker?.terminate();
    worker = null;
    make.disabled = false;
    cancel.hidden = true;
    bar.hidden = true;
  }

  function finished({bytes, type, made, seconds}) {
    stop();
    const extension = type === 'video/mp4' ? 'mp4' : 'webm';
    file = new File([bytes], `greeting.${extension}`, {type});
    if (making.preset === 'message' && file.size > kMessageBytes) {
      if (making.attempt < kMessageAttempts) {
        const megabytes = (file.size / 1e6).toFixed(1);
        run({
          ...making,
          attempt: making.attempt + 1,
          scale: (making.scale * 0.95 * kMessageBytes) / file.size,
          said: t('video.again', {megabytes}),
        });
        return;
      }
    }
    URL.revokeObjectURL(download.href);
    download.href = URL.createObjectURL(file);
    download.download = file.name;
    download.hidden = false;
    share.hidden = !(navigator.canShare && navigator.canShare({files: [file]}));
    // A browser's encoder goes only so low, so a very long greeting's video can come out larger
    // than messengers take.
    const tooLarge = making.preset === 'message' && file.size > kMessageBytes;
    const megabytes = (file.size / 1e6).toFixed(1);
    say(
      t('video.made', {name: file.name, length: minutes(seconds), megabytes, made}) +
        (tooLarge ? t('video.tooLarge') : ''),
    );
    window.vesnaVideo = {file, made, seconds};
    document.body.dataset.video = 'done';
  }

  // One run of the program in a worker: `from` is the first encoder and container to try,
  // `tried` what failed before, in words.
  function run(job) {
    making = job;
    stop();
    make.disabled = true;
    cancel.hidden = false;
    bar.hidden = false;
    bar.value = 0;
    say(job.said + t('video.getReady'));
    const started = performance.now();
    worker = new Worker(new URL('worker.js', import.meta.url), {type: 'module'});
    worker.onmessage = ({data}) => {
      if (data.retry) {
        run({...job, from: data.next, tried: [...job.tried, data.retry], said: ''});
      } else if (data.failed) {
        stop();
        const before = job.tried.length > 0 ? t('video.before', {tried: job.tried.join('; ')}) : '';
        say(t('video.cannotMake', {why: data.failed + before}));
      } else if (data.done) {
        finished(data);
      } else {
        bar.value = data.progress;
        const spent = (performance.now() - started) / 1000;
        const left = data.progress > 0.02 ? (spent * (1 - data.progress)) / data.progress : NaN;
        say(
          job.said +
            t('video.progress', {percent: Math.round(data.progress * 100)}) +
            (Number.isNaN(left) ? '' : t('video.left', {time: minutes(left)})),
        );
      }
    };
    worker.onerror = (event) => {
      stop();
      say(t('video.failed', {why: event.message}));
    };
    worker.postMessage({
      preset: job.preset,
      files: job.greeting.files,
      options: [...job.options, ...job.greeting.options],
      wide: job.greeting.wide ?? null,
      from: job.from,
      scale: job.scale,
    });
  }

  make.addEventListener('click', async () => {
    let what;
    try {
      what = await greeting();
    } catch (e) {
      say(t('video.cannotRead', {why: e.message}));
      return;
    }
    download.hidden = true;
    share.hidden = true;
    delete document.body.dataset.video;
    const [preset, ...options] = choice.value.split(' ');
    run({preset, options, greeting: what, from: 0, tried: [], scale: 1, attempt: 1, said: ''});
  });

  cancel.addEventListener('click', () => {
    stop();
    say(t('video.cancelled'));
    document.body.dataset.video = 'cancelled';
  });

  share.addEventListener('click', async () => {
    try {
      await navigator.share({files: [file], title: t('send.shareTitle')});
    } catch (e) {
      if (e.name !== 'AbortError') say(t('video.cannotShare', {why: e.message}));
    }
  });
}
