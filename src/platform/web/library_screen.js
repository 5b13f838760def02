// The game's screen on the page: the 640 x 480 frame drawn onto the page's canvas, fitted to the
// window (pixel for pixel at a whole-number scale where it can be), full screen, the cursor,
// and a page that was hidden as a lost display.

mergeInto(LibraryManager.library, {
  $VasulScreen__deps: ['$VasulPage'],
  $VasulScreen: {
    width: 640,
    height: 480,
    canvas: null,
    context: null,
    frame: null,       // a 640 x 480 canvas the frame is put into, then scaled onto the page
    frameContext: null,
    image: null,       // the ImageData over the wasm heap; made again when the heap grows
    imagePointer: 0,
    scale: 1,          // the whole-number scale the frame is drawn at in the canvas
    lostSinceFlip: false,

    open: function(c) {
      VasulScreen.canvas = c;
      VasulScreen.frame = document.createElement('canvas');
      VasulScreen.frame.width = VasulScreen.width;
      VasulScreen.frame.height = VasulScreen.height;
      VasulScreen.frameContext = VasulScreen.frame.getContext('2d', {alpha: false});
      VasulScreen.layout();
      window.addEventListener('resize', VasulScreen.layout);
      document.addEventListener('fullscreenchange', VasulScreen.layout);
      document.addEventListener('visibilitychange', VasulScreen.onVisibility);
      if (window.matchMedia) {
        // A move to a screen of another pixel density changes the whole-number scale.
        var watchDensity = function() {
          window.matchMedia('(resolution: ' + window.devicePixelRatio + 'dppx)')
              .addEventListener('change', function() { VasulScreen.layout(); watchDensity(); }, {once: true});
        };
        watchDensity();
      }
      Module['toggleFullscreen'] = VasulScreen.toggleFullscreen;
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
      var c = VasulScreen.canvas, box = c.parentElement || document.body;
      var dpr = window.devicePixelRatio || 1;
      var areaW = box.clientWidth || window.innerWidth, areaH = box.clientHeight || window.innerHeight;
      // The page's reckoning (index.html), which sized the canvas before the first paint.
      var fitted = window.vasulFit ? window.vasulFit(areaW, areaH, dpr) : null;
      var fit = fitted ? fitted.fit : 1;
      var scale = Math.max(1, Math.floor(fit));
      if (c.width !== VasulScreen.width * scale) {
        c.width = VasulScreen.width * scale;
        c.height = VasulScreen.height * scale;
      }
      // Resizing a canvas resets its drawing state.
      if (!VasulScreen.context) VasulScreen.context = c.getContext('2d', {alpha: false});
      VasulScreen.scale = scale;
      VasulScreen.context.imageSmoothingEnabled = false;
      c.style.width = (VasulScreen.width * fit / dpr) + 'px';
      c.style.height = (VasulScreen.height * fit / dpr) + 'px';
      c.style.imageRendering = fit === scale ? 'pixelated' : 'auto';
      if (VasulScreen.image) VasulScreen.draw();
      VasulPage.tellPage('vasul-layout', {});
    },

    // At scale 1 the frame goes straight onto the page; larger, it is enlarged from a canvas
    // of its own.
    draw: function() {
      var s = VasulScreen.scale;
      if (s === 1) {
        VasulScreen.context.putImageData(VasulScreen.image, 0, 0);
        return;
      }
      VasulScreen.frameContext.putImageData(VasulScreen.image, 0, 0);
      VasulScreen.context.drawImage(VasulScreen.frame, 0, 0, VasulScreen.width * s,
                                    VasulScreen.height * s);
    },

    onVisibility: function() {
      if (document.hidden) VasulScreen.lostSinceFlip = true;
    }
  },

  // Whether the page was hidden since the last frame shown: the display was lost.
  vasul_web_display_lost__deps: ['$VasulScreen'],
  vasul_web_display_lost: function() {
    if (document.hidden) return 1;
    var lost = VasulScreen.lostSinceFlip;
    VasulScreen.lostSinceFlip = false;
    return lost ? 1 : 0;
  },

  // Shows the frame at `rgba` (640 x 480, four bytes a pixel).
  vasul_web_present__deps: ['$VasulScreen'],
  vasul_web_present: function(rgba) {
    var bytes = VasulScreen.width * VasulScreen.height * 4;
    if (!VasulScreen.image || VasulScreen.imagePointer !== rgba ||
        VasulScreen.image.data.buffer !== HEAPU8.buffer) {
      VasulScreen.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, bytes),
                                        VasulScreen.width, VasulScreen.height);
      VasulScreen.imagePointer = rgba;
    }
    VasulScreen.draw();
    // When the player first saw the game, for the page and its tests.
    if (!Module['firstFrameMs']) Module['firstFrameMs'] = performance.now();
  },

  vasul_web_hide_cursor__deps: ['$VasulScreen'],
  vasul_web_hide_cursor: function() {
    if (VasulScreen.canvas) VasulScreen.canvas.style.cursor = 'none';
  }
});
