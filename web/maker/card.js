// The card: the words, title, picture and tune as they are on show, as --save-card writes them.
import {$, encoder, layoutFlags, program, state} from './page.js';
import {titledPicture} from './title.js';

export function card() {
  return writeCard(
    encoder.encode($('text').value),
    layoutFlags(),
    titledPicture(state.picture),
    state.tune,
    state.logo,
    state.title,
  );
}

// A card of these items (null: the built-in one, or none), the text laid out by the page's
// flags, made by the program of the page.
export function writeCard(text, layout, picture, tune, logo, title) {
  const parts = [text, picture, tune, logo, title].map((bytes) => bytes ?? new Uint8Array(0));
  const pointers = parts.map((bytes) => {
    const p = program._malloc(Math.max(bytes.length, 1));
    program.HEAPU8.set(bytes, p);
    return p;
  });
  const size = program._malloc(4);
  try {
    const at = program._vesna_write_card(
      pointers[0],
      parts[0].length,
      layout,
      pointers[1],
      parts[1].length,
      pointers[2],
      parts[2].length,
      pointers[3],
      parts[3].length,
      pointers[4],
      parts[4].length,
      size,
    );
    return program.HEAPU8.slice(at, at + program.HEAP32[size >> 2]);
  } finally {
    pointers.forEach((p) => program._free(p));
    program._free(size);
  }
}
