// page.js -- what the game needs from the page around it, run before the game starts:
// its saved data on IndexedDB for one tab at a time, the back gesture as the back key,
// leaving the game by going back in the browser's history (or saying that it has ended), and
// figures the page's tests read.
Module.arguments = ['--data-dir', '/save', '--assets', '/assets'];
Module.canvas = document.getElementById('canvas');
Module.print = (text) => console.log(text);
Module.printErr = (text) => console.error(text);

// SDL's renderer asks the browser whether its off-screen picture of the screen can be drawn
// into every time it draws into it again, at least once a frame. The browser answers only
// once its GPU has drawn everything asked of it before, and the page spent most of each
// frame waiting for that. SDL attaches nothing but colour textures, and a framebuffer found
// complete with a texture stays so: asked once for each pair, answered from memory after.
function askFramebuffersOnce(canvas) {
  const getContext = canvas.getContext.bind(canvas);
  canvas.getContext = (type, attributes) => {
    const gl = getContext(type, attributes);
    if (gl && type.startsWith('webgl') && !gl.completeFramebuffers) rememberCompleteFramebuffers(gl);
    return gl;
  };
}
function rememberCompleteFramebuffers(gl) {
  gl.completeFramebuffers = new WeakMap();  // a framebuffer -> the texture it was complete with
  const attached = new WeakMap();  // a framebuffer -> its colour texture
  let bound = null;
  const [bind, attach, check] = [gl.bindFramebuffer, gl.framebufferTexture2D, gl.checkFramebufferStatus];
  gl.bindFramebuffer = function (target, framebuffer) {
    bind.call(gl, target, framebuffer);
    if (target === gl.FRAMEBUFFER) bound = framebuffer;
  };
  gl.framebufferTexture2D = function (target, attachment, kind, texture, level) {
    attach.call(gl, target, attachment, kind, texture, level);
    if (bound && target === gl.FRAMEBUFFER && attachment === gl.COLOR_ATTACHMENT0)
      attached.set(bound, level === 0 ? texture : null);
  };
  gl.checkFramebufferStatus = function (target) {
    const texture = bound && target === gl.FRAMEBUFFER ? attached.get(bound) : null;
    if (texture && gl.completeFramebuffers.get(bound) === texture) return gl.FRAMEBUFFER_COMPLETE;
    const status = check.call(gl, target);
    if (texture && status === gl.FRAMEBUFFER_COMPLETE) gl.completeFramebuffers.set(bound, texture);
    return status;
  };
}
askFramebuffersOnce(Module.canvas);

// Frames shown (one per animation frame that ran the game) and when the first one was.
window.snakeStats = { shown: 0, firstShownAt: 0 };
Module.postMainLoop = () => {
  if (!snakeStats.shown++) snakeStats.firstShownAt = performance.now();
};

// The game's state as the headless runner's --dump gives it (for the page's tests).
window.snakeState = () => JSON.parse(UTF8ToString(Module._snake_page_state()));

// One game at a time on the browser's saved data, as the window takes a lock on its data
// directory: a second tab would write its whole setting.ini from its own memory over the
// first's (a high score lost). The page holds a Web Lock for its life; a second tab says the
// game is open elsewhere and waits, and starts once the first is closed or goes elsewhere.
// It waits only while it is in sight: a forgotten tab behind the others would otherwise take
// the game from the tab the player reloads. `start` runs once this page holds the game.
function oneTabAtATime(start) {
  if (navigator.locks) return holdWebLock(start);
  if (typeof BroadcastChannel === 'function') return askOtherTabs(start);
  start();  // nothing to ask with: one tab as before
}

// The note that the game is open in another tab; the function it gives takes the note away.
function sayOpenElsewhere() {
  const status = document.getElementById('status');
  if (status) status.hidden = true;  // no loading figures under the note
  const note = document.body.appendChild(document.createElement('div'));
  note.id = 'elsewhere';
  note.append(inKorean('게임이 이미 다른 탭에서 열려 있습니다.\n그 탭을 닫으면 여기서 시작합니다.'), '\n\n',
              inJapanese('ゲームは別のタブで開いています。\nそのタブを閉じると、ここで始まります。'));
  return () => {
    note.remove();
    if (status) status.hidden = false;
  };
}

function holdWebLock(start) {
  const hold = () => { start(); return new Promise(() => {}); };  // let go with the page
  navigator.locks.request('snowfield-snake', { ifAvailable: true }, (lock) => {
    if (lock) return hold();
    const unsay = sayOpenElsewhere();
    let waiting = null;  // the request while in sight
    const follow = () => {
      if (document.hidden && waiting) {
        waiting.abort();
        waiting = null;
      } else if (!document.hidden && !waiting) {
        waiting = new AbortController();
        navigator.locks.request('snowfield-snake', { signal: waiting.signal }, () => {
          document.removeEventListener('visibilitychange', follow);
          unsay();
          return hold();
        }).catch(() => {});  // given up when hidden
      }
    };
    document.addEventListener('visibilitychange', follow);
    follow();
  });
}

