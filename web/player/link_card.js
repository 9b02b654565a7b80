// A link whose title or words need more than the intro's own font: a title plays as a card that
// the maker's module makes of the link, as the maker page makes one, since the player's own
// module goes without the title's fonts and code, so its first load stays light; words two cells
// wide take the table of their glyphs. This module, the maker's and the files are fetched only
// for such a link, the maker's module only for a title.
import {fetchTitleFile, fetchWideGlyphs, needsWideGlyphs, titleFilesFor} from '../drawn_with.js';
import {writeCard} from '../maker/card.js';
import {useProgram, withBytes} from '../maker/page.js';
import {shelfFile, shelfName} from './shelf_items.js';

const kLogoBytes = 64000;
const kPictureBytes = 65078;

// The maker's module with the files this title is drawn with and the glyphs two cells wide (the
// promise of them, or null).
async function makerFor(title, wide) {
  const program = {
    print: () => {},
    printErr: () => {},
    locateFile: (name) => new URL(`../${name}`, import.meta.url).href,
  };
  const {default: createVesnaMaker} = await import('../vesna_maker.js');
  await createVesnaMaker(program);
  useProgram(program);
  const hand = async (fetching, room) => {
    const bytes = await fetching;
    program.HEAPU8.set(bytes, room(bytes.length));
  };
  const titleFiles = title === '' ? [] : titleFilesFor(title);
  await Promise.all([
    ...titleFiles.map((i) => hand(fetchTitleFile(i), (n) => program._vesna_title_file(i, n))),
    ...(wide !== null ? [hand(wide, (n) => program._vesna_wide_glyphs(n))] : []),
  ]);
  return program;
}

// What the program would say of the words and the title, in its own lines.
function problemsOf(program, text, layout, title) {
  const answer = program.UTF8ToString(
    withBytes(text, (p, n) => program._vesna_check_text(p, n, layout)),
  );
  const lines = answer
    .split('\n')
    .filter((line) => line !== '')
    .map((line) => {
      const [row, column, what] = line.split('\t');
      return row === '0' ? `/greeting.txt: ${what}` : `/greeting.txt:${row}:${column}: ${what}`;
    });
  if (title !== null) {
    const problem = program.UTF8ToString(
      withBytes(title, (p, n) => program._vesna_check_title(p, n)),
    );
    if (problem !== '') lines.push(`--title: ${problem}`);
  }
  return lines;
}

// The picture the title is drawn on: the lilies, or the shelf's picture the link names without
// its caption, as vesna --title --picture NAME draws it; {captioned: null} when the site cannot
// give that picture, which is then left to the shelf's own fetch, and its refusal.
async function titledPicture(program, fragment, title) {
  if (!fragment.has('picture'))
    return {captioned: withBytes(title, (p, n) => program._vesna_title_picture(p, n, 0, 0))};
  const bare = await shelfFile(`${shelfName(fragment, 'picture')}-bare.bmp`);
  if (bare === null) return {captioned: null};
  const at = withBytes(title, (p, n) =>
    withBytes(bare, (q, m) => program._vesna_title_picture(p, n, q, m)),
  );
  return {captioned: at, carried: ['picture']};
}

// What the link's words (UTF-8) and its title (UTF-8 or null) are drawn with: {card, wide,
// carried}, the card carrying the title in the logo and in the caption of the lilies or of the
// shelf's picture the link names (`carried` then holds 'picture'; null without a title), and the
// glyphs two cells wide the words need (null when they need none); {problems}, the lines the
// program would refuse them with; or null when they need nothing beyond the intro's own font.
// Null too when the files cannot be fetched: the words then play without the title, as far as
// the intro's own font goes.
export async function drawLink(fragment, text, title) {
  const decoder = new TextDecoder();
  const words = decoder.decode(text);
  const wide = needsWideGlyphs(words) ? fetchWideGlyphs() : null;
  if (title === null) return wide === null ? null : {card: null, wide: await wide};
  const layout = (fragment.has('nowrap') ? 0 : 1) | (fragment.has('center') ? 2 : 0);
  const program = await makerFor(decoder.decode(title), wide);
  const problems = problemsOf(program, text, layout, title);
  if (problems.length > 0) return {problems};
  const logo = withBytes(title, (p, n) => program._vesna_title_logo(p, n));
  const {captioned, carried = []} = await titledPicture(program, fragment, title);
  const card = writeCard(
    text,
    layout,
    captioned === null ? null : program.HEAPU8.slice(captioned, captioned + kPictureBytes),
    null,
    program.HEAPU8.slice(logo, logo + kLogoBytes),
    title,
  );
  return {card, wide: await wide, carried};
}
