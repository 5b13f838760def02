// The data pack on its way to the page, in the order the game needs it: the title's files,
// then the first stage's, then the rest (pack.json names each file's group). The pictures of
// image/data.bmp travel as lossless WebP: each is decoded, its slice rebuilt byte for byte and
// checked against the slice's SHA-256 before the game may read it; where the browser decodes
// differently, or cannot check, the plain data.bmp is fetched instead. Each file's array is the
// one the game reads, filled as its parts arrive.
'use strict';

window.VasulPack = (function () {
  // Everything that fetches and rebuilds, whole in itself: its source also makes the worker it
  // runs in, so that the pack's bytes and the pictures' decoding stay off the page's thread
  // while the game starts. post(message, transfer) says what happens.
  function loader(post) {
    const WIDTH = 640, HEIGHT = 480;

    function hex(buffer) {
      return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
    }

    function base64Bytes(text) {
      const raw = atob(text), out = new Uint8Array(raw.length);
      for (let i = 0; i < raw.length; ++i) out[i] = raw.charCodeAt(i);
      return out;
    }

    // The slice's bytes from its WebP: the listing's header bytes, the pixels bottom row
    // first as blue, green, red, then the listing's tail bytes; null when they are not the
    // bytes the listing's SHA-256 names, or there is no way to check them.
    async function rebuild(blob, slice) {
      if (!(self.crypto && crypto.subtle)) return null;
      const bitmap = await createImageBitmap(blob, {colorSpaceConversion: 'none',
        premultiplyAlpha: 'none'});
      if (bitmap.width !== WIDTH || bitmap.height !== HEIGHT) throw new Error('not 640 x 480');
      const canvas = typeof OffscreenCanvas === 'function' ? new OffscreenCanvas(WIDTH, HEIGHT)
                                                           : document.createElement('canvas');
      canvas.width = WIDTH;
      canvas.height = HEIGHT;
      const context = canvas.getContext('2d', {willReadFrequently: true});
      context.drawImage(bitmap, 0, 0);
      bitmap.close();
      const rgba = context.getImageData(0, 0, WIDTH, HEIGHT).data;
      const head = base64Bytes(slice.head), tail = base64Bytes(slice.tail);
      if (head.length + WIDTH * HEIGHT * 3 + tail.length !== slice.length) {
        throw new Error('the listing does not add up');
      }
      const out = new Uint8Array(slice.length);
      out.set(head, 0);
      let to = head.length;
      for (let y = HEIGHT - 1; y >= 0; --y) {
        for (let from = y * WIDTH * 4, end = from + WIDTH * 4; from < end; from += 4) {
          out[to++] = rgba[from + 2];
          out[to++] = rgba[from + 1];
          out[to++] = rgba[from];
        }
      }
      out.set(tail, to);
      return hex(await crypto.subtle.digest('SHA-256', out)) === slice.sha256 ? out : null;
    }

    // On the page's own thread (no worker), the reading loop would run on in one task while
    // chunks keep coming: it gives the page a turn every few milliseconds.
    let turnStarted = 0;
    async function giveATurn() {
      if (performance.now() - turnStarted < 8) return;
      await (self.scheduler && scheduler.yield ? scheduler.yield()
                                               : new Promise((resolve) => setTimeout(resolve, 0)));
      turnStarted = performance.now();
    }

    // Fetches the pack listed in `listing` from the folder `base` (an address: a worker has
    // none of its own), keeping each response in the cache named cacheName (or none), and says what arrives: progress {sent, wire} (bytes on the wire so
    // far and in all, compressed, as they travel), each part {path, at, bytes}, each group once
    // it is whole, done, then kept (in the cache); or error.
    return async function run(listing, base, cacheName) {
      const files = listing.files.map((f) => ({...f}));
      const progress = {sent: 0, wire: listing.wire};
      const kept = [];
      let cache = null, told = 0;
      const tell = () => {
        // At most about once a frame: a chunk arrives far more often.
        if (performance.now() - told < 16 && progress.sent < progress.wire) return;
        told = performance.now();
        post({type: 'progress', sent: progress.sent, wire: progress.wire});
      };
      const part = (file, at, bytes) =>
        post({type: 'part', path: file.path, at, bytes}, [bytes.buffer]);

      // Fetches url, passing each chunk to take; counts the bytes as they travel, as a share
      // of `weighs` (the size on the wire for each encoding: {br, gz, plain}).
      async function fetchInto(path, weighs, take) {
        const url = new URL(path, base).href;
        let response = cache ? await cache.match(url) : undefined;
        const fromCache = !!response;
        if (!response) response = await fetch(url);
        if (!response.ok) throw new Error(`${path}: ${response.status} ${response.statusText}`);
        if (!fromCache && cache) kept.push(cache.put(url, response.clone()));
        const encoding = response.headers.get('content-encoding');
        const wire = encoding === 'br' ? weighs.br : encoding === 'gzip' ? weighs.gz : weighs.plain;
        progress.wire += wire - weighs.br;  // the listing counted brotli
        const reader = response.body.getReader();
        let at = 0, counted = 0;
        for (;;) {
          const {done, value} = await reader.read();
          if (done) break;
          await giveATurn();
          take(value, at);
          at += value.length;
          const now = Math.min(wire, Math.round(wire * at / weighs.plain));
          progress.sent += now - counted;
          counted = now;
          tell();
        }
        progress.sent += wire - counted;
        tell();
        return at;
      }

      // A whole file into an array of its listed size, handed over when it is all in.
      async function fetchFile(file) {
        const bytes = new Uint8Array(file.size);
        const length = await fetchInto(`pack/${file.path}`, {br: file.br, gz: file.gz,
          plain: file.size}, (chunk, at) => {
          if (at + chunk.length > file.size) throw new Error(`pack/${file.path} is larger than listed`);
          bytes.set(chunk, at);
        });
        if (length !== file.size) throw new Error(`pack/${file.path} is shorter than listed`);
        part(file, 0, bytes);
      }

      // The plain archive, fetched once any slice cannot be rebuilt; reach(end) resolves when
      // its bytes up to end are in.
      function plainArchive(file) {
        if (file.plain) return file.plain;
        const waiting = [], bytes = new Uint8Array(file.size);
        let arrived = 0;
        progress.wire += file.br;
        const whole = fetchInto(`pack/${file.path}`, {br: file.br, gz: file.gz, plain: file.size},
                                (chunk, at) => {
          if (at + chunk.length > file.size) throw new Error(`pack/${file.path} is larger than listed`);
          bytes.set(chunk, at);
          arrived = at + chunk.length;
          for (const w of waiting.filter((w) => arrived >= w.end)) w.resolve();
        }).then((length) => {
          if (length !== file.size) throw new Error(`pack/${file.path} is shorter than listed`);
        });
        whole.catch((e) => waiting.forEach((w) => w.reject(e)));
        file.plain = {
          bytes,
          whole,
          reach: (end) => arrived >= end ? Promise.resolve()
              : new Promise((resolve, reject) => waiting.push({end, resolve, reject})),
        };
        return file.plain;
      }

      async function fetchSlice(file, slice) {
        if (!file.plain) {
          try {
            const chunks = [];
            await fetchInto(`pack/${slice.picture}`, {br: slice.sent, gz: slice.sent,
              plain: slice.sent}, (chunk) => chunks.push(chunk));
            const bytes = await rebuild(new Blob(chunks, {type: 'image/webp'}), slice);
            if (bytes) {
              part(file, slice.at, bytes);
              return;
            }
            post({type: 'info', message: `Vasul: ${slice.picture} decodes differently here; ` +
                  'the plain pictures are fetched'});
          } catch (e) {
            post({type: 'info', message: `Vasul: ${slice.picture} could not be used ` +
                  `(${e.message}); the plain pictures are fetched`});
          }
        }
        const plain = plainArchive(file);
        await plain.reach(slice.at + slice.length);
        part(file, slice.at, plain.bytes.slice(slice.at, slice.at + slice.length));
      }

      try {
        cache = cacheName && self.caches ? await caches.open(cacheName) : null;
        // The parts of each group: whole files, and the archive's slices.
        const parts = {};
        for (const group of listing.groups) parts[group] = [];
        for (const file of files) {
          if (file.slices) {
            for (const slice of file.slices) parts[slice.group].push(() => fetchSlice(file, slice));
          } else {
            parts[file.group].push(() => fetchFile(file));
          }
        }
        tell();
        // Each group once the one before it is in, so the title never waits behind the music.
        for (const group of listing.groups) {
          await Promise.all(parts[group].map((p) => p()));
          post({type: 'group', name: group});
        }
        await Promise.all(files.filter((f) => f.plain).map((f) => f.plain.whole));
        post({type: 'done'});
        await Promise.all(kept);
        post({type: 'kept'});
      } catch (e) {
        post({type: 'error', message: String((e && e.message) || e)});
      }
    };
  }

  function deferred() {
    const d = {};
    d.promise = new Promise((resolve, reject) => { d.resolve = resolve; d.reject = reject; });
    d.promise.catch(() => {});  // whoever waits for it hears of a failure; nobody else need
    return d;
  }

  // The loader in a worker, where the browser has workers that can draw; else null.
  function startWorker(receive) {
    if (typeof Worker !== 'function' || typeof OffscreenCanvas !== 'function') return null;
    try {
      const source = `const run = (${loader})((m, t) => self.postMessage(m, t || []));
self.onmessage = ({data}) => run(data.listing, data.base, data.cacheName);`;
      const url = URL.createObjectURL(new Blob([source], {type: 'text/javascript'}));
      const worker = new Worker(url);
      URL.revokeObjectURL(url);
      worker.onmessage = ({data}) => receive(data);
      worker.onerror = (e) => {
        e.preventDefault();
        receive({type: 'error', message: e.message || 'the pack\'s worker stopped'});
      };
      return worker;
    } catch (e) {
      return null;
    }
  }

  // Fetches the pack listed in `listing` into arrays of the listed sizes.
  //   cacheName: the Cache to keep each response in for offline play and to read from; or null.
  //   onProgress({sent, wire}): bytes on the wire so far and in all (compressed, as they travel).
  // Returns {files: [{path, bytes}], title, stage, rest: promises of each group, done: a
  // promise of {kept}, which resolves once the pack is in the cache}.
  function load(listing, {cacheName = null, onProgress = () => {}} = {}) {
    const files = listing.files.map((f) => ({path: f.path, bytes: new Uint8Array(f.size)}));
    const byPath = new Map(files.map((f) => [f.path, f]));
    const waits = {done: deferred(), kept: deferred()};
    for (const group of listing.groups) waits[group] = deferred();
    let worker = null;
    const receive = (m) => {
      if (m.type === 'progress') onProgress(m);
      else if (m.type === 'part') byPath.get(m.path).bytes.set(m.bytes, m.at);
      else if (m.type === 'info') console.info(m.message);
      else if (m.type === 'error') Object.values(waits).forEach((w) => w.reject(new Error(m.message)));
      else waits[m.type === 'group' ? m.name : m.type].resolve();
      if (m.type === 'kept' || m.type === 'error') worker?.terminate();
    };
    const base = new URL('./', location.href).href;
    worker = startWorker(receive);
    if (worker) worker.postMessage({listing, base, cacheName});
    else loader(receive)(listing, base, cacheName);
    return {files, title: waits.title.promise, stage: waits.stage.promise,
      rest: waits.rest.promise, done: waits.done.promise.then(() => ({kept: waits.kept.promise}))};
  }

  return {load};
})();