// Without Web Locks (a page served over plain http, an older browser) the tabs ask one
// another on a BroadcastChannel: the tab that has the game answers every question, and a tab
// that hears no answer within 300 ms takes the game. Of two tabs asking at once the one with
// the lower number goes first. A waiting tab asks again while it is in sight: when the tab
// with the game says it goes, and every two seconds (a tab closed at once may say nothing).
function askOtherTabs(start) {
  const channel = new BroadcastChannel('snowfield-snake');
  const me = Math.random();
  let playing = false, asking = null, unsay = null, again = 0;
  const ask = (first) => {
    if (playing || asking || (document.hidden && !first)) return;
    asking = { answered: false };
    channel.postMessage({ ask: me });
    setTimeout(() => {
      const answered = asking.answered;
      asking = null;
      if (answered) {
        if (!unsay) unsay = sayOpenElsewhere();
        clearTimeout(again);
        again = setTimeout(() => ask(false), 2000);
        return;
      }
      playing = true;
      if (unsay) unsay();
      window.addEventListener('pagehide', () => channel.postMessage({ gone: true }));
      start();
    }, 300);
  };
  channel.onmessage = ({ data }) => {
    if ('ask' in data && playing) channel.postMessage({ playing: true });
    else if (asking && (data.playing || ('ask' in data && data.ask < me))) asking.answered = true;
    else if (data.gone) ask(false);
  };
  document.addEventListener('visibilitychange', () => ask(false));
  ask(true);
}

// The page speaks the language the player chose (setting.ini's [system] language: 1 Korean,
// 2 Japanese) and, before a choice, the one of the two the browser puts first (Korean where it
// puts neither), so that screen readers and the browser's offer to translate take the page's
// notes for what they are. Followed once the saves are read and at every save.
function followLanguage() {
  const chosen = { 1: 'ko', 2: 'ja' }[savedLanguage()];
  const browser = (navigator.languages || [navigator.language || ''])
    .map((tag) => tag.slice(0, 2).toLowerCase()).find((lang) => lang === 'ko' || lang === 'ja');
  document.documentElement.lang = chosen || browser || 'ko';
  document.title = { ko: '설원 스네이크', ja: '雪原スネーク' }[chosen] || 'Snowfield Snake';
}
// The [system] language of the saved setting.ini, as the game reads it (0 where there is none).
function savedLanguage() {
  let text = '';
  try {
    text = FS.readFile('/save/setting.ini', { encoding: 'utf8' });
  } catch (e) {
    return 0;
  }
  let section = '';
  for (const line of text.split(/\r?\n/)) {
    const head = /^\s*\[([^\]]*)\]/.exec(line);
    const pair = /^\s*language\s*=\s*(\d+)\s*$/.exec(line);
    if (head) section = head[1].trim();
    else if (pair && section === 'system') return +pair[1];
  }
  return 0;
}
followLanguage();

// The saved data: read from IndexedDB before the game starts, written back after every
// save. One write at a time; a save during a write is written when it is done.
(Module.preRun = Module.preRun || []).push(() => {
  answerRefusedWrites();
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('saved-data');
  oneTabAtATime(() => FS.syncfs(true, (error) => {
    if (error) console.error('snake: saved data cannot be read: ' + error);
    followLanguage();
    removeRunDependency('saved-data');
  }));
});
// A browser whose storage is full refuses the write only when it commits: the transaction
// aborts, which IDBFS never listens for, so the write would never be answered and no save
// would be written after it. The abort (it reaches the database) answers it as failed.
function answerRefusedWrites() {
  const reconcile = IDBFS.reconcile;
  IDBFS.reconcile = (src, dst, callback) => {
    const db = src.type === 'remote' ? src.db : dst.db;
    const aborted = (e) => answer(e.target.error || new Error('the browser refused the write'));
    let answered = false;
    const answer = (error) => {
      if (answered) return;
      answered = true;
      db.removeEventListener('abort', aborted);
      callback(error);
    };
    db.addEventListener('abort', aborted);
    reconcile(src, dst, answer);
  };
}
// The game reads savesRefused (WindowFiles) and tells the player once that progress is not
// kept on this browser; the game plays on, and every later save is tried again.
Module.savesRefused = 0;
let storing = false, storeAgain = false;
Module.storeSavedData = () => {
  followLanguage();
  askToKeepSaves();
  if (storing) { storeAgain = true; return; }
  storing = true;
  FS.syncfs(false, (error) => {
    if (error && !Module.savesRefused) console.error('snake: progress cannot be kept on this browser: ' + error);
    if (error) Module.savesRefused++;
    storing = false;
    window.snakeStats.stored = (window.snakeStats.stored || 0) + 1;
    if (storeAgain) { storeAgain = false; Module.storeSavedData(); }
  });
};

