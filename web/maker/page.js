// What the maker's parts share: the program compiled into the page (vesna_maker.js), the card's
// items besides the words, and the page's verdicts.

// The program's module, once it runs.
export let program = null;
export function useProgram(module) {
  program = module;
}

export const $ = (id) => document.getElementById(id);
export const encoder = new TextEncoder();
export const decoder = new TextDecoder();

// What the card holds besides the words: null for the built-in item.
export const state = {
  picture: null, // the BMP
  pictureName: '',
  photo: null, // the chosen photo as the browser's bitmap, {width, height, bitmap}, kept for re-cropping
  focus: null, // {x, y} fractions of the photo; null: the converter's default
  shelfPicture: '', // the name of the shelf's picture in use, '' for the lilies or a photo
  bare: null, // that picture without its caption, where a title goes
  tune: null,
  tuneName: '',
  shelfTune: '', // the name of the shelf's tune in use, '' for the built-in one or her own
  textOk: true,
  title: null, // her title's words as UTF-8 once the program drew them, and its logo
  logo: null,
};

// A verdict in words beside what it is of: `ok` shows it as good news, else as a problem.
export function verdict(id, text, ok) {
  $(id).textContent = text;
  $(id).className = ok ? 'ok' : 'bad';
}

// Copies bytes into the module's memory for one call, then frees them.
export function withBytes(bytes, call) {
  const pointer = program._malloc(Math.max(bytes.length, 1));
  program.HEAPU8.set(bytes, pointer);
  try {
    return call(pointer, bytes.length);
  } finally {
    program._free(pointer);
  }
}

// The page's layout flags, as the program takes them: 1 wraps long lines, 2 centres them.
export function layoutFlags() {
  return ($('wrap').checked ? 1 : 0) | ($('center').checked ? 2 : 0);
}
