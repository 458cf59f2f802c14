// page_refusals_test.js -- the page where the browser refuses it something, as players meet
// it in Debian's chromium: a first visit with a storage far too small for the saves, and one
// where the storage is denied to the page, start, say once on a card that progress is not
// kept on this browser and play on to the main menu; a storage that fills up while the game
// runs says so once over the screen it fills on, the game goes on, and once there is room
// again the next save is kept; the game left on a tab it was the first page of (nothing to
// go back to, a window the page may not close) says that it has ended, and a tap starts it
// again, by EXIT as by the back gesture; a download that fails says so and is tried again at
// a tap; a browser without WebGL still shows the game.
//
// usage: node page_refusals_test.js PAGE_DIR SERVE_PY OUT_DIR
// Exit 77 (skipped) when chromium cannot start here.
const fs = require('fs');
const { check, sleep, serve, launch, finish, Phone, frameWaits, boxShown, unmarkedWords } = require('./phone');

const [pageDir, servePy, outDir] = process.argv.slice(2);

// A phone of 360 x 640 points in a browser context of its own (storage of its own), on the
// page as the first entry of its tab. `before` readies the page before the game loads.
async function open(browser, url, before = async () => {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const phone = new Phone(page, 360, 640, 3, outDir);
  await before(page);
  // In place of the tab's empty first page, as a typed address or the home screen's icon opens it.
  await Promise.all([page.waitForNavigation({ waitUntil: 'load' }),
                     page.evaluate((u) => location.replace(u), url + 'index.html')]);
  phone.started = await page.waitForFunction(() => window.snakeStats && snakeStats.shown > 0,
                                             { timeout: 20000 }).then(() => true, () => false);
  return phone;
}

// A card waits over the screen: no frame runs and the card lies on the dimmed screen.
async function cardShown(phone, name) {
  let waits = false;
  for (let i = 0; i < 8 && !waits; i++) waits = await frameWaits(phone, 400);
  return waits && (await boxShown(phone, name));
}

// Korean, the three tutorial pages and the lottery, as far as the main menu; false when it
// is not reached (a card in the way would stop the frames).
async function toMainMenu(phone, name) {
  await phone.waitFor(`${name}: the language screen`, (s) => s.menu[0] === 1);
  await sleep(1500);  // the bars have risen
  await phone.tap(180, 95);
  await phone.waitFor(`${name}: the tutorial`, (s) => s.menu[1] === 1);
  for (let part = 1; part <= 3; part++) {
    await sleep(500);
    await phone.tap(180, 320);
  }
  await phone.waitFor(`${name}: the lottery`, (s) => s.menu[15] === 1 || s.menu[2] === 1);
  for (let i = 0; i < 40 && (await phone.state()).menu[2] !== 1; i++) {
    await phone.tap(180, 400);
    await sleep(400);
  }
  const s = await phone.waitFor(`${name}: the main menu`, (t) => t.menu[2] === 1);
  return Boolean(s && s.menu[2] === 1);
}

// What the page said on the console, but for the one line about the refused saves.
const refused = (line) => line.includes('progress cannot be kept on this browser');
const otherErrors = (phone) => phone.errors.filter((e) => !refused(e) && !e.includes('saved data cannot be read'));

// A first visit where the browser keeps nothing: the card comes once, first of all, in both
// languages (none is chosen yet), and the game plays on to the main menu, every save refused.
const firstVisits = [
  { name: 'little-room', what: 'a storage of 1000 bytes',
    before: async (page, url) => {
      const cdp = await page.createCDPSession();
      await cdp.send('Storage.overrideQuotaForOrigin', { origin: url.replace(/\/$/, ''), quotaSize: 1000 });
    } },
  { name: 'denied', what: 'storage denied to the page',
    before: async (page) => page.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'indexedDB', {
        get: () => { throw new DOMException('The user denied permission to access the database.', 'SecurityError'); },
      });
    }) },
];

async function firstVisitKeepingNothing(browser, url, c) {
  const phone = await open(browser, url, (page) => c.before(page, url));
  if (!check(phone.started, `${c.what}: the game starts`)) return;
  check(await cardShown(phone, `${c.name}-card`), `${c.what}: a card says that progress is not kept`);
  await phone.page.keyboard.press('Enter');
  check(await toMainMenu(phone, c.what), `${c.what}: the game plays on to the main menu, with no second card`);
  const refusals = await phone.page.evaluate(() => Module.savesRefused);
  check(refusals > 1, `${c.what}: every save is refused (${refusals}), said once on the console ` +
        `(${phone.errors.filter(refused).length})`);
  check(phone.errors.filter(refused).length === 1 && otherErrors(phone).length === 0,
        `${c.what}: no other page error (${otherErrors(phone).join(' | ')})`);
  await phone.page.browserContext().close();
}

