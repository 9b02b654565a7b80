// The service worker (built into sw.js): it keeps every file of the site, so the player and the
// maker work offline. A site that changed comes with a new version, whose worker fetches what
// changed and waits until the page lets it take over (the page offers to reload), then drops the
// old files.
const kVersion = '@SITE_VERSION@';
const kFiles = '@SITE_FILES@'.split(' ');
const kCache = `vesna-${kVersion}`;

// Each file is asked for as the browser's cache has it, checked with the server first: a file
// the page has just loaded comes from there (the server answers "not modified") rather than over
// the network a second time, and a changed one comes anew.
self.addEventListener('install', (event) => {
  const checked = (file) => new Request(file, {cache: 'no-cache'});
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles.map(checked))));
});

self.addEventListener('message', (event) => {
  if (event.data === 'take over') self.skipWaiting();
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
// itself is its index.html, and a query (?test, ?card) names the same file. A title's font, the
// wide glyphs or an item of the shelf, fetched when a page first needs them, are kept with them
// from then on.
self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  const key = url.pathname === scope.pathname ? new URL('index.html', scope).href : url.href;
  event.respondWith(
    caches.open(kCache).then(async (cache) => {
      const kept = await cache.match(key, {ignoreSearch: true});
      if (kept) return kept;
      const fetched = await fetch(event.request);
      const later = ['title/', 'glyphs/', 'shelf/'].map(
        (folder) => new URL(folder, scope).pathname,
      );
      if (fetched.ok && later.some((folder) => url.pathname.startsWith(folder)))
        await cache.put(key, fetched.clone());
      return fetched;
    }),
  );
});
