// The maker page: a person's own text, picture and tune, checked and converted by vesna's own
// code (web/maker.cpp) compiled into the page, and sent as a link (the text in the URL's
// fragment), a preview, or a .vesna card. Nothing leaves the page; outside text is only ever
// set as textContent.
'use strict';

(() => {
  const kPictureBytes = 65078;
  const kLargestTune = 65536;
  const kLargestSource = 40_000_000;  // pixels handed to the converter; larger ones are refused
  const $ = (id) => document.getElementById(id);
  const encoder = new TextEncoder();
  let picture = null;  // the BMP made from the chosen picture
  let tune = null;  // the chosen module, once the validator passed it

  // The sending buttons need a text the intro can show; the problems are listed with it.
  function textReady() {
    if (checkText()) return true;
    verdict('send-verdict', 'The text needs mending first (see its problems above).', false);
    return false;
  }

  function verdict(id, text, ok) {
    $(id).textContent = text;
    $(id).className = ok ? 'ok' : 'bad';
  }

  // Copies bytes into the module's memory for one call, then frees them.
  function withBytes(bytes, call) {
    const pointer = Module._malloc(Math.max(bytes.length, 1));
    Module.HEAPU8.set(bytes, pointer);
    try {
      return call(pointer, bytes.length);
    } finally {
      Module._free(pointer);
    }
  }

  function base64Url(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(text).replaceAll('+', '-').replaceAll('/', '_').replaceAll('=', '');
  }

  // --- the text ---
  function checkText() {
    const bytes = encoder.encode($('text').value);
    const answer = Module.UTF8ToString(withBytes(bytes, (p, n) => Module._vesna_check_text(p, n)));
    const list = $('problems');
    list.replaceChildren();
    for (const line of answer.split('\n').filter((l) => l !== '')) {
      const [row, column, what] = line.split('\t');
      const item = document.createElement('li');
      item.textContent = row === '0' ? what : `line ${row}, column ${column}: ${what}`;
      list.appendChild(item);
    }
    const ok = answer === '';
    verdict('text-verdict', ok ? 'The text is fine.' : 'The intro cannot show this text yet:', ok);
    $('link').href = ok ? `index.html#text=${base64Url(bytes)}` : 'index.html';
    $('link').hidden = !ok || bytes.length === 0;
    return ok;
  }

  // --- the picture: decoded and scaled by the browser, reduced by the intro's own code ---
  async function choosePicture() {
    picture = null;
    $('picture-preview').hidden = true;
    const file = $('picture').files[0];
    if (!file) return;
    let bitmap;
    try {
      bitmap = await createImageBitmap(file, {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
    } catch (e) {
      verdict('picture-verdict', `${file.name}: not a picture this browser can read`, false);
      return;
    }
    const problem = Module.UTF8ToString(Module._vesna_check_picture_size(bitmap.width, bitmap.height));
    if (problem !== '' || bitmap.width * bitmap.height > kLargestSource) {
      verdict('picture-verdict', `${file.name}: ${problem || 'too many pixels for this page'}`, false);
      return;
    }
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d', {colorSpace: 'srgb'});
    context.drawImage(bitmap, 0, 0);
    const rgba = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const bmp = withBytes(rgba, (p) =>
      Module._vesna_make_picture(bitmap.width, bitmap.height, p, $('pad').checked ? 1 : 0, $('plain').checked ? 1 : 0));
    picture = Module.HEAPU8.slice(bmp, bmp + kPictureBytes);
    $('picture-preview').src = URL.createObjectURL(new Blob([picture], {type: 'image/bmp'}));
    $('picture-preview').hidden = false;
    verdict('picture-verdict', `${file.name}: ready`, true);
  }

  // --- the tune ---
  async function chooseTune() {
    tune = null;
    const file = $('tune').files[0];
    if (!file) return;
    if (file.size > kLargestTune) {
      verdict('tune-verdict', `${file.name}: too large for a module`, false);
      return;
    }
    const bytes = new Uint8Array(await file.arrayBuffer());
    const problem = Module.UTF8ToString(withBytes(bytes, (p, n) => Module._vesna_check_tune(p, n)));
    if (problem !== '') {
      verdict('tune-verdict', `${file.name}: ${problem}`, false);
      return;
    }
    tune = bytes;
    verdict('tune-verdict', `${file.name}: the player takes it`, true);
  }

  // --- the card ---
  function card() {
    const text = encoder.encode($('text').value);
    const parts = [text, picture ?? new Uint8Array(0), tune ?? new Uint8Array(0)];
    const pointers = parts.map((bytes) => {
      const p = Module._malloc(Math.max(bytes.length, 1));
      Module.HEAPU8.set(bytes, p);
      return p;
    });
    const size = Module._malloc(4);
    try {
      const at = Module._vesna_write_card(pointers[0], parts[0].length, pointers[1], parts[1].length,
                                          pointers[2], parts[2].length, size);
      return Module.HEAPU8.slice(at, at + Module.HEAP32[size >> 2]);
    } finally {
      pointers.forEach((p) => Module._free(p));
      Module._free(size);
    }
  }

  function downloadCard() {
    if (!textReady()) return;
    const a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([card()], {type: 'application/octet-stream'}));
    a.download = 'greeting.vesna';
    a.click();
    verdict('send-verdict', 'greeting.vesna: plays with vesna --card greeting.vesna', true);
  }

  // One HTML file that plays the greeting by double-click, offline: the player page with its
  // style, scripts, program and card inside. Nothing in it comes from outside the site but the
  // card, which the page reads as data.
  async function singleFile() {
    if (!textReady()) return null;
    const fetchText = async (name) => (await fetch(name)).text();
    const [page, style, player, worklet, program] = await Promise.all(
        ['index.html', 'style.css', 'player.js', 'sound.js', 'vesna.js'].map(fetchText));
    const wasm = new Uint8Array(await (await fetch('vesna.wasm')).arrayBuffer());
    const body = new DOMParser().parseFromString(page, 'text/html').body;
    body.querySelector('a[href="maker.html"]')?.remove();
    const carried = {wasm: base64Url(wasm), worklet, card: base64Url(card())};
    const inline = (code) => `<script>${code.replaceAll('</script', '<\\/script')}</script>`;
    return [
      '<!DOCTYPE html>\n<html lang="en">\n<head>\n<meta charset="utf-8">',
      '<meta name="viewport" content="width=device-width, initial-scale=1">',
      '<title>vesna: a greeting for 8 March</title>\n<link rel="icon" href="data:,">',
      `<style>${style}</style>\n</head>\n<body>`,
      body.innerHTML,  // the site's own markup, parsed and written back
      inline(`window.vesnaOffline = ${JSON.stringify(carried)};`),
      inline(player),
      inline(program),
      '</body>\n</html>\n',
    ].join('\n');
  }

  async function downloadSingleFile() {
    let html;
    try {
      html = await singleFile();
    } catch (e) {
      verdict('send-verdict', `The single file cannot be made: ${e.message}`, false);
      return;
    }
    if (html === null) return;
    const a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([html], {type: 'text/html'}));
    a.download = 'greeting.html';
    a.click();
    verdict('send-verdict', 'greeting.html: opens in any browser, offline too', true);
  }

  // The preview plays the card in the player page of this site, handed over in the site's storage.
  function preview() {
    if (!textReady()) return;
    localStorage.setItem('vesna-card', base64Url(card()));
    window.open('index.html?card', '_blank', 'noopener');
  }

  window.Module = {
    print: () => {},
    printErr: (line) => verdict('send-verdict', line, false),
    onRuntimeInitialized: () => {
      $('text').addEventListener('input', checkText);
      $('picture').addEventListener('change', choosePicture);
      $('pad').addEventListener('change', choosePicture);
      $('plain').addEventListener('change', choosePicture);
      $('tune').addEventListener('change', chooseTune);
      $('card').addEventListener('click', downloadCard);
      $('preview').addEventListener('click', preview);
      $('single').addEventListener('click', downloadSingleFile);
      $('single').disabled = false;
      $('card').disabled = false;
      $('preview').disabled = false;
      checkText();
      document.body.dataset.ready = 'yes';
    },
  };
  const script = document.createElement('script');
  script.src = 'vesna.js';
  document.head.appendChild(script);
})();
