// The maker page: a greeting card made in the page. The words, picture and tune are checked and
// converted by vesna's own code compiled into the page (web/maker.cpp), and the preview plays
// the greeting scene of the very card the buttons send (web/preview.cpp), so what the page
// shows is what it sends. Nothing leaves the page; outside text is only ever set as
// textContent.
'use strict';

(() => {
  const kPictureBytes = 65078;
  const kLargestTune = 65536;
  const kLargestCard = 1 << 20;
  const kPictureHead = 65536;  // enough of a file to tell what it is
  const kStripBytes = 4 << 20;  // of decoded photo handed to the converter at a time
  const kStepMs = 4000 / (25_175_000 / 359_200);  // a scroller step: four retraces at 70.086 Hz
  const kExample = '\n\n\n       Dear Mum,\n\n  happy International Women\'s Day!\n\n' +
      '    Thank you for every morning\n       and every cup of tea.\n\n          With love, Anya ♥\n';
  const $ = (id) => document.getElementById(id);
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();

  // What the card holds besides the words: null for the built-in item.
  const state = {
    picture: null,  // the BMP
    pictureName: '',
    photo: null,  // the chosen photo as the browser's bitmap, {width, height, bitmap}, kept for re-cropping
    focus: null,  // {x, y} fractions of the photo; null: the converter's default
    tune: null,
    tuneName: '',
    textOk: true,
  };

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

  function fromBase64Url(text) {
    const binary = atob(text.replaceAll('-', '+').replaceAll('_', '/'));
    return Uint8Array.from(binary, (c) => c.charCodeAt(0));
  }

  function layoutFlags() {
    return ($('wrap').checked ? 1 : 0) | ($('center').checked ? 2 : 0);
  }

  // --- the words ---
  function checkText() {
    const bytes = encoder.encode($('text').value);
    const answer = Module.UTF8ToString(withBytes(bytes, (p, n) => Module._vesna_check_text(p, n, layoutFlags())));
    const list = $('problems');
    list.replaceChildren();
    for (const line of answer.split('\n').filter((l) => l !== '')) {
      const [row, column, what] = line.split('\t');
      const item = document.createElement('li');
      item.textContent = row === '0' ? what : `line ${row}, column ${column}: ${what}`;
      list.appendChild(item);
    }
    state.textOk = answer === '';
    if (!state.textOk) verdict('text-verdict', 'These words need mending before the greeting can show them:', false);
    else if (bytes.length === 0) verdict('text-verdict', 'No words: the built-in greeting text plays.', true);
    else verdict('text-verdict', 'The greeting can show these words.', true);
    const layout = `${$('wrap').checked ? '' : '&nowrap'}${$('center').checked ? '&center' : ''}`;
    $('link').href = state.textOk ? `index.html#text=${base64Url(bytes)}${layout}` : 'index.html';
    $('link').hidden = !state.textOk || bytes.length === 0;
    // The photo's choices apply to a photo of the device; a card's picture comes made. Only a
    // cropped photo can be dragged, and elsewhere a touch on the preview scrolls the page.
    for (const id of ['pad', 'plain', 'natural']) $(id).disabled = state.photo === null;
    $('preview-screen').classList.toggle('draggable', state.photo !== null && !$('pad').checked);
    $('link').textContent = state.picture || state.tune ?
      'a link with your words (it plays them with the lilies and the built-in tune)' : 'a link with your words';
    changed();
  }

  function addSymbol(symbol) {
    const area = $('text');
    area.focus();
    area.setRangeText(symbol, area.selectionStart, area.selectionEnd, 'end');
    checkText();
  }

  // The symbol as the greeting draws it, in its 8x16 pixels: the device's own fonts may not
  // have it at all.
  function glyphPicture(symbol) {
    const canvas = document.createElement('canvas');
    canvas.width = 8;
    canvas.height = 16;
    const rows = Module._vesna_glyph(symbol.codePointAt(0));
    const context = canvas.getContext('2d');
    context.fillStyle = '#fff';
    for (let y = 0; y < 16 && rows !== 0; ++y) {
      for (let x = 0; x < 8; ++x) if (Module.HEAPU8[rows + y] & (0x80 >> x)) context.fillRect(x, y, 1, 1);
    }
    return canvas;
  }

  function fillSymbols() {
    const symbols = Module.UTF8ToString(Module._vesna_symbols()).split(' ').filter((s) => s !== '');
    for (const symbol of symbols) {
      const button = document.createElement('button');
      button.type = 'button';
      button.title = `add ${symbol}`;
      button.setAttribute('aria-label', button.title);
      button.dataset.symbol = symbol;
      button.appendChild(glyphPicture(symbol));
      button.addEventListener('click', () => addSymbol(symbol));
      $('symbols').appendChild(button);
    }
  }

  // --- the picture: decoded by the browser, made into the intro's picture by its own code ---
  // Browsers decode a JPEG as the program does (full size, accurate inverse DCT, smooth colour
  // upsampling, the camera's orientation followed), so the same file gives the same bytes. The
  // photo is kept only as the browser's bitmap (4 bytes a pixel) and handed to the converter a
  // strip at a time: a 50-megapixel photo needs about 200 MB beside the page.
  async function decodePhoto(file) {
    const head = new Uint8Array(await file.slice(0, kPictureHead).arrayBuffer());
    const kind = Module.UTF8ToString(withBytes(head, (p, n) => Module._vesna_picture_file_problem(p, n)));
    if (kind !== '') throw new Error(kind);
    const jpeg = head[0] === 0xFF && head[1] === 0xD8;
    // The program uses the pixels as stored. Asked to leave a colour profile unapplied, the
    // browser decodes the photo twice over; a JPEG's profile is taken out instead.
    const bitmap = jpeg ? await createImageBitmap(await withoutProfile(file)) :
      await createImageBitmap(file, {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
    const problem = Module.UTF8ToString(Module._vesna_check_picture_size(bitmap.width, bitmap.height));
    if (problem !== '') {
      bitmap.close();
      throw new Error(problem);
    }
    return {width: bitmap.width, height: bitmap.height, bitmap};
  }

  // The focus as the converter takes it: where the frame meets the photo's edge, the edge
  // itself (0 or 1), the same frame without a rounding's doubt.
  function sentFocus() {
    if (state.focus === null) return {x: -1, y: -1};
    const crop = cropWindow(state.photo);
    const edge = (v, half) => (half < 0.5 && v <= half ? 0 : half < 0.5 && v >= 1 - half ? 1 : v);
    return {x: edge(state.focus.x, crop.width / 2), y: edge(state.focus.y, crop.height / 2)};
  }

  // The JPEG without its ICC profile segments (APP2 "ICC_PROFILE"); everything from the start of
  // the scan on is kept as it is.
  async function withoutProfile(file) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    const kept = [bytes.subarray(0, 2)];
    let at = 2;
    while (at + 4 <= bytes.length && bytes[at] === 0xFF && bytes[at + 1] !== 0xDA) {
      if (bytes[at + 1] === 0xFF) {  // fill byte
        kept.push(bytes.subarray(at, at + 1));
        at += 1;
        continue;
      }
      const end = Math.min(bytes.length, at + 2 + ((bytes[at + 2] << 8) | bytes[at + 3]));
      const label = String.fromCharCode(...bytes.subarray(at + 4, Math.min(end, at + 16)));
      if (!(bytes[at + 1] === 0xE2 && label === 'ICC_PROFILE\0')) kept.push(bytes.subarray(at, end));
      at = end;
    }
    kept.push(bytes.subarray(at));
    return new Blob(kept, {type: 'image/jpeg'});
  }

  // A video frame of an upright bitmap holds the pixels as stored, with the turn and flip that
  // make them upright: together they name the EXIF orientation.
  const kOrientations = {'0': 1, '0f': 2, '180': 3, '180f': 4, '90f': 5, '90': 6, '270f': 7, '270': 8};

  // The layouts a bitmap's frame holds its pixels in: whether blue comes first, and whether the
  // fourth byte is alpha (else it is padding, and the pixel opaque).
  const kFrameLayouts = {RGBA: [false, true], RGBX: [false, false], BGRA: [true, true], BGRX: [true, false]};

  // A frame of the bitmap in one of those layouts, or null.
  function frameOf(bitmap) {
    if (typeof VideoFrame !== 'function') return null;
    const frame = new VideoFrame(bitmap, {timestamp: 0});
    if (frame.format in kFrameLayouts) return frame;
    frame.close();
    return null;
  }

  // In place: red first and an opaque alpha, whatever the frame's layout.
  function toRgba(strip, [blueFirst, alpha]) {
    if (!blueFirst && alpha) return;
    const words = new Uint32Array(strip.buffer, strip.byteOffset, strip.length / 4);
    for (let i = 0; i < words.length; i++) {
      let v = words[i];
      if (blueFirst) v = (v & 0xFF00FF00) | ((v >>> 16) & 0xFF) | ((v & 0xFF) << 16);
      words[i] = alpha ? v : v | 0xFF000000;
    }
  }

  // The photo's rows, a strip at a time, into the converter: read from the bitmap as a video
  // frame, which copies out any rectangle of it, or else drawn strip by strip on a canvas (which
  // makes a copy of the whole bitmap on the way).
  async function feedPhoto(photo, options) {
    const frame = frameOf(photo.bitmap);
    const orientation = frame ? kOrientations[`${frame.rotation ?? 0}${frame.flip ? 'f' : ''}`] ?? 1 : 1;
    const width = frame ? frame.codedWidth : photo.width;
    const height = frame ? frame.codedHeight : photo.height;
    Module._vesna_picture_begin(width, height, orientation, ...options);
    const rows = Math.max(1, Math.floor(kStripBytes / (width * 4)));
    const buffer = Module._malloc(width * rows * 4);
    const copied = new Uint8Array(width * rows * 4);  // the module's memory may move meanwhile
    const context = frame ? null : new OffscreenCanvas(width, rows).getContext('2d', {willReadFrequently: true});
    const bitmap = photo.bitmap;
    try {
      for (let y = 0; y < height; y += rows) {
        const n = Math.min(rows, height - y);
        const strip = copied.subarray(0, width * n * 4);
        if (frame) {
          await frame.copyTo(strip, {rect: {x: 0, y, width, height: n}});
          toRgba(strip, kFrameLayouts[frame.format]);
        } else {
          context.clearRect(0, 0, width, rows);
          context.drawImage(bitmap, 0, y, width, n, 0, 0, width, n);
          strip.set(context.getImageData(0, 0, width, n).data);
        }
        Module.HEAPU8.set(strip, buffer);
        Module._vesna_picture_rows(y, n, buffer);
      }
    } finally {
      frame?.close();
      Module._free(buffer);
    }
  }

  // One conversion at a time: the converter holds one picture in the making.
  let converting = Promise.resolve();
  function convertPhoto() {
    converting = converting.catch(() => {}).then(convertOnce);
    return converting;
  }

  async function convertOnce() {
    const photo = state.photo;
    if (photo === null) return;
    const focus = sentFocus();
    const options = [$('pad').checked ? 1 : 0, $('plain').checked ? 1 : 0, $('natural').checked ? 1 : 0, focus.x, focus.y];
    let bmp = 0;
    try {
      await feedPhoto(photo, options);
    } finally {
      bmp = Module._vesna_picture_finish();
    }
    if (state.photo !== photo) return;  // another photo, or none, was chosen meanwhile
    state.picture = Module.HEAPU8.slice(bmp, bmp + kPictureBytes);
    const low = Module._vesna_low_contrast(bmp) / 10;
    verdict('picture-verdict', `${state.pictureName}: ready. White text stands out clearly on ` +
      `${Math.round(100 - low)} % of it.`, true);
    $('picture-hint').hidden = $('pad').checked;
  }

  async function choosePicture() {
    const file = $('picture').files[0];
    if (!file) return;
    verdict('picture-verdict', `${file.name}: reading…`, true);
    state.photo?.bitmap.close();  // its memory now, not when the collector comes
    state.photo = null;
    try {
      state.photo = await decodePhoto(file);
    } catch (e) {
      usePhoto(false);
      const why = (e.message || 'this browser cannot read it as a picture').replace(/[^.?!]$/, '$&.');
      verdict('picture-verdict', `${file.name} cannot be used: ${why} ` +
        'The greeting keeps the lilies.', false);
      return;
    }
    state.pictureName = file.name;
    state.focus = null;
    $('use-photo').checked = true;
    await convertPhoto();
    checkText();
  }

  // The lilies, or the photo if one is ready; a choice without a photo asks for one.
  function usePhoto(on) {
    $('use-photo').checked = on;
    $('use-lilies').checked = !on;
    if (!on) {
      state.picture = null;
      state.photo = null;
      $('picture').value = '';
      $('picture-hint').hidden = true;
      verdict('picture-verdict', '', true);
    }
    checkText();
  }

  async function pictureOptionChanged() {
    if (state.photo === null) return;
    await convertPhoto();
    checkText();
  }

  // The photo's default point of focus, as the converter picks it: the centre, or a third of
  // the way down an upright photo.
  function defaultFocus({width, height}) {
    return {x: 0.5, y: height > width ? 1 / 3 : 0.5};
  }

  // The part of the photo the crop shows, as fractions of it.
  function cropWindow({width, height}) {
    const wider = width * 3 > height * 4;
    return {width: wider ? height * 4 / 3 / width : 1, height: wider ? 1 : width * 3 / 4 / height};
  }

  // Dragging the picture in the preview moves the photo in the frame: while the pointer is
  // down the photo itself is drawn, cropped as it will be, and on release it is converted.
  function listenToDrags() {
    const screen = $('preview-screen');
    let drag = null;
    screen.addEventListener('pointerdown', (event) => {
      if (state.photo === null || $('pad').checked) return;
      screen.setPointerCapture(event.pointerId);
      drag = {x: event.clientX, y: event.clientY, from: state.focus ?? defaultFocus(state.photo)};
      preview.paused = true;
    });
    screen.addEventListener('pointermove', (event) => {
      if (drag === null) return;
      state.focus = draggedFocus(drag, event);
      drawPhoto();
    });
    const release = () => {
      if (drag === null) return;
      drag = null;
      convertPhoto().then(changed);
    };
    screen.addEventListener('pointerup', release);
    screen.addEventListener('pointercancel', release);
  }

  function draggedFocus(drag, event) {
    const box = $('preview-screen').getBoundingClientRect();
    const crop = cropWindow(state.photo);
    const clamp = (v, half) => Math.min(Math.max(v, half), 1 - half);
    return {
      x: clamp(drag.from.x - (event.clientX - drag.x) / box.width * crop.width, crop.width / 2),
      y: clamp(drag.from.y - (event.clientY - drag.y) / box.height * crop.height, crop.height / 2),
    };
  }

  function drawPhoto() {
    const {width, height, bitmap} = state.photo;
    const crop = cropWindow(state.photo);
    const context = $('preview-screen').getContext('2d');
    context.drawImage(bitmap, (state.focus.x - crop.width / 2) * width, (state.focus.y - crop.height / 2) * height,
        crop.width * width, crop.height * height, 0, 0, 320, 200);
  }

  // --- the tune ---
  async function chooseTune() {
    const file = $('tune').files[0];
    if (!file) return;
    const bytes = new Uint8Array(file.size <= kLargestTune ? await file.arrayBuffer() : 0);
    const problem = file.size > kLargestTune ? 'it is too large for a module' :
      Module.UTF8ToString(withBytes(bytes, (p, n) => Module._vesna_check_tune(p, n)));
    if (problem !== '') {
      useBuiltinTune();
      verdict('tune-verdict', `${file.name} cannot be played: ${problem}. The built-in tune plays.`, false);
      return;
    }
    state.tune = bytes;
    state.tuneName = file.name;
    $('builtin-tune').hidden = false;
    verdict('tune-verdict', `${file.name}: it plays with the greeting.`, true);
    checkText();
  }

  function useBuiltinTune() {
    state.tune = null;
    $('tune').value = '';
    $('builtin-tune').hidden = true;
    verdict('tune-verdict', '', true);
    checkText();
  }

  // --- the card: the words, picture and tune as they are on show ---
  function card() {
    const parts = [encoder.encode($('text').value), state.picture ?? new Uint8Array(0), state.tune ?? new Uint8Array(0)];
    const pointers = parts.map((bytes) => {
      const p = Module._malloc(Math.max(bytes.length, 1));
      Module.HEAPU8.set(bytes, p);
      return p;
    });
    const size = Module._malloc(4);
    try {
      const at = Module._vesna_write_card(pointers[0], parts[0].length, layoutFlags(), pointers[1], parts[1].length,
          pointers[2], parts[2].length, size);
      return Module.HEAPU8.slice(at, at + Module.HEAP32[size >> 2]);
    } finally {
      pointers.forEach((p) => Module._free(p));
      Module._free(size);
    }
  }

  // --- the preview: the greeting scene of the card, a step every four retraces ---
  const preview = {start: 0, steps: 0, paused: false, crc: 0};
  const image = new ImageData(320, 200);

  // Steps the scene on to step `to` (from 1) and draws where it stands.
  function advance(to) {
    let frame = 0;
    for (; preview.steps < to; ++preview.steps) frame = Module._vesna_preview_step();
    if (frame === 0) return;
    preview.crc = Module._vesna_preview_screen_crc() >>> 0;
    image.data.set(Module.HEAPU8.subarray(frame, frame + image.data.length));
    $('preview-screen').getContext('2d').putImageData(image, 0, 0);
  }

  // Shows the card as it now stands, at the step the preview had reached; sending waits for
  // words the greeting can show.
  function changed() {
    const ready = state.textOk;
    for (const id of ['card', 'single']) $(id).disabled = !ready;
    verdict('send-verdict', ready ? '' : 'Mend the words first (see above).', ready);
    $('preview-note').textContent = ready ? '' : 'The preview shows the last words that worked.';
    if (!ready) return;
    const problem = Module.UTF8ToString(withBytes(card(), (p, n) => Module._vesna_preview_load(p, n)));
    if (problem !== '') {
      verdict('send-verdict', `The card cannot be made: ${problem}`, false);
      return;
    }
    const reached = Math.max(preview.steps, 1);
    preview.steps = 0;
    preview.paused = false;
    advance(reached);
  }

  function restart() {
    preview.start = performance.now();
    preview.steps = 0;
    changed();
  }

  function animate(now) {
    if (!preview.paused && state.textOk) {
      const due = Math.floor((now - preview.start) / kStepMs) + 1;
      // After a pause (a hidden tab, a drag) the scene goes on from where it was.
      if (due - preview.steps > 8) preview.start = now - preview.steps * kStepMs;
      else advance(due);
    }
    requestAnimationFrame(animate);
  }

  // --- opening a greeting again ---
  // Puts the card's words, picture and tune into the page; false with why when it is no card.
  function openCard(bytes, name) {
    const problem = Module.UTF8ToString(withBytes(bytes, (p, n) => Module._vesna_preview_load(p, n)));
    if (problem !== '') {
      verdict('open-verdict', `${name} is not a greeting card this page can open: ${problem}`, false);
      return;
    }
    const size = Module._malloc(4);
    try {
      const part = (kind) => {
        const at = Module._vesna_preview_part(kind, size);
        return Module.HEAPU8.slice(at, at + Module.HEAP32[size >> 2]);
      };
      const [words, picture, tune] = [part(0), part(1), part(2)];
      $('text').value = decoder.decode(words);
      state.picture = picture.length > 0 ? picture : null;
      state.photo = null;
      state.pictureName = `the picture of ${name}`;
      state.tune = tune.length > 0 ? tune : null;
    } finally {
      Module._free(size);
    }
    $('wrap').checked = true;
    $('center').checked = false;
    $('use-photo').checked = state.picture !== null;
    $('use-lilies').checked = state.picture === null;
    $('picture').value = '';
    $('picture-hint').hidden = true;
    verdict('picture-verdict', state.picture ? `${state.pictureName}: as the card has it.` : '', true);
    $('builtin-tune').hidden = state.tune === null;
    verdict('tune-verdict', state.tune ? `the tune of ${name}` : '', true);
    verdict('open-verdict', `${name} is open: change what you like, then send it again.`, true);
    preview.steps = 0;
    preview.start = performance.now();
    checkText();
  }

  async function openCardFile() {
    const file = $('open-card').files[0];
    if (!file) return;
    if (file.size > kLargestCard) {
      verdict('open-verdict', `${file.name} is too large for a greeting card.`, false);
      return;
    }
    openCard(new Uint8Array(await file.arrayBuffer()), file.name);
  }

  // A link's words (index.html#text=...); false when it holds none.
  function openLink(address) {
    let words;
    let fragment;
    try {
      fragment = new URLSearchParams(new URL(address, window.location.href).hash.slice(1));
      if (!fragment.has('text')) return false;
      words = decoder.decode(fromBase64Url(fragment.get('text')));
    } catch (e) {
      return false;
    }
    $('text').value = words;
    $('wrap').checked = !fragment.has('nowrap');
    $('center').checked = fragment.has('center');
    state.picture = state.photo = state.tune = null;
    $('use-lilies').checked = true;
    $('picture').value = $('tune').value = '';
    $('builtin-tune').hidden = $('picture-hint').hidden = true;
    verdict('open-verdict', 'The link\'s words are open: change what you like, then send it again.', true);
    verdict('picture-verdict', '', true);
    verdict('tune-verdict', '', true);
    preview.steps = 0;
    preview.start = performance.now();
    checkText();
    return true;
  }

  // --- sending ---
  function download(bytes, type, name) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([bytes], {type}));
    a.download = name;
    a.click();
  }

  function downloadCard() {
    download(card(), 'application/octet-stream', 'greeting.vesna');
    verdict('send-verdict', 'greeting.vesna: it plays in vesna (vesna --card greeting.vesna), and opens here again to be changed.', true);
  }

  // One HTML file that plays the greeting by double-click, offline: the player page with its
  // style, scripts, program and card inside. Nothing in it comes from outside the site but the
  // card, which the page reads as data.
  async function singleFile() {
    const fetchText = async (name) => (await fetch(name)).text();
    const [page, style, engine, player, worklet, program] = await Promise.all(
        ['index.html', 'style.css', 'engine.js', 'player.js', 'sound.js', 'vesna.js'].map(fetchText));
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
      inline(engine),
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
    download(html, 'text/html', 'greeting.html');
    verdict('send-verdict', 'greeting.html: it opens in any browser, offline too.', true);
  }

  function listen() {
    $('text').addEventListener('input', checkText);
    $('wrap').addEventListener('change', checkText);
    $('center').addEventListener('change', checkText);
    $('picture').addEventListener('change', choosePicture);
    $('use-lilies').addEventListener('change', () => usePhoto(false));
    $('use-photo').addEventListener('change', () => {
      if (state.picture === null) $('picture').click();
      if (state.picture === null) usePhoto(false);
    });
    for (const id of ['pad', 'plain', 'natural']) $(id).addEventListener('change', pictureOptionChanged);
    $('tune').addEventListener('change', chooseTune);
    $('builtin-tune').addEventListener('click', useBuiltinTune);
    $('open-card').addEventListener('change', openCardFile);
    $('open-link-form').addEventListener('submit', (event) => {
      event.preventDefault();
      if (!openLink($('open-link').value))
        verdict('open-verdict', 'That link holds no greeting words (they follow #text= in it).', false);
    });
    $('card').addEventListener('click', downloadCard);
    $('single').addEventListener('click', downloadSingleFile);
    $('restart').addEventListener('click', restart);
    listenToDrags();
  }

  // For the video maker: the card on show. For the tests: the step on show (from 1) and the
  // CRC-32 of its colour indices, as a trace gives them.
  window.vesnaMaker = {card, shown: () => ({step: preview.steps, crc: preview.crc})};
  window.Module = {
    print: () => {},
    printErr: (line) => verdict('send-verdict', line, false),
    onRuntimeInitialized: () => {
      fillSymbols();
      listen();
      if (!openLink(window.location.href)) {
        $('text').value = kExample;
        preview.start = performance.now();
        checkText();
      }
      requestAnimationFrame(animate);
      document.body.dataset.ready = 'yes';
    },
  };
  const script = document.createElement('script');
  script.src = 'vesna_maker.js';
  document.head.appendChild(script);
})();
