// The words: checked as they are typed by the program's own converter (each problem at its
// line and column), and the font's symbols, each added at the cursor with a tap.
import {fetchWideGlyphs, needsWideGlyphs} from '../drawn_with.js';
import {t} from '../i18n.js';
import {toBase64Url} from '../base64url.js';
import {$, encoder, layoutFlags, program, state, verdict, withBytes} from './page.js';
import {problemWords} from './problem_words.js';
import {changed} from './preview.js';

// Chinese, Japanese and Korean characters are drawn from a table of glyphs two cells wide that
// the page fetches only once the words have one.
let wide = null; // the promise of the table handed to the program

export function wideGlyphsFor(words) {
  if (!needsWideGlyphs(words)) return Promise.resolve();
  if (wide === null) {
    wide = fetchWideGlyphs().then((bytes) => {
      program.HEAPU8.set(bytes, program._vesna_wide_glyphs(bytes.length));
    });
    wide.then(checkText, () => (wide = null));
  }
  return wide;
}

export function checkText() {
  wideGlyphsFor($('text').value);
  const bytes = encoder.encode($('text').value);
  const answer = program.UTF8ToString(
    withBytes(bytes, (p, n) => program._vesna_check_text(p, n, layoutFlags())),
  );
  const list = $('problems');
  list.replaceChildren();
  for (const line of answer.split('\n').filter((l) => l !== '')) {
    const item = document.createElement('li');
    item.textContent = problemWords(line, program);
    list.appendChild(item);
  }
  state.textOk = answer === '';
  if (!state.textOk) verdict('text-verdict', t('words.mend'), false);
  else if (bytes.length === 0) verdict('text-verdict', t('words.none'), true);
  else verdict('text-verdict', t('words.good'), true);
  const title = state.title === null ? '' : `&title=${toBase64Url(state.title)}`;
  // The shelf's picture and tune go by name; her own photo or module cannot travel in a link.
  const shelf =
    (state.shelfPicture ? `&picture=${state.shelfPicture}` : '') +
    (state.shelfTune ? `&tune=${state.shelfTune}` : '');
  const layout = `${$('wrap').checked ? '' : '&nowrap'}${$('center').checked ? '&center' : ''}${shelf}${title}`;
  $('link').href = state.textOk ? `index.html#text=${toBase64Url(bytes)}${layout}` : 'index.html';
  $('link').hidden = !state.textOk || bytes.length === 0;
  // The photo's choices apply to a photo of the device; a card's picture comes made. Only a
  // cropped photo can be dragged, and elsewhere a touch on the preview scrolls the page.
  for (const id of ['pad', 'plain', 'natural', 'title-on-photo'])
    $(id).disabled = state.photo === null;
  $('preview-screen').classList.toggle('draggable', state.photo !== null && !$('pad').checked);
  const own = (state.picture && !state.shelfPicture) || (state.tune && !state.shelfTune);
  $('link').textContent = t(own ? 'maker.linkBuiltIn' : 'maker.link');
  changed();
}

function addSymbol(symbol) {
  const area = $('text');
  area.focus();
  area.setRangeText(symbol, area.selectionStart, area.selectionEnd, 'end');
  checkText();
}

// The symbol as the greeting draws it, in its 8x16 pixels: the device's own fonts may not
// have it at all.
function glyphPicture(symbol) {
  const canvas = document.createElement('canvas');
  canvas.width = 8;
  canvas.height = 16;
  const rows = program._vesna_glyph(symbol.codePointAt(0));
  const context = canvas.getContext('2d');
  context.fillStyle = '#fff';
  for (let y = 0; y < 16 && rows !== 0; ++y) {
    for (let x = 0; x < 8; ++x)
      if (program.HEAPU8[rows + y] & (0x80 >> x)) context.fillRect(x, y, 1, 1);
  }
  return canvas;
}

export function fillSymbols() {
  const symbols = program
    .UTF8ToString(program._vesna_symbols())
    .split(' ')
    .filter((s) => s !== '');
  for (const symbol of symbols) {
    const button = document.createElement('button');
    button.type = 'button';
    button.title = t('maker.addSymbol', {symbol});
    button.setAttribute('aria-label', button.title);
    button.dataset.symbol = symbol;
    button.appendChild(glyphPicture(symbol));
    button.addEventListener('click', () => addSymbol(symbol));
    $('symbols').appendChild(button);
  }
}
