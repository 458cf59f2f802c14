// phone.js -- what the page's tests share: checks counted as they are printed, the page
// served on 127.0.0.1 only, Debian's chromium started as a phone's browser, and a phone's
// page, touched and looked at in the game's screen pixels.
const { spawn } = require('child_process');
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');

const SKIPPED = 77;
let failures = 0;
const check = (ok, what) => {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
  return ok;
};
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function serve(pageDir, servePy) {
  return new Promise((resolve, reject) => {
    const server = spawn('/usr/bin/python3', [servePy, pageDir, '0']);
    server.stdout.once('data', (line) => resolve({ server, url: line.toString().trim() }));
    server.once('error', reject);
  });
}

// Chromium headless (with `extra` switches), or the test skipped (exit 77) when it cannot
// start here.
async function launch(extra = []) {
  const root = process.getuid && process.getuid() === 0;
  try {
    return await puppeteer.launch({
      executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
      headless: true,
      // Headless WebGL through SwiftShader; chromium's sandbox cannot run as root.
      // Sound waits for a tap, as on a phone.
      args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
             '--autoplay-policy=user-gesture-required',
             ...(root ? ['--no-sandbox'] : []), ...extra],
    });
  } catch (e) {
    console.log(`skipped: chromium cannot start here (${e.message.split('\n')[0]})`);
    process.exit(SKIPPED);
  }
}

// Every check said: the exit status of the test.
function finish() {
  console.log(failures ? `${failures} checks failed` : 'every check passed');
  process.exit(failures ? 1 : 0);
}

// The screen's letterbox on a page of this size as the game computes it, in device pixels: a
// whole scale is taken up to three pixels short of it.
function letterbox(width, height, ratio) {
  const outW = Math.round(width * ratio), outH = Math.round(height * ratio);
  const whole = Math.min(Math.floor((outW + 3) / 360), Math.floor((outH + 3) / 640));
  const scale = whole >= 1 ? whole : Math.min(outW / 360, outH / 640);
  return { scale, x0: Math.floor((outW - 360 * scale) / 2), y0: Math.floor((outH - 640 * scale) / 2) };
}

