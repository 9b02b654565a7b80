// The pages in the visitor's language, and a title of her own drawn in the page: the maker shows
// the first of navigator.languages the site has (English when it has none), the chooser
// changes the language and keeps the choice, every language has every words English has and
// words every kind of problem the program finds in a text (and the maker's refusals are those
// words, with the problem's values in them), a title typed in the maker is drawn by the page
// byte for byte as vesna --title draws it, the logo and the lilies' caption going into the card,
// and a link's title plays as it does too.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {readFileSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {pathToFileURL} from 'node:url';
import {cardOnShow, chunk, fill} from './maker_page.mjs';

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The page with the browser's languages `languages`, once it is ready: the maker says so on its
// body, the player with its start button.
async function openIn(browser, url, languages) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument((list) => {
    Object.defineProperty(navigator, 'languages', {get: () => list});
  }, languages);
  await page.goto(url);
  await page.waitForSelector(url.endsWith('maker.html') ? 'body[data-ready]' : '#start:enabled');
  return page;
}

// The kinds of problem the program names to the page, read from where it names them.
function problemKinds(root) {
  const source = readFileSync(join(root, 'greeting/text_problem.cpp'), 'utf8');
  const names = source.slice(source.indexOf('std::string_view KindName('));
  return [...names.slice(0, names.indexOf('\n}\n')).matchAll(/return "([a-z0-9-]+)";/g)].map(
    ([, name]) => name,
  );
}

// What a refusal's words are made of besides its kind's, and the values they may name.
const kProblemHelpers = ['more', 'and', 'comma', 'alsoAt', 'scripts', 'wideCost', 'fewer'];
const kProblemValues = new Set(
  'name option count chars codes script scripts symbols wrap limit advice places list'.split(' '),
);

async function everyLanguageHasEveryWord(root) {
  const load = async (code) =>
    (await import(pathToFileURL(join(root, `web/lang/${code}.js`)))).default;
  const {kLanguages} = await import(pathToFileURL(join(root, 'web/i18n.js')));
  const english = await load('en');
  const kinds = problemKinds(root);
  assert.ok(kinds.length >= 20 && kinds.includes('emoji'), `the kinds: ${kinds}`);
  // English refuses in the program's own words.
  const problemKeys = [...kinds, ...kProblemHelpers].map((name) => `problem.${name}`).sort();
  for (const [code] of kLanguages) {
    const words = await load(code);
    const own = Object.keys(words).filter((key) => key.startsWith('problem.'));
    const rest = Object.keys(words).filter((key) => !key.startsWith('problem.'));
    assert.deepEqual(rest.sort(), Object.keys(english).sort(), `${code}'s words`);
    assert.deepEqual(own.sort(), code === 'en' ? [] : problemKeys, `${code}'s refusals`);
    for (const [key, text] of Object.entries(english)) {
      for (const name of text.match(/\{\w+\}/g) ?? [])
        assert.ok(words[key].includes(name), `${code} ${key} keeps ${name}`);
    }
    for (const key of own) {
      for (const [, name] of words[key].matchAll(/\{(\w+)\}/g))
        assert.ok(kProblemValues.has(name), `${code} ${key} names no value {${name}}`);
    }
  }
  console.log(
    `ok: the ${kLanguages.length} languages each have all ${Object.keys(english).length} words ` +
      `and word all ${kinds.length} kinds of refusal`,
  );
}

