// page_test.js -- the page in Debian's chromium, as a player on a phone meets it: served on
// 127.0.0.1 only, driven by puppeteer-core with emulated touch. Taps through the language
// screen, the tutorial and the daily lottery to the main menu (black bars, as black as the page
// around them) and into a round steered by swipes, whose sounds reach the page below full
// scale, and no frame on the way waits for the GPU; the browser's own keys stay the browser's;
// a message box waits in the canvas, sharp also when the phone turns; the maker's page opens
// without reaching back into the game's tab; the back gesture pauses the round, and so do the
// page hidden (silent meanwhile) and shown again, its music going on, and the phone turned on
// its side (a page made wide whose screen does not turn plays on); a reload keeps
// the language and the high score and is served by the service worker; a second tab waits,
// saying why, until the first is closed, then plays on with the saves (the first reloaded in
// front meanwhile keeps the game); the data reset's question is answered no by a tap and yes
// by the Enter key. A second phone left alone on the main menu meanwhile meets the idle
// message and closes it with a tap. Screenshots (kept in OUT_DIR) are checked by region.
//
// usage: node page_test.js PAGE_DIR SERVE_PY OUT_DIR
// Exit 77 (skipped) when chromium cannot start here.
const fs = require('fs');
const path = require('path');
const { check, sleep, serve, launch, finish, Phone, letterbox, frameWaits, boxButtonY, boxShown, unmarkedWords } = require('./phone');

const [pageDir, servePy, outDir] = process.argv.slice(2);

// What the game hands the browser to play: SDL fills one buffer of the page's sound at a
// time, and the tap keeps the loudest sample of them all, and apart from them those of the
// buffers filled while the page is hidden and since it was last shown, with the number of
// samples that were not silent.
function installSoundTap() {
  const none = () => ({ buffers: 0, loudest: 0, sounding: 0, rate: 0 });
  window.soundTap = { buffers: 0, loudest: 0, hidden: none(), shown: none() };
  document.addEventListener('visibilitychange', () => {
    soundTap[document.hidden ? 'hidden' : 'shown'] = none();
  });
  const make = BaseAudioContext.prototype.createScriptProcessor;
  const handler = Object.getOwnPropertyDescriptor(ScriptProcessorNode.prototype, 'onaudioprocess');
  BaseAudioContext.prototype.createScriptProcessor = function (...args) {
    const node = make.apply(this, args);
    Object.defineProperty(node, 'onaudioprocess', {
      get: () => handler.get.call(node),
      set: (fill) => handler.set.call(node, (e) => {
        fill(e);
        const now = document.hidden ? soundTap.hidden : soundTap.shown;
        soundTap.buffers++;
        now.buffers++;
        now.rate = e.outputBuffer.sampleRate;
        for (let c = 0; c < e.outputBuffer.numberOfChannels; c++)
          for (const s of e.outputBuffer.getChannelData(c)) {
            soundTap.loudest = Math.max(soundTap.loudest, Math.abs(s));
            now.loudest = Math.max(now.loudest, Math.abs(s));
            if (c === 0 && s !== 0) now.sounding++;
          }
      }),
    });
    return node;
  };
}

// How often the page asks the browser whether a framebuffer is complete: each time is a
// round trip that waits for the GPU to draw everything asked before it.
function countFramebufferChecks() {
  window.framebufferChecks = 0;
  for (const kind of [WebGLRenderingContext, window.WebGL2RenderingContext].filter(Boolean)) {
    const ask = kind.prototype.checkFramebufferStatus;
    kind.prototype.checkFramebufferStatus = function (target) {
      framebufferChecks++;
      return ask.call(this, target);
    };
  }
}

// Every key the page is sent, and whether the page kept the browser from acting on it (the
// game took it): watched before the page's own listeners, read once the key has gone by.
function watchKeys() {
  window.keysSeen = {};
  window.addEventListener('keydown', (e) => {
    setTimeout(() => { keysSeen[e.code] = e.defaultPrevented ? 'the game' : 'the browser'; });
  }, true);
}

