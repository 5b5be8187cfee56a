// Keeps the game's files so that it opens with no network. The cache is named after the
// build's contents, so a new build fills a new cache, and the old ones are dropped only once
// the new one is complete.
'use strict';

var CACHE = '@CACHE_NAME@';
var FILES = @FILES@;

// The page and the manifest are fetched past the browser's HTTP cache, which could answer with
// those of an older build. Every other file is named by its content's hash, so that no cache can
// hold a stale copy of it, and the page has just downloaded it: it comes from the HTTP cache
// where it is there, rather than over the network a second time. All are stored or none: a
// failed install leaves no cache behind, and the worker before it, with its complete cache,
// goes on serving.
var HASHED = /\.[0-9a-f]{12}\.\w+$/;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(FILES.map(function (file) {
      return new Request(file, { cache: HASHED.test(file) ? 'default' : 'reload' });
    }));
  }).catch(function (error) {
    return caches.delete(CACHE).then(function () {
      throw error;
    });
  }).then(function () {
    return self.skipWaiting();
  }));
});

// A worker is activated only after its install completed, so its cache holds every file.
self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('mathdrift-') === 0 && name !== CACHE;
    }).map(function (name) {
      return caches.delete(name);
    }));
  }).then(function () {
    return self.clients.claim();
  }));
});

// The game's own files come from the cache first; the page itself is the cached copy
// whatever its query says. Anything else goes to the network.
self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  var key = request.mode === 'navigate' ? './' : request;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(key, { ignoreSearch: true }).then(function (cached) {
      return cached || fetch(request);
    });
  }));
});
