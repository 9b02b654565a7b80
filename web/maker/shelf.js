// The shelf: the site's own pictures and tunes (shelf/, laid out by the build from the catalogue
// vesna --list prints), offered as thumbnails and as tunes with a play button, each chosen with
// one tap; the preview follows at once. A picture or tune of the shelf travels in a link by its
// name, and in the card, the video and the one-file page as its bytes.
import {t} from '../i18n.js';
import {$, program, state, verdict, withBytes} from './page.js';
import {checkText} from './words.js';

const kSampleSeconds = 12; // of a tune, when its play button is tapped

const fetched = new Map(); // by file, the promise of its bytes

function shelfFile(file) {
  if (!fetched.has(file)) {
    const bytes = (async () => {
      const response = await fetch(`shelf/${file}`);
      if (!response.ok) throw new Error(`shelf/${file}: ${response.status}`);
      return new Uint8Array(await response.arrayBuffer());
    })();
    fetched.set(file, bytes);
    bytes.catch(() => fetched.delete(file));
  }
  return fetched.get(file);
}

// Her own photo or none: the shelf's picture is let go.
export function leaveShelfPicture() {
  state.shelfPicture = '';
  state.bare = null;
}

// The shelf's picture `name` in the card, the one without its caption kept for a title.
export async function useShelfPicture(name) {
  let picture;
  let bare;
  try {
    [picture, bare] = await Promise.all([shelfFile(`${name}.bmp`), shelfFile(`${name}-bare.bmp`)]);
  } catch (e) {
    verdict('picture-verdict', t('shelf.cannotFetch', {why: e.message}), false);
    return;
  }
  if (!$(`picture-${name}`)?.checked) return; // another was chosen meanwhile
  state.photo?.bitmap.close();
  state.photo = null;
  state.picture = picture;
  state.bare = bare;
  state.shelfPicture = name;
  $('picture').value = '';
  $('picture-hint').hidden = true;
  verdict('picture-verdict', '', true);
  checkText();
}

// Her own module or the built-in tune: the choice of the shelf's shows it.
export function showTuneChoice(own) {
  for (const radio of document.querySelectorAll('input[name="tune-kind"]'))
    radio.checked = !own && radio.id === `tune-${builtInTune}`;
  state.shelfTune = '';
}

// The shelf's tune `name` in the card, or the built-in one.
export async function useShelfTune(name, builtIn) {
  let tune = null;
  try {
    if (!builtIn) tune = await shelfFile(`${name}.rad`);
  } catch (e) {
    verdict('tune-verdict', t('shelf.cannotFetch', {why: e.message}), false);
    return;
  }
  if (!$(`tune-${name}`)?.checked) return;
  state.tune = tune;
  state.tuneName = '';
  state.shelfTune = builtIn ? '' : name;
  $('tune').value = '';
  $('builtin-tune').hidden = true;
  verdict('tune-verdict', '', true);
  checkText();
}

// --- hearing a tune: its first seconds from the page's own chip, once through ---
let playing = null; // {context, button}

function stopPlaying() {
  if (playing === null) return;
  playing.context.close();
  playing.button.textContent = '▶';
  playing.button.setAttribute('aria-pressed', 'false');
  playing = null;
}

function chipSound(module) {
  const count = program._malloc(4);
  try {
    const at = withBytes(module, (p, n) => program._vesna_tune_sample(p, n, kSampleSeconds, count));
    return program.HEAP16.slice(at >> 1, (at >> 1) + program.HEAP32[count >> 2]);
  } finally {
    program._free(count);
  }
}

async function play(item, button) {
  const again = playing?.button === button;
  stopPlaying();
  if (again) return; // a second tap stops it
  const context = new AudioContext();
  playing = {context, button};
  button.textContent = '■';
  button.setAttribute('aria-pressed', 'true');
  let samples;
  try {
    samples = chipSound(item.builtIn ? new Uint8Array(0) : await shelfFile(`${item.name}.rad`));
  } catch (e) {
    stopPlaying();
    verdict('tune-verdict', t('shelf.cannotFetch', {why: e.message}), false);
    return;
  }
  if (playing?.context !== context || samples.length === 0) return;
  const buffer = context.createBuffer(1, samples.length, program._vesna_chip_rate());
  const channel = buffer.getChannelData(0);
  for (let i = 0; i < samples.length; ++i) channel[i] = samples[i] / 32768;
  const source = context.createBufferSource();
  source.buffer = buffer;
  source.connect(context.destination);
  source.onended = () => playing?.context === context && stopPlaying();
  source.start();
}

