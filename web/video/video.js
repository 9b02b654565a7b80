// "Make the video" on the player and maker pages: the greeting's headless run rendered into a
// video in a Worker (worker.js), with a progress bar, the time left and Cancel, then Share (the
// system's share sheet, where the browser can hand it files) or Download. The page stays
// responsive; nothing leaves the device. Fills <div id="send-more"> on the page that offers it.
const kMessageBytes = 16e6;

// `greeting()`: the run's files and options ({files, options}), as the page plays it; it may
// throw when they cannot be read.
export function offerVideo(greeting) {
  const slot = document.getElementById('send-more');
  const presets = [
    ['message', 'for messengers and mail (800x600, under 16 MB)'],
    ['hd', 'HD, to keep (1440x1080, 70 frames a second)'],
    ['exact', 'exact pixels (1600x1200, 70 frames a second)'],
  ];
  const element = (tag, properties = {}, children = []) => {
    const e = Object.assign(document.createElement(tag), properties);
    e.append(...children);
    return e;
  };
  const choice = element(
    'select',
    {id: 'video-preset'},
    presets.map(([value, label]) => element('option', {value, textContent: label})),
  );
  const make = element('button', {id: 'video-make', type: 'button', textContent: 'Make the video'});
  const cancel = element('button', {
    id: 'video-cancel',
    type: 'button',
    textContent: 'Cancel',
    hidden: true,
  });
  const bar = element('progress', {id: 'video-progress', max: 1, value: 0, hidden: true});
  const status = element('p', {id: 'video-status', role: 'status'});
  const share = element('button', {
    id: 'video-share',
    type: 'button',
    textContent: 'Share the video',
    hidden: true,
  });
  const download = element('a', {
    id: 'video-download',
    textContent: 'Download the video',
    hidden: true,
  });
  const note = element('p', {
    id: 'video-note',
    textContent:
      'A link carries only the text. The picture and the tune travel in the video, the card ' +
      '(for vesna --card) or the one-file page.',
  });
  slot.append(
    element('div', {id: 'video'}, [choice, make, cancel, bar, status, share, download, note]),
  );

  let worker = null;
  let file = null;
  let making = null; // the preset of the video under way

  function say(text) {
    status.textContent = text;
  }

  if (!('VideoEncoder' in window) || !('AudioEncoder' in window) || !('Worker' in window)) {
    make.disabled = true;
    say(
      'This browser cannot make a video here. Send the card or the one-file page instead, or ' +
        'make the video with vesna --video on a computer.',
    );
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
    URL.revokeObjectURL(download.href);
    download.href = URL.createObjectURL(file);
    download.download = file.name;
    download.hidden = false;
    share.hidden = !(navigator.canShare && navigator.canShare({files: [file]}));
    // A browser's encoder goes only so low, so a very long greeting's video can come out larger
    // than messengers take.
    const tooLarge = making === 'message' && file.size > kMessageBytes;
    say(
      `${file.name}: ${minutes(seconds)}, ${(file.size / 1e6).toFixed(1)} MB, ${made}.` +
        (tooLarge
          ? ' That is more than messengers and mail take (16 MB): a shorter text, or ' +
            'vesna --video --preset message on a computer, keeps it under.'
          : ''),
    );
    window.vesnaVideo = {file, made, seconds};
    document.body.dataset.video = 'done';
  }

  make.addEventListener('click', () => {
    let what;
    try {
      what = greeting();
    } catch (e) {
      say('The greeting cannot be read: ' + e.message);
      return;
    }
    stop();
    download.hidden = true;
    share.hidden = true;
    delete document.body.dataset.video;
    make.disabled = true;
    cancel.hidden = false;
    bar.hidden = false;
    bar.value = 0;
    say('Getting the greeting ready…');
    const started = performance.now();
    worker = new Worker(new URL('worker.js', import.meta.url), {type: 'module'});
    worker.onmessage = ({data}) => {
      if (data.failed) {
        stop();
        say(`The video cannot be made: ${data.failed}`);
      } else if (data.done) {
        finished(data);
      } else {
        bar.value = data.progress;
        const spent = (performance.now() - started) / 1000;
        const left = data.progress > 0.02 ? (spent * (1 - data.progress)) / data.progress : NaN;
        say(
          `Making the video: ${Math.round(data.progress * 100)} %` +
            (Number.isNaN(left) ? '' : `, about ${minutes(left)} left`),
        );
      }
    };
    worker.onerror = (event) => {
      stop();
      say(`The video cannot be made: ${event.message}`);
    };
    making = choice.value;
    worker.postMessage({preset: making, files: what.files, options: what.options});
  });

  cancel.addEventListener('click', () => {
    stop();
    say('Cancelled: no video was made.');
    document.body.dataset.video = 'cancelled';
  });

  share.addEventListener('click', async () => {
    try {
      await navigator.share({files: [file], title: 'A greeting for 8 March'});
    } catch (e) {
      if (e.name !== 'AbortError') say('The video cannot be shared from here: ' + e.message);
    }
  });
}