async function open(browser, width, height, ratio, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: ratio, isMobile: true, hasTouch: true });
  await page.evaluateOnNewDocument(installSoundTap);
  await page.evaluateOnNewDocument(countFramebufferChecks);
  await page.evaluateOnNewDocument(watchKeys);
  const phone = new Phone(page, width, height, ratio, outDir);
  // The bytes the first load takes from the network, compressed as they travel.
  const network = await page.createCDPSession();
  await network.send('Network.enable');
  phone.transferred = 0;
  network.on('Network.loadingFinished', (e) => { phone.transferred += e.encodedDataLength; });
  const started = Date.now();
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.snakeStats && snakeStats.shown > 0, { timeout: 20000 });
  phone.firstFrameMs = Date.now() - started;
  return phone;
}

// The frames a second shown over two seconds; none of them waits for the GPU.
async function framesPerSecond(phone, where) {
  const count = () => phone.page.evaluate(() => [snakeStats.shown, framebufferChecks]);
  const [shown, asked] = await count();
  await sleep(2000);
  const [shownAfter, askedAfter] = await count();
  check(shownAfter > shown && askedAfter === asked,
        `${where}: no frame waits for the GPU to answer for a framebuffer (${askedAfter - asked} in ${shownAfter - shown} frames)`);
  return (shownAfter - shown) / 2;
}

// From a first visit to the main menu: language, the three tutorial pages, the lottery.
async function firstStart(phone, name, korean) {
  await phone.waitFor('the language screen', (s) => s.menu[0] === 1);
  await sleep(1500);  // the bars have risen
  const file = await phone.shot(`${name}-language`);
  const bars = await phone.region(file, 40, 45, 280, 20);
  check(bars.bright > 0.5, `${name}: the language bars are drawn where they belong`);
  // The bars beside (or above) the screen are black, as the page around them, its colour for
  // the phone's toolbars and the installed app's splash screen are: no seam between them.
  const bar = phone.x0 > 4 ? await phone.region(file, -phone.x0 / phone.scale, 300, phone.x0 / phone.scale, 40)
                           : await phone.region(file, 0, -phone.y0 / phone.scale, 360, phone.y0 / phone.scale);
  const colours = await phone.page.evaluate(async () => {
    const manifest = await (await fetch('manifest.webmanifest')).json();
    return [getComputedStyle(document.body).backgroundColor, document.querySelector('meta[name=theme-color]').content,
            manifest.background_color, manifest.theme_color];
  });
  const black = (c) => /^#0{3}(0{3})?$|^rgb\(0, 0, 0\)$/.test(c);
  check(bar.r + bar.g + bar.b < 3 && colours.every(black),
        `${name}: the bars and the page around them are black (${[Math.round(bar.r + bar.g + bar.b), ...colours]})`);
  // Headless chromium lets sound start without a tap; a phone does not. The sound is held as
  // a phone holds it, and the first tap must set it going.
  const audioBefore = await phone.page.evaluate(async () => {
    const audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio) await audio.suspend();
    return audio && audio.state;
  });
  await phone.tap(180, korean ? 95 : 135);
  const s = await phone.waitFor(`${name}: the tutorial after the language`, (s) => s.menu[1] === 1);
  check(s && s.language_tmp === (korean ? 1 : 2), `${name}: the language chosen is stored`);
  const said = await phone.page.evaluate(() => [document.documentElement.lang, document.title]);
  check(said.join() === (korean ? 'ko,설원 스네이크' : 'ja,雪原スネーク'), `${name}: the page says the language chosen (${said})`);
  const audioAfter = await phone.page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
  check(audioBefore === 'suspended' && audioAfter === 'running', `${name}: sound starts at the first tap (${audioBefore} -> ${audioAfter})`);
  await sleep(600);
  const tutorial = await phone.shot(`${name}-tutorial`);
  const page = await phone.region(tutorial, 0, 0, 360, 640);
  check(page.r + page.g + page.b > 60, `${name}: the tutorial page is drawn`);
  for (let part = 1; part <= 3; part++) {
    await phone.tap(180, 320);
    await phone.waitFor(`${name}: tutorial page ${part}`, (s) => s.show_part >= part || s.menu[1] === 0);
    await sleep(400);
  }
  await phone.waitFor(`${name}: the lottery after the tutorial`, (s) => s.menu[15] === 1 || s.menu[2] === 1);
  for (let i = 0; i < 40 && (await phone.state()).menu[2] !== 1; i++) {
    await phone.tap(180, 400);
    await sleep(400);
  }
  await phone.waitFor(`${name}: the main menu`, (s) => s.menu[2] === 1);
  await sleep(1200);  // its buttons are at rest
  await phone.shot(`${name}-menu`);
}

