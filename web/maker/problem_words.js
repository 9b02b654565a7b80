// The program's refusals of the words in the page's language. The program gives each problem as
// a kind with its values; each language words a kind as "problem.KIND" with the values in
// braces, and a language without words for a kind shows the program's own English ones.
import {kMaxCharacters, kMaxLineCharacters, kMaxLines} from '../constants.js';
import {hasWords, t} from '../i18n.js';

const kNamed = 4; // characters named one by one; the rest counted
const kWideNamed = 12; // characters two cells wide listed where they cost a code more

// The scripts the program names in English, as the browser names them in the page's language.
const kScriptCodes = {
  Hebrew: 'Hebr',
  Arabic: 'Arab',
  Syriac: 'Syrc',
  Thaana: 'Thaa',
  "N'Ko": 'Nkoo',
  Devanagari: 'Deva',
  Bengali: 'Beng',
  Gurmukhi: 'Guru',
  Gujarati: 'Gujr',
  Oriya: 'Orya',
  Tamil: 'Taml',
  Telugu: 'Telu',
  Kannada: 'Knda',
  Malayalam: 'Mlym',
  Sinhala: 'Sinh',
  Thai: 'Thai',
  Lao: 'Laoo',
  Tibetan: 'Tibt',
  Myanmar: 'Mymr',
  Khmer: 'Khmr',
  Yi: 'Yiii',
};

function language() {
  return document.documentElement.lang || 'en';
}

function scriptName(english) {
  const code = kScriptCodes[english];
  if (code === undefined) return english;
  try {
    return new Intl.DisplayNames([language()], {type: 'script'}).of(code) ?? english;
  } catch {
    return english; // a browser without the names
  }
}

// "a, b and 3 more" in the page's language, the first `named` items listed, with the language's
// own comma and "and": not every browser knows how every language lists.
function listed(items, named = items.length, unlisted = 0) {
  const shown = items.slice(0, named);
  const rest = items.length - shown.length + unlisted;
  if (rest > 0) shown.push(t('problem.more', {count: number(rest)}));
  if (shown.length < 2) return shown.join('');
  return shown.slice(0, -1).join(t('problem.comma')) + t('problem.and') + shown.at(-1);
}

function number(n) {
  return new Intl.NumberFormat([language()]).format(n);
}

function code(c) {
  return `U+${c.codePointAt(0).toString(16).toUpperCase().padStart(4, '0')}`;
}

// A character as a refusal shows it: 'c' (U+XXXX), or by its name when it draws nothing.
function shown(c, program) {
  const name = program.UTF8ToString(program._vesna_invisible_name(c.codePointAt(0)));
  return name !== '' ? `${name} (${code(c)})` : `'${c}' (${code(c)})`;
}

// One line of vesna_check_text's answer in the page's language: "line 2, column 5: ..." or, for
// what is said of the whole text, the words alone.
export function problemWords(line, program) {
  const [row, column, english, kind, name, count, characters, places, unlisted, option] =
    line.split('\t');
  const key = `problem.${kind}`;
  let what = english;
  if (hasWords(key)) {
    const chars = Array.from(characters ?? '');
    const wide = chars.slice(0, kWideNamed).join(' ') + (chars.length > kWideNamed ? ' …' : '');
    what = t(key, {
      name,
      option,
      count: number(Number(count)),
      chars: listed(
        chars.map((c) => shown(c, program)),
        kNamed,
      ),
      codes: listed(chars.map(code), kNamed),
      script: scriptName(name),
      scripts: t('problem.scripts'),
      symbols: program.UTF8ToString(program._vesna_symbols()),
      wrap: t('maker.wrap'),
      limit: number(limitOf(kind)),
      advice:
        chars.length > 0
          ? t('problem.wideCost', {count: number(chars.length), list: wide})
          : t('problem.fewer'),
    });
    const more = places === '' || places === undefined ? [] : places.split(' ');
    if (more.length > 0)
      what += t('problem.alsoAt', {places: listed(more, more.length, Number(unlisted))});
  }
  return row === '0' ? what : t('words.at', {line: row, column, what});
}

function limitOf(kind) {
  if (kind === 'line-too-long') return kMaxLineCharacters;
  if (kind === 'too-many-lines') return kMaxLines;
  return kMaxCharacters;
}