// The page hidden or left, where the browser may end it at once (a closed tab, a reload) or
// later without a word (a phone's page behind others): each file the game then stores
// (snake_page_hidden) goes to IndexedDB in a transaction begun here and committed at once. A
// sync asks IndexedDB what it holds first and writes only once it is answered, which a page
// being closed never is: in headless chromium no sync begun as the tab closed, reloaded or
// went to another address wrote, and every such transaction did.
Module.storeFileNow = (path) => {
  const db = IDBFS.dbs['/save'];
  if (!db) return Module.storeSavedData();
  try {
    const transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
    const refused = () => { Module.savesRefused++; };
    transaction.onabort = refused;
    IDBFS.loadLocalEntry(path, (error, entry) => {
      if (error) return;
      transaction.objectStore(IDBFS.DB_STORE_NAME).put(entry, path);
    });
    if (transaction.commit) transaction.commit();
  } catch (e) {
    Module.storeSavedData();
  }
};

// A browser short of room may clear a page's storage unless the page asked it to keep it:
// asked once a visit, at the first save, where the browser does not keep it already (it
// answers from what it decided before).
let keepAsked = false;
function askToKeepSaves() {
  if (keepAsked || !navigator.storage || !navigator.storage.persist) return;
  keepAsked = true;
  navigator.storage.persisted().then((kept) => kept || navigator.storage.persist()).catch(() => {});
}

// The back gesture (and a phone's back button) goes back in the history: an entry of our
// own on top of the page's catches it and is put back at once. Browsers skip entries added
// without a tap, so ours goes on at a tap.
const ours = () => history.state && history.state.snake === 'playing';
const holdBack = () => { if (!ours()) history.pushState({ snake: 'playing' }, ''); };
window.addEventListener('pointerdown', holdBack, true);
window.addEventListener('keydown', holdBack, true);
window.addEventListener('popstate', () => {
  if (ours() || Module.leaving) return;
  if (Module._snake_page_back) Module._snake_page_back();
  holdBack();
});
// An app opened from an iPhone's home screen (navigator.standalone) has no browser around it:
// no back button and no back gesture, and the game's back key (a round's pause, the way back
// from the level choice, the high score, the maker, the consoles and the viewer) would be out
// of reach. There a swipe from the left edge of the screen to the right is the back key, as
// the browser's own gesture is in a tab. A touch that starts at the edge is the page's: the
// game never sees it.
if (navigator.standalone === true) {
  const edge = 16, far = 60;  // CSS pixels: where the swipe starts, how far right it goes
  let swipe = null;  // where the edge's touch started
  const mine = (e) => swipe && [...e.changedTouches].find((t) => t.identifier === swipe.id);
  const keep = (e) => { e.preventDefault(); e.stopPropagation(); };
  const options = { capture: true, passive: false };
  window.addEventListener('touchstart', (e) => {
    const t = e.changedTouches[0];
    if (swipe || e.touches.length !== 1 || t.clientX > edge) return;
    swipe = { id: t.identifier, x: t.clientX, y: t.clientY };
    keep(e);
  }, options);
  window.addEventListener('touchmove', (e) => { if (mine(e)) keep(e); }, options);
  for (const type of ['touchend', 'touchcancel'])
    window.addEventListener(type, (e) => {
      const t = mine(e);
      if (!t) return;
      const dx = t.clientX - swipe.x, dy = t.clientY - swipe.y;
      swipe = null;
      keep(e);
      if (type === 'touchend' && dx >= far && dx > 2 * Math.abs(dy) && Module._snake_page_back) Module._snake_page_back();
    }, options);
}

// The game could not start (run_window): why, under a line in both languages.
Module.sayCannotStart = (why) => {
  sayOnPage('cannot-start', [inKorean('게임을 시작할 수 없습니다.'), '\n', inJapanese('ゲームを開始できません。'), '\n\n' + why]);
};

// The game has ended: back to the page before ours, or a closed window. A tab the game was
// opened in (a typed address, a bookmark, the home screen's icon) has no page before it and
// may not be closed by the page: there the page says that the game has ended, and a tap or a
// key starts it again, instead of showing its last picture as if it still played.
Module.leavePage = () => {
  Module.leaving = true;
  if (ours()) history.go(-2); else history.back();
  setTimeout(() => {
    window.close();
    setTimeout(sayGameEnded, 500);
  }, 300);
};
function sayGameEnded() {
  const audio = Module.SDL2 && Module.SDL2.audioContext;
  if (audio) audio.suspend();
  sayOnPage('ended', [inKorean('게임을 마쳤습니다.\n다시 하려면 화면을 누르세요.'), '\n\n',
                     inJapanese('ゲームを終了しました。\nもう一度遊ぶには画面をタップしてください。')], true);
}