// The direction from the head towards the item, never straight back into the body.
function towardsItem(s) {
  const head = s.character_database[1], item = s.item_box;
  const [hx, hy, ix, iy] = [head[1], head[2], item[1], item[2]];
  const opposite = [3, 2, 1, 0][s.master_direction];
  const wanted = [];
  if (ix > hx) wanted.push(2); else if (ix < hx) wanted.push(1);
  if (iy > hy) wanted.push(0); else if (iy < hy) wanted.push(3);
  const choice = wanted.find((d) => d !== opposite);
  if (choice !== undefined) return choice;
  return hx < 10 ? 2 : 1;  // the item lies behind: turn aside first
}

// On a desktop browser the browser's own keys stay the browser's (reload, back, zoom, find, the
// address bar, the developer's tools): the game keeps its arrows and Tab.
const keys = [
  { key: 'F5', code: 'F5', keyCode: 116 }, { key: 'r', code: 'KeyR', keyCode: 82, ctrl: true },
  { key: 'ArrowLeft', code: 'ArrowLeft', keyCode: 37, alt: true }, { key: '=', code: 'Equal', keyCode: 187, ctrl: true },
  { key: '-', code: 'Minus', keyCode: 189, ctrl: true }, { key: 'l', code: 'KeyL', keyCode: 76, ctrl: true },
  { key: 'f', code: 'KeyF', keyCode: 70, ctrl: true }, { key: 'F12', code: 'F12', keyCode: 123 },
  { key: 'ArrowDown', code: 'ArrowDown', keyCode: 40, game: true }, { key: 'Tab', code: 'Tab', keyCode: 9, game: true },
];
async function browserKeys(phone) {
  const input = await phone.page.createCDPSession();
  for (const k of keys) {
    const modifiers = (k.alt ? 1 : 0) | (k.ctrl ? 2 : 0);
    for (const type of ['rawKeyDown', 'keyUp'])
      await input.send('Input.dispatchKeyEvent', { type, key: k.key, code: k.code, windowsVirtualKeyCode: k.keyCode, modifiers });
  }
  await sleep(200);
  const seen = await phone.page.evaluate(() => keysSeen);
  const wrong = keys.filter((k) => seen[k.code] !== (k.game ? 'the game' : 'the browser'));
  check(wrong.length === 0, `the browser's own keys are the browser's, the arrows and Tab the game's ` +
        `(${wrong.map((k) => `${k.ctrl ? 'Ctrl+' : ''}${k.alt ? 'Alt+' : ''}${k.key}: ${seen[k.code] || 'not seen'}`).join(', ') || 'all'})`);
  const s = await phone.state();
  check(s.menu[2] === 1, 'the main menu is still there after the keys');
}

