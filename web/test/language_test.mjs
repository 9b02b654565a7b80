// The pages in the visitor's language, and a title of her own drawn in the page: the maker shows
// the first of navigator.languages the site has (English when it has none), the chooser
// changes the language and keeps the choice, every language has every words English has, and
// a title typed in the maker is drawn by the page byte for byte as vesna --title draws it, the
// logo and the lilies' caption going into the card.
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

async function everyLanguageHasEveryWord(root) {
  const load = async (code) =>
    (await import(pathToFileURL(join(root, `web/lang/${code}.js`)))).default;
  const {kLanguages} = await import(pathToFileURL(join(root, 'web/i18n.js')));
  const english = await load('en');
  for (const [code] of kLanguages) {
    const words = await load(code);
    assert.deepEqual(Object.keys(words).sort(), Object.keys(english).sort(), `${code}'s words`);
    for (const [key, text] of Object.entries(english)) {
      for (const name of text.match(/\{\w+\}/g) ?? [])
        assert.ok(words[key].includes(name), `${code} ${key} keeps ${name}`);
    }
  }
  console.log(
    `ok: the ${kLanguages.length} languages each have all ${Object.keys(english).length} words`,
  );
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

// tools: openPage, scratch (a folder), root (the sources), vesna (the native program).
export async function languageTests(browser, origin, tools) {
  await everyLanguageHasEveryWord(tools.root);
  await visitorsLanguage(browser, origin);
  await titleAsNative(browser, origin, tools);
}