// Storage that fills up: every write transaction aborts once its requests have succeeded,
// as a full storage makes it abort when it commits (QuotaExceededError).
function fillingStorage() {
  window.storageFull = false;
  for (const name of ['put', 'delete']) {
    const original = IDBObjectStore.prototype[name];
    IDBObjectStore.prototype[name] = function (...args) {
      const request = original.apply(this, args);
      if (!window.storageFull) return request;
      const transaction = this.transaction;
      transaction.pending = (transaction.pending || 0) + 1;
      request.addEventListener('success', () => {
        if (--transaction.pending === 0) queueMicrotask(() => transaction.abort());
      });
      return request;
    };
  }
}

async function storageFillsUp(browser, url) {
  const phone = await open(browser, url, (page) => page.evaluateOnNewDocument(fillingStorage));
  if (!check(phone.started, 'the game starts') || !(await toMainMenu(phone, 'filling storage'))) return;
  // The music switched in the options, saved when they are left for the main menu.
  const switchMusic = async () => {
    await sleep(1200);  // the main menu's buttons are at rest
    await phone.tap(60, 426);
    const options = await phone.waitFor('the options', (s) => s.menu[7] === 1);
    await sleep(1300);  // their rows are at rest
    const music = 1 - options.option_database[1];
    await phone.tap(180, 126);
    await phone.waitFor(`the music switched to ${music}`, (s) => s.option_database[1] === music, 3000);
    await phone.page.goBack();
    await sleep(600);
    return music;
  };
  const refusals = () => phone.page.evaluate(() => Module.savesRefused);
  await phone.page.evaluate(() => { window.storageFull = true; });
  await switchMusic();
  check(await cardShown(phone, 'full-card'), 'a storage full meanwhile: a card says that progress is not kept');
  await phone.page.keyboard.press('Enter');
  let s = await phone.waitFor('the main menu after the card', (t) => t.menu[2] === 1, 5000);
  check(s && s.menu[2] === 1 && !(await frameWaits(phone, 300)), 'the card answered, the game goes on');
  await switchMusic();
  await sleep(600);  // refused again meanwhile
  check(!(await frameWaits(phone, 300)), `a save refused again brings no second card (${await refusals()} refused)`);
  // Room again: the next save is kept, and the reload finds it.
  await phone.page.evaluate(() => { window.storageFull = false; });
  const music = await switchMusic();
  await sleep(800);
  await phone.page.reload({ waitUntil: 'load' });
  await phone.page.waitForFunction(() => window.snakeStats && snakeStats.shown > 0, { timeout: 20000 });
  s = await phone.waitFor('the main menu after the reload', (t) => t.menu[2] === 1);
  check(s && s.option_database[1] === music, 'with room again the next save is kept');
  check(otherErrors(phone).length === 0, `no other page error (${otherErrors(phone).join(' | ')})`);
  await phone.page.browserContext().close();
}

// The note that the game has ended, once the page has tried to go back and to close.
async function endedNote(phone) {
  const note = await phone.page.waitForSelector('#ended', { timeout: 5000 }).catch(() => null);
  const text = note ? await phone.page.evaluate((e) => e.innerText, note) : '';
  const canvas = await phone.page.evaluate(() => getComputedStyle(Module.canvas).display);
  const unmarked = note ? await unmarkedWords(phone.page, '#ended') : [];
  return { text, canvas, unmarked, stayed: phone.page.url().endsWith('index.html') };
}

