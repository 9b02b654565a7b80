// Lets the browser keep the site for offline use and install it as an app (sw.js), once the page
// has what it needs to show (so that the first visit costs no more than the page itself); from
// file:// there is nothing to keep. When a visit finds a new version kept, the page says so and
// offers to reload into it.
import {t} from './i18n.js';

// Registers the site's service worker; the page calls it after its first frame, or once ready.
export function keepSite() {
  if (!('serviceWorker' in navigator) || !window.location.protocol.startsWith('http')) return;
  if (window.vesnaOffline) return;
  navigator.serviceWorker
    .register('sw.js')
    .then(watchForUpdates)
    .catch(() => {});
}

function watchForUpdates(registration) {
  if (registration.waiting !== null && navigator.serviceWorker.controller !== null)
    offerReload(registration.waiting);
  registration.addEventListener('updatefound', () => {
    const worker = registration.installing;
    worker.addEventListener('statechange', () => {
      // With a worker already in charge the new one waits: this page's files are the old ones.
      if (worker.state === 'installed' && navigator.serviceWorker.controller !== null)
        offerReload(worker);
    });
  });
}

// "A new version is ready" with a button that lets the new worker take over and reloads.
function offerReload(worker) {
  if (document.getElementById('update') !== null) return;
  const offer = Object.assign(document.createElement('div'), {id: 'update', role: 'status'});
  const button = Object.assign(document.createElement('button'), {
    id: 'update-reload',
    type: 'button',
    textContent: t('install.reload'),
  });
  offer.append(`${t('install.newVersion')} `, button);
  button.addEventListener('click', () => {
    navigator.serviceWorker.addEventListener('controllerchange', () => window.location.reload());
    worker.postMessage('take over');
  });
  document.body.append(offer);
}