// A message box (the achievements, from the trophy): drawn in the canvas over the frame that
// opened it, which waits for the answer while the page goes on; the back gesture closes it.
async function messageBox(phone) {
  const shown = () => phone.page.evaluate(() => snakeStats.shown);
  await phone.tap(335, 17);
  await sleep(600);
  const opened = await shown();
  await sleep(600);
  check(await shown() === opened, 'the frame waits while the box is open');
  const file = await phone.shot('korean-box');
  const card = await phone.region(file, 60, 280, 240, 80);
  const corner = await phone.region(file, 0, 560, 60, 60);
  check(card.r + card.g + card.b > corner.r + corner.g + corner.b + 150, 'the box lies on the dimmed screen');
  // The phone turned and back while the box is up: the canvas follows in the device's pixels,
  // as at every frame, instead of SDL's own size in the page's pixels (a blurred box).
  const turns = [];
  for (const [width, height] of [[phone.height, phone.width], [phone.width, phone.height]]) {
    await phone.page.setViewport({ width, height, deviceScaleFactor: phone.ratio, isMobile: true, hasTouch: true });
    // The box's own loop takes the new size at its next pass, later on a busy machine.
    const sizes = () => phone.page.evaluate(() => [Module.canvas.width, Math.round(innerWidth * devicePixelRatio)]);
    let seen = await sizes();
    for (let waited = 0; seen[0] !== seen[1] && waited < 4000; waited += 100) {
      await sleep(100);
      seen = await sizes();
    }
    turns.push(seen);
  }
  check(turns.every(([buffer, device]) => buffer === device),
        `turned with the box up, the canvas follows in the device's pixels (${JSON.stringify(turns)})`);
  await phone.page.goBack();
  await sleep(600);
  check(await shown() > opened, 'the back gesture closes the box and the frames go on');
  const s = await phone.state();
  check(s.menu[2] === 1, 'the main menu is still there');
}

// The maker's picture opens the maker's page in a tab of its own, which cannot reach back
// into the game's tab (no opener); the back gesture returns to the main menu.
async function makerPage(phone, browser) {
  await sleep(1200);  // the main menu's buttons are at rest
  await phone.tap(60, 366);
  await phone.waitFor('the maker screen', (s) => s.menu[5] === 1);
  await sleep(1500);  // the picture has slid in
  const opened = new Promise((resolve) => browser.once('targetcreated', resolve));
  // The tab opens while the finger is down and comes to the front. The game's tab behind it
  // answers no touch: lifted there, the finger would wait out the browser's three-minute
  // protocol timeout. It lifts once the game's tab is in front again.
  await phone.press(180, 320);
  const target = await Promise.race([opened, sleep(5000).then(() => null)]);
  const tab = target && (await target.page());
  const opener = tab ? await tab.evaluate(() => window.opener !== null).catch(() => 'unknown') : 'no tab';
  check(opener === false, `the maker's page opens in a tab of its own without the game's tab as its opener (${opener})`);
  if (tab) await tab.close();
  await phone.page.bringToFront();
  await phone.lift();
  await phone.page.goBack();
  await phone.waitFor('the main menu after the maker screen', (s) => s.menu[2] === 1);
  await sleep(1200);  // its buttons are at rest again
}

// The data reset of the system console, asked before it is done: no (a tap on its button)
// keeps everything, yes (the Enter key) wipes the saves and starts the game again from the
// language screen, also after a reload.
async function dataReset(phone, best) {
  const askReset = async () => {
    await phone.tap(60, 366);  // the system console
    await phone.waitFor('the system console', (s) => s.menu[11] === 1);
    await phone.waitFor('its reset row in place', (s) => s.anime_cnt > 2);
    await phone.tap(300, 110);  // its button
    await phone.waitFor('the reset chosen', (s) => s.option_database[12] === 1);
    await phone.page.goBack();  // leaving the console asks
    await sleep(600);
    check(await frameWaits(phone), 'the frame waits for the answer to the reset question');
  };
  await phone.tap(60, 426);  // the options
  await phone.waitFor('the options', (s) => s.menu[7] === 1);
  await sleep(1200);  // their rows are at rest
  await askReset();
  check(await boxShown(phone, 'korean-question'), 'the question lies on the dimmed screen');
  await phone.tap(245, boxButtonY);  // no
  await sleep(600);
  check(!(await frameWaits(phone, 300)), 'a tap on no closes the question and the frames go on');
  let s = await phone.waitFor('the options after no', (t) => t.menu[7] === 1);
  check(s && s.language_tmp === 1 && s.h_score === best, 'no keeps the language and the high score');

  await sleep(1200);
  await askReset();
  await phone.page.keyboard.press('Enter');  // yes, the button lit first
  s = await phone.waitFor('the language screen after yes', (t) => t.menu[0] === 1, 8000);
  check(s && s.h_score === 0, 'yes wipes the high score and starts again from the language screen');
  await sleep(800);  // the wiped saves reach IndexedDB
  await phone.page.reload({ waitUntil: 'load' });
  await phone.page.waitForFunction(() => window.snakeStats && snakeStats.shown > 0, { timeout: 20000 });
  s = await phone.waitFor('the language screen after a reload', (t) => t.menu[0] === 1);
  check(s && s.menu[0] === 1 && s.h_score === 0, 'the reset is kept after a reload');
}

