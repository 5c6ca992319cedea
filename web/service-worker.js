// The page's offline copy. The first visit caches the whole bundle; after that every file the
// page asks for comes from the cache, so a reload with no network plays. The cache's name is a
// hash of the bundle, written in at build time: a new build is a new worker, which the browser
// installs beside the old one, and which deletes every older cache once it takes over.
'use strict';

const CACHE = 'whirlwood-@WHIRLWOOD_BUNDLE_HASH@';
const BUNDLE = [@WHIRLWOOD_BUNDLE_FILES@];

self.addEventListener('install', (event) => {
  // Past the browser's own HTTP cache, so that the new cache holds the new build.
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(BUNDLE.map((file) => new Request(file, { cache: 'reload' }))))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(
        names.filter((name) => name.startsWith('whirlwood-') && name !== CACHE).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The query string is the game's command line: every page address is the one index.html.
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(request, { ignoreSearch: true }))
      .then((cached) => cached || fetch(request)));
});
