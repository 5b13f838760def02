// The player's input on the page as the game's messages: the queue the game takes them from
// (a press kept while the files it may need are still on their way), the mouse and pen, the
// keyboard, and the screen the game shows, whose controls a press is measured against. The
// fingers' side of the pointer is library_touch.js.

mergeInto(LibraryManager.library, {
  // The game's message ids and pointer kinds (src/platform/messages.h), by name. None is
  // written here: the game hands each value over at start-up (vasul_web_message_id).
  $VasulMessages: {
    WM_KEYDOWN: null, WM_KEYUP: null, WM_MOUSEMOVE: null, WM_LBUTTONDOWN: null,
    WM_LBUTTONUP: null, WM_LBUTTONDBLCLK: null, WM_RBUTTONDOWN: null, WM_RBUTTONDBLCLK: null,
    WM_DROPFILES: null, WM_POINTERKIND: null, POINTER_MOUSE: null, POINTER_TOUCH: null
  },

  $VasulInput__deps: ['$VasulMessages', '$VasulPage', '$VasulScreen', '$VasulTouch', '$VasulAudio'],
  $VasulInput: {
    input: [],         // id, wparam, lparam of each message not yet taken
    held: [],          // messages kept until the files their press may need have arrived
    scene: 0,          // the scene the game shows, and its controls' areas (game pixels)
    controls: [],
    pointerKind: null, // what the game was last told: a mouse or pen, or a finger
    closed: false,
    heldKeys: null,    // made when the page opens: the library's objects hold only plain values
    // The last left or right press, for double clicks: a second press within the system's
    // time and distance is a double click, and the series starts again after it.
    lastPress: null,
    lastPointer: -1,   // the last position the game heard of
    leftHeld: false,   // the left button, or the finger that stands for it, is down

    SCENE_TITLE: 0, SCENE_PLAY: 1, SCENE_PAUSE: 8,
    DOUBLE_CLICK_MS: 500,

    open: function(c) {
      var ids = VasulMessages;
      Object.keys(ids).forEach(function(name) {
        if (ids[name] === null) throw new Error('Vasul: the game gave no value for ' + name);
      });
      VasulInput.pointerKind = ids.POINTER_MOUSE;
      VasulInput.heldKeys = new Set();
      c.addEventListener('pointerdown', VasulInput.onPointerDown);
      c.addEventListener('pointermove', VasulInput.onPointerMove);
      c.addEventListener('pointerup', VasulInput.onPointerUp);
      c.addEventListener('pointercancel', VasulInput.onPointerUp);
      c.addEventListener('contextmenu', function(e) { e.preventDefault(); });
      c.addEventListener('dblclick', function(e) { e.preventDefault(); });
      c.addEventListener('wheel', function(e) { e.preventDefault(); }, {passive: false});
      window.addEventListener('keydown', VasulInput.onKeyDown);
      window.addEventListener('keyup', VasulInput.onKeyUp);
      window.addEventListener('blur', VasulInput.onBlur);
      Module['rightClick'] = VasulInput.rightClick;
    },

    // The game's message queue coalesces the moves of a fast pointer as the desktop does.
    // A press that may lead to a screen whose files are still on their way is kept, with
    // everything after it, until they are in: the page says it is loading meanwhile.
    post: function(id, wparam, lparam) {
      if (!VasulInput.held.length && VasulInput.filesFor(id, lparam)) {
        VasulInput.input.push(id, wparam, lparam);
        return;
      }
      VasulInput.held.push(id, wparam, lparam);
      if (VasulInput.held.length === 3) VasulPage.tellPage('vasul-held', {held: true});
    },

    isPress: function(id) {
      var m = VasulMessages;
      return id === m.WM_LBUTTONDOWN || id === m.WM_LBUTTONDBLCLK || id === m.WM_RBUTTONDOWN ||
          id === m.WM_RBUTTONDBLCLK || id === m.WM_KEYDOWN;
    },

    // Whether the files a message may need are in. The pack arrives in groups: the title's,
    // the first stage's, then the rest (Module.packReady). In the title, NEW GAME (its first
    // control) needs the first stage; every other press there and on the other front-end
    // screens may need anything. Play needs nothing more: its pictures came with it, and
    // the rest is in long before a stage can be finished.
    filesFor: function(id, lparam) {
      if (!VasulInput.isPress(id) || Module['packComplete']) return true;
      var ready = Module['packReady'] || {};
      var scene = VasulInput.scene;
      if (scene === VasulInput.SCENE_PLAY || scene === VasulInput.SCENE_PAUSE) return true;
      if (scene === VasulInput.SCENE_TITLE && (id === VasulMessages.WM_LBUTTONDOWN ||
                                               id === VasulMessages.WM_LBUTTONDBLCLK)) {
        var c = VasulInput.controls[0], x = lparam & 0xFFFF, y = lparam >>> 16;
        if (c && c.left < x && x < c.right && c.top < y && y < c.bottom) return !!ready.stage;
      }
      return !!ready.rest;
    },

    // Hands the kept messages over, in order, as far as their files allow.
    releaseHeld: function() {
      var h = VasulInput.held;
      if (!h.length) return;
      while (h.length && (!VasulInput.isPress(h[0]) || VasulInput.filesFor(h[0], h[2]))) {
        VasulInput.input.push(h.shift(), h.shift(), h.shift());
      }
      if (!h.length) VasulPage.tellPage('vasul-held', {held: false});
    },

    // The game hears which kind of pointer the player uses when it changes.
    usePointer: function(kind) {
      if (VasulInput.pointerKind === kind) return;
      VasulInput.pointerKind = kind;
      VasulInput.post(VasulMessages.WM_POINTERKIND, kind, 0);
    },

    // What a right click does on the current screen (in play, the pause), at the pointer.
    rightClick: function() {
      if (VasulInput.closed) return;
      var at = VasulInput.lastPointer >= 0 ? VasulInput.lastPointer : (240 << 16 | 320) >>> 0;
      VasulInput.post(VasulMessages.WM_RBUTTONDOWN, 0, at);
    },

    // Where on the game's screen an event is, in game pixels, and as the game's messages
    // carry it (x in the low and y in the high 16 bits).
    point: function(event) {
      var rect = VasulScreen.canvas.getBoundingClientRect();
      var w = rect.width || VasulScreen.width, h = rect.height || VasulScreen.height;
      var x = Math.floor((event.clientX - rect.left) * VasulScreen.width / w);
      var y = Math.floor((event.clientY - rect.top) * VasulScreen.height / h);
      // The pointer stays on the screen, as an exclusive full-screen mode confines it.
      x = Math.min(Math.max(x, 0), VasulScreen.width - 1);
      y = Math.min(Math.max(y, 0), VasulScreen.height - 1);
      return {x: x, y: y, packed: ((y & 0xFFFF) << 16 | (x & 0xFFFF)) >>> 0};
    },

    // The press message, a double click when it is the second of a quick pair.
    pressMessage: function(button, p, slop) {
      var now = performance.now(), last = VasulInput.lastPress;
      var dbl = last && last.button === button && now - last.time <= VasulInput.DOUBLE_CLICK_MS &&
          Math.abs(p.x - last.x) <= slop && Math.abs(p.y - last.y) <= slop;
      VasulInput.lastPress = dbl ? null : {button: button, time: now, x: p.x, y: p.y};
      var m = VasulMessages;
      if (button === 0) return dbl ? m.WM_LBUTTONDBLCLK : m.WM_LBUTTONDOWN;
      return dbl ? m.WM_RBUTTONDBLCLK : m.WM_RBUTTONDOWN;
    },

    // Mouse and pen: the left and right buttons as they are.
    mouseDown: function(e, p) {
      VasulInput.usePointer(VasulMessages.POINTER_MOUSE);
      if (e.button !== 0 && e.button !== 2) return;
      if (p.packed !== VasulInput.lastPointer) VasulInput.post(VasulMessages.WM_MOUSEMOVE, 0, p.packed);
      VasulInput.post(VasulInput.pressMessage(e.button, p, 4), 0, p.packed);
      if (e.button === 0) VasulInput.leftHeld = true;
    },

    onPointerDown: function(e) {
      e.preventDefault();
      VasulAudio.onGesture();
      if (VasulInput.closed) return;
      try { VasulScreen.canvas.setPointerCapture(e.pointerId); } catch (ignored) {}
      var p = VasulInput.point(e);
      if (e.pointerType === 'touch') VasulTouch.down(e, p);
      else VasulInput.mouseDown(e, p);
      var t = e.pointerType === 'touch' && VasulTouch.touches.get(e.pointerId);
      VasulInput.lastPointer = t ? t.p.packed : p.packed;
    },

    onPointerMove: function(e) {
      if (VasulInput.closed) return;
      var p = VasulInput.point(e);
      if (e.pointerType === 'touch') {
        if (!VasulTouch.move(e, p)) return;
      } else if (e.pointerType) {
        VasulInput.usePointer(VasulMessages.POINTER_MOUSE);
      }
      VasulInput.lastPointer = p.packed;
      VasulInput.post(VasulMessages.WM_MOUSEMOVE, 0, p.packed);
    },

    onPointerUp: function(e) {
      if (VasulInput.closed) return;
      var p = VasulInput.point(e);
      if (e.pointerType === 'touch') {
        VasulTouch.up(e, p);
        return;
      }
      if (e.button === 0 && VasulInput.leftHeld) {
        VasulInput.leftHeld = false;
        VasulInput.post(VasulMessages.WM_LBUTTONUP, 0, p.packed);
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
      VasulAudio.onGesture();
      if (VasulInput.closed) return;
      // Alt+Enter and F11 belong to the page, not to the game.
      if (VasulInput.isDisplaySwitch(e)) {
        e.preventDefault();
        if (!e.repeat) VasulScreen.toggleFullscreen();
        return;
      }
      // Escape is the browser's way out of full screen, and otherwise a right click: in a
      // page it never ends the run (EXIT on the title does).
      if (e.code === 'Escape') {
        e.preventDefault();
        if (document.fullscreenElement) document.exitFullscreen().catch(function() {});
        else if (!e.repeat) VasulInput.rightClick();
        return;
      }
      var vk = VasulInput.virtualKey(e.code);
      if (!vk) return;
      // The browser keeps its own shortcuts (Ctrl+R, Ctrl+W); the game still hears the keys.
      if (!e.ctrlKey && !e.metaKey) e.preventDefault();
      VasulInput.heldKeys.add(vk);
      // Auto-repeat arrives as further key-downs, as on Win32.
      VasulInput.post(VasulMessages.WM_KEYDOWN, vk, 0);
    },

    onKeyUp: function(e) {
      if (VasulInput.closed || VasulInput.isDisplaySwitch(e) || e.code === 'Escape') return;
      var vk = VasulInput.virtualKey(e.code);
      if (!vk) return;
      VasulInput.heldKeys.delete(vk);
      VasulInput.post(VasulMessages.WM_KEYUP, vk, 0);
    },

    // Keys held when the page loses the keyboard would never come up: they are let go.
    onBlur: function() {
      VasulInput.heldKeys.forEach(function(vk) { VasulInput.post(VasulMessages.WM_KEYUP, vk, 0); });
      VasulInput.heldKeys.clear();
    }
  },

  // The value of the game's message id or pointer kind called `name` (a C string), handed
  // over once for each before the window opens.
  vasul_web_message_id__deps: ['$VasulMessages'],
  vasul_web_message_id: function(name, value) {
    var key = UTF8ToString(name);
    if (!(key in VasulMessages)) throw new Error('Vasul: the page posts no message called ' + key);
    VasulMessages[key] = value >>> 0;
  },

  // Takes up to `capacity` messages into out (three words each); returns how many.
  vasul_web_take_input__deps: ['$VasulInput'],
  vasul_web_take_input: function(out, capacity) {
    VasulInput.releaseHeld();
    var q = VasulInput.input, n = Math.min(capacity, q.length / 3);
    for (var i = 0; i < n * 3; ++i) HEAPU32[(out >> 2) + i] = q[i];
    q.splice(0, n * 3);
    return n;
  },

  // The screen the game now shows and its controls: the page follows the scene, a press is
  // measured against its controls, and a finger reaches them.
  vasul_web_screen__deps: ['$VasulInput', '$VasulPage'],
  vasul_web_screen: function(scene, areas, count) {
    var controls = [];
    for (var i = 0; i < count; ++i) {
      var at = (areas >> 2) + i * 4;
      controls.push({left: HEAP32[at], top: HEAP32[at + 1], right: HEAP32[at + 2],
                     bottom: HEAP32[at + 3]});
    }
    VasulInput.scene = scene;
    VasulInput.controls = controls;
    Module['scene'] = scene;
    VasulPage.tellPage('vasul-screen', {scene: scene});
  }
});