// A phone 411 points wide at 2.625 pixels a point makes a canvas of 1079 pixels on its 1080:
// the screen still fills it at scale 3 (only a pixel of its edge cut), not at scale 2 between
// black bars of 179 pixels.
async function aPixelShortOfScale3(phone) {
  const turn = (width, height) => phone.page.setViewport({ width, height, deviceScaleFactor: phone.ratio,
                                                           isMobile: true, hasTouch: true });
  await turn(411, 731);
  Object.assign(phone, letterbox(411, 731, phone.ratio));
  await sleep(500);
  const file = await phone.shot('pixel-short');
  const edge = await phone.region(file, 2, 0, 40, 640);
  check(phone.scale === 3 && edge.r + edge.g + edge.b > 15,
        `a canvas of 1079 pixels shows the screen at scale 3 to its edge (${Math.round(edge.r + edge.g + edge.b)})`);
  await turn(phone.width, phone.height);
  Object.assign(phone, letterbox(phone.width, phone.height, phone.ratio));
  await sleep(500);
}

// With no round saved yet, the replay button says so in a box, its one sentence on one line in
// either language (the Japanese one left its last character alone on a second line).
async function noReplayYet(phone, name) {
  await phone.tap(40, 248);
  await sleep(800);
  const lines = await phone.textLines(await phone.shot(`${name}-no-replay`));
  await phone.tap(180, boxButtonY);
  await sleep(600);
  const s = await phone.state();
  check(lines === 1 && s.menu[2] === 1,
        `${name}: the box saying there is no replay yet holds its sentence on one line (${lines}), OK closes it`);
}

// 1800 frames without a touch (30 seconds, spent while the other phone plays) bring the idle
// message up, over the frame that waits for it; a tap on its button closes it and the idle
// count starts again.
async function idleMessage(phone, name) {
  await phone.waitFor(`${name}: the idle count run down`, (s) => s.wake_up < 60, 40000);
  let waits = false;
  for (let i = 0; i < 12 && !waits; i++) waits = await frameWaits(phone, 500);
  check(waits, `${name}: the frame waits under the idle message`);
  check(await boxShown(phone, `${name}-idle`), `${name}: the idle message lies on the dimmed screen`);
  await phone.tap(180, boxButtonY);
  await sleep(600);
  check(!(await frameWaits(phone, 300)), `${name}: a tap on OK closes the idle message and the frames go on`);
  const s = await phone.state();
  check(s.menu[2] === 1 && s.wake_up > 1700, `${name}: the main menu again, its idle count started again (${s.wake_up})`);
}

// The direction with the most cells ahead before a wall, never straight back.
function towardsRoom(s) {
  const [x, y] = [s.character_database[1][1], s.character_database[1][2]];
  const room = [10 - y, x - 1, 10 - x, y - 1];  // down, left, right, up
  const opposite = [3, 2, 1, 0][s.master_direction];
  return [0, 1, 2, 3].filter((d) => d !== opposite).reduce((a, b) => (room[b] > room[a] ? b : a));
}

