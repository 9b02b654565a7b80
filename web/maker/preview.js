// The preview: the greeting scene of the very card the page sends, a step every four
// retraces, as the intro steps it.
import {t} from '../i18n.js';
import {kDotClock, kDotsPerFrame} from '../constants.js';
import {card} from './card.js';
import {$, program, state, verdict, withBytes} from './page.js';

// A scroller step: four retraces, in milliseconds.
const kStepMs = (4000 * kDotsPerFrame) / kDotClock;

export const preview = {start: 0, steps: 0, paused: false, crc: 0};
const image = new ImageData(320, 200);

// Steps the scene on to step `to` (from 1) and draws where it stands.
export function advance(to) {
  let frame = 0;
  for (; preview.steps < to; ++preview.steps) frame = program._vesna_preview_step();
  if (frame === 0) return;
  preview.crc = program._vesna_preview_screen_crc() >>> 0;
  image.data.set(program.HEAPU8.subarray(frame, frame + image.data.length));
  $('preview-screen').getContext('2d').putImageData(image, 0, 0);
}

// Shows the card as it now stands, at the step the preview had reached; sending waits for
// words the greeting can show.
export function changed() {
  const ready = state.textOk;
  for (const id of ['card', 'single']) $(id).disabled = !ready;
  verdict('send-verdict', ready ? '' : t('send.mendFirst'), ready);
  $('preview-note').textContent = ready ? '' : t('send.lastGood');
  if (!ready) return;
  const problem = program.UTF8ToString(
    withBytes(card(), (p, n) => program._vesna_preview_load(p, n)),
  );
  if (problem !== '') {
    verdict('send-verdict', t('send.cardFailed', {why: problem}), false);
    return;
  }
  const reached = Math.max(preview.steps, 1);
  preview.steps = 0;
  preview.paused = false;
  advance(reached);
}

export function restart() {
  preview.start = performance.now();
  preview.steps = 0;
  changed();
}

export function animate(now) {
  if (!preview.paused && state.textOk) {
    const due = Math.floor((now - preview.start) / kStepMs) + 1;
    // After a pause (a hidden tab, a drag) the scene goes on from where it was.
    if (due - preview.steps > 8) preview.start = now - preview.steps * kStepMs;
    else advance(due);
  }
  requestAnimationFrame(animate);
}
