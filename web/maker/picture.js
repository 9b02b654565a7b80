// The picture: a photo decoded by the browser and made into the intro's picture by its own code.
import {t} from '../i18n.js';
import {$, program, state, verdict, withBytes} from './page.js';
import {leaveShelfPicture} from './shelf.js';
import {checkText} from './words.js';

const kPictureBytes = 65078; // the intro's picture: a BMP of 320x200 in 256 colours
const kPictureHead = 65536; // enough of a file to tell what it is
const kStripBytes = 4 << 20; // of decoded photo handed to the converter at a time

// Browsers decode a JPEG as the program does (full size, accurate inverse DCT, smooth colour
// upsampling, the camera's orientation followed), so the same file gives the same bytes. The
// photo is kept only as the browser's bitmap (4 bytes a pixel) and handed to the converter a
// strip at a time: a 50-megapixel photo needs about 200 MB beside the page.
async function decodePhoto(file) {
  const head = new Uint8Array(await file.slice(0, kPictureHead).arrayBuffer());
  const kind = program.UTF8ToString(
    withBytes(head, (p, n) => program._vesna_picture_file_problem(p, n)),
  );
  if (kind !== '') throw new Error(kind);
  const jpeg = head[0] === 0xff && head[1] === 0xd8;
  // The program uses the pixels as stored. Asked to leave a colour profile unapplied, the
  // browser decodes the photo twice over; a JPEG's profile is taken out instead.
  const bitmap = jpeg
    ? await createImageBitmap(await withoutProfile(file))
    : await createImageBitmap(file, {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
  const problem = program.UTF8ToString(
    program._vesna_check_picture_size(bitmap.width, bitmap.height),
  );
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
  while (at + 4 <= bytes.length && bytes[at] === 0xff && bytes[at + 1] !== 0xda) {
    if (bytes[at + 1] === 0xff) {
      // fill byte
      kept.push(bytes.subarray(at, at + 1));
      at += 1;
      continue;
    }
    const end = Math.min(bytes.length, at + 2 + ((bytes[at + 2] << 8) | bytes[at + 3]));
    const label = String.fromCharCode(...bytes.subarray(at + 4, Math.min(end, at + 16)));
    if (!(bytes[at + 1] === 0xe2 && label === 'ICC_PROFILE\0')) kept.push(bytes.subarray(at, end));
    at = end;
  }
  kept.push(bytes.subarray(at));
  return new Blob(kept, {type: 'image/jpeg'});
}

// A video frame of an upright bitmap holds the pixels as stored, with the turn and flip that
// make them upright: together they name the EXIF orientation.
const kOrientations = {0: 1, '0f': 2, 180: 3, '180f': 4, '90f': 5, 90: 6, '270f': 7, 270: 8};

// The layouts a bitmap's frame holds its pixels in: whether blue comes first, and whether the
// fourth byte is alpha (else it is padding, and the pixel opaque).
const kFrameLayouts = {
  RGBA: [false, true],
  RGBX: [false, false],
  BGRA: [true, true],
  BGRX: [true, false],
};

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
    if (blueFirst) v = (v & 0xff00ff00) | ((v >>> 16) & 0xff) | ((v & 0xff) << 16);
    words[i] = alpha ? v : v | 0xff000000;
  }
}

// The photo's rows, a strip at a time, into the converter: read from the bitmap as a video
// frame, which copies out any rectangle of it, or else drawn strip by strip on a canvas (which
// makes a copy of the whole bitmap on the way).
async function feedPhoto(photo, options) {
  const frame = frameOf(photo.bitmap);
  const orientation = frame
    ? (kOrientations[`${frame.rotation ?? 0}${frame.flip ? 'f' : ''}`] ?? 1)
    : 1;
  const width = frame ? frame.codedWidth : photo.width;
  const height = frame ? frame.codedHeight : photo.height;
  program._vesna_picture_begin(width, height, orientation, ...options);
  const rows = Math.max(1, Math.floor(kStripBytes / (width * 4)));
  const buffer = program._malloc(width * rows * 4);
  const copied = new Uint8Array(width * rows * 4); // the module's memory may move meanwhile
  const context = frame
    ? null
    : new OffscreenCanvas(width, rows).getContext('2d', {willReadFrequently: true});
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
      program.HEAPU8.set(strip, buffer);
      program._vesna_picture_rows(y, n, buffer);
    }
  } finally {
    frame?.close();
    program._free(buffer);
  }
}

// One conversion at a time: the converter holds one picture in the making.
let converting = Promise.resolve();
export function convertPhoto() {
  converting = converting.catch(() => {}).then(convertOnce);
  return converting;
}

async function convertOnce() {
  const photo = state.photo;
  if (photo === null) return;
  const focus = sentFocus();
  const options = [
    $('pad').checked ? 1 : 0,
    $('plain').checked ? 1 : 0,
    $('natural').checked ? 1 : 0,
    focus.x,
    focus.y,
  ];
  let bmp = 0;
  try {
    await feedPhoto(photo, options);
  } finally {
    bmp = program._vesna_picture_finish();
  }
  if (state.photo !== photo) return; // another photo, or none, was chosen meanwhile
  state.picture = program.HEAPU8.slice(bmp, bmp + kPictureBytes);
  const low = program._vesna_low_contrast(bmp) / 10;
  verdict(
    'picture-verdict',
    t('picture.readyContrast', {name: state.pictureName, percent: Math.round(100 - low)}),
    true,
  );
  $('picture-hint').hidden = $('pad').checked;
}

export async function choosePicture() {
  const file = $('picture').files[0];
  if (!file) return;
  verdict('picture-verdict', t('picture.reading', {name: file.name}), true);
  state.photo?.bitmap.close(); // its memory now, not when the collector comes
  state.photo = null;
  try {
    state.photo = await decodePhoto(file);
  } catch (e) {
    usePhoto(false);
    const why = (e.message || t('picture.cannotRead')).replace(/[^.?!]$/, '$&.');
    verdict('picture-verdict', t('picture.refused', {name: file.name, why}), false);
    return;
  }
  state.pictureName = file.name;
  state.focus = null;
  leaveShelfPicture();
  $('use-photo').checked = true;
  await convertPhoto();
  checkText();
}

// The lilies, or the photo if one is ready; a choice without a photo asks for one.
export function usePhoto(on) {
  $('use-photo').checked = on;
  $('use-lilies').checked = !on;
  if (!on) {
    state.picture = null;
    state.photo = null;
    leaveShelfPicture();
    $('picture').value = '';
    $('picture-hint').hidden = true;
    verdict('picture-verdict', '', true);
  }
  checkText();
}

export async function pictureOptionChanged() {
  if (state.photo === null) return;
  await convertPhoto();
  checkText();
}

// The photo's default point of focus, as the converter picks it: the centre, or a third of
// the way down an upright photo.
export function defaultFocus({width, height}) {
  return {x: 0.5, y: height > width ? 1 / 3 : 0.5};
}

// The part of the photo the crop shows, as fractions of it.
export function cropWindow({width, height}) {
  const wider = width * 3 > height * 4;
  return {
    width: wider ? (height * 4) / 3 / width : 1,
    height: wider ? 1 : (width * 3) / 4 / height,
  };
}
