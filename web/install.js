// Lets the browser install the site and keep it for offline use (sw.js); from file:// there is
// nothing to keep.
if (
  'serviceWorker' in navigator &&
  window.location.protocol.startsWith('http') &&
  !window.vesnaOffline
)
  navigator.serviceWorker.register('sw.js').catch(() => {});