async function playRound(phone) {
  await phone.tap(20, 120);  // the standard game
  await phone.waitFor('the difficulty screen', (s) => s.menu[4] === 1);
  await sleep(1200);
  await phone.tap(180, 300);  // level 3
  await phone.waitFor('a live round', (s) => s.menu[3] === 1 && s.background_process === 0);
  // The play screen draws all of the round during its countdown.
  console.log(`in a round: ${await framesPerSecond(phone, 'in a round')} frames a second`);
  const start = await phone.waitFor('the countdown over', (s) => s.game_count_down === 0, 8000);
  const roundShot = await phone.shot('korean-round');
  const board = await phone.region(roundShot, 20, 20, 320, 320);
  check(board.r + board.g + board.b > 60, 'the board is drawn in the round');
  check(start && start.tail_long >= 1, 'the snake is on the board');

  // Steered to the items by swipes until the score is up.
  let s = start, steered = 0;
  for (let i = 0; i < 200 && s.n_score < 1 && s.menu[3] === 1 && !s.game_over; i++) {
    const want = towardsItem(s);
    if (want !== s.master_direction) {
      await phone.swipe(want);
      const after = await phone.waitFor('the swipe taken', (t) => t.master_direction === want || t.game_over, 2000);
      if (after && after.master_direction === want) steered++;
    }
    await sleep(40);
    s = await phone.state();
  }
  check(steered > 0, `swipes steer the snake (${steered} turns)`);
  check(s.n_score > 0, `an item eaten, score ${s.n_score}`);
  // Off towards the most room, so that the round still runs when the back gesture comes.
  await phone.swipe(towardsRoom(s));
  await phone.shot('korean-playing');

  // The back gesture pauses the round.
  await phone.page.goBack();
  const paused = await phone.waitFor('the round paused by the back gesture', (t) => t.pause === 1, 3000);
  await sleep(500);
  const pausedShot = await phone.shot('korean-paused');
  const rows = await phone.region(pausedShot, 110, 90, 200, 130);
  const boardNow = await phone.region(pausedShot, 20, 250, 320, 90);
  check(paused && paused.pause === 1 && rows.r + rows.g + rows.b > boardNow.r + boardNow.g + boardNow.b,
        'the pause menu lies over the darkened board');
  const inHistory = await phone.page.evaluate(() => history.state && history.state.snake);
  check(inHistory === 'playing' || inHistory === undefined || inHistory === null, 'the page is still the game after going back');

  // Resume, then run into the wall: the round ends and the high score is stored.
  await phone.tap(180, 160);
  await phone.waitFor('the round resumed', (t) => t.pause === 0, 3000);

  // Another tab in front: the hidden page runs no frame and plays no sound (the browser goes
  // on asking for it), and shown again the round is paused and the music plays on.
  const playing = await phone.page.evaluate(() => soundTap.shown);
  check(playing.loudest > 0.01, `the round's music plays before the page is hidden (loudest ${playing.loudest.toFixed(3)})`);
  const other = await phone.page.browserContext().newPage();
  await other.bringToFront();
  await sleep(300);
  const hiddenAt = await phone.page.evaluate(() => snakeStats.shown);
  await sleep(1000);
  check(await phone.page.evaluate(() => snakeStats.shown) === hiddenAt, 'a hidden page runs no frame');
  // Its sound is suspended: the browser asks for no more of it (a buffer asked for as the page
  // hides may still come, silent after the 2 ms the limiter at the end of the mix holds back).
  const [unheard, hiddenSound] = await phone.page.evaluate(() => [soundTap.hidden, Module.SDL2.audioContext.state]);
  check(hiddenSound === 'suspended' && unheard.buffers <= 1 && unheard.sounding <= Math.ceil(unheard.rate * 0.002) + 1,
        `a hidden page's sound is suspended (${hiddenSound}, ${unheard.buffers} buffers asked for in a second, ` +
        `${(unheard.sounding / Math.max(1, unheard.rate) * 1000).toFixed(1)} ms not silent)`);
  await other.close();
  await phone.page.bringToFront();
  await phone.waitFor('the round paused when the page is shown again', (t) => t.pause === 1, 3000);
  // The pause's own short sound is over by then: what plays is the music, resumed.
  await sleep(600);
  await phone.page.evaluate(() => { soundTap.shown = { buffers: 0, loudest: 0 }; });
  await sleep(400);
  const heard = await phone.page.evaluate(() => soundTap.shown);
  check(heard.loudest > 0.01, `shown again, the music plays on (loudest ${heard.loudest.toFixed(3)})`);
  await sleep(500);
  await phone.tap(180, 160);
  await phone.waitFor('the round resumed again', (t) => t.pause === 0, 3000);
  await turnedOnItsSide(phone);
  s = await phone.state();
  const wall = s.character_database[1][1] <= 5 ? 1 : 2;
  for (let i = 0; i < 100 && !s.game_over && s.menu[3] === 1; i++) {
    if (s.master_direction !== wall && [3, 2, 1, 0][s.master_direction] !== wall) await phone.swipe(wall);
    else if (s.master_direction !== wall) await phone.swipe(0);
    await sleep(150);
    s = await phone.state();
  }
  check(s.game_over === 1, 'the round ends at the wall');
  const best = s.h_score;
  check(best > 0, `the high score is ${best}`);
  await sleep(800);  // the save reaches IndexedDB
  return best;
}

