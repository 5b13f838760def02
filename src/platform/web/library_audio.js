// The game's sound on the page, for web_audio.cpp: WebAudio with two channels (the music on 0,
// the effect on 1) and their volumes, each stream decoded by the browser. The audio device
// opens at the player's first click, tap or key, and sleeps while the page is hidden.

mergeInto(LibraryManager.library, {
  $VasulAudio: {
    device: null,      // the streams, channels and volumes, and the context once it is open

    // The player's click, tap or key: the audio device opens at the first.
    onGesture: function() {
      var a = VasulAudio.device;
      if (a && a.open) a.open();
      VasulAudio.resume();
    },

    resume: function() {
      var a = VasulAudio.device;
      if (a && a.context && a.context.state === 'suspended' && !document.hidden) {
        a.context.resume().catch(function() {});
      }
    },

    onVisibility: function() {
      var a = VasulAudio.device;
      if (document.hidden) {
        if (a && a.context && a.context.state === 'running') a.context.suspend().catch(function() {});
      } else {
        VasulAudio.resume();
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

  vasul_web_audio_init__deps: ['$VasulAudio'],
  vasul_web_audio_init: function() {
    if (VasulAudio.device) return 1;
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
    VasulAudio.device = a;
    // The browser lets sound start only after the player's first click, tap or key.
    ['pointerdown', 'keydown', 'touchend'].forEach(function(type) {
      window.addEventListener(type, VasulAudio.onGesture, true);
    });
    document.addEventListener('visibilitychange', VasulAudio.onVisibility);
    return 1;
  },

  // Decodes the file of `size` bytes at `data` as stream `id`. Decoding takes a while; a
  // channel asked to play the stream meanwhile counts as playing and starts when it is done.
  vasul_web_audio_open__deps: ['$VasulAudio'],
  vasul_web_audio_open: function(id, data, size) {
    var a = VasulAudio.device;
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
        if (ch.pending === id && a.streams.get(id) === stream) VasulAudio.channelStart(a, n, id);
      });
    }, function() {
      stream.failed = true;
      a.channels.forEach(function(ch) {
        if (ch.pending === id) ch.pending = 0;
      });
    });
  },

  vasul_web_audio_free__deps: ['$VasulAudio'],
  vasul_web_audio_free: function(id) {
    if (VasulAudio.device) VasulAudio.device.streams.delete(id);
  },

  vasul_web_audio_play__deps: ['$VasulAudio'],
  vasul_web_audio_play: function(channel, id) {
    var a = VasulAudio.device;
    if (!a) return;
    var s = a.streams.get(id);
    if (!s || s.failed) return;
    VasulAudio.channelStop(a, channel);
    if (s.buffer) {
      VasulAudio.channelStart(a, channel, id);
    } else {
      a.channels[channel].pending = id;
    }
  },

  vasul_web_audio_volume__deps: ['$VasulAudio'],
  vasul_web_audio_volume: function(channel, volume) {
    var a = VasulAudio.device;
    if (!a) return;
    a.volumes[channel] = volume;
    if (a.gains) a.gains[channel].gain.value = volume / 255;
  },

  vasul_web_audio_playing__deps: ['$VasulAudio'],
  vasul_web_audio_playing: function(channel) {
    var ch = VasulAudio.device && VasulAudio.device.channels[channel];
    return ch && (ch.source || ch.pending) ? 1 : 0;
  },

  vasul_web_audio_stop__deps: ['$VasulAudio'],
  vasul_web_audio_stop: function(channel) {
    if (VasulAudio.device) VasulAudio.channelStop(VasulAudio.device, channel);
  },

  vasul_web_audio_close__deps: ['$VasulAudio'],
  vasul_web_audio_close: function() {
    var a = VasulAudio.device;
    if (!a) return;
    VasulAudio.channelStop(a, 0);
    VasulAudio.channelStop(a, 1);
    a.streams.clear();
    if (a.context) a.context.close().catch(function() {});
    VasulAudio.device = null;
  }
});