// --- the choices on the page ---
const kind = (item) => `shelf.${item.kind}.${item.name}`;

function pictureChoice(item) {
  const label = document.createElement('label');
  label.className = 'shelf-picture';
  const radio = Object.assign(document.createElement('input'), {
    type: 'radio',
    name: 'picture-kind',
    id: `picture-${item.name}`,
  });
  radio.addEventListener('change', () => useShelfPicture(item.name));
  const thumbnail = Object.assign(document.createElement('img'), {
    src: `shelf/${item.name}-thumb.bmp`,
    alt: '',
    width: 320,
    height: 200,
  });
  const words = Object.assign(document.createElement('span'), {textContent: t(kind(item))});
  words.dataset.i18n = kind(item);
  label.append(radio, thumbnail, words);
  return label;
}

function tuneChoice(item) {
  const row = document.createElement('div');
  row.className = 'shelf-tune';
  const label = document.createElement('label');
  const radio = Object.assign(document.createElement('input'), {
    type: 'radio',
    name: 'tune-kind',
    id: `tune-${item.name}`,
    checked: item.builtIn,
  });
  radio.addEventListener('change', () => useShelfTune(item.name, item.builtIn));
  const words = Object.assign(document.createElement('span'), {
    id: `tune-${item.name}-name`,
    textContent: t(kind(item)),
  });
  words.dataset.i18n = kind(item);
  label.append(radio, ' ', words);
  const button = Object.assign(document.createElement('button'), {
    type: 'button',
    className: 'play',
    textContent: '▶',
  });
  button.dataset.i18nAriaLabel = 'shelf.play';
  button.setAttribute('aria-label', t('shelf.play'));
  button.setAttribute('aria-describedby', words.id);
  button.setAttribute('aria-pressed', 'false');
  button.addEventListener('click', () => play(item, button));
  row.append(button, label);
  return row;
}

let builtInPicture = ''; // the lilies' name, whose choice is the page's own
let builtInTune = '';
let shelfItems = []; // the index's items

// CRC-32 as zlib computes it, as the index gives it for each item.
function crc32(bytes) {
  let crc = -1;
  for (const byte of bytes) {
    crc ^= byte;
    for (let k = 0; k < 8; ++k) crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1));
  }
  return (crc ^ -1) >>> 0;
}

// A card's picture or tune that is one of the shelf's is chosen again as that item, so that
// the link names it (a picture with a title of her own in its caption stays the card's).
export function recogniseShelfItems() {
  for (const [kind, bytes] of [
    ['picture', state.picture],
    ['tune', state.tune],
  ]) {
    if (bytes === null) continue;
    const crc = crc32(bytes);
    const item = shelfItems.find((i) => i.kind === kind && !i.builtIn && i.crc === crc);
    if (item) chooseFromShelf(kind, item.name);
  }
}

// Fills the picture and tune choices from the shelf's index; the lilies stay the first
// picture, and where the index cannot be fetched they and the built-in tune are what there is.
export async function fillShelf() {
  let items;
  try {
    const response = await fetch('shelf/index.json');
    if (!response.ok) throw new Error(`shelf/index.json: ${response.status}`);
    items = await response.json();
  } catch (e) {
    verdict('picture-verdict', t('shelf.cannotFetch', {why: e.message}), false);
    return;
  }
  shelfItems = items;
  const pictures = items.filter((item) => item.kind === 'picture');
  builtInPicture = pictures.find((item) => item.builtIn)?.name ?? '';
  builtInTune = items.find((item) => item.kind === 'tune' && item.builtIn)?.name ?? '';
  $('pictures').append(...pictures.filter((item) => !item.builtIn).map(pictureChoice));
  $('tunes').append(...items.filter((item) => item.kind === 'tune').map(tuneChoice));
}

// The shelf's item a link names, chosen as a tap would choose it; false when there is none of
// that name.
export function chooseFromShelf(kind, name) {
  const radio = $(kind === 'picture' && name === builtInPicture ? 'use-lilies' : `${kind}-${name}`);
  if (radio === null) return false;
  radio.checked = true;
  radio.dispatchEvent(new Event('change'));
  return true;
}
