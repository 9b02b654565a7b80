// The service worker (built into sw.js): after the first visit it keeps every file of the site,
// so the player and the maker work offline; a site that changed comes with a new version, whose
// worker fetches the new files and drops the old ones.
const kVersion = '@SITE_VERSION@';
const kFiles = '@SITE_FILES@'.split(' ');
const kCache = `vesna-${kVersion}`;

self.addEventListener('install', (event) => {
  const fresh = (file) => new Request(file, {cache: 'reload'});
  event.waitUntil(
    caches
      .open(kCache)
      .then((cache) => cache.addAll(kFiles.map(fresh)))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (event) => {
  const old = (name) => name.startsWith('vesna-') && name !== kCache;
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter(old).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()),
  );
});

// The files of one version belong together, so they come from the cache first; the folder
// itself is its index.html, and a query (?test, ?card) names the same file.
self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  const key = url.pathname === scope.pathname ? new URL('index.html', scope).href : url.href;
  event.respondWith(
    caches
      .open(kCache)
      .then((cache) => cache.match(key, {ignoreSearch: true}))
      .then((kept) => kept ?? fetch(event.request)),
  );
});
