// Dragging the photo in the preview moves it in the frame, as --picture-focus does.
import {$, state} from './page.js';
import {convertPhoto, cropWindow, defaultFocus} from './picture.js';
import {changed, preview} from './preview.js';

// Dragging the picture in the preview moves the photo in the frame: while the pointer is
// down the photo itself is drawn, cropped as it will be, and on release it is converted.
export function listenToDrags() {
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
    x: clamp(drag.from.x - ((event.clientX - drag.x) / box.width) * crop.width, crop.width / 2),
    y: clamp(drag.from.y - ((event.clientY - drag.y) / box.height) * crop.height, crop.height / 2),
  };
}

function drawPhoto() {
  const {width, height, bitmap} = state.photo;
  const crop = cropWindow(state.photo);
  const context = $('preview-screen').getContext('2d');
  context.drawImage(
    bitmap,
    (state.focus.x - crop.width / 2) * width,
    (state.focus.y - crop.height / 2) * height,
    crop.width * width,
    crop.height * height,
    0,
    0,
    320,
    200,
  );
}
