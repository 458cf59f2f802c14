// sw.js -- keeps the page and everything it loads, so that the game starts offline once it
// has been visited. A new build has a new cache name (written in by the build) and the old
// cache goes when it takes over.
const CACHE = 'snake-@VERSION@';
const FILES = [@FILES@];
// The SHA-256 of the game's script, wasm and data package as this build made them: one of
// another build beside them stops the game.
const BUILD = @BUILD@;

const hex = (bytes) => [...new Uint8Array(bytes)].map((b) => b.toString(16).padStart(2, '0')).join('');

// The files come from the server, never from the browser's own cache, which a host may let
// keep the old build's wasm for minutes after the new one is up; and they are kept only when
// the game's files are this build's. A host caught halfway through putting a build up fails
// the install: the player plays the old build, whole, until a later visit finds the new one.
async function keepBuild() {
  const answers = await Promise.all(FILES.map((name) => fetch(new Request(name, { cache: 'reload' }))));
  await Promise.all(answers.map(async (answer, i) => {
    if (!answer.ok) throw new Error(`${FILES[i]}: ${answer.status}`);
    const made = BUILD[FILES[i]];
    if (made && hex(await crypto.subtle.digest('SHA-256', await answer.clone().arrayBuffer())) !== made)
      throw new Error(`${FILES[i]} is not of this build`);
  }));
  const cache = await caches.open(CACHE);
  await Promise.all(answers.map((answer, i) => cache.put(FILES[i], answer)));
}

self.addEventListener('install', (event) => {
  event.waitUntil(keepBuild()
    .catch((e) => caches.delete(CACHE).then(() => { throw e; }))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// From this build's cache first; what is not there comes from the network.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(event.request)));
});