// Sound may start only in answer to a tap. A phone's browser counts the end of a touch as
// the tap, not its start where SDL asks for the sound once: asked again at every tap until
// the sound runs. An iPhone takes the sound away while it is locked, on a call or behind the
// home screen (the state "interrupted", not "suspended") and gives it back only when asked
// again: at a tap, and when the page is shown again.
const soundContext = () => Module.SDL2 && Module.SDL2.audioContext;
const startSound = () => {
  const audio = soundContext();
  if (audio && audio.state !== 'running' && audio.state !== 'closed') audio.resume().catch(() => {});
};
for (const type of ['touchend', 'pointerup', 'keydown'])
  window.addEventListener(type, startSound, true);

// A hidden page runs no frames (the browser stops them) and plays no sound (the browser would
// play on), as a minimised window. Its sound is suspended too: the browser would go on asking
// the game to mix silence some twenty times a second, and a phone would keep its sound output
// open for it. Shown again, its sounds go on and the game may pause; a game that has ended
// stays silent.
document.addEventListener('visibilitychange', () => {
  const hidden = document.visibilityState === 'hidden';
  const tell = hidden ? Module._snake_page_hidden : Module._snake_page_shown;
  if (tell) tell();
  const audio = soundContext();
  if (!audio || Module.leaving) return;
  if (hidden) audio.suspend().catch(() => {});
  else startSound();
});
// Left for another address, or kept in the browser's history and brought back from there.
window.addEventListener('pagehide', () => { if (Module._snake_page_hidden) Module._snake_page_hidden(); });
window.addEventListener('pageshow', (e) => {
  if (e.persisted && !document.hidden && Module._snake_page_shown) Module._snake_page_shown();
});

// A phone turned on its side (lying down, auto-rotate) shows the portrait screen small in the
// middle of the page: a round being steered waits on its pause menu, as when the page is
// hidden, instead of running on unsteered while the player turns the phone back. Only the
// screen's own turn counts: a desktop's screen never turns, and a browser window made wide
// there plays on.
const turnedOnItsSide = () => (screen.orientation ? screen.orientation.type.startsWith('landscape')
                                                  : Math.abs(window.orientation || 0) === 90);
const followTurn = () => { if (turnedOnItsSide() && Module._snake_page_turned) Module._snake_page_turned(); };
if (screen.orientation) screen.orientation.addEventListener('change', followTurn);
else window.addEventListener('orientationchange', followTurn);

// The maker's page (SDL_OpenURL) opens in a tab of its own that cannot reach back into the
// game's: with the opener, the page opened could send this tab anywhere.
const openTab = window.open.bind(window);
window.open = (url, target) => openTab(url, target, 'noopener');

// The browser's own keys stay the browser's. SDL keeps the browser from acting on every key the
// page gets: reload (F5, Ctrl+R), back (Alt+Left), zoom, find, the address bar and the
// developer's tools did nothing on the game's tab. The function keys and the keys pressed with
// Ctrl, Alt or Meta held are none of the game's (but Alt+Enter, the full screen): they never
// reach it, and the browser acts on them as on any page. Ctrl, Alt and Meta themselves still
// reach SDL, which tells Alt+Enter by them. Added last, after the page's own listeners.
const heldKeys = ['Control', 'Alt', 'AltGraph', 'Meta', 'Shift'];
const browsersKey = (e) => !heldKeys.includes(e.key) && !(e.key === 'Enter' && e.altKey && !e.ctrlKey && !e.metaKey) &&
                           (e.ctrlKey || e.altKey || e.metaKey || /^F\d{1,2}$/.test(e.key));
window.addEventListener('keydown', (e) => { if (browsersKey(e)) e.stopImmediatePropagation(); }, true);

// Nothing on the page scrolls, zooms or selects: every touch is the game's.
for (const type of ['touchmove', 'gesturestart', 'dblclick', 'contextmenu'])
  document.addEventListener(type, (e) => e.preventDefault(), { passive: false });

// The page's service worker keeps everything for offline play. The browser gives it (and the
// Web Locks above) only to a page served over https or from this machine (localhost).
if (!window.isSecureContext)
  console.warn('snake: the page is served over plain http, so the browser gives it no service worker ' +
               'and no Web Locks: the game will not start offline, and its tabs keep to one game by ' +
               'asking one another. Serve it over https (or from localhost).');
if ('serviceWorker' in navigator)
  navigator.serviceWorker.register('sw.js').catch((e) => console.error('snake: no offline copy: ' + e));
