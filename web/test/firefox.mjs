// Firefox ESR for the tests, driven through WebDriver BiDi: `use(browser)` runs in a fresh
// headless one, closed after it; where none is installed the test says it is skipped.
import {existsSync} from 'node:fs';
import puppeteer from 'puppeteer-core';

export async function withFirefox(what, use) {
  if (!existsSync('/usr/bin/firefox-esr')) {
    console.log(`skipped: ${what} (no /usr/bin/firefox-esr)`);
    return;
  }
  const browser = await puppeteer.launch({
    product: 'firefox',
    protocol: 'webDriverBiDi',
    executablePath: '/usr/bin/firefox-esr',
    headless: true,
  });
  try {
    await use(browser);
  } finally {
    await browser.close();
  }
}
