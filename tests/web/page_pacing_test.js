// page_pacing_test.js -- on a steady 60 Hz display the page runs one game frame for each
// animation frame: none held (the picture standing still) and none run twice, where the
// browser's frames come a frame apart, however late in its frame the page's callback starts.
//
// usage: node page_pacing_test.js PAGE_DIR SERVE_PY OUT_DIR
// Exit 77 (skipped) when chromium cannot start here.
const { check, serve, launch, finish } = require('./phone');

const [pageDir, servePy] = process.argv.slice(2);

// The next `count` passes of the page's loop: the time from the animation frame before, and
// the game frames it ran (the game's frame counter, which runs on the language screen). The
// first is held up five frames, and the passes after it start late in their animation
// frames, as behind other work on a busy page, by 6 ms and 1 ms by turns: a clock that took
// the time at a pass's start would run none and two by turns. (The page's loop asks for its
// next frame after this, so the wait asked for here runs before it.)
function passes(count) {
  const busy = (ms) => {
    for (const until = performance.now() + ms; performance.now() < until;);
  };
  return new Promise((done) => {
    const out = [];
    const counted = Module.postMainLoop;
    let last = null;
    Module.postMainLoop = () => {
      counted();
      if (last === null) busy(5000 / 60);
      const late = out.length % 2 ? 1 : 6;
      requestAnimationFrame(() => busy(late));
      const now = { at: document.timeline.currentTime, timer: snakeState().timer };
      if (last) out.push({ interval: now.at - last.at, frames: now.timer - last.timer });
      last = now;
      if (out.length < count) return;
      Module.postMainLoop = counted;
      done(out);
    };
  });
}

(async () => {
  const { server, url } = await serve(pageDir, servePy);
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    await page.goto(url + 'index.html');
    const started = await page.waitForFunction(() => window.snakeStats && snakeStats.shown > 60,
                                               { timeout: 30000 }).then(() => true, () => false);
    if (check(started, 'the page runs the game')) {
      // Five seconds; on a busy machine some animation frames come two or three frames apart
      // (and run two or three game frames), the others are the steady display.
      const all = await page.evaluate(passes, 300);
      const steady = all.filter((p) => p.interval > 16.3 && p.interval < 17.1);
      const off = steady.filter((p) => p.frames !== 1);
      check(steady.length >= 60 && off.length <= 2,
            `of ${steady.length} animation frames a frame after the one before, ${off.length} ran ` +
            `other than one game frame (${off.map((p) => p.frames).join(' ')})`);
    }
  } finally {
    await browser.close();
    server.kill();
  }
  finish();
})();
