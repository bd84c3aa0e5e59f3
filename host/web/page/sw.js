// The page's service worker: keeps every file of the site the page fetches
// (page, program, data packages, icons) in a cache named after this build,
// and answers from it first, so that a second visit starts without waiting
// for the network and plays without one. A new build is a new sw.js (its
// name below changes with the site's contents): it fills a cache of its own
// with the page's shell, and once it takes over, the older caches go.
'use strict';
var CACHE = 'zorbel-@VERSION@';
var SHELL = ['./', 'index.html', 'messages.js', 'boot.js', 'zorbel.js', 'zorbel.wasm', 'data-common.js', 'data-common.data',
             'manifest.webmanifest', 'icon.png', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(SHELL); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.indexOf('zorbel-') === 0 && n !== CACHE; })
      .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(request, { ignoreSearch: true }).then(function (hit) {
      if (hit) return hit;
      return fetch(request).then(function (response) {
        if (response.ok) cache.put(request, response.clone());
        return response;
      });
    });
  }));
});
