// The data pack on its way to the page, in the order the game needs it: the title's files,
// then the first stage's, then the rest (pack.json names each file's group). The pictures of
// image/data.bmp travel as lossless WebP: each is decoded, its slice rebuilt byte for byte and
// checked against the slice's SHA-256 before the game may read it; where the browser decodes
// differently, or cannot check, the plain data.bmp is fetched instead. Each file's array is the
// one the game reads, filled as its parts arrive.
'use strict';

window.VasulPack = (function () {
  // Rebuilding a slice from its picture: decoding, drawing, reordering and hashing take long
  // on a phone, so it runs in a worker where the browser can draw there. The function is whole
  // in itself: its source also makes the worker.
  function rebuilding() {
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
    return async function rebuild(blob, slice) {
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
    };
  }

  // The worker that rebuilds slices, made at the first; where there can be none, the page
  // rebuilds them itself.
  const rebuilder = {
    worker: null,
    jobs: new Map(),
    next: 0,

    start() {
      const source = `const rebuild = (${rebuilding})();
self.onmessage = async ({data: {id, blob, slice}}) => {
  try {
    const bytes = await rebuild(blob, slice);
    self.postMessage({id, bytes}, bytes ? [bytes.buffer] : []);
  } catch (e) {
    self.postMessage({id, error: String(e && e.message || e)});
  }
};`;
      const url = URL.createObjectURL(new Blob([source], {type: 'text/javascript'}));
      this.worker = new Worker(url);
      URL.revokeObjectURL(url);
      this.worker.onmessage = ({data}) => {
        const job = this.jobs.get(data.id);
        this.jobs.delete(data.id);
        if (data.error !== undefined) job.reject(new Error(data.error));
        else job.resolve(data.bytes);
      };
      this.worker.onerror = (e) => {
        for (const job of this.jobs.values()) job.reject(new Error(e.message || 'the worker stopped'));
        this.jobs.clear();
      };
    },

    rebuild(blob, slice) {
      if (typeof Worker !== 'function' || typeof OffscreenCanvas !== 'function') {
        this.here ||= rebuilding();
        return this.here(blob, slice);
      }
      if (!this.worker) this.start();
      return new Promise((resolve, reject) => {
        const id = this.next++;
        this.jobs.set(id, {resolve, reject});
        this.worker.postMessage({id, blob, slice});
      });
    },

    stop() {
      this.worker?.terminate();
      this.worker = null;
    }
  };

  // While chunks keep coming the reading loop would run on in one task and the page would not
  // answer: it gives the page a turn every few milliseconds.
  let turnStarted = 0;
  async function giveATurn() {
    if (performance.now() - turnStarted < 8) return;
    await (self.scheduler && scheduler.yield ? scheduler.yield()
                                             : new Promise((resolve) => setTimeout(resolve, 0)));
    turnStarted = performance.now();
  }

  // Fetches the pack listed in `listing` into arrays of the listed sizes.
  //   cache: a Cache to keep each response in for offline play, and to read from; or null.
  //   onProgress({sent, wire}): bytes on the wire so far and in all (compressed, as they travel).
  // Returns {files: [{path, bytes}], title, stage, rest: promises of each group, done}.
  function load(listing, {cache = null, onProgress = () => {}} = {}) {
    const files = listing.files.map((f) => ({...f, bytes: new Uint8Array(f.size)}));
    const progress = {sent: 0, wire: listing.wire};
    const kept = [];
    const tell = () => onProgress(progress);

    // Fetches url, passing each chunk to take; counts the bytes as they travel, as a share of
    // `weighs` (the size on the wire for each encoding: {br, gz, plain}).
    async function fetchInto(url, weighs, take) {
      let response = cache ? await cache.match(url) : undefined;
      const fromCache = !!response;
      if (!response) response = await fetch(url);
      if (!response.ok) throw new Error(`${url}: ${response.status} ${response.statusText}`);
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

    function fetchFile(file) {
      const weighs = {br: file.br, gz: file.gz, plain: file.size};
      return fetchInto(`pack/${file.path}`, weighs, (chunk, at) => {
        if (at + chunk.length > file.size) throw new Error(`pack/${file.path} is larger than listed`);
        file.bytes.set(chunk, at);
      }).then((length) => {
        if (length !== file.size) throw new Error(`pack/${file.path} is shorter than listed`);
      });
    }

    // The plain archive, fetched once any slice cannot be rebuilt; reach(end) resolves when
    // its bytes up to end are in.
    function plainArchive(file) {
      if (file.plain) return file.plain;
      const waiting = [];
      let arrived = 0;
      const weighs = {br: file.br, gz: file.gz, plain: file.size};
      progress.wire += file.br;
      const whole = fetchInto(`pack/${file.path}`, weighs, (chunk, at) => {
        if (at + chunk.length > file.size) throw new Error(`pack/${file.path} is larger than listed`);
        file.bytes.set(chunk, at);
        arrived = at + chunk.length;
        for (const w of waiting.filter((w) => arrived >= w.end)) w.resolve();
      }).then((length) => {
        if (length !== file.size) throw new Error(`pack/${file.path} is shorter than listed`);
      });
      whole.catch((e) => waiting.forEach((w) => w.reject(e)));
      file.plain = {
        whole,
        reach: (end) => arrived >= end ? Promise.resolve()
            : new Promise((resolve, reject) => waiting.push({end, resolve, reject})),
      };
      return file.plain;
    }

    async function fetchSlice(file, slice) {
      if (!file.plain) {
        try {
          const parts = [];
          await fetchInto(`pack/${slice.picture}`, {br: slice.sent, gz: slice.sent,
            plain: slice.sent}, (chunk) => parts.push(chunk));
          const bytes = await rebuilder.rebuild(new Blob(parts, {type: 'image/webp'}), slice);
          if (bytes) {
            if (!file.plain) file.bytes.set(bytes, slice.at);
            return;
          }
          console.info(`Vasul: ${slice.picture} decodes differently here; the plain pictures are fetched`);
        } catch (e) {
          console.info(`Vasul: ${slice.picture} could not be used (${e.message}); the plain pictures are fetched`);
        }
      }
      await plainArchive(file).reach(slice.at + slice.length);
    }

    // The parts of each group: whole files, and the archive's slices.
    const parts = {title: [], stage: [], rest: []};
    for (const file of files) {
      if (file.slices) {
        for (const slice of file.slices) parts[slice.group].push(() => fetchSlice(file, slice));
      } else {
        parts[file.group].push(() => fetchFile(file));
      }
    }
    // Each group once the one before it is in, so the title never waits behind the music.
    const title = Promise.all(parts.title.map((p) => p()));
    const stage = title.then(() => Promise.all(parts.stage.map((p) => p())));
    const rest = stage.then(() => Promise.all(parts.rest.map((p) => p())));
    const done = rest.then(() => Promise.all(files.filter((f) => f.plain).map((f) => f.plain.whole)))
        .then(() => ({kept: Promise.all(kept)}));
    done.finally(() => rebuilder.stop()).catch(() => {});
    tell();
    return {files: files.map((f) => ({path: f.path, bytes: f.bytes})), title, stage, rest, done};
  }

  return {load};
})();
