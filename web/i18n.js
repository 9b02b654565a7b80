// The pages' words in the visitor's language: the first of navigator.languages that the site
// has (or the one she chose, kept in localStorage), English otherwise. Each language's words
// are one module in lang/, loaded only when it is the one shown. Words reach the page only as
// textContent or attributes.

// Every language the pages are in, each named in itself.
export const kLanguages = [
  ['en', 'English'],
  ['ru', 'Русский'],
  ['uk', 'Українська'],
  ['pl', 'Polski'],
  ['cs', 'Čeština'],
  ['de', 'Deutsch'],
  ['it', 'Italiano'],
  ['ro', 'Română'],
  ['vi', 'Tiếng Việt'],
  ['ka', 'ქართული'],
  ['hy', 'Հայերեն'],
  ['zh', '中文'],
];
const kSaved = 'vesna-language';

let words = {};
let english = {};

// The language to show: `wanted` (her choice) when the site has it, else the first of `preferred`
// whose language the site has ("pl-PL" is Polish), else English.
export function chooseLanguage(preferred, wanted = null) {
  const known = new Set(kLanguages.map(([code]) => code));
  if (wanted !== null && known.has(wanted)) return wanted;
  for (const tag of preferred ?? []) {
    const code = String(tag).toLowerCase().split('-')[0];
    if (known.has(code)) return code;
  }
  return 'en';
}

function saved() {
  try {
    return localStorage.getItem(kSaved);
  } catch {
    return null; // storage refused (a file:// page, private browsing)
  }
}

// The words of `key` in the language shown, each {name} replaced by values[name]; English where
// the language lacks them.
export function t(key, values = {}) {
  const text = words[key] ?? english[key] ?? key;
  return text.replace(/\{(\w+)\}/g, (whole, name) =>
    name in values ? String(values[name]) : whole,
  );
}

// Whether the language shown has words of its own for `key`, English's aside.
export function hasWords(key) {
  return Object.hasOwn(words, key);
}

// Every element with data-i18n="KEY" gets those words as its text; data-i18n-ATTR="KEY" sets
// the attribute ATTR (placeholder, aria-label, title) to them.
export function translatePage(root = document) {
  for (const element of root.querySelectorAll('[data-i18n]'))
    element.textContent = t(element.dataset.i18n);
  for (const attribute of ['placeholder', 'aria-label', 'title']) {
    const name = `data-i18n-${attribute}`;
    for (const element of root.querySelectorAll(`[${name}]`))
      element.setAttribute(attribute, t(element.getAttribute(name)));
  }
  const title = root.querySelector('[data-i18n-document-title]');
  if (title !== null) document.title = t(title.getAttribute('data-i18n-document-title'));
}

async function load(code) {
  english = (await import('./lang/en.js')).default;
  words = code === 'en' ? english : (await import(`./lang/${code}.js`)).default;
  document.documentElement.lang = code;
}

// Loads the visitor's language and puts its words in the page; `changed` runs again each time
// she picks another language in the chooser (a <select> put in `chooser`).
export async function startLanguage(chooser, changed = () => {}) {
  const code = chooseLanguage(navigator.languages ?? [navigator.language], saved());
  await load(code);
  translatePage();
  if (chooser === null) return code;
  const select = document.createElement('select');
  select.id = 'language';
  select.setAttribute('aria-label', t('language.choose'));
  for (const [value, name] of kLanguages) {
    const option = document.createElement('option');
    option.value = value;
    option.textContent = name;
    option.lang = value;
    select.appendChild(option);
  }
  select.value = code;
  select.addEventListener('change', async () => {
    try {
      localStorage.setItem(kSaved, select.value);
    } catch {
      // not kept: the choice holds for this visit
    }
    await load(select.value);
    translatePage();
    select.setAttribute('aria-label', t('language.choose'));
    changed();
  });
  chooser.appendChild(select);
  return code;
}