// The phone's page, and where the screen lies on it. Screenshots go to `outDir`.
class Phone {
  constructor(page, width, height, ratio, outDir) {
    Object.assign(this, { page, width, height, ratio, outDir, errors: [] }, letterbox(width, height, ratio));
    page.on('pageerror', (e) => this.errors.push(e.message));
    page.on('console', (m) => { if (m.type() === 'error') this.errors.push(m.text()); });
  }
  css(x, y) { return [(this.x0 + x * this.scale) / this.ratio, (this.y0 + y * this.scale) / this.ratio]; }
  async state() { return this.page.evaluate(() => window.snakeState()); }
  async waitFor(what, test, ms = 15000) {
    const end = Date.now() + ms;
    let s;
    while (Date.now() < end) {
      s = await this.state().catch(() => null);
      if (s && test(s)) return s;
      await sleep(50);
    }
    check(false, `${what} (timed out)`);
    return s;
  }
  // Until the page has shown another frame, so that a slow machine (a frame of 50 ms or more)
  // still sees a press, each move and the release in frames of their own.
  async nextFrame(ms = 1000) {
    const shown = () => this.page.evaluate(() => snakeStats.shown);
    const before = await shown(), end = Date.now() + ms;
    while ((await shown()) === before && Date.now() < end) await sleep(5);
  }
  // A finger put down on (x, y) and held there until the page has shown a frame.
  async press(x, y) {
    const [cx, cy] = this.css(x, y);
    await this.page.touchscreen.touchStart(cx, cy);
    await this.nextFrame();
  }
  async lift() {
    await this.page.touchscreen.touchEnd();
    await sleep(120);
  }
  async tap(x, y) {
    await this.press(x, y);
    await this.lift();
  }
  // A finger drawn 60 screen pixels from (x, y) in a direction (0 down, 1 left, 2 right, 3 up).
  async swipe(direction, x = 180, y = 480) {
    const [dx, dy] = [[0, 1], [-1, 0], [1, 0], [0, -1]][direction];
    const [cx, cy] = this.css(x, y);
    const [ex, ey] = this.css(x + 60 * dx, y + 60 * dy);
    await this.page.touchscreen.touchStart(cx, cy);
    await this.nextFrame();
    for (let i = 1; i <= 4; i++) {
      await this.page.touchscreen.touchMove(cx + (ex - cx) * i / 4, cy + (ey - cy) * i / 4);
      await sleep(20);
    }
    await this.nextFrame();
    await this.page.touchscreen.touchEnd();
  }
  async shot(name) {
    const file = path.join(this.outDir, name + '.png');
    await this.page.screenshot({ path: file });
    return file;
  }
  // The lines of text on a box's card: runs of the screen's rows above its buttons that are
  // mostly the card's cream and have ink on them.
  async textLines(file) {
    const png = fs.readFileSync(file).toString('base64');
    return this.page.evaluate(async (png, { x0, y0, scale }) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + png;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width; c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      const d = g.getImageData(0, 0, img.width, img.height).data;
      const at = (x, y) => 4 * (Math.floor(y0 + (y + 0.5) * scale) * img.width + Math.floor(x0 + (x + 0.5) * scale));
      let lines = 0, inLine = false;
      for (let y = 180; y < 320; y++) {
        let cream = 0, ink = 0;
        for (let x = 40; x < 320; x++) {
          const i = at(x, y);
          if (d[i] > 230 && d[i + 1] > 220 && d[i + 2] > 190) cream++;
          else if (d[i] + d[i + 1] + d[i + 2] < 300) ink++;
        }
        const inked = cream > 140 && ink > 0;
        if (inked && !inLine) lines++;
        inLine = inked;
      }
      return lines;
    }, png, { x0: this.x0, y0: this.y0, scale: this.scale });
  }
  // The mean colour and the share of bright pixels of a region of the screen (screen pixels).
  async region(file, x, y, w, h) {
    const png = fs.readFileSync(file).toString('base64');
    const box = [this.x0 + x * this.scale, this.y0 + y * this.scale, w * this.scale, h * this.scale];
    return this.page.evaluate(async (png, box) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + png;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width; c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      const d = g.getImageData(...box.map(Math.round)).data;
      let r = 0, gr = 0, b = 0, bright = 0;
      for (let i = 0; i < d.length; i += 4) {
        r += d[i]; gr += d[i + 1]; b += d[i + 2];
        if (d[i] + d[i + 1] + d[i + 2] > 600) bright++;
      }
      const n = d.length / 4;
      return { r: r / n, g: gr / n, b: b / n, bright: bright / n };
    }, png, box);
  }
}

// The words of an element on the page not marked as their language's (Hangul outside
// lang="ko", kana and kanji outside lang="ja"), each drawn otherwise in the other's face.
async function unmarkedWords(page, selector) {
  return page.evaluate((selector) => {
    const root = document.querySelector(selector);
    if (!root) return [`no ${selector}`];
    const wrong = [], walk = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
    for (let t = walk.nextNode(); t; t = walk.nextNode()) {
      const lang = t.parentElement.closest('[lang]').lang;
      if ((/[\uac00-\ud7af]/.test(t.data) && lang !== 'ko') || (/[\u3040-\u30ff\u4e00-\u9fff]/.test(t.data) && lang !== 'ja'))
        wrong.push(`${t.data.trim()} (${lang})`);
    }
    return wrong;
  }, selector);
}

// Whether the frame stands still: no frame shown for `ms` (a box waits for its answer).
async function frameWaits(phone, ms = 600) {
  const shown = () => phone.page.evaluate(() => snakeStats.shown);
  const before = await shown();
  await sleep(ms);
  return (await shown()) === before;
}

// Where a box's buttons are, in screen pixels: the card is centred on the screen and its row
// of buttons lies some 30 pixels below the middle whatever the one-line text's height.
const boxButtonY = 340;

// A card drawn over the dimmed screen, lighter than the screen's corner.
async function boxShown(phone, name) {
  const file = await phone.shot(name);
  const card = await phone.region(file, 60, 290, 240, 40);
  const corner = await phone.region(file, 0, 560, 60, 60);
  return card.r + card.g + card.b > corner.r + corner.g + corner.b + 150;
}

module.exports = { check, sleep, serve, launch, finish, Phone, letterbox, frameWaits, boxButtonY, boxShown, unmarkedWords };