// EXIT and the back gesture on the main menu of a tab that has nowhere to go back to.
async function leftWithNowhereToGo(browser, url) {
  const phone = await open(browser, url);
  if (!check(phone.started, 'the game starts') || !(await toMainMenu(phone, 'first in its tab'))) return;
  await sleep(1200);  // the main menu's buttons are at rest
  for (const [way, leave] of [['EXIT', () => phone.tap(60, 486)], ['the back gesture', () => phone.page.goBack()]]) {
    await leave();
    const ended = await endedNote(phone);
    check(ended.stayed && ended.text.includes('게임을 마쳤습니다') && ended.text.includes('ゲームを終了しました') &&
          ended.canvas === 'none', `${way} with nothing to go back to: the page says the game has ended ` +
          `("${ended.text.replace(/\n/g, ' ')}", the game's picture gone: ${ended.canvas === 'none'})`);
    check(ended.unmarked.length === 0, `the note's lines are each marked as their language's (${ended.unmarked.join(' | ')})`);
    await phone.page.screenshot({ path: `${outDir}/ended-${way.replace(/ /g, '-')}.png` });
    await phone.page.evaluate(() => { window.ended = true; });
    await Promise.all([phone.page.waitForNavigation({ waitUntil: 'load' }).catch(() => {}), phone.tap(180, 320)]);
    const restarted = await phone.page.waitForFunction(() => !window.ended && window.snakeStats && snakeStats.shown > 0,
                                                       { timeout: 20000 }).then(() => true, () => false);
    const s = restarted && (await phone.waitFor('the main menu again', (t) => t.menu[2] === 1));
    check(s && s.menu[2] === 1, `after ${way}, a tap starts the game again, on its main menu`);
    await sleep(1200);
  }
  const errors = phone.errors.filter((e) => !e.includes('Scripts may close only'));
  check(errors.length === 0, `no page error (${errors.join(' | ')})`);
  await phone.page.browserContext().close();
}

// A connection that drops while the game's files come: the loading line says how far it has
// come in both languages, then the page says the game could not be loaded, and a tap loads it
// again. The data package fails in its own loader, the game's wasm in the browser's fetch.
async function droppedDownloads(browser, url) {
  for (const file of ['snake.data', 'snake.wasm']) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    const phone = new Phone(page, 360, 640, 3, outDir);
    await page.setRequestInterception(true);
    let held = null;
    const hold = (request) => {
      if (!held && request.url().endsWith(file)) held = request;
      else request.continue();
    };
    page.on('request', hold);
    await page.goto(url + 'index.html', { waitUntil: 'domcontentloaded' });
    for (let i = 0; i < 100 && !held; i++) await sleep(50);
    await sleep(300);
    const loading = await page.evaluate(() => (document.getElementById('status') || {}).textContent || '');
    const unmarked = await unmarkedWords(page, '#status');
    check(loading.includes('불러오는 중') && loading.includes('読み込み中') && !/[A-Za-z]|\//.test(loading) && !unmarked.length,
          `${file} on its way: the loading line in both languages, each marked as its own (${loading}; ${unmarked.join(' | ')})`);
    if (held) await held.abort();
    const note = await page.waitForSelector('#stopped', { timeout: 10000 }).catch(() => null);
    const text = note ? await page.evaluate((e) => e.innerText, note) : '';
    const unmarkedNote = note ? await unmarkedWords(page, '#stopped') : ['no note'];
    check(text.includes('불러오지 못했습니다') && text.includes('読み込めませんでした') && !unmarkedNote.length,
          `${file} lost: the page says the game could not be loaded, each language marked (${text.split('\n')[0]}; ${unmarkedNote.join(' | ')})`);
    page.off('request', hold);
    await page.setRequestInterception(false);
    await Promise.all([page.waitForNavigation({ waitUntil: 'load' }).catch(() => {}), phone.tap(180, 320)]);
    const started = await page.waitForFunction(() => window.snakeStats && snakeStats.shown > 0, { timeout: 20000 })
      .then(() => true, () => false);
    check(started, `${file} lost: a tap loads the game again`);
    await context.close();
  }
}

// A browser that gives the page no WebGL: the game draws without it, the language screen
// where it belongs.
async function withoutWebGL(url) {
  const browser = await launch(['--disable-webgl', '--disable-3d-apis']);
  try {
    const phone = await open(browser, url);
    if (!check(phone.started, 'without WebGL: the game starts')) return;
    await phone.waitFor('without WebGL: the language screen', (s) => s.menu[0] === 1);
    await sleep(1500);  // the bars have risen
    const bars = await phone.region(await phone.shot('no-webgl-language'), 40, 45, 280, 20);
    check(bars.bright > 0.5, 'without WebGL: the language bars are drawn where they belong');
    check(otherErrors(phone).length === 0, `without WebGL: no page error (${otherErrors(phone).join(' | ')})`);
  } finally {
    await browser.close();
  }
}

