// What words beyond the intro's own font are drawn with, fetched only when words need it: a
// title's bold fonts (each only once a title has a letter of its script; the Chinese one weighs
// 2.6 MB) and the lilies without their caption, and the table of glyphs two cells wide (1.4 MB)
// for Chinese, Japanese and Korean in the words. The maker's module takes them through
// vesna_title_file and vesna_wide_glyphs.

// The program's title files in its order: the fonts, then the lilies without their caption.
const kTitleFiles = [
  'title/NotoSans-Bold.ttf',
  'title/NotoSansGeorgian-Bold.ttf',
  'title/NotoSansArmenian-Bold.ttf',
  'title/NotoSansCJKsc-Bold.otf',
  'title/lilies.bmp',
];
const kLilies = 4;
const kTitleScripts = [
  [1, /[\u10a0-\u10ff\u1c90-\u1cbf\u2d00-\u2d2f]/u],
  [2, /[\u0530-\u058f\ufb13-\ufb17]/u],
  [3, /[\u2e80-\u9fff\uac00-\ud7af\uf900-\ufaff\uff00-\uffef]/u],
];
const kWide = /[\u2e80-\u9fff\uac00-\ud7af\uf900-\ufaff\uff00-\uffef]/u;
const kWideGlyphs = 'glyphs/wide_glyphs.bin';

// The program's title files a title of these words is drawn with, by index: the Latin, Greek
// and Cyrillic font, those of the other scripts in the words, and the lilies.
export function titleFilesFor(words) {
  return [0, kLilies, ...kTitleScripts.filter(([, script]) => script.test(words)).map(([i]) => i)];
}

export function needsWideGlyphs(words) {
  return kWide.test(words);
}

// The bytes of a file of the site, by its path beside this script.
export async function fetchBytes(path) {
  const response = await fetch(new URL(path, import.meta.url));
  if (!response.ok) throw new Error(`${path}: ${response.status}`);
  return new Uint8Array(await response.arrayBuffer());
}

export const fetchTitleFile = (index) => fetchBytes(kTitleFiles[index]);
export const fetchWideGlyphs = () => fetchBytes(kWideGlyphs);
