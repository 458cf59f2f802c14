// page_update_test.js -- a new build put up over the page a player has visited (and so may
// play offline), as players meet it in Debian's chromium, from a host that lets the browser
// keep the game's wasm and data package for ten minutes. While the host holds the new build's
// worker and script beside the old build's wasm (caught halfway through putting it up), the
// player keeps the old build whole; once the host holds the new build whole, the new worker
// keeps it whole, whatever the browser's cache holds, and the game reloaded is the new one.
// An error thrown out of the game (as a script and a wasm of two builds give) says on the page
// that the game stopped, and a tap starts it again.
//
// usage: node page_update_test.js PAGE_DIR SERVE_PY OUT_DIR
// Exit 77 (skipped) when chromium cannot start here.
const { execFileSync } = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const http = require('http');
const path = require('path');
const { check, sleep, launch, finish, Phone } = require('./phone');

const [pageDir, servePy, outDir] = process.argv.slice(2);
const GAME = ['snake.js', 'snake.wasm', 'snake.data'];

// The host: the page's files from `dir` as they are at each request, the wasm and the data
// package to be kept by the browser for ten minutes, the rest asked for again each time. One
// connection a request, as serve.py's: with connections kept open, chromium's first check for
// a new worker waited here up to a minute.
function host(dir) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                  '.webmanifest': 'application/manifest+json', '.png': 'image/png' };
  const server = http.createServer((request, answer) => {
    const name = path.basename(new URL(request.url, 'http://host').pathname) || 'index.html';
    fs.readFile(path.join(dir, name), (error, body) => {
      if (error) return answer.writeHead(404).end();
      answer.writeHead(200, { 'Content-Type': types[path.extname(name)] || 'application/octet-stream',
                              Connection: 'close', 'Cache-Control': /\.(wasm|data)$/.test(name) ? 'max-age=600' : 'no-cache' });
      answer.end(body);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () =>
    resolve({ server, url: `http://127.0.0.1:${server.address().port}/` })));
}

// The next build: the same game with files of its own (a data package and a wasm that carry a
// few bytes more, unread; a script that marks the page it runs in and can stop the game as an
// error thrown in its frame would) and its worker written for them.
function nextBuild(dir) {
  fs.cpSync(pageDir, dir, { recursive: true });
  fs.appendFileSync(path.join(dir, 'snake.js'), `
window.nextBuild = { stop: () => {
  performance.now = () => { throw new WebAssembly.RuntimeError('function signature mismatch'); };
} };
`);
  const name = Buffer.from('next build');
  fs.appendFileSync(path.join(dir, 'snake.wasm'), Buffer.from([0, name.length + 2, name.length, ...name, 1]));
  fs.appendFileSync(path.join(dir, 'snake.data'), Buffer.from('next build'));
  execFileSync('/usr/bin/python3', [path.join(path.dirname(servePy), 'make_page.py'), '--worker',
                                    path.dirname(servePy), dir]);
}

const sha256 = (file) => crypto.createHash('sha256').update(fs.readFileSync(file)).digest('hex');
const builds = (dir) => Object.fromEntries(GAME.map((f) => [f, sha256(path.join(dir, f))]));

// What each of the page's caches holds of the game's files, by SHA-256.
async function cached(page) {
  return page.evaluate(async (game) => {
    const hex = (b) => [...new Uint8Array(b)].map((x) => x.toString(16).padStart(2, '0')).join('');
    const held = [];
    for (const name of await caches.keys()) {
      const cache = await caches.open(name);
      const files = {};
      for (const f of game) {
        const hit = await cache.match(f);
        files[f] = hit ? hex(await crypto.subtle.digest('SHA-256', await hit.arrayBuffer())) : 'none';
      }
      held.push(files);
    }
    return held;
  }, GAME);
}

// Which build of the game each cache holds: 'old', 'new', or the files' mix.
function named(held, old, next) {
  return held.map((files) => {
    const of = GAME.map((f) => (files[f] === old[f] ? 'old' : files[f] === next[f] ? 'new' : 'other'));
    return of.every((b) => b === of[0]) ? of[0] : GAME.map((f, i) => `${f} ${of[i]}`).join(', ');
  });
}

// The browser looks for a new worker, as at a visit: what became of it.
async function lookForUpdate(page) {
  return page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update().catch(() => {});
    const worker = registration.installing || registration.waiting;
    if (!worker) return 'none found';
    await new Promise((settled) => {
      const look = () => { if (worker.state === 'activated' || worker.state === 'redundant') settled(); };
      worker.addEventListener('statechange', look);
      look();
    });
    return worker.state === 'activated' ? 'took over' : 'given up';
  });
}

