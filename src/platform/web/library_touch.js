// Fingers on the page's canvas as the game's mouse: a finger is the left button and every tap
// a press, a tap near a control lands in it, a quick tap of two fingers is the right button,
// and a finger that trembles stays where it landed. library_input.js hands over the touch
// pointers' events.

mergeInto(LibraryManager.library, {
  $VasulTouch__deps: ['$VasulInput', '$VasulMessages', '$VasulScreen'],
  $VasulTouch: {
    touches: null,     // pointer id -> where it landed and where it is; made when the page opens
    primaryTouch: null,
    twoFingerTap: null,
    // A finger reaches a control from this far around the control's centre (CSS pixels).
    TOUCH_REACH_CSS: 22,
    TWO_FINGER_TAP_MS: 400,

    open: function(c) {
      VasulTouch.touches = new Map();
      c.addEventListener('touchstart', function(e) { e.preventDefault(); }, {passive: false});
    },

    // A finger's tap outside every control but within reach of one lands inside the nearest:
    // a control then answers a tap as wide as a fingertip at any scale, and a tap inside a
    // control's own area is left as it is.
    reachControl: function(p) {
      var inside = function(c, x, y) { return c.left < x && x < c.right && c.top < y && y < c.bottom; };
      var controls = VasulInput.controls;
      if (controls.some(function(c) { return inside(c, p.x, p.y); })) return p;
      var cssWidth = VasulScreen.canvas.getBoundingClientRect().width || VasulScreen.width;
      var reach = VasulTouch.TOUCH_REACH_CSS * VasulScreen.width / cssWidth;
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

    // A finger is the left button, and every tap a press: the mouse's double click is the
    // mouse's alone. A quick tap of two fingers is the right button. A finger held still does
    // nothing more, so it never pauses the game.
    down: function(e, p) {
      var t = VasulTouch.touches;
      t.set(e.pointerId, {x: e.clientX, y: e.clientY, p: p, still: true});
      if (t.size === 1) {
        VasulInput.usePointer(VasulMessages.POINTER_TOUCH);
        VasulTouch.primaryTouch = e.pointerId;
        VasulTouch.twoFingerTap = null;
        VasulInput.lastPress = null;
        p = VasulTouch.reachControl(p);
        t.get(e.pointerId).p = p;
        VasulInput.post(VasulMessages.WM_MOUSEMOVE, 0, p.packed);
        VasulInput.post(VasulMessages.WM_LBUTTONDOWN, 0, p.packed);
        VasulInput.leftHeld = true;
      } else if (t.size === 2) {
        var first = t.get(VasulTouch.primaryTouch);
        VasulTouch.twoFingerTap = {time: performance.now(), moved: false,
                                   at: first ? first.p.packed : p.packed};
        VasulTouch.releaseLeft();
      }
    },

    // Whether a finger's move at p moves the game's pointer: only the first finger's, while it
    // holds the left button, once it has left the spot it landed on.
    move: function(e, p) {
      var t = VasulTouch.touches.get(e.pointerId);
      if (!t) return false;
      var tap = VasulTouch.twoFingerTap;
      var far = Math.hypot(e.clientX - t.x, e.clientY - t.y) > 12;
      if (tap && far) tap.moved = true;
      // A tap that trembles stays where it landed (on the control it reached).
      if (t.still && !far) return false;
      t.still = false;
      t.p = p;
      return e.pointerId === VasulTouch.primaryTouch && VasulInput.leftHeld;
    },

    up: function(e, p) {
      var t = VasulTouch.touches;
      if (!t.has(e.pointerId)) return;
      if (e.pointerId === VasulTouch.primaryTouch && VasulInput.leftHeld) {
        var own = t.get(e.pointerId);
        if (own.still && Math.hypot(e.clientX - own.x, e.clientY - own.y) <= 12) p = own.p;
        own.p = p;
        VasulInput.post(VasulMessages.WM_MOUSEMOVE, 0, p.packed);
        VasulTouch.releaseLeft();
      }
      t.delete(e.pointerId);
      var tap = VasulTouch.twoFingerTap;
      if (t.size === 0 && tap) {
        VasulTouch.twoFingerTap = null;
        if (!tap.moved && e.type === 'pointerup' &&
            performance.now() - tap.time <= VasulTouch.TWO_FINGER_TAP_MS) {
          VasulInput.post(VasulMessages.WM_RBUTTONDOWN, 0, tap.at);
        }
      }
    },

    releaseLeft: function() {
      if (!VasulInput.leftHeld) return;
      VasulInput.leftHeld = false;
      var t = VasulTouch.touches.get(VasulTouch.primaryTouch);
      var lparam = t ? t.p.packed : VasulInput.lastPointer;
      VasulInput.post(VasulMessages.WM_LBUTTONUP, 0, lparam || 0);
    }
  }
});
