// The page's side of the web backend as a whole: the window's opening and closing, the events
// the page listens for (vasul-screen, vasul-held, vasul-layout), and the game's passes and end.
// Its parts: library_screen.js (the frame on the canvas, full screen), library_input.js (the
// message queue, mouse and keyboard), library_touch.js (fingers), library_audio.js (WebAudio)
// and library_files.js (drops and the player's files). The C++ side (web_platform.cpp,
// web_audio.cpp, backend_web.cpp) calls the vasul_web_* functions (web_bridge.h); the page
// (web/) hands over the canvas as Module.canvas before the game starts.

mergeInto(LibraryManager.library, {
  $VasulPage: {
    tellPage: function(type, detail) {
      window.dispatchEvent(new CustomEvent(type, {detail: detail}));
    }
  },

  vasul_web_open__deps: ['$VasulScreen', '$VasulInput', '$VasulTouch', '$VasulFiles'],
  vasul_web_open: function() {
    var c = Module['canvas'];
    if (!c) return 0;
    VasulScreen.open(c);
    VasulInput.open(c);
    VasulTouch.open(c);
    VasulFiles.takeDrops();
    return 1;
  },

  // The window is gone: no more input, and the pointer comes back.
  vasul_web_close__deps: ['$VasulInput', '$VasulScreen'],
  vasul_web_close: function() {
    VasulInput.closed = true;
    VasulInput.input.length = 0;
    if (VasulScreen.canvas) VasulScreen.canvas.style.cursor = '';
  },

  // The game ended with `code`: the page may offer another.
  vasul_web_ended: function(code) {
    if (Module['onGameEnded']) Module['onGameEnded'](code);
  },

  // Called after each batch of passes, with the number of passes run. A player's file that
  // could not be stored when it was replaced is tried again.
  vasul_web_after_passes__deps: ['$VasulFiles'],
  vasul_web_after_passes: function(passes) {
    VasulFiles.storeAgain();
    if (Module['afterPasses']) Module['afterPasses'](passes);
  }
});
