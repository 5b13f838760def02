// The page around the game: fetches the data pack with a progress bar, starts the game on the
// canvas with the player's files (vasul.ini, which the game's script keeps in IndexedDB: see
// src/platform/web/library_files.js), offers full screen and a new game after the last one
// ended, and installs the service worker that lets it play offline.
'use strict';

(function () {
  const BUILD = '@BUILD@';  // VERSION-HASH of the build, written in by scripts/build-web
  // One cache a build, of this copy of the page: another copy on the same host keeps its own.
  const CACHE = `vasul-${BUILD} ${new URL('./', location.href).pathname}`;
  const BUILT = BUILD.indexOf('@') < 0;
  const DATA = '/data';     // the pack, in the game's memory file system
  const PLAYER = '/player'; // the player's folder; the game keeps vasul.ini in PLAYER/vasul/

  const $ = (id) => document.getElementById(id);
  const canvas = $('game');

  function fail(message) {
    $('loading').hidden = true;
    $('reason').textContent = message;
    $('failed').hidden = false;
    $('retry').focus();
  }

  // Said to a screen reader at a few milestones only, not at every chunk of the pack.
  let announced = -1;
  function announceProgress(fraction) {
    const step = fraction >= 1 ? 4 : Math.floor(fraction * 4);
    if (step === announced) return;
    announced = step;
    $('bar').setAttribute('aria-valuenow', String(step * 25));
    $('announce').textContent = step >= 4 ? 'The game is loaded.' : `Loading the game: ${step * 25}%`;
  }
  $('retry').addEventListener('click', () => location.reload());
  $('again').addEventListener('click', () => location.reload());

  // The query string's options: ?seed=N plays the game that seed deals; ?record keeps every
  // message and clock reading in the game's file RECORDING, which replays the game exactly
  // with vasul --replay.
  const RECORDING = '/tmp/vasul.replay';
  function gameArguments() {
    const args = [];
    const query = new URLSearchParams(location.search);
    for (const [key, value] of query) {
      if (key === 'seed' && /^[0-9]{1,10}$/.test(value) && Number(value) <= 4294967295) {
        args.push('--seed', value);
      } else if (key === 'record') {
        args.push('--record', RECORDING);
      } else {
        console.info(`Vasul: the page option ${key}=${value} is not one the game takes ` +
                     '(seed=N, record)');
      }
    }
    return args;
  }

  function megabytes(bytes) {
    return (bytes / 1e6).toFixed(1);
  }

  // The pack, group by group (web/vasul-pack.js); the bar counts the bytes as they travel.
  // The game starts once the title's files are in; Module.packReady says which of the later
  // groups are.
  const packReady = {stage: false, rest: false};
  function fetchPack() {
    // Told at most about once a frame (the loader's own pace).
    const show = (progress) => {
      const fraction = Math.min(1, progress.sent / progress.wire);
      const percent = `${(100 * fraction).toFixed(1)}%`;
      $('fill').style.width = percent;
      $('more-fill').style.width = percent;
      $('status').textContent = `Loading the pictures and music: ${megabytes(progress.sent)} of ` +
          `${megabytes(progress.wire)} MB downloaded (compressed)`;
      announceProgress(fraction);
    };
    const listed = fetch('pack.json').then((r) => {
      if (!r.ok) throw new Error(`pack.json: ${r.status} ${r.statusText}`);
      return r.json();
    }).then((listing) => VasulPack.load(listing, {cacheName: self.caches && BUILT ? CACHE : null,
                                                  onProgress: show}));
    const start = listed.then((pack) => pack.title.then(() => pack.files));
    start.then(() => performance.mark('vasul-title-bytes'), () => {});
    listed.then((pack) => pack.stage).then(() => { packReady.stage = true; }, () => {});
    listed.then((pack) => pack.rest).then(() => { packReady.rest = true; }, () => {});
    const done = listed.then((pack) => pack.done).then(({kept}) => {
      performance.mark('vasul-pack-loaded');
      // Once the pack is in the cache and the worker runs, the game plays without a network.
      kept.then(() => navigator.serviceWorker?.ready).then(() => {
        Module.offlineReady = true;
      }, (e) => console.info(`Vasul: the pack was not kept for offline play (${e})`));
    });
    return {start, done};
  }

  // own: the game's file system may keep the bytes instead of copying them.
  function writeFiles(FS, root, files, own) {
    for (const f of files) {
      const full = `${root}/${f.path}`;
      FS.mkdirTree(full.substring(0, full.lastIndexOf('/')));
      FS.writeFile(full, f.bytes, {canOwn: !!own});
    }
  }

  const SCENE_PLAY = 1, SCENE_PAUSE = 8;
  const inPlay = () => Module.scene === SCENE_PLAY || Module.scene === SCENE_PAUSE;
  const touchScreen = () => navigator.maxTouchPoints > 0 ||
      !!(window.matchMedia && matchMedia('(any-pointer: coarse)').matches);

  // The page's own controls and the loading bar keep out of the game's picture: beside it
  // where the window leaves room, else over its corner only while the pointer moves outside
  // play, gone 3 s after it rests.
  const chrome = {
    beside: false,
    resting: false,
    timer: 0,

    place() {
      const box = $('controls'), more = $('more'), r = canvas.getBoundingClientRect();
      const w = window.innerWidth, h = window.innerHeight;
      const roomRight = w - r.right, roomBottom = h - r.bottom;
      const shown = !box.hidden;
      box.style.left = box.style.right = box.style.top = box.style.bottom = box.style.width = '';
      const cw = shown ? box.offsetWidth : 0, ch = shown ? box.offsetHeight : 0;
      if (roomRight >= 88) {
        // The column takes the room there is, its buttons' words wrapping.
        this.beside = true;
        box.style.left = `${r.right + 8}px`;
        box.style.width = `${Math.min(roomRight - 16, 180)}px`;
        box.style.bottom = `${Math.max(h - r.bottom, 0) + 8}px`;
      } else if (roomBottom >= ch + 16) {
        this.beside = true;
        box.style.bottom = `${(roomBottom - ch) / 2}px`;
      } else {
        this.beside = false;
      }
      // The bar: at the foot when the game leaves room there, else beside the game, else
      // only where no game is in play.
      more.style.left = more.style.right = more.style.top = more.style.bottom = '';
      more.style.width = '';
      more.classList.remove('over-game');
      const barHeight = more.hidden ? 0 : more.offsetHeight;
      if (roomBottom >= barHeight) {
        more.style.left = '0';
      } else if (roomRight >= 120) {
        // At the top of the column beside the game, above the page's buttons.
        more.style.left = `${r.right + 8}px`;
        more.style.right = 'auto';
        more.style.width = `${Math.min(roomRight - 16, 180)}px`;
        more.style.top = `${Math.max(r.top, 0) + 8}px`;
        more.style.bottom = 'auto';
      } else {
        more.classList.add('over-game');
      }
      this.update();
    },

    // What shows now: always beside the game; over it, only while awake and never in play.
    update() {
      const box = $('controls'), more = $('more');
      box.classList.toggle('resting', !this.beside && (this.resting || inPlay()));
      more.style.visibility = more.classList.contains('over-game') && inPlay() ? 'hidden' : '';
      const pause = $('pause');
      pause.hidden = !touchScreen() || !inPlay();
      pause.textContent = Module.scene === SCENE_PAUSE ? 'Resume' : 'Pause';
    },

    wake() {
      this.resting = false;
      clearTimeout(this.timer);
      this.timer = setTimeout(() => {
        this.resting = true;
        this.update();
      }, 3000);
      this.update();
    },

    show() {
      $('controls').hidden = false;
      if (document.fullscreenEnabled) $('fullscreen').hidden = false;
      $('pictures').hidden = false;
      document.addEventListener('pointermove', () => this.wake(), true);
      document.addEventListener('pointerdown', () => this.wake(), true);
      window.addEventListener('resize', () => this.place());
      window.addEventListener('vasul-layout', () => this.place());
      document.addEventListener('fullscreenchange', () => {
        $('fullscreen').hidden = !document.fullscreenEnabled || !!document.fullscreenElement;
        this.place();
      });
      this.wake();
      this.place();
    },

    hide() {
      $('controls').hidden = true;
    }
  };

  // A file chooser for the player's own pictures, beside dropping them on the page.
  function wirePicturesButton() {
    const button = $('pictures'), input = $('picture-files');
    button.addEventListener('click', () => input.click());
    input.addEventListener('change', () => {
      const chosen = input.files;
      if (Module.addPictures) Module.addPictures(chosen).then(() => { input.value = ''; });
      canvas.focus();
    });
  }

  function wireFullscreenButton() {
    $('fullscreen').addEventListener('click', () => {
      if (Module.toggleFullscreen) Module.toggleFullscreen();
      canvas.focus();
    });
  }

  // A finger's pause: the page's button, shown on touch screens in play, does what a right
  // click does; the first time, a hint says two fingers do it too.
  function wirePauseButton() {
    $('pause').addEventListener('click', () => {
      if (Module.rightClick) Module.rightClick();
      canvas.focus();
    });
  }

  function hintOnce() {
    if (!touchScreen() || Module.scene !== SCENE_PLAY) return;
    try {
      if (localStorage.getItem('vasul-pause-hint')) return;
      localStorage.setItem('vasul-pause-hint', '1');
    } catch (e) {
      return;  // no storage: no hint rather than one at every stage
    }
    const hint = $('hint');
    hint.textContent = 'Tap Pause, or tap the game with two fingers, to pause.';
    hint.hidden = false;
    setTimeout(() => { hint.hidden = true; }, 6000);
  }

  // Held upright on a small screen, the game is covered by a request to turn the phone; a
  // stage in play pauses meanwhile and goes on when the phone is turned back.
  function watchOrientation() {
    if (!window.matchMedia) return;
    const upright = matchMedia('(orientation: portrait) and (max-width: 700px)');
    let pausedForTurn = false;
    const turned = () => {
      if (upright.matches) {
        if (Module.scene === SCENE_PLAY && Module.rightClick) {
          Module.rightClick();
          pausedForTurn = true;
        }
      } else if (pausedForTurn) {
        pausedForTurn = false;
        if (Module.scene === SCENE_PAUSE && Module.rightClick) Module.rightClick();
      }
    };
    upright.addEventListener('change', turned);
    // A stage that begins while the phone is upright waits too.
    window.addEventListener('vasul-screen', () => {
      if (upright.matches && Module.scene === SCENE_PLAY) turned();
    });
  }

  // A press kept until its files are in: the page says so where the loading bar is.
  function showHeld(held) {
    const more = $('more');
    more.classList.toggle('waiting', held);
    if (held) {
      more.hidden = false;
      $('more-text').textContent = 'Loading what this needs: it goes on in a moment';
      chrome.place();
    } else {
      $('more-text').textContent = 'Loading the rest of the game';
      more.hidden = !!Module.packComplete;
    }
  }

  function registerServiceWorker() {
    if (!('serviceWorker' in navigator) || !BUILT) return;
    navigator.serviceWorker.register('sw.js').catch((e) => {
      console.info(`Vasul: no offline play (${e.message})`);
    });
  }

  const pack = fetchPack();
  pack.done.then(() => {
    Module.packComplete = true;
    $('more').hidden = !$('more').classList.contains('waiting');
    announceProgress(1);
  }, (e) => {
    if (Module.calledRun) {
      $('more-text').textContent = `The rest of the game could not be loaded (${e.message}). ` +
          'Reload the page to try again.';
    }
  });

  window.Module = {
    canvas: canvas,
    fullscreenElement: $('stage'),
    packReady: packReady,
    arguments: gameArguments(),
    preRun: [function () {
      Module.addRunDependency('vasul-files');
      // The stored player's files are read from the moment the game's script runs.
      Promise.all([pack.start, Module.playerFilesRead]).then(([packFiles]) => {
        Module.ENV.VASUL_DATA_DIR = DATA;
        Module.ENV.XDG_DATA_HOME = PLAYER;
        writeFiles(Module.FS, DATA, packFiles, true);
        Module.keepPlayerFiles(PLAYER);
        performance.mark('vasul-files-written');
        // The game starts in a task of its own: the page answers in between.
        setTimeout(() => Module.removeRunDependency('vasul-files'), 0);
      }, (e) => {
        fail(`The game's pictures and music could not be loaded (${e.message}). ` +
             'Check the connection and try again.');
      });
    }],
    onRuntimeInitialized: function () {
      performance.mark('vasul-main');
      $('loading').hidden = true;
      $('more').hidden = !!Module.packComplete;
      chrome.show();
      canvas.focus();
    },
    afterPasses: function (passes) {
      Module.passes = passes;
    },
    onGameEnded: function () {
      chrome.hide();
      $('more').hidden = true;
      $('ended').hidden = false;
      $('again').focus();
    },
    onAbort: function (what) {
      fail(`The game stopped: ${what}`);
    }
  };
  wirePicturesButton();
  wireFullscreenButton();
  wirePauseButton();
  watchOrientation();
  window.addEventListener('vasul-screen', () => {
    chrome.update();
    hintOnce();
  });
  window.addEventListener('vasul-held', (e) => showHeld(e.detail.held));

  const script = document.createElement('script');
  script.src = 'vasul.js';
  script.onerror = () => fail('The game could not be loaded. Check the connection and try again.');
  document.body.appendChild(script);
  window.addEventListener('load', registerServiceWorker);
})();
