// The words: checked as they are typed by the program's own converter (each problem at its
// line and column), and the font's symbols, each added at the cursor with a tap.
import {toBase64Url} from '../base64url.js';
import {$, encoder, layoutFlags, program, state, verdict, withBytes} from './page.js';
import {changed} from './preview.js';

export function checkText() {
  const bytes = encoder.encode($('text').value);
  const answer = program.UTF8ToString(
    withBytes(bytes, (p, n) => program._vesna_check_text(p, n, layoutFlags())),
  );
  const list = $('problems');
  list.replaceChildren();
  for (const line of answer.split('\n').filter((l) => l !== '')) {
    const [row, column, what] = line.split('\t');
    const item = document.createElement('li');
    item.textContent = row === '0' ? what : `line ${row}, column ${column}: ${what}`;
    list.appendChild(item);
  }
  state.textOk = answer === '';
  if (!state.textOk)
    verdict('text-verdict', 'These words need mending before the greeting can show them:', false);
  else if (bytes.length === 0)
    verdict('text-verdict', 'No words: the built-in greeting text plays.', true);
  else verdict('text-verdict', 'The greeting can show these words.', true);
  const layout = `${$('wrap').checked ? '' : '&nowrap'}${$('center').checked ? '&center' : ''}`;
  $('link').href = state.textOk ? `index.html#text=${toBase64Url(bytes)}${layout}` : 'index.html';
  $('link').hidden = !state.textOk || bytes.length === 0;
  // The photo's choices apply to a photo of the device; a card's picture comes made. Only a
  // cropped photo can be dragged, and elsewhere a touch on the preview scrolls the page.
  for (const id of ['pad', 'plain', 'natural']) $(id).disabled = state.photo === null;
  $('preview-screen').classList.toggle('draggable', state.photo !== null && !$('pad').checked);
  $('link').textContent =
    state.picture || state.tune
      ? 'a link with your words (it plays them with the lilies and the built-in tune)'
      : 'a link with your words';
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
    button.title = `add ${symbol}`;
    button.setAttribute('aria-label', button.title);
    button.dataset.symbol = symbol;
    button.appendChild(glyphPicture(symbol));
    button.addEventListener('click', () => addSymbol(symbol));
    $('symbols').appendChild(button);
  }
}
