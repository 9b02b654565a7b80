// A tap or click on the picture is one press; two in quick succession are one double tap, which
// presses nothing. So a tap waits out the double tap's time. The browser counts a mouse's
// clicks; taps where it does not (Safari) are timed here.

// Two taps closer than this in time (and kDoubleTapPx in space) are one double tap.
const kDoubleTapMs = 300;
const kDoubleTapPx = 40;

// Calls `single` a double tap's time after a lone tap or click on `element`, `double` at once
// on the second of two.
export function listenToTaps(element, single, double) {
  let pending = null; // {timer, x, y, at}
  element.addEventListener('click', (event) => {
    const near =
      pending !== null &&
      event.timeStamp - pending.at < kDoubleTapMs &&
      Math.hypot(event.clientX - pending.x, event.clientY - pending.y) < kDoubleTapPx;
    if (pending !== null) clearTimeout(pending.timer);
    pending = null;
    if (event.detail >= 2 || near) {
      double();
      return;
    }
    const timer = setTimeout(() => {
      pending = null;
      single();
    }, kDoubleTapMs);
    pending = {timer, x: event.clientX, y: event.clientY, at: event.timeStamp};
  });
}