// The maker's refusals of her words are in her language, the characters, places and counts in
// them; English has the program's own words.
async function refusalsInHerLanguage(browser, origin) {
  const words = `Mama\tkocha 🥰\nשלום\n${'x'.repeat(45)}`;
  const symbols = '♥ ♡ ❤ ❣ ★ ☺ ✿ ❀ 🌷 🌸 🌹 🌺 🌼 💐 🙂 😊 😘 😍 💖 💕 💗';
  const hebrew = "'ש' (U+05E9), 'ל' (U+05DC), 'ו' (U+05D5)";
  const cases = {
    pl: [
      'wiersz 1, kolumna 5: tabulator: użyj spacji (przewijany tekst nie ma pozycji tabulacji)',
      `wiersz 1, kolumna 12: tych emoji nie ma w czcionce: '🥰' (U+1F970); są takie: ${symbols}`,
      `wiersz 2, kolumna 1: ${hebrew} i 'ם' (U+05DD): pismo „hebrajskie” biegnie od prawej do ` +
        'lewej, a życzenia tylko od lewej do prawej; mogą pokazać: łacińskie (także wietnamski), ' +
        'greckie, cyrylica, gruzińskie, ormiańskie, chińskie, japońskie i koreańskie (także: 2:2, ' +
        '2:3 i 2:4)',
      'wiersz 3, kolumna 41: wiersz ma więcej niż 40 znaków (najdłuższy: 45), a na ekranie mieści ' +
        'się najwyżej 40: zaznacz „zawijaj długie wiersze”, a długie wiersze zawiną się przy spacji',
    ],
    zh: [
      '第 1 行，第 5 列：制表符：请改用空格（滚动文字没有制表位）',
      `第 1 行，第 12 列：字体里没有这些表情：'🥰' (U+1F970)；它有：${symbols}`,
      "第 2 行，第 1 列：'ש' (U+05E9)、'ל' (U+05DC)、'ו' (U+05D5)和'ם' (U+05DD)：希伯来文从右往左" +
        '写，而祝福只能从左往右走；它能显示：拉丁字母（包括越南语）、希腊字母、西里尔字母、格鲁吉亚' +
        '字母、亚美尼亚字母、中文、日文和韩文（另见 2:2、2:3和2:4）',
      '第 3 行，第 41 列：有一行超过 40 个字符（最长的有 45 个），而屏幕一行最多放 40 个：勾选“长行' +
        '自动换行”，长行就会自动换行',
    ],
    en: [
      'line 1, column 5: a tab; use spaces (the scroller has no tab stops)',
      `line 1, column 12: '🥰' (U+1F970) is an emoji not in the font; it has ${symbols}`,
    ],
  };
  for (const [code, expected] of Object.entries(cases)) {
    const page = await openIn(browser, `${origin}/maker.html`, [code]);
    await page.$eval(
      '#text',
      (area, value) => {
        document.getElementById('wrap').checked = false;
        area.value = value;
        area.dispatchEvent(new Event('input'));
      },
      words,
    );
    const shown = await page.$$eval('#problems li', (items) => items.map((li) => li.textContent));
    assert.deepEqual(shown.slice(0, expected.length), expected, `the refusals in ${code}`);
    await page.close();
  }
  console.log("ok: the maker's refusals are worded in her language, their values in them");
}

async function visitorsLanguage(browser, origin) {
  const cases = [
    [['pl-PL', 'en'], 'pl', 'Twoje własne życzenia na 8 marca'],
    [['ru-RU'], 'ru', 'Ваше поздравление с 8 Марта'],
    [['ka'], 'ka', 'თქვენი მილოცვა 8 მარტს'],
    [['zh-CN', 'zh'], 'zh', '你自己的三八节祝福'],
    [['fr-FR', 'de'], 'de', 'Ihr eigener Gruß zum 8. März'],
    [['fr-FR'], 'en', 'Your own 8 March greeting'],
  ];
  for (const [languages, code, heading] of cases) {
    const page = await openIn(browser, `${origin}/maker.html`, languages);
    assert.equal(await page.$eval('html', (html) => html.lang), code, languages.join());
    assert.equal(await page.$eval('h1', (h1) => h1.textContent), heading);
    assert.equal(await page.$eval('#language', (select) => select.value), code);
    // The example is in her language too, and the program takes it as it stands.
    assert.equal(await page.$eval('#problems', (list) => list.children.length), 0, code);
    await page.close();
  }
  // Her choice is kept for the next visit, over the browser's languages.
  const page = await openIn(browser, `${origin}/maker.html`, ['en']);
  await page.select('#language', 'hy');
  await page.waitForFunction(() => document.documentElement.lang === 'hy');
  await page.reload();
  await page.waitForSelector('body[data-ready]');
  assert.equal(await page.$eval('h1', (h1) => h1.textContent), 'Ձեր շնորհավորանքը մարտի 8-ի առթիվ');
  await page.evaluate(() => localStorage.removeItem('vesna-language'));
  await page.close();
  const player = await openIn(browser, `${origin}/index.html`, ['uk']);
  assert.equal(await player.$eval('a[href="maker.html"]', (a) => a.textContent), 'зробити своє');
  assert.equal(
    await player.$eval('#start', (button) => button.textContent),
    'Натисніть, щоб почати',
  );
  // The video's offer too, and again in the language she picks.
  const videoWords = () =>
    player.$$eval('#video-make, #video-preset option:checked, #video-note', (elements) =>
      elements.map((e) => e.textContent),
    );
  assert.deepEqual(await videoWords(), [
    'для месенджерів і пошти (800x600, менше 16 МБ)',
    'Зробити відео',
    'Посилання несе текст і називає вбудовані картинку й музику. Ваше власне фото й музика передаються у відео, листівці чи сторінці-файлі.',
  ]);
  await player.select('#language', 'de');
  await player.waitForFunction(() => document.documentElement.lang === 'de');
  assert.equal((await videoWords())[1], 'Das Video machen');
  await player.evaluate(() => localStorage.removeItem('vesna-language'));
  await player.close();
  console.log("ok: the maker and the player speak the visitor's language, and keep her choice");
}