// Served over plain http from another host than this one, the page gets no Web Locks and no
// service worker: it says so on the console, and its tabs still keep to one game by asking
// one another: a second tab waits with the note, and starts once the first is closed.
async function overPlainHttp(browser, url) {
  const context = await browser.createBrowserContext();
  const tab = async () => {
    const page = await context.newPage();
    await page.setViewport({ width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    const warnings = [];
    page.on('console', (m) => { if (/^warn/.test(m.type())) warnings.push(m.text()); });
    await page.goto(url + 'index.html', { waitUntil: 'load' });
    return { page, warnings, phone: new Phone(page, 360, 640, 3, outDir) };
  };
  const first = await tab();
  const started = await first.page.waitForFunction(() => window.snakeStats && snakeStats.shown > 0, { timeout: 20000 })
    .then(() => true, () => false);
  const secure = await first.page.evaluate(() => [isSecureContext, 'locks' in navigator, 'serviceWorker' in navigator]);
  check(started && secure.every((has) => !has), `over plain http: the game starts without Web Locks or a service worker (${secure})`);
  check(first.warnings.filter((w) => w.startsWith('snake:') && w.includes('https')).length === 1,
        `over plain http: the console says once that the page needs https (${first.warnings.join(' | ')})`);
  const second = await tab();
  const noted = await second.page.waitForSelector('#elsewhere', { timeout: 10000 }).then(() => true, () => false);
  await sleep(1000);
  check(noted && (await second.page.evaluate(() => snakeStats.shown)) === 0,
        'over plain http: a second tab says the game is open in another tab and runs no frame');
  await first.page.close();
  await second.page.bringToFront();
  const took = await second.page.waitForFunction(() => window.snakeStats && snakeStats.shown > 0, { timeout: 20000 })
    .then(() => true, () => false);
  check(took && (await second.page.$('#elsewhere')) === null, 'over plain http: the second tab starts once the first is closed');
  check(first.phone.errors.length + second.phone.errors.length === 0,
        `over plain http: no page error (${[...first.phone.errors, ...second.phone.errors].join(' | ')})`);
  await context.close();
}

// An iPhone's home-screen app (navigator.standalone) has no back button: a swipe from the left
// edge is the back key (the tutorial's last page comes back), and a touch at the edge never
// reaches the game (a tap there turns no page). Its browser speaks Japanese: the page says
// Japanese until the player chooses Korean.
async function homeScreenApp(browser, url) {
  const phone = await open(browser, url, (page) => page.evaluateOnNewDocument(() => {
    Object.defineProperty(Navigator.prototype, 'standalone', { get: () => true });
    Object.defineProperty(Navigator.prototype, 'languages', { get: () => ['ja-JP', 'en-US'] });
  }));
  if (!check(phone.started, 'home-screen app: the game starts')) return;
  await phone.waitFor('home-screen app: the language screen', (s) => s.menu[0] === 1);
  const before = await phone.page.evaluate(() => document.documentElement.lang);
  await sleep(1500);  // the bars have risen
  await phone.tap(180, 95);
  await phone.waitFor('home-screen app: the tutorial', (s) => s.menu[1] === 1);
  const after = await phone.page.evaluate(() => [document.documentElement.lang, document.title]);
  check(before === 'ja' && after[0] === 'ko' && after[1] === '설원 스네이크',
        `the page says the browser's language before a choice, then the one chosen (${before} -> ${after})`);
  await sleep(500);
  await phone.tap(180, 320);
  await phone.waitFor('home-screen app: the tutorial\'s second page', (s) => s.show_part === 1);
  const touch = phone.page.touchscreen;
  await touch.touchStart(4, 300);
  await phone.nextFrame();
  await touch.touchEnd();
  await sleep(300);
  check((await phone.state()).show_part === 1, 'home-screen app: a tap at the left edge does not reach the game');
  await touch.touchStart(4, 300);
  for (let x = 30; x <= 130; x += 25) {
    await phone.nextFrame();
    await touch.touchMove(x, 304);
  }
  await touch.touchEnd();
  const back = await phone.waitFor('home-screen app: the swipe from the edge taken', (s) => s.show_part === 0, 3000);
  check(back && back.show_part === 0 && back.menu[1] === 1, 'home-screen app: a swipe from the left edge is the back key');
  check(phone.errors.length === 0, `home-screen app: no page error (${phone.errors.join(' | ')})`);
  await phone.page.browserContext().close();
}

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  // snake.test is this machine, under a name that is not localhost.
  const browser = await launch(['--host-resolver-rules=MAP snake.test 127.0.0.1']);
  const { server, url } = await serve(pageDir, servePy);
  try {
    await storageFillsUp(browser, url);
    for (const c of firstVisits) await firstVisitKeepingNothing(browser, url, c);
    await leftWithNowhereToGo(browser, url);
    await droppedDownloads(browser, url);
    await overPlainHttp(browser, url.replace('127.0.0.1', 'snake.test'));
    await homeScreenApp(browser, url);
    await withoutWebGL(url);
  } finally {
    await browser.close();
    server.kill();
  }
  finish();
}

main().catch((e) => { console.error(e); process.exit(1); });
