// Opening a greeting again: a card, or a link's words, back into the page to be changed.
import {t} from '../i18n.js';
import {fromBase64Url} from '../base64url.js';
import {$, decoder, program, state, verdict, withBytes} from './page.js';
import {preview} from './preview.js';
import {chooseFromShelf, leaveShelfPicture, recogniseShelfItems, showTuneChoice} from './shelf.js';
import {checkTitle, reopenTitle} from './title.js';
import {checkText} from './words.js';

const kLargestCard = 1 << 20;

// Puts the card's words, picture and tune into the page; false with why when it is no card.
export function openCard(bytes, name) {
  const problem = program.UTF8ToString(
    withBytes(bytes, (p, n) => program._vesna_preview_load(p, n)),
  );
  if (problem !== '') {
    verdict('open-verdict', t('open.notCard', {name, why: problem}), false);
    return;
  }
  const size = program._malloc(4);
  try {
    const part = (kind) => {
      const at = program._vesna_preview_part(kind, size);
      return program.HEAPU8.slice(at, at + program.HEAP32[size >> 2]);
    };
    const [words, picture, tune, layout] = [part(0), part(1), part(2), part(3)];
    $('text').value = decoder.decode(words);
    // A card keeps the words as typed and their layout; an older one only the laid-out lines.
    $('wrap').checked = layout.length === 0 || (layout[0] & 1) !== 0;
    $('center').checked = layout.length > 0 && (layout[0] & 2) !== 0;
    state.picture = picture.length > 0 ? picture : null;
    state.photo = null;
    state.pictureName = t('open.pictureOf', {name});
    state.tune = tune.length > 0 ? tune : null;
  } finally {
    program._free(size);
  }
  leaveShelfPicture();
  showTuneChoice(state.tune !== null);
  $('use-photo').checked = state.picture !== null;
  $('use-lilies').checked = state.picture === null;
  $('picture').value = '';
  $('picture-hint').hidden = true;
  verdict(
    'picture-verdict',
    state.picture ? t('picture.asCard', {name: state.pictureName}) : '',
    true,
  );
  $('builtin-tune').hidden = state.tune === null;
  verdict('tune-verdict', state.tune ? t('tune.ofCard', {name}) : '', true);
  verdict('open-verdict', t('open.opened', {name}), true);
  recogniseShelfItems();
  preview.steps = 0;
  preview.start = performance.now();
  checkText();
  return reopenTitle(bytes, checkText);
}

export async function openCardFile() {
  const file = $('open-card').files[0];
  if (!file) return;
  if (file.size > kLargestCard) {
    verdict('open-verdict', t('open.tooLarge', {name: file.name}), false);
    return;
  }
  openCard(new Uint8Array(await file.arrayBuffer()), file.name);
}

// A link's words (index.html#text=...), with the shelf's picture and tune it names; false when
// it holds no words.
export function openLink(address) {
  let words;
  let fragment;
  try {
    fragment = new URLSearchParams(new URL(address, window.location.href).hash.slice(1));
    if (!fragment.has('text')) return false;
    words = decoder.decode(fromBase64Url(fragment.get('text')));
  } catch (e) {
    return false;
  }
  $('text').value = words;
  try {
    $('title').value = fragment.has('title')
      ? decoder.decode(fromBase64Url(fragment.get('title')))
      : '';
  } catch {
    $('title').value = '';
  }
  $('wrap').checked = !fragment.has('nowrap');
  $('center').checked = fragment.has('center');
  state.picture = state.photo = state.tune = null;
  leaveShelfPicture();
  showTuneChoice(false);
  $('use-lilies').checked = true;
  $('picture').value = $('tune').value = '';
  $('builtin-tune').hidden = $('picture-hint').hidden = true;
  verdict('open-verdict', t('open.link'), true);
  verdict('picture-verdict', '', true);
  verdict('tune-verdict', '', true);
  preview.steps = 0;
  preview.start = performance.now();
  checkText();
  checkTitle(checkText);
  for (const kind of ['picture', 'tune'])
    if (fragment.has(kind)) chooseFromShelf(kind, fragment.get(kind));
  return true;
}
