// A title of her own, typed above the words: the program draws it into the burning logo and in
// the lilies' caption (on her photo only when she asks), as vesna --title does, with fonts the
// page fetches the first time a title is typed (drawn_with.js). The card then carries the drawn
// logo and picture, so it plays the same everywhere.
import {fetchTitleFile, titleFilesFor} from '../drawn_with.js';
import {t} from '../i18n.js';
import {$, decoder, encoder, program, state, verdict, withBytes} from './page.js';

const kLogoBytes = 64000;
const kPictureBytes = 65078;

const fetched = new Map(); // by index, the promise of the file handed to the program

function fetchFile(index) {
  if (!fetched.has(index)) {
    const handed = fetchTitleFile(index).then((bytes) => {
      program.HEAPU8.set(bytes, program._vesna_title_file(index, bytes.length));
    });
    fetched.set(index, handed);
    handed.catch(() => fetched.delete(index));
  }
  return fetched.get(index);
}

function fetchFiles(words) {
  return Promise.all(titleFilesFor(words).map(fetchFile));
}

// Checks the title as it is typed and draws its logo; `done` runs once the card may change.
export async function checkTitle(done) {
  const words = $('title').value;
  state.title = null;
  state.logo = null;
  if (words.trim() === '') {
    verdict('title-verdict', '', true);
    done();
    return;
  }
  try {
    await fetchFiles(words);
  } catch (e) {
    verdict('title-verdict', t('title.cannotFetch', {why: e.message}), false);
    return;
  }
  if ($('title').value !== words) return; // typed on meanwhile: that input checks it
  const bytes = encoder.encode(words);
  const problem = program.UTF8ToString(
    withBytes(bytes, (p, n) => program._vesna_check_title(p, n)),
  );
  if (problem !== '') {
    verdict('title-verdict', problem, false);
    done();
    return;
  }
  const logo = withBytes(bytes, (p, n) => program._vesna_title_logo(p, n));
  state.title = bytes;
  state.logo = program.HEAPU8.slice(logo, logo + kLogoBytes);
  verdict('title-verdict', t('title.good'), true);
  done();
}

// The picture the card carries: the lilies (null), one of the shelf's or her photo, with the
// title in the caption's place on the lilies and the shelf's (drawn on the picture without its
// caption), and on her photo when she asks.
export function titledPicture(picture) {
  const under = state.bare ?? picture;
  if (
    state.title === null ||
    (state.bare === null && picture !== null && !$('title-on-photo').checked)
  )
    return picture;
  const at = withBytes(state.title, (p, n) =>
    under === null
      ? program._vesna_title_picture(p, n, 0, 0)
      : withBytes(under, (q, m) => program._vesna_title_picture(p, n, q, m)),
  );
  return at === 0 ? picture : program.HEAPU8.slice(at, at + kPictureBytes);
}

// The body of a card's chunk of this type; null when it has none.
function chunk(card, type) {
  const view = new DataView(card.buffer, card.byteOffset, card.byteLength);
  for (let at = 8; at + 8 <= card.length; at += 12 + view.getUint32(at + 4, true)) {
    if (String.fromCharCode(...card.subarray(at, at + 4)) === type)
      return card.subarray(at + 8, at + 8 + view.getUint32(at + 4, true));
  }
  return null;
}

// A card opened again: its title back in the field, and its picture back to the lilies when it
// is the lilies with that title (her photo keeps what the card has); `done` as checkTitle's.
export async function reopenTitle(card, done) {
  const title = chunk(card, 'TITL');
  $('title').value = title === null ? '' : decoder.decode(title);
  $('title-on-photo').checked = false;
  await checkTitle(done);
  if (state.title === null || state.picture === null) return;
  const lilies = titledPicture(null);
  if (lilies !== null && lilies.every((byte, i) => byte === state.picture[i])) {
    state.picture = null;
    $('use-lilies').checked = true;
    $('use-photo').checked = false;
    verdict('picture-verdict', '', true);
    done();
  }
}
