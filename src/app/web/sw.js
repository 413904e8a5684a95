// The page's service worker: a second visit plays with no network. The game's files have content-hashed names,
// so a build's cache holds exactly its own files; a new build installs its cache beside the old one and removes
// the old one once it takes over.
"use strict";
const CACHE = "ludo-@LUDO_VERSION@";
const FILES = [@LUDO_FILES@];

self.addEventListener("install", event => {
  event.waitUntil(caches.open(CACHE).then(cache => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", event => {
  event.waitUntil(caches.keys()
    .then(keys => Promise.all(keys.filter(k => k.startsWith("ludo-") && k !== CACHE).map(k => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// A copy of what was fetched, for the next visit without a network.
function keep(request, response) {
  if (response.ok) {
    const copy = response.clone();
    caches.open(CACHE).then(cache => cache.put(request, copy));
  }
  return response;
}

self.addEventListener("fetch", event => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === "navigate") {
    // The page itself: the network first, so a new build is seen at once; the kept copy when there is none.
    event.respondWith(fetch(request)
      .then(response => response.ok ? keep(request, response) : Promise.reject(new Error("no page")))
      .catch(() => caches.match(request, {ignoreSearch: true}).then(hit => hit || caches.match("./"))));
    return;
  }
  // Hashed names never change: the cache first.
  event.respondWith(caches.match(request, {ignoreSearch: true})
    .then(hit => hit || fetch(request).then(response => keep(request, response))));
});
