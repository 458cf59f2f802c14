// page_phone_test.js -- the page where the phone takes things from it behind the game's back,
// as players meet it in Debian's chromium: the saves, which a browser may clear when it runs
// short of room unless the page asks it to keep them (asked once, at the first save), and the
// sound, which an iPhone takes away while it is locked, on a call or behind the home screen
// (its state "interrupted", which chromium has not: played here on a sound held by the test)
// and gives back only when asked again: at a tap, or when the page is shown again.
//
// usage: node page_phone_test.js PAGE_DIR SERVE_PY OUT_DIR
// Exit 77 (skipped) when chromium cannot start here.
const fs = require('fs');
const { check, sleep, serve, launch, finish, Phone } = require('./phone');

const [pageDir, servePy, outDir] = process.argv.slice(2);

// Before the page loads: each request to keep the saves counted, and the sound taken away on
// demand as an iPhone takes it, reading "interrupted" until the page asks for it again.
function watchThePhone() {
  window.keepRequests = 0;
  const persist = StorageManager.prototype.persist;
  StorageManager.prototype.persist = function () {
    window.keepRequests++;
    return persist.call(this);
  };
  const state = Object.getOwnPropertyDescriptor(BaseAudioContext.prototype, 'state').get;
  window.soundState = () => state.call(Module.SDL2.audioContext);
  window.takeSoundAway = async () => {
    const audio = Module.SDL2.audioContext;
    await audio.suspend();
    let away = true;
    Object.defineProperty(audio, 'state', { configurable: true, get: () => (away ? 'interrupted' : state.call(audio)) });
    const resume = audio.resume;
    audio.resume = function () {
      away = false;
      return resume.call(this);
    };
  };
}

// Where the sound is taken away, and how the player comes back to the game.
const interruptions = [
  { what: 'a call while the game is in sight', back: 'a tap',
    away: async () => {},
    comeBack: async (phone) => phone.tap(180, 600) },
  { what: 'the phone locked', back: 'the page shown again',
    away: async (phone) => {
      phone.other = await phone.page.browserContext().newPage();
      await phone.other.bringToFront();
      await sleep(300);
    },
    comeBack: async (phone) => {
      await phone.other.close();
      await phone.page.bringToFront();
      await sleep(300);
    } },
];

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  const browser = await launch();
  const { server, url } = await serve(pageDir, servePy);
  try {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await page.evaluateOnNewDocument(watchThePhone);
    const phone = new Phone(page, 360, 640, 3, outDir);
    await page.goto(url + 'index.html', { waitUntil: 'load' });
    await page.waitForFunction(() => window.snakeStats && snakeStats.shown > 0, { timeout: 20000 });
    await phone.waitFor('the language screen', (s) => s.menu[0] === 1);
    await sleep(1500);  // the bars have risen
    await phone.tap(180, 95);
    await phone.waitFor('the tutorial', (s) => s.menu[1] === 1);
    for (let part = 1; part <= 3; part++) {
      await sleep(500);
      await phone.tap(180, 320);
    }
    await sleep(500);
    const saves = await page.evaluate(() => ({ stored: snakeStats.stored || 0, asked: keepRequests }));
    check(saves.stored > 1 && saves.asked === 1,
          `the browser is asked once to keep the saves (${saves.asked} times, ${saves.stored} saves written)`);

    check(await page.evaluate(() => soundState()) === 'running', 'the sound runs after the first tap');
    for (const c of interruptions) {
      await c.away(phone);
      await page.evaluate(() => takeSoundAway());
      await c.comeBack(phone);
      const state = await page.evaluate(() => soundState());
      check(state === 'running', `the sound taken away by ${c.what}: back after ${c.back} (${state})`);
    }
    check(phone.errors.length === 0, `no page error (${phone.errors.join(' | ')})`);
  } finally {
    await browser.close();
    server.kill();
  }
  finish();
}

main().catch((e) => { console.error(e); process.exit(1); });
