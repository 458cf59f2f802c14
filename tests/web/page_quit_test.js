// page_quit_test.js -- the page hidden or left keeps what the player chose, as a closed window
// does, in Debian's chromium: the music switched in the options reaches the browser's storage
// when the tab is closed at once, the steering chosen in the control console when it is
// reloaded, the character swiped in on the main menu when the page goes to another address.
// Hidden on the main menu, the storage holds what leaving the game stores, and the page shown
// again is as it was: its saves back to what they held, the picture the same, the swipe hint
// still there after the options and back.
//
// usage: node page_quit_test.js PAGE_DIR SERVE_PY OUT_DIR
// Exit 77 (skipped) when chromium cannot start here.
const fs = require('fs');
const { check, sleep, serve, launch, finish, Phone } = require('./phone');

const [pageDir, servePy, outDir] = process.argv.slice(2);

// setting.ini as the browser's storage holds it (not the page's copy in memory).
function storedSettings() {
  return new Promise((resolve) => {
    const open = indexedDB.open('/save');
    open.onerror = () => resolve('');
    open.onsuccess = () => {
      const get = open.result.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA')
        .get('/save/setting.ini');
      get.onsuccess = () => resolve(get.result ? new TextDecoder().decode(get.result.contents) : '');
      get.onerror = () => resolve('');
      open.result.close();
    };
  });
}
const key = (text, name) => {
  const m = new RegExp(`^${name} = (\\S+)$`, 'm').exec(text);
  return m ? +m[1] : undefined;
};

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  const browser = await launch();
  const { server, url } = await serve(pageDir, servePy);
  try {
    const context = await browser.createBrowserContext();
    const phones = [];
    const open = async () => {
      const page = await context.newPage();
      await page.setViewport({ width: 360, height: 640, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
      const phone = new Phone(page, 360, 640, 1, outDir);
      phones.push(phone);
      await page.goto(url + 'index.html', { waitUntil: 'load' });
      await page.waitForFunction(() => window.snakeStats && snakeStats.shown > 0, { timeout: 20000 });
      return phone;
    };
    const mainMenu = async (phone) => {
      await phone.waitFor('the main menu', (s) => s.menu && s.menu[2] === 1);
      await sleep(1500);  // the buttons have come in
    };
    const stored = (phone) => phone.page.evaluate(storedSettings);

    // A player past the language, the tutorial and today's lottery.
    let phone = await open();
    await sleep(1000);  // the first saves are written
    await phone.page.evaluate(async () => {
      FS.writeFile('/save/setting.ini', '[system]\nlanguage = 1\ntutorial = 1\n');
      FS.writeFile('/save/day_db.ini', `[system]\nday = ${new Date().getDate()}\n`);
      const stored = snakeStats.stored;
      Module.storeSavedData();
      while (snakeStats.stored === stored) await new Promise((r) => setTimeout(r, 20));
    });
    await phone.page.reload({ waitUntil: 'load' });
    await mainMenu(phone);

    // The options: music off, and the tab closed at once.
    await phone.tap(64, 426);
    await phone.waitFor('the options', (s) => s.menu && s.menu[7] === 1);
    await sleep(1500);
    await phone.tap(244, 126);
    await phone.waitFor('the music switched off', (s) => s.option_database && s.option_database[1] === 0);
    await phone.page.close();
    phone = await open();
    const closed = await stored(phone);
    check(key(closed, 'bgm') === 0, `the music switched off is kept when the tab is closed at once (bgm ${key(closed, 'bgm')})`);

    // The control console: joystick, and the page reloaded.
    await mainMenu(phone);
    await phone.tap(64, 426);
    await phone.waitFor('the options', (s) => s.menu && s.menu[7] === 1);
    await sleep(1500);
    await phone.tap(64, 306);
    await phone.waitFor('the control console', (s) => s.menu && s.menu[10] === 1);
    await sleep(1500);
    await phone.tap(300, 110);
    await phone.waitFor('joystick chosen', (s) => s.option_database && s.option_database[4] === 2);
    await phone.page.reload({ waitUntil: 'load' });
    await phone.page.waitForFunction(() => window.snakeStats && snakeStats.shown > 0, { timeout: 20000 });
    const reloaded = await stored(phone);
    check(key(reloaded, 'key') === 2, `joystick steering is kept when the page is reloaded (key ${key(reloaded, 'key')})`);

    // The main menu, the page hidden behind another tab: leaving the game from here marks the
    // swipe hint as seen, so that is in the storage while the page is out of sight.
    await mainMenu(phone);
    const page = phone.page;
    const saved = () => page.evaluate(() => FS.readFile('/save/setting.ini', { encoding: 'utf8' }));
    const before = { saved: await saved(), state: await phone.state(), shot: await phone.shot('quit-before-hidden') };
    const other = await context.newPage();
    await other.bringToFront();
    await sleep(300);
    const hidden = await stored(phone);
    check(key(hidden, 'guesture_tutorial') === 1 && key(hidden, '__main_character') === 0,
          `hidden on the main menu, what leaving the game stores is in the storage (guesture_tutorial ` +
          `${key(hidden, 'guesture_tutorial')}, __main_character ${key(hidden, '__main_character')})`);
    await page.bringToFront();
    await other.close();
    await phone.nextFrame();
    const after = { saved: await saved(), state: await phone.state(), shot: await phone.shot('quit-after-shown') };
    check(after.saved === before.saved, 'shown again, setting.ini is what it was before the page was hidden');
    let storedBack = await stored(phone);
    for (let i = 0; i < 40 && storedBack !== before.saved; i++) {
      await sleep(50);
      storedBack = await stored(phone);
    }
    check(storedBack === before.saved, 'and so is the storage');
    const drawn = await Promise.all([before, after].map((w) => phone.region(w.shot, 0, 0, 360, 600)));
    const same = (a, b) => Math.abs(a.r - b.r) + Math.abs(a.g - b.g) + Math.abs(a.b - b.b) < 1.5;
    check(same(drawn[0], drawn[1]) && after.state.guesture_tutorial === 0 && after.state.menu[2] === 1,
          `the main menu looks as it did, its swipe hint shown (${JSON.stringify(drawn)})`);
    // To the options and back: the main menu reads the hint's flag again, and shows the hint.
    await phone.tap(64, 426);
    await phone.waitFor('the options', (s) => s.menu && s.menu[7] === 1);
    await sleep(1500);
    await phone.tap(64, 426);
    const menu = await phone.waitFor('the main menu again', (s) => s.menu && s.menu[2] === 1 && s.m_flag === 0);
    await sleep(1000);
    const strip = (file) => phone.region(file, 180, 386, 180, 26);
    const hint = await strip(await phone.shot('quit-hint-after-options'));
    check(menu.guesture_tutorial === 0 && same(hint, await strip(before.shot)),
          `after the options the swipe hint is still shown (guesture_tutorial ${menu.guesture_tutorial}, ` +
          `its strip ${hint.r.toFixed(0)} ${hint.g.toFixed(0)} ${hint.b.toFixed(0)})`);

    // The next character swiped in, and the page sent to another address.
    const [sx, sy] = phone.css(355, 400), [ex] = phone.css(180, 400);
    await page.touchscreen.touchStart(sx, sy);
    await phone.nextFrame();
    for (let i = 1; i <= 5; i++) {
      await page.touchscreen.touchMove(sx + (ex - sx) * i / 5, sy);
      await phone.nextFrame();
    }
    await page.touchscreen.touchEnd();
    await phone.waitFor('the next character', (s) => s.__main_character === 1);
    await page.goto('about:blank');
    await page.close();
    phone = await open();
    const left = await stored(phone);
    check(key(left, '__main_character') === 1,
          `the character swiped in is kept when the page goes to another address (__main_character ${key(left, '__main_character')})`);
    for (const p of phones) check(p.errors.length === 0, `no page error (${p.errors.join(' | ')})`);
  } finally {
    await browser.close();
    server.kill();
  }
  finish();
}

main().catch((e) => { console.error(e); process.exit(1); });