async function titleAsNative(browser, origin, {scratch, vesna}) {
  const title = 'Dzień Matki i Kobiet';
  const page = await openIn(browser, `${origin}/maker.html`, ['en']);
  // The example offers a title: its logo is in the card from the start.
  assert.equal(await page.$eval('#title', (input) => input.value), 'Dear Mum');
  const example = await cardOnShow(page);
  assert.equal(chunk(example, 'LOGO').length, 64000, 'the example card carries its logo');
  await fill(page, '#title', title);
  await page.waitForFunction(() => document.getElementById('title-verdict').className === 'ok', {
    timeout: 60_000,
  });
  await pause(200);
  const card = await cardOnShow(page);
  await page.close();
  const dump = join(scratch, 'title');
  execFileSync(vesna, ['--title', title, '--dump-data', dump]);
  assert.ok(chunk(card, 'LOGO').equals(readFileSync(join(dump, 'logo.raw'))), 'the logo as native');
  assert.ok(
    chunk(card, 'PICT').equals(readFileSync(join(dump, 'picture.bmp'))),
    'the caption as native',
  );
  assert.equal(chunk(card, 'TITL').toString('utf8'), title);

  // The card opens back with its title, on the lilies again (not on the lilies with the title).
  const saved = join(scratch, 'titled.vesna');
  writeFileSync(saved, card);
  const again = await openIn(browser, `${origin}/maker.html`, ['en']);
  await (await again.$('#open-card')).uploadFile(saved);
  await again.waitForFunction(
    (words) =>
      document.getElementById('title').value === words &&
      document.getElementById('title-verdict').className === 'ok' &&
      document.getElementById('use-lilies').checked,
    {timeout: 60_000},
    title,
  );
  const reopened = await cardOnShow(again);
  assert.ok(chunk(reopened, 'PICT').equals(chunk(card, 'PICT')), 'the reopened card is the same');
  await again.close();
  console.log(
    'ok: a title typed in the maker is drawn as vesna --title draws it, and the card carries it',
  );
}

// A link with a title and words in scripts beyond the intro's own font plays as vesna --title
// and --text play them, bit for bit (the logo, the caption and the wide glyphs of the words in
// every frame), the player fetching the fonts and the glyphs only for such a link; so do words
// two cells wide without a title, and a title on a picture and tune of the shelf (drawn in the
// picture's caption as vesna --title --picture NAME draws it).
async function linkTitleAsNative(browser, origin, {scratch, native, hookTrace}) {
  const keys = 'esc@600,esc-up@601,esc@900,esc-up@901';
  const file = join(scratch, 'link.txt');
  const base64 = (text) => Buffer.from(text).toString('base64url');
  for (const [title, words, shelf] of [
    ['妈妈节日快乐', 'დედა, გილოცავ!\n妈妈，节日快乐 ♥\n', {}],
    ['', '妈妈，节日快乐 🌷\n', {}],
    ['Dzień Matki', 'Wszystkiego najlepszego!\n', {picture: 'tulips', tune: 'spring'}],
  ]) {
    writeFileSync(file, words);
    const named = Object.entries(shelf);
    const fragment =
      `#text=${base64(words)}${title === '' ? '' : `&title=${base64(title)}`}` +
      named.map(([kind, name]) => `&${kind}=${name}`).join('');
    const played = await hookTrace(browser, `${origin}/index.html?test&keys=${keys}${fragment}`);
    const options = [
      '--text',
      file,
      ...(title === '' ? [] : ['--title', title]),
      ...named.flatMap(([kind, name]) => [`--${kind}`, name]),
    ];
    assert.equal(played, native(keys, options).trace, `the link of ${words}`);
  }
  console.log(
    "ok: a link's Chinese title and Georgian and Chinese words, and a title on the shelf's " +
      'tulips with its spring, play as vesna --title',
  );
}

// tools: openPage, scratch (a folder), root (the sources), vesna (the native program),
// native(keys, options) -> {trace}, hookTrace(browser, url).
export async function languageTests(browser, origin, tools) {
  await everyLanguageHasEveryWord(tools.root);
  await refusalsInHerLanguage(browser, origin);
  await visitorsLanguage(browser, origin);
  await titleAsNative(browser, origin, tools);
  await linkTitleAsNative(browser, origin, tools);
}
