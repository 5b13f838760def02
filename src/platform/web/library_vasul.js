// The browser's side of the web backend: the canvas, pointer and keyboard input, WebAudio and
// the page's clock. The C++ side (web_platform.cpp, web_audio.cpp) calls the functions below;
// the page (web/) hands over the canvas as Module.canvas before the game starts.

mergeInto(LibraryManager.library, {
  $VasulWeb: {
    width: 640,
    height: 480,
    canvas: null,
    context: null,
    frame: null,       // a 640 x 480 canvas the frame is put into, then scaled onto the page
    frameContext: null,
    image: null,       // the ImageData over the wasm heap; made again when the heap grows
    imagePointer: 0,
    scale: 1,          // the whole-number scale the frame is drawn at in the canvas
    input: [],         // id, wparam, lparam of each message not yet taken
    held: [],          // messages kept until the files their press may need have arrived
    scene: 0,          // the scene the game shows, and its controls' areas (game pixels)
    controls: [],
    pointerKind: 0,    // what the game was last told: 0 a mouse or pen, 1 a finger
    lostSinceFlip: false,
    closed: false,
    heldKeys: null,    // made when the page opens: the library's objects hold only plain values
    // The last left or right press, for double clicks: a second press within the system's
    // time and distance is a double click, and the series starts again after it.
    lastPress: null,
    lastPointer: -1,   // the last position the game heard of
    touches: null,
    primaryTouch: null,
    leftHeld: false,
    twoFingerTap: null,
    audio: null,

    // Win32's message and key values.
    WM_KEYDOWN: 0x0100, WM_KEYUP: 0x0101, WM_MOUSEMOVE: 0x0200, WM_LBUTTONDOWN: 0x0201,
    WM_LBUTTONUP: 0x0202, WM_LBUTTONDBLCLK: 0x0203, WM_RBUTTONDOWN: 0x0204,
    WM_RBUTTONDBLCLK: 0x0206, WM_DROPFILES: 0x0233, WM_POINTERKIND: 0x8001,
    SCENE_TITLE: 0, SCENE_PLAY: 1, SCENE_PAUSE: 8,
    // A finger reaches a control from this far around the control's centre (CSS pixels).
    TOUCH_REACH_CSS: 22,
    DOUBLE_CLICK_MS: 500,
    drops: 0,          // drops so far; drop k's files lie in /tmp/vasul-drop/k until taken
    TWO_FINGER_TAP_MS: 400,

    // The game's message queue coalesces the moves of a fast pointer as the desktop does.
    // A press that may lead to a screen whose files are still on their way is kept, with
    // everything after it, until they are in: the page says it is loading meanwhile.
    post: function(id, wparam, lparam) {
      if (!VasulWeb.held.length && VasulWeb.filesFor(id, lparam)) {
        VasulWeb.input.push(id, wparam, lparam);
        return;
      }
      VasulWeb.held.push(id, wparam, lparam);
      if (VasulWeb.held.length === 3) VasulWeb.tellPage('vasul-held', {held: true});
    },

    isPress: function(id) {
      return id === VasulWeb.WM_LBUTTONDOWN || id === VasulWeb.WM_LBUTTONDBLCLK ||
          id === VasulWeb.WM_RBUTTONDOWN || id === VasulWeb.WM_RBUTTONDBLCLK ||
          id === VasulWeb.WM_KEYDOWN;
    },

    // Whether the files a message may need are in. The pack arrives in groups: the title's,
    // the first stage's, then the rest (Module.packReady). In the title, NEW GAME (its first
    // control) needs the first stage; every other press there and on the other front-end
    // screens may need anything. Play needs nothing more: its pictures came with it, and
    // the rest is in long before a stage can be finished.
    filesFor: function(id, lparam) {
      if (!VasulWeb.isPress(id) || Module['packComplete']) return true;
      var ready = Module['packReady'] || {};
      var scene = VasulWeb.scene;
      if (scene === VasulWeb.SCENE_PLAY || scene === VasulWeb.SCENE_PAUSE) return true;
      if (scene === VasulWeb.SCENE_TITLE && (id === VasulWeb.WM_LBUTTONDOWN ||
                                             id === VasulWeb.WM_LBUTTONDBLCLK)) {
        var c = VasulWeb.controls[0], x = lparam & 0xFFFF, y = lparam >>> 16;
        if (c && c.left < x && x < c.right && c.top < y && y < c.bottom) return !!ready.stage;
      }
      return !!ready.rest;
    },

    // Hands the kept messages over, in order, as far as their files allow.
    releaseHeld: function() {
      var h = VasulWeb.held;
      if (!h.length) return;
      while (h.length && (!VasulWeb.isPress(h[0]) || VasulWeb.filesFor(h[0], h[2]))) {
        VasulWeb.input.push(h.shift(), h.shift(), h.shift());
      }
      if (!h.length) VasulWeb.tellPage('vasul-held', {held: false});
    },

    tellPage: function(type, detail) {
      window.dispatchEvent(new CustomEvent(type, {detail: detail}));
    },

    // The game hears which kind of pointer the player uses when it changes.
    usePointer: function(kind) {
      if (VasulWeb.pointerKind === kind) return;
      VasulWeb.pointerKind = kind;
      VasulWeb.post(VasulWeb.WM_POINTERKIND, kind, 0);
    },

    // What a right click does on the current screen (in play, the pause), at the pointer.
    rightClick: function() {
      if (VasulWeb.closed) return;
      var at = VasulWeb.lastPointer >= 0 ? VasulWeb.lastPointer : (240 << 16 | 320) >>> 0;
      VasulWeb.post(VasulWeb.WM_RBUTTONDOWN, 0, at);
    },

    // A finger's tap outside every control but within reach of one lands inside the nearest:
    // a control then answers a tap as wide as a fingertip at any scale, and a tap inside a
    // control's own area is left as it is.
    reachControl: function(p) {
      var inside = function(c, x, y) { return c.left < x && x < c.right && c.top < y && y < c.bottom; };
      var controls = VasulWeb.controls;
      if (controls.some(function(c) { return inside(c, p.x, p.y); })) return p;
      var cssWidth = VasulWeb.canvas.getBoundingClientRect().width || VasulWeb.width;
      var reach = VasulWeb.TOUCH_REACH_CSS * VasulWeb.width / cssWidth;
      var best = null, bestDistance = Infinity;
      controls.forEach(function(c) {
        var cx = (c.left + c.right) / 2, cy = (c.top + c.bottom) / 2;
        var halfW = Math.max((c.right - c.left) / 2, reach), halfH = Math.max((c.bottom - c.top) / 2, reach);
        if (Math.abs(p.x - cx) > halfW || Math.abs(p.y - cy) > halfH) return;
        var dx = Math.max(c.left + 1 - p.x, 0, p.x - (c.right - 1));
        var dy = Math.max(c.top + 1 - p.y, 0, p.y - (c.bottom - 1));
        if (dx * dx + dy * dy < bestDistance) {
          bestDistance = dx * dx + dy * dy;
          best = c;
        }
      });
      if (!best) return p;
      var x = Math.min(Math.max(p.x, best.left + 1), best.right - 1);
      var y = Math.min(Math.max(p.y, best.top + 1), best.bottom - 1);
      return {x: x, y: y, packed: ((y & 0xFFFF) << 16 | (x & 0xFFFF)) >>> 0};
    },

    // Files dropped on the page or chosen with its button: written into the game's file system,
    // one folder a drop, then told to the game as one WM_DROPFILES with the folder's number.
    dropFiles: function(files) {
      var list = Array.prototype.slice.call(files || []);
      if (!list.length) return Promise.resolve();
      return Promise.all(list.map(function(f) { return f.arrayBuffer(); })).then(function(buffers) {
        var k = ++VasulWeb.drops, dir = '/tmp/vasul-drop/' + k;
        // The game has long taken the drops before the last few.
        try { VasulWeb.removeTree('/tmp/vasul-drop/' + (k - 4)); } catch (e) {}
        FS.mkdirTree(dir);
        list.forEach(function(f, i) {
          var name = String(f.name || 'picture').replace(/[\/\x00]/g, '_') || 'picture';
          FS.writeFile(dir + '/' + name, new Uint8Array(buffers[i]));
        });
        VasulWeb.post(VasulWeb.WM_DROPFILES, list.length, k);
      });
    },

    removeTree: function(dir) {
      if (!FS.analyzePath(dir).exists) return;
      FS.readdir(dir).forEach(function(name) {
        if (name === '.' || name === '..') return;
        var full = dir + '/' + name;
        if (FS.isDir(FS.stat(full).mode)) VasulWeb.removeTree(full); else FS.unlink(full);
      });
      FS.rmdir(dir);
    },

    point: function(event) {
      var rect = VasulWeb.canvas.getBoundingClientRect();
      var w = rect.width || VasulWeb.width, h = rect.height || VasulWeb.height;
      var x = Math.floor((event.clientX - rect.left) * VasulWeb.width / w);
      var y = Math.floor((event.clientY - rect.top) * VasulWeb.height / h);
      // The pointer stays on the screen, as an exclusive full-screen mode confines it.
      x = Math.min(Math.max(x, 0), VasulWeb.width - 1);
      y = Math.min(Math.max(y, 0), VasulWeb.height - 1);
      return {x: x, y: y, packed: ((y & 0xFFFF) << 16 | (x & 0xFFFF)) >>> 0};
    },

    // The press message, a double click when it is the second of a quick pair.
    pressMessage: function(button, p, slop) {
      var now = performance.now(), last = VasulWeb.lastPress;
      var dbl = last && last.button === button && now - last.time <= VasulWeb.DOUBLE_CLICK_MS &&
          Math.abs(p.x - last.x) <= slop && Math.abs(p.y - last.y) <= slop;
      VasulWeb.lastPress = dbl ? null : {button: button, time: now, x: p.x, y: p.y};
      if (button === 0) return dbl ? VasulWeb.WM_LBUTTONDBLCLK : VasulWeb.WM_LBUTTONDOWN;
      return dbl ? VasulWeb.WM_RBUTTONDBLCLK : VasulWeb.WM_RBUTTONDOWN;
    },

    // Mouse and pen: the left and right buttons as they are.
    mouseDown: function(e, p) {
      VasulWeb.usePointer(0);
      if (e.button !== 0 && e.button !== 2) return;
      if (p.packed !== VasulWeb.lastPointer) VasulWeb.post(VasulWeb.WM_MOUSEMOVE, 0, p.packed);
      VasulWeb.post(VasulWeb.pressMessage(e.button, p, 4), 0, p.packed);
      if (e.button === 0) VasulWeb.leftHeld = true;
    },

    // A finger is the left button, and every tap a press: the mouse's double click is the
    // mouse's alone. A quick tap of two fingers is the right button. A finger held still does
    // nothing more, so it never pauses the game.
    touchDown: function(e, p) {
      var t = VasulWeb.touches;
      t.set(e.pointerId, {x: e.clientX, y: e.clientY, p: p, still: true});
      if (t.size === 1) {
        VasulWeb.usePointer(1);
        VasulWeb.primaryTouch = e.pointerId;
        VasulWeb.twoFingerTap = null;
        VasulWeb.lastPress = null;
        p = VasulWeb.reachControl(p);
        t.get(e.pointerId).p = p;
        VasulWeb.post(VasulWeb.WM_MOUSEMOVE, 0, p.packed);
        VasulWeb.post(VasulWeb.WM_LBUTTONDOWN, 0, p.packed);
        VasulWeb.leftHeld = true;
      } else if (t.size === 2) {
        var first = t.get(VasulWeb.primaryTouch);
        VasulWeb.twoFingerTap = {time: performance.now(), moved: false,
                                 at: first ? first.p.packed : p.packed};
        VasulWeb.releaseLeft();
      }
    },

    releaseLeft: function() {
      if (!VasulWeb.leftHeld) return;
      VasulWeb.leftHeld = false;
      var t = VasulWeb.touches.get(VasulWeb.primaryTouch);
      var lparam = t ? t.p.packed : VasulWeb.lastPointer;
      VasulWeb.post(VasulWeb.WM_LBUTTONUP, 0, lparam || 0);
    },

    onPointerDown: function(e) {
      e.preventDefault();
      VasulWeb.onGesture();
      if (VasulWeb.closed) return;
      try { VasulWeb.canvas.setPointerCapture(e.pointerId); } catch (ignored) {}
      var p = VasulWeb.point(e);
      if (e.pointerType === 'touch') VasulWeb.touchDown(e, p);
      else VasulWeb.mouseDown(e, p);
      var t = e.pointerType === 'touch' && VasulWeb.touches.get(e.pointerId);
      VasulWeb.lastPointer = t ? t.p.packed : p.packed;
    },

    onPointerMove: function(e) {
      if (VasulWeb.closed) return;
      var p = VasulWeb.point(e);
      if (e.pointerType === 'touch') {
        var t = VasulWeb.touches.get(e.pointerId);
        if (!t) return;
        var tap = VasulWeb.twoFingerTap;
        var far = Math.hypot(e.clientX - t.x, e.clientY - t.y) > 12;
        if (tap && far) tap.moved = true;
        // A tap that trembles stays where it landed (on the control it reached).
        if (t.still && !far) return;
        t.still = false;
        t.p = p;
        if (e.pointerId !== VasulWeb.primaryTouch || !VasulWeb.leftHeld) return;
      } else if (e.pointerType) {
        VasulWeb.usePointer(0);
      }
      VasulWeb.lastPointer = p.packed;
      VasulWeb.post(VasulWeb.WM_MOUSEMOVE, 0, p.packed);
    },

    onPointerUp: function(e) {
      if (VasulWeb.closed) return;
      var p = VasulWeb.point(e);
      if (e.pointerType !== 'touch') {
        if (e.button === 0 && VasulWeb.leftHeld) {
          VasulWeb.leftHeld = false;
          VasulWeb.post(VasulWeb.WM_LBUTTONUP, 0, p.packed);
        }
        return;
      }
      var t = VasulWeb.touches;
      if (!t.has(e.pointerId)) return;
      if (e.pointerId === VasulWeb.primaryTouch && VasulWeb.leftHeld) {
        var own = t.get(e.pointerId);
        if (own.still && Math.hypot(e.clientX - own.x, e.clientY - own.y) <= 12) p = own.p;
        own.p = p;
        VasulWeb.post(VasulWeb.WM_MOUSEMOVE, 0, p.packed);
        VasulWeb.releaseLeft();
      }
      t.delete(e.pointerId);
      var tap = VasulWeb.twoFingerTap;
      if (t.size === 0 && tap) {
        VasulWeb.twoFingerTap = null;
        if (!tap.moved && e.type === 'pointerup' &&
            performance.now() - tap.time <= VasulWeb.TWO_FINGER_TAP_MS) {
          VasulWeb.post(VasulWeb.WM_RBUTTONDOWN, 0, tap.at);
        }
      }
    },

    // Win32's virtual key for a key of the keyboard, by its place rather than its letter.
    virtualKey: function(code) {
      var m = /^Key([A-Z])$/.exec(code);
      if (m) return m[1].charCodeAt(0);
      m = /^Digit([0-9])$/.exec(code);
      if (m) return 48 + +m[1];
      m = /^Numpad([0-9])$/.exec(code);
      if (m) return 96 + +m[1];
      m = /^F([0-9]+)$/.exec(code);
      if (m && +m[1] >= 1 && +m[1] <= 12) return 111 + +m[1];
      var named = {
        Backspace: 8, Tab: 9, Enter: 13, NumpadEnter: 13, ShiftLeft: 16, ShiftRight: 16,
        ControlLeft: 17, ControlRight: 17, AltLeft: 18, AltRight: 18, Pause: 19, CapsLock: 20,
        Escape: 27, Space: 32, PageUp: 33, PageDown: 34, End: 35, Home: 36, ArrowLeft: 37,
        ArrowUp: 38, ArrowRight: 39, ArrowDown: 40, Insert: 45, Delete: 46
      };
      return named[code] || 0;
    },

    isDisplaySwitch: function(e) {
      return e.code === 'F11' || (e.altKey && (e.code === 'Enter' || e.code === 'NumpadEnter'));
    },

    onKeyDown: function(e) {
      VasulWeb.onGesture();
      if (VasulWeb.closed) return;
      // Alt+Enter and F11 belong to the page, not to the game.
      if (VasulWeb.isDisplaySwitch(e)) {
        e.preventDefault();
        if (!e.repeat) VasulWeb.toggleFullscreen();
        return;
      }
      // Escape is the browser's way out of full screen, and otherwise a right click: in a
      // page it never ends the run (EXIT on the title does).
      if (e.code === 'Escape') {
        e.preventDefault();
        if (document.fullscreenElement) document.exitFullscreen().catch(function() {});
        else if (!e.repeat) VasulWeb.rightClick();
        return;
      }
      var vk = VasulWeb.virtualKey(e.code);
      if (!vk) return;
      // The browser keeps its own shortcuts (Ctrl+R, Ctrl+W); the game still hears the keys.
      if (!e.ctrlKey && !e.metaKey) e.preventDefault();
      VasulWeb.heldKeys.add(vk);
      // Auto-repeat arrives as further key-downs, as on Win32.
      VasulWeb.post(VasulWeb.WM_KEYDOWN, vk, 0);
    },

    onKeyUp: function(e) {
      if (VasulWeb.closed || VasulWeb.isDisplaySwitch(e) || e.code === 'Escape') return;
      var vk = VasulWeb.virtualKey(e.code);
      if (!vk) return;
      VasulWeb.heldKeys.delete(vk);
      VasulWeb.post(VasulWeb.WM_KEYUP, vk, 0);
    },

    // Keys held when the page loses the keyboard would never come up: they are let go.
    onBlur: function() {
      VasulWeb.heldKeys.forEach(function(vk) { VasulWeb.post(VasulWeb.WM_KEYUP, vk, 0); });
      VasulWeb.heldKeys.clear();
    },

    toggleFullscreen: function() {
      var target = Module['fullscreenElement'] || document.documentElement;
      if (document.fullscreenElement) {
        document.exitFullscreen().catch(function() {});
      } else if (target.requestFullscreen) {
        target.requestFullscreen({navigationUI: 'hide'}).catch(function(err) {
          console.warn('Vasul: full screen was refused: ' + err.message);
        });
      }
    },

    // The frame fills the page's area, letterboxed. Whole-number scales of device pixels are
    // drawn pixel for pixel; between them the browser smooths a whole-number enlargement.
    layout: function() {
      var c = VasulWeb.canvas, box = c.parentElement || document.body;
      var dpr = window.devicePixelRatio || 1;
      var areaW = box.clientWidth || window.innerWidth, areaH = box.clientHeight || window.innerHeight;
      // The page's reckoning (index.html), which sized the canvas before the first paint.
      var fitted = window.vasulFit ? window.vasulFit(areaW, areaH, dpr) : null;
      var fit = fitted ? fitted.fit : 1;
      var scale = Math.max(1, Math.floor(fit));
      if (c.width !== VasulWeb.width * scale) {
        c.width = VasulWeb.width * scale;
        c.height = VasulWeb.height * scale;
      }
      // Resizing a canvas resets its drawing state.
      if (!VasulWeb.context) VasulWeb.context = c.getContext('2d', {alpha: false});
      VasulWeb.scale = scale;
      VasulWeb.context.imageSmoothingEnabled = false;
      c.style.width = (VasulWeb.width * fit / dpr) + 'px';
      c.style.height = (VasulWeb.height * fit / dpr) + 'px';
      c.style.imageRendering = fit === scale ? 'pixelated' : 'auto';
      if (VasulWeb.image) VasulWeb.draw();
      VasulWeb.tellPage('vasul-layout', {});
    },

    // At scale 1 the frame goes straight onto the page; larger, it is enlarged from a canvas
    // of its own.
    draw: function() {
      var s = VasulWeb.scale;
      if (s === 1) {
        VasulWeb.context.putImageData(VasulWeb.image, 0, 0);
        return;
      }
      VasulWeb.frameContext.putImageData(VasulWeb.image, 0, 0);
      VasulWeb.context.drawImage(VasulWeb.frame, 0, 0, VasulWeb.width * s, VasulWeb.height * s);
    },

    // The player's click, tap or key: the audio device opens at the first.
    onGesture: function() {
      var a = VasulWeb.audio;
      if (a && a.open) a.open();
      VasulWeb.resumeAudio();
    },

    resumeAudio: function() {
      var a = VasulWeb.audio;
      if (a && a.context && a.context.state === 'suspended' && !document.hidden) {
        a.context.resume().catch(function() {});
      }
    },

    onVisibility: function() {
      var a = VasulWeb.audio;
      if (document.hidden) {
        VasulWeb.lostSinceFlip = true;
        if (a && a.context && a.context.state === 'running') a.context.suspend().catch(function() {});
      } else {
        VasulWeb.resumeAudio();
      }
    },

    channelStart: function(a, channel, id) {
      var ch = a.channels[channel], s = a.streams.get(id);
      var source = a.context.createBufferSource();
      source.buffer = s.buffer;
      source.connect(a.gains[channel]);
      source.onended = function() {
        if (ch.source === source) ch.source = null;
      };
      ch.source = source;
      ch.pending = 0;
      source.start();
    },

    channelStop: function(a, channel) {
      var ch = a.channels[channel];
      ch.pending = 0;
      if (ch.source) {
        var source = ch.source;
        ch.source = null;
        try { source.stop(); } catch (ignored) {}
      }
    }
  },

  vasul_web_open__deps: ['$VasulWeb'],
  vasul_web_open: function() {
    var c = Module['canvas'];
    if (!c) return 0;
    VasulWeb.canvas = c;
    VasulWeb.heldKeys = new Set();
    VasulWeb.touches = new Map();
    VasulWeb.frame = document.createElement('canvas');
    VasulWeb.frame.width = VasulWeb.width;
    VasulWeb.frame.height = VasulWeb.height;
    VasulWeb.frameContext = VasulWeb.frame.getContext('2d', {alpha: false});
    VasulWeb.layout();
    c.addEventListener('pointerdown', VasulWeb.onPointerDown);
    c.addEventListener('pointermove', VasulWeb.onPointerMove);
    c.addEventListener('pointerup', VasulWeb.onPointerUp);
    c.addEventListener('pointercancel', VasulWeb.onPointerUp);
    c.addEventListener('contextmenu', function(e) { e.preventDefault(); });
    // A picture dropped anywhere on the page goes to the game, never to the browser's tab.
    window.addEventListener('dragover', function(e) {
      e.preventDefault();
      if (e.dataTransfer) e.dataTransfer.dropEffect = 'copy';
    });
    window.addEventListener('drop', function(e) {
      e.preventDefault();
      if (e.dataTransfer) VasulWeb.dropFiles(e.dataTransfer.files);
    });
    Module['addPictures'] = VasulWeb.dropFiles;
    c.addEventListener('dblclick', function(e) { e.preventDefault(); });
    c.addEventListener('wheel', function(e) { e.preventDefault(); }, {passive: false});
    c.addEventListener('touchstart', function(e) { e.preventDefault(); }, {passive: false});
    window.addEventListener('keydown', VasulWeb.onKeyDown);
    window.addEventListener('keyup', VasulWeb.onKeyUp);
    window.addEventListener('blur', VasulWeb.onBlur);
    window.addEventListener('resize', VasulWeb.layout);
    document.addEventListener('fullscreenchange', VasulWeb.layout);
    document.addEventListener('visibilitychange', VasulWeb.onVisibility);
    if (window.matchMedia) {
      // A move to a screen of another pixel density changes the whole-number scale.
      var watchDensity = function() {
        window.matchMedia('(resolution: ' + window.devicePixelRatio + 'dppx)')
            .addEventListener('change', function() { VasulWeb.layout(); watchDensity(); }, {once: true});
      };
      watchDensity();
    }
    Module['toggleFullscreen'] = VasulWeb.toggleFullscreen;
    Module['rightClick'] = VasulWeb.rightClick;
    return 1;
  },

  // Takes up to `capacity` messages into out (three words each); returns how many.
  vasul_web_take_input__deps: ['$VasulWeb'],
  vasul_web_take_input: function(out, capacity) {
    VasulWeb.releaseHeld();
    var q = VasulWeb.input, n = Math.min(capacity, q.length / 3);
    for (var i = 0; i < n * 3; ++i) HEAPU32[(out >> 2) + i] = q[i];
    q.splice(0, n * 3);
    return n;
  },

  // Whether the page was hidden since the last frame shown: the display was lost.
  vasul_web_display_lost__deps: ['$VasulWeb'],
  vasul_web_display_lost: function() {
    if (document.hidden) return 1;
    var lost = VasulWeb.lostSinceFlip;
    VasulWeb.lostSinceFlip = false;
    return lost ? 1 : 0;
  },

  // Shows the frame at `rgba` (640 x 480, four bytes a pixel).
  vasul_web_present__deps: ['$VasulWeb'],
  vasul_web_present: function(rgba) {
    var bytes = VasulWeb.width * VasulWeb.height * 4;
    if (!VasulWeb.image || VasulWeb.imagePointer !== rgba ||
        VasulWeb.image.data.buffer !== HEAPU8.buffer) {
      VasulWeb.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, bytes),
                                     VasulWeb.width, VasulWeb.height);
      VasulWeb.imagePointer = rgba;
    }
    VasulWeb.draw();
    // When the player first saw the game, for the page and its tests.
    if (!Module['firstFrameMs']) Module['firstFrameMs'] = performance.now();
  },

  vasul_web_hide_cursor__deps: ['$VasulWeb'],
  vasul_web_hide_cursor: function() {
    if (VasulWeb.canvas) VasulWeb.canvas.style.cursor = 'none';
  },

  // The window is gone: no more input, and the pointer comes back.
  vasul_web_close__deps: ['$VasulWeb'],
  vasul_web_close: function() {
    VasulWeb.closed = true;
    VasulWeb.input.length = 0;
    if (VasulWeb.canvas) VasulWeb.canvas.style.cursor = '';
  },

  // The screen the game now shows and its controls: the page follows the scene, and a finger
  // reaches the controls.
  vasul_web_screen__deps: ['$VasulWeb'],
  vasul_web_screen: function(scene, areas, count) {
    var controls = [];
    for (var i = 0; i < count; ++i) {
      var at = (areas >> 2) + i * 4;
      controls.push({left: HEAP32[at], top: HEAP32[at + 1], right: HEAP32[at + 2],
                     bottom: HEAP32[at + 3]});
    }
    VasulWeb.scene = scene;
    VasulWeb.controls = controls;
    Module['scene'] = scene;
    VasulWeb.tellPage('vasul-screen', {scene: scene});
  },

  // The game ended with `code`: the page may offer another.
  vasul_web_ended: function(code) {
    if (Module['onGameEnded']) Module['onGameEnded'](code);
  },

  // Called after each batch of passes, with the number of passes run: the page keeps the
  // player's files.
  vasul_web_after_passes: function(passes) {
    if (Module['afterPasses']) Module['afterPasses'](passes);
  },

  vasul_web_audio_init__deps: ['$VasulWeb'],
  vasul_web_audio_init: function() {
    if (VasulWeb.audio) return 1;
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    var a = {
      context: null,
      gains: null,
      volumes: [255, 255],
      streams: new Map(),
      // What each channel plays (a source), or the stream it waits to start (pending).
      channels: [{source: null, pending: 0}, {source: null, pending: 0}],
      ready: null
    };
    // The browser lets sound start only after the player's first click, tap or key, and
    // opening the audio device can take a few hundred milliseconds: it opens then, instead of
    // in the game's start-up. Streams opened meanwhile decode once it is there.
    a.ready = new Promise(function(resolve) {
      a.open = function() {
        a.open = null;
        try {
          var context = new Context();
          a.gains = [context.createGain(), context.createGain()];
          a.gains.forEach(function(g, n) {
            g.gain.value = a.volumes[n] / 255;
            g.connect(context.destination);
          });
          a.context = context;
          Module['audioContext'] = context;
        } catch (e) {
          console.warn('Vasul: no sound (' + e.message + ')');
        }
        resolve();
      };
    });
    VasulWeb.audio = a;
    // The browser lets sound start only after the player's first click, tap or key.
    ['pointerdown', 'keydown', 'touchend'].forEach(function(type) {
      window.addEventListener(type, VasulWeb.onGesture, true);
    });
    return 1;
  },

  // Decodes the file of `size` bytes at `data` as stream `id`. Decoding takes a while; a
  // channel asked to play the stream meanwhile counts as playing and starts when it is done.
  vasul_web_audio_open__deps: ['$VasulWeb'],
  vasul_web_audio_open: function(id, data, size) {
    var a = VasulWeb.audio;
    if (!a) return;
    var stream = {buffer: null, failed: false};
    a.streams.set(id, stream);
    var bytes = HEAPU8.slice(data, data + size).buffer;
    a.ready.then(function() {
      if (!a.context) throw new Error('no audio device');
      return a.context.decodeAudioData(bytes);
    }).then(function(buffer) {
      stream.buffer = buffer;
      a.channels.forEach(function(ch, n) {
        if (ch.pending === id && a.streams.get(id) === stream) VasulWeb.channelStart(a, n, id);
      });
    }, function() {
      stream.failed = true;
      a.channels.forEach(function(ch) {
        if (ch.pending === id) ch.pending = 0;
      });
    });
  },

  vasul_web_audio_free__deps: ['$VasulWeb'],
  vasul_web_audio_free: function(id) {
    if (VasulWeb.audio) VasulWeb.audio.streams.delete(id);
  },

  vasul_web_audio_play__deps: ['$VasulWeb'],
  vasul_web_audio_play: function(channel, id) {
    var a = VasulWeb.audio;
    if (!a) return;
    var s = a.streams.get(id);
    if (!s || s.failed) return;
    VasulWeb.channelStop(a, channel);
    if (s.buffer) {
      VasulWeb.channelStart(a, channel, id);
    } else {
      a.channels[channel].pending = id;
    }
  },

  vasul_web_audio_volume__deps: ['$VasulWeb'],
  vasul_web_audio_volume: function(channel, volume) {
    var a = VasulWeb.audio;
    if (!a) return;
    a.volumes[channel] = volume;
    if (a.gains) a.gains[channel].gain.value = volume / 255;
  },

  vasul_web_audio_playing__deps: ['$VasulWeb'],
  vasul_web_audio_playing: function(channel) {
    var ch = VasulWeb.audio && VasulWeb.audio.channels[channel];
    return ch && (ch.source || ch.pending) ? 1 : 0;
  },

  vasul_web_audio_stop__deps: ['$VasulWeb'],
  vasul_web_audio_stop: function(channel) {
    if (VasulWeb.audio) VasulWeb.channelStop(VasulWeb.audio, channel);
  },

  vasul_web_audio_close__deps: ['$VasulWeb'],
  vasul_web_audio_close: function() {
    var a = VasulWeb.audio;
    if (!a) return;
    VasulWeb.channelStop(a, 0);
    VasulWeb.channelStop(a, 1);
    a.streams.clear();
    if (a.context) a.context.close().catch(function() {});
    VasulWeb.audio = null;
  }
});
