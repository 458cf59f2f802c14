// page.js -- what the game needs from the page around it, run before the game starts:
// its saved data on IndexedDB for one tab at a time, the back gesture as the back key,
// leaving the game by going back in the browser's history (or saying that it has ended), and
// figures the page's tests read.
Module.arguments = ['--data-dir', '/save', '--assets', '/assets'];
Module.canvas = document.getElementById('canvas');
Module.print = (text) => console.log(text);
Module.printErr = (text) => console.error(text);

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
// the game from the tab the player reloads. `start` runs once this page holds the lock (at
// once where the browser has no Web Locks).
function oneTabAtATime(start) {
  if (!navigator.locks) return start();
  const hold = () => { start(); return new Promise(() => {}); };  // let go with the page
  navigator.locks.request('snowfield-snake', { ifAvailable: true }, (lock) => {
    if (lock) return hold();
    const status = document.getElementById('status');
    if (status) status.hidden = true;  // no loading figures under the note
    const note = document.body.appendChild(document.createElement('div'));
    note.id = 'elsewhere';
    note.innerText = '게임이 이미 다른 탭에서 열려 있습니다.\n그 탭을 닫으면 여기서 시작합니다.\n\n' +
                     'ゲームは別のタブで開いています。\nそのタブを閉じると、ここで始まります。';
    let waiting = null;  // the request while in sight
    const follow = () => {
      if (document.hidden && waiting) {
        waiting.abort();
        waiting = null;
      } else if (!document.hidden && !waiting) {
        waiting = new AbortController();
        navigator.locks.request('snowfield-snake', { signal: waiting.signal }, () => {
          document.removeEventListener('visibilitychange', follow);
          note.remove();
          if (status) status.hidden = false;
          return hold();
        }).catch(() => {});  // given up when hidden
      }
    };
    document.addEventListener('visibilitychange', follow);
    follow();
  });
}

// The saved data: read from IndexedDB before the game starts, written back after every
// save. One write at a time; a save during a write is written when it is done.
(Module.preRun = Module.preRun || []).push(() => {
  answerRefusedWrites();
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('saved-data');
  oneTabAtATime(() => FS.syncfs(true, (error) => {
    if (error) console.error('snake: saved data cannot be read: ' + error);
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
// The game could not start (run_window): why, under a line in both languages.
Module.sayCannotStart = (why) => {
  sayOnPage('cannot-start', '게임을 시작할 수 없습니다.\nゲームを開始できません。\n\n' + why);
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
  sayOnPage('ended', '게임을 마쳤습니다.\n다시 하려면 화면을 누르세요.\n\n' +
                     'ゲームを終了しました。\nもう一度遊ぶには画面をタップしてください。', true);
}

// A hidden page runs no frames (the browser stops them) and plays no sound (the browser would
// play on), as a minimised window: shown again, its sounds go on and the game may pause.
document.addEventListener('visibilitychange', () => {
  const hidden = document.visibilityState === 'hidden';
  const tell = hidden ? Module._snake_page_hidden : Module._snake_page_shown;
  if (tell) tell();
});

// Sound may start only in answer to a tap. A phone's browser counts the end of a touch as
// the tap, not its start where SDL asks for the sound once: asked again at every tap until
// the sound runs.
const startSound = () => {
  const audio = Module.SDL2 && Module.SDL2.audioContext;
  if (audio && audio.state === 'suspended') audio.resume();
};
for (const type of ['touchend', 'pointerup', 'keydown'])
  window.addEventListener(type, startSound, true);

// The maker's page (SDL_OpenURL) opens in a tab of its own that cannot reach back into the
// game's: with the opener, the page opened could send this tab anywhere.
const openTab = window.open.bind(window);
window.open = (url, target) => openTab(url, target, 'noopener');

// Nothing on the page scrolls, zooms or selects: every touch is the game's.
for (const type of ['touchmove', 'gesturestart', 'dblclick', 'contextmenu'])
  document.addEventListener(type, (e) => e.preventDefault(), { passive: false });

// The page's service worker keeps everything for offline play.
if ('serviceWorker' in navigator)
  navigator.serviceWorker.register('sw.js').catch((e) => console.error('snake: no offline copy: ' + e));