// The phone turned on its side pauses the round being steered, which would run on unsteered
// while the player turns the phone back; a page made wide whose screen does not turn (a
// desktop's window) plays on. The round runs again at the end.
async function turnedOnItsSide(phone) {
  const turn = (landscape, wide) => phone.page.setViewport({
    width: wide ? phone.height : phone.width, height: wide ? phone.width : phone.height,
    deviceScaleFactor: phone.ratio, isMobile: true, hasTouch: true, isLandscape: landscape });
  // The turn last: the tap that resumes it also steers (up), which may end the round.
  for (const c of [{ what: 'a page made wide, its screen not turned', landscape: false, pause: 0 },
                   { what: 'the phone turned on its side', landscape: true, pause: 1 }]) {
    await phone.swipe(towardsRoom(await phone.state()));
    await turn(c.landscape, true);
    await sleep(300);
    const s = await phone.state();
    await turn(false, false);
    check(s.pause === c.pause && !s.game_over, `${c.what}: the round ${c.pause ? 'pauses' : 'plays on'} (pause ${s.pause})`);
    if (s.pause) {
      await sleep(500);
      await phone.tap(180, 160);
      await phone.waitFor('the round resumed after the turn', (t) => t.pause === 0, 3000);
    }
  }
}

// A second tab on the same saves says, in both languages, that the game is open in another
// tab and starts nothing, so that neither writes over the other's saves; once the first tab
// is closed it starts with them. The second tab, which the game now runs in.
async function secondTab(first, url, best) {
  const page = await first.page.browserContext().newPage();
  await page.setViewport({ width: first.width, height: first.height, deviceScaleFactor: first.ratio,
                           isMobile: true, hasTouch: true });
  const second = new Phone(page, first.width, first.height, first.ratio, outDir);
  await page.goto(url + 'index.html', { waitUntil: 'load' });
  const noted = await page.waitForSelector('#elsewhere', { timeout: 20000 }).catch(() => null);
  await sleep(1500);
  const note = noted ? await page.evaluate((e) => e.innerText, noted) : '';
  check(note.includes('다른 탭') && note.includes('別のタブ'), `a second tab says the game is open in another tab ("${note}")`);
  const unmarked = await unmarkedWords(page, '#elsewhere');
  check(unmarked.length === 0, `its Korean and its Japanese lines are each marked as their language's (${unmarked.join(' | ')})`);
  check(await page.evaluate(() => snakeStats.shown) === 0, 'a second tab runs no frame');
  await page.screenshot({ path: path.join(outDir, 'second-tab.png') });
  check(first.errors.length === 0, `no page error in the first tab (${first.errors.join(' | ')})`);
  // The first tab in front again and reloaded keeps the game: the second, out of sight, does
  // not take it meanwhile.
  await first.page.bringToFront();
  await first.page.reload({ waitUntil: 'load' });
  const kept = await first.page.waitForFunction(() => window.snakeStats && snakeStats.shown > 0, { timeout: 20000 })
    .then(() => true, () => false);
  check(kept && (await first.page.$('#elsewhere')) === null && (await page.$('#elsewhere')) !== null,
        'the first tab reloaded in front keeps the game, the second waits on');
  await page.bringToFront();
  await first.page.close();
  await page.waitForFunction(() => window.snakeStats && snakeStats.shown > 0, { timeout: 20000 }).catch(() => {});
  const s = await second.waitFor('the main menu in the second tab once the first is closed', (st) => st.menu[2] === 1);
  check(s && s.h_score === best, `the second tab starts with the saves (high score ${s && s.h_score})`);
  check(await page.$('#elsewhere') === null, 'the note is gone once the second tab starts');
  return second;
}

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  const browser = await launch();
  const { server, url } = await serve(pageDir, servePy);
  try {
    // A phone of 412 x 915 points in Japanese, as far as the main menu, where it is left
    // untouched while the other phone plays, until its idle message comes.
    const tall = await open(browser, 412, 915, 2.625, url + 'index.html');
    await firstStart(tall, 'japanese', false);
    await aPixelShortOfScale3(tall);
    await noReplayYet(tall, 'japanese');

    // A phone of 360 x 640 points in Korean: the whole way, then a reload.
    let phone = await open(browser, 360, 640, 2.625, url + 'index.html');
    console.log(`first frame ${phone.firstFrameMs} ms after the page was asked for`);
    check(phone.transferred <= 6e6, `the first load takes ${(phone.transferred / 1e6).toFixed(2)} MB (at most 6)`);
    await firstStart(phone, 'korean', true);
    console.log(`main menu: ${await framesPerSecond(phone, 'main menu')} frames a second`);
    await browserKeys(phone);
    await messageBox(phone);
    await makerPage(phone, browser);
    const best = await playRound(phone);
    // The round's sounds reach the page, every sample below full scale: the limiter at the end
    // of the mix keeps them under 0.98 however many play at once.
    const sound = await phone.page.evaluate(() => soundTap);
    check(sound.buffers > 0 && sound.loudest > 0.01, `the game's sound reaches the page (${sound.buffers} buffers)`);
    check(sound.loudest <= 0.98 + 1e-6, `no sample the page plays reaches full scale (loudest ${sound.loudest.toFixed(3)})`);
    await phone.page.reload({ waitUntil: 'load' });
    await phone.page.waitForFunction(() => window.snakeStats && snakeStats.shown > 0, { timeout: 20000 });
    const again = await phone.waitFor('the main menu after the reload', (s) => s.menu[2] === 1);
    check(again && again.language_tmp === 1, 'the reload keeps the language');
    check(again && again.h_score === best, `the reload keeps the high score (${again && again.h_score})`);
    const controlled = await phone.page.evaluate(() => navigator.serviceWorker.controller !== null);
    check(controlled, 'the service worker controls the page after the reload');
    // And without a network: the game starts from what the service worker kept.
    await phone.page.setOfflineMode(true);
    await phone.page.reload({ waitUntil: 'load' });
    await phone.page.waitForFunction(() => window.snakeStats && snakeStats.shown > 0, { timeout: 20000 });
    const offline = await phone.waitFor('the main menu offline', (s) => s.menu[2] === 1);
    check(offline && offline.h_score === best, 'the game starts offline with its saves');
    await phone.page.setOfflineMode(false);
    phone = await secondTab(phone, url, best);
    await sleep(1200);  // the main menu's buttons are at rest
    await dataReset(phone, best);
    check(phone.errors.length === 0, `no page error (${phone.errors.join(' | ')})`);

    await idleMessage(tall, 'japanese');
    check(tall.errors.length === 0, `no page error (${tall.errors.join(' | ')})`);
    // The back gesture on the main menu leaves the game: back to the page before it.
    await tall.page.goBack();
    let left = false;
    for (let i = 0; i < 100 && !left; i++, await sleep(50)) left = !tall.page.url().startsWith(url);
    check(left, `the back gesture on the main menu leaves the game (now at ${tall.page.url()})`);
  } finally {
    await browser.close();
    server.kill();
  }
  finish();
}

main().catch((e) => { console.error(e); process.exit(1); });