const started = (page) => page.waitForFunction(() => window.snakeStats && snakeStats.shown > 0, { timeout: 20000 })
  .then(() => true, () => false);

// A player's visit, then the next build put up in two steps over the host's files, and the
// page reloaded: the phone, once it runs the next build.
async function updated(browser, url, site, next) {
  const old = builds(site), fresh = builds(next);
  const page = await browser.newPage();
  await page.setViewport({ width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const phone = new Phone(page, 360, 640, 3, outDir);
  await page.goto(url + 'index.html', { waitUntil: 'load' });
  if (!check(await started(page), 'the old build starts')) return null;
  const kept = await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 })
    .then(() => true, () => false);
  check(kept, 'its service worker keeps it');

  // Halfway: the new worker and script are up, the old wasm and data package still.
  for (const f of ['sw.js', 'index.html', 'snake.js']) fs.copyFileSync(path.join(next, f), path.join(site, f));
  const halfway = await lookForUpdate(page);
  let held = named(await cached(page), old, fresh);
  check(halfway === 'given up' && held.join() === 'old',
        `the new build halfway up: the new worker ${halfway}, the player keeps the old build whole (${held.join(' | ')})`);

  // Whole: the browser still holds the old wasm and data package, fresh for ten minutes.
  for (const f of ['snake.wasm', 'snake.data']) fs.copyFileSync(path.join(next, f), path.join(site, f));
  const whole = await lookForUpdate(page);
  held = named(await cached(page), old, fresh);
  check(whole === 'took over' && held.join() === 'new',
        `the new build whole: the new worker ${whole}, keeping the new build whole (${held.join(' | ')})`);
  await page.reload({ waitUntil: 'load' });
  const ran = (await started(page)) && (await page.evaluate(() => window.nextBuild !== undefined));
  check(phone.errors.length === 0, `no page error (${phone.errors.join(' | ')})`);
  return check(ran, 'reloaded, the page runs the new build') ? phone : null;
}

// The game stopped by an error thrown in its frame: the note in place of its picture, and a
// tap that loads the page again.
async function stoppedByAnError(phone) {
  const page = phone.page;
  await page.evaluate(() => window.nextBuild.stop());
  const note = await page.waitForSelector('#stopped', { timeout: 5000 }).catch(() => null);
  const text = note ? await page.evaluate((e) => e.innerText, note) : '';
  const canvas = await page.evaluate(() => getComputedStyle(Module.canvas).display);
  await phone.shot('stopped');
  check(text.includes('게임이 멈췄습니다') && text.includes('ゲームが止まりました') && canvas === 'none',
        `an error stops the game: the page says so in place of its picture ("${text.split('\n')[0]}")`);
  await page.evaluate(() => { window.stopped = true; });
  await Promise.all([page.waitForNavigation({ waitUntil: 'load' }).catch(() => {}), phone.tap(180, 320)]);
  const again = await page.waitForFunction(() => !window.stopped && window.snakeStats && snakeStats.shown > 0,
                                           { timeout: 20000 }).then(() => true, () => false);
  check(again, 'a tap starts the game again');
}

async function main() {
  fs.rmSync(outDir, { recursive: true, force: true });
  const site = path.join(outDir, 'site'), next = path.join(outDir, 'next');
  fs.cpSync(pageDir, site, { recursive: true });
  nextBuild(next);
  const browser = await launch();
  const { server, url } = await host(site);
  try {
    const phone = await updated(browser, url, site, next);
    if (phone) await stoppedByAnError(phone);
  } finally {
    await browser.close();
    server.close();
  }
  finish();
}

main().catch((e) => { console.error(e); process.exit(1); });
