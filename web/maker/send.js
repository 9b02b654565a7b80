// Sending: the link, the card, and one HTML file that plays the greeting offline.
import {t} from '../i18n.js';
import {toBase64Url} from '../base64url.js';
import {card} from './card.js';
import {$, verdict} from './page.js';

function download(bytes, type, name) {
  const a = document.createElement('a');
  a.href = URL.createObjectURL(new Blob([bytes], {type}));
  a.download = name;
  a.click();
}

export function downloadCard() {
  download(card(), 'application/octet-stream', 'greeting.vesna');
  verdict('send-verdict', t('send.cardMade'), true);
}

// One HTML file that plays the greeting by double-click, offline: the player page with its
// style, the player's scripts in one module (single.js, which the build bundles from them), the
// program and the card inside. Nothing in it comes from outside the site but the card, which
// the page reads as data.
async function singleFile() {
  const fetchText = async (name) => (await fetch(name)).text();
  const [page, style, player, worklet] = await Promise.all(
    ['index.html', 'style.css', 'single.js', 'sound.js'].map(fetchText),
  );
  const wasm = new Uint8Array(await (await fetch('vesna.wasm')).arrayBuffer());
  const body = new DOMParser().parseFromString(page, 'text/html').body;
  body.querySelector('a[href="maker.html"]')?.remove();
  const carried = {wasm: toBase64Url(wasm), worklet, card: toBase64Url(card())};
  const inline = (code, type = '') =>
    `<script${type}>${code.replaceAll('</script', '<\\/script')}</script>`;
  return [
    '<!DOCTYPE html>\n<html lang="en">\n<head>\n<meta charset="utf-8">',
    '<meta name="viewport" content="width=device-width, initial-scale=1">',
    '<title>vesna: a greeting for 8 March</title>\n<link rel="icon" href="data:,">',
    `<style>${style}</style>\n</head>\n<body>`,
    body.innerHTML, // the site's own markup, parsed and written back
    inline(`window.vesnaOffline = ${JSON.stringify(carried)};`),
    inline(player, ' type="module"'),
    '</body>\n</html>\n',
  ].join('\n');
}

export async function downloadSingleFile() {
  let html;
  try {
    html = await singleFile();
  } catch (e) {
    verdict('send-verdict', t('send.singleFailed', {why: e.message}), false);
    return;
  }
  download(html, 'text/html', 'greeting.html');
  verdict('send-verdict', t('send.singleMade'), true);
}

// "Share the link" beside the maker's link, handed to the share sheet where there is one, else
// "Copy the link".
export function offerLink() {
  const link = $('link');
  const sharing = typeof navigator.share === 'function';
  const button = Object.assign(document.createElement('button'), {
    id: 'link-share',
    type: 'button',
    textContent: t(sharing ? 'send.shareLink' : 'send.copyLink'),
  });
  const said = Object.assign(document.createElement('span'), {id: 'link-said', role: 'status'});
  button.addEventListener('click', async () => {
    if (link.hidden) {
      said.textContent = t('send.linkMendFirst');
      return;
    }
    try {
      if (sharing) await navigator.share({url: link.href, title: t('send.shareTitle')});
      else await navigator.clipboard.writeText(link.href);
      said.textContent = sharing ? '' : t('send.copied');
    } catch (e) {
      if (e.name !== 'AbortError')
        said.textContent = t(sharing ? 'send.cannotShare' : 'send.cannotCopy');
    }
  });
  link.after(' ', button, said);
}
