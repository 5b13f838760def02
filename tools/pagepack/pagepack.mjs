// Makes the page's data pack light to send. The game reads the same pack as everywhere; what
// travels differs:
//   - each picture of image/data.bmp also travels as lossless WebP (image/data-NN.webp); the
//     page decodes it, rebuilds the slice's exact bytes from the listing's header bytes and
//     checks them against the slice's SHA-256 before the game may read them, and fetches the
//     plain data.bmp where a browser decodes differently;
//   - the music is encoded again at a bitrate a phone's speaker does not miss.
// Then it lists the pack in pack.json: every file, the group it arrives in (the title's, the
// first stage's, the rest) and what it weighs on the wire.
//
// Usage: node pagepack.mjs encode PACK_DIR   (in place: adds the WebP pictures, replaces the music)
//        node pagepack.mjs list PACK_DIR     (prints the listing; run after precompressing)
import {execFileSync, spawn} from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const PICTURES = 19;
const WIDTH = 640, HEIGHT = 480;
const MUSIC_QUALITY = '0';  // oggenc's scale: about 50 kbit/s for the game's stereo tracks

// The first stage needs its picture (1), the board (9) and the pause screen (16); the title
// needs picture 0. Every other picture comes with the rest.
const STAGE_PICTURES = new Set([1, 9, 16]);
const pictureGroup = (n) => (n === 0 ? 'title' : STAGE_PICTURES.has(n) ? 'stage' : 'rest');
const fileGroup = (file) => {
  if (/^ogg\/stsound1-/.test(file)) return 'stage';
  if (/^ogg\/stsound/.test(file)) return 'rest';
  return 'title';
};

// Where the pixels of one slice lie, when it is a plain 640 x 480 24-bit BMP drawn bottom up
// without row padding: else null, and the page takes that file plain.
function pixelsOf(slice) {
  if (slice.length < 54) return null;
  const offset = slice.readUInt32LE(10), width = slice.readInt32LE(18);
  const height = slice.readInt32LE(22), bits = slice.readUInt16LE(28);
  const compression = slice.readUInt32LE(30);
  if (width !== WIDTH || height !== HEIGHT || bits !== 24 || compression !== 0) return null;
  const end = offset + WIDTH * HEIGHT * 3;
  if (offset < 54 || end > slice.length) return null;
  return {offset, end};
}

function slicesOf(archive) {
  const length = Math.floor(archive.length / PICTURES);
  if (archive.length % PICTURES !== 0) return null;
  const slices = [];
  for (let n = 0; n < PICTURES; ++n) {
    const bytes = archive.subarray(n * length, (n + 1) * length);
    const pixels = pixelsOf(bytes);
    if (!pixels) return null;
    slices.push({n, at: n * length, length, bytes, pixels});
  }
  return slices;
}

// The slice's pixels as a binary PPM (RGB, top row first), which cwebp reads.
function ppmOf(slice) {
  const rgb = Buffer.alloc(WIDTH * HEIGHT * 3);
  for (let y = 0; y < HEIGHT; ++y) {
    const row = slice.pixels.offset + (HEIGHT - 1 - y) * WIDTH * 3;
    for (let x = 0; x < WIDTH; ++x) {
      const from = row + x * 3, to = (y * WIDTH + x) * 3;
      rgb[to] = slice.bytes[from + 2];
      rgb[to + 1] = slice.bytes[from + 1];
      rgb[to + 2] = slice.bytes[from];
    }
  }
  return Buffer.concat([Buffer.from(`P6\n${WIDTH} ${HEIGHT}\n255\n`), rgb]);
}

function run(command, args) {
  return new Promise((resolve, reject) => {
    const child = spawn(command, args, {stdio: ['ignore', 'ignore', 'pipe']});
    let errors = '';
    child.stderr.on('data', (d) => { errors += d; });
    child.on('error', reject);
    child.on('exit', (code) => code === 0 ? resolve()
        : reject(new Error(`${command} ${args.join(' ')}: ${errors.trim() || `status ${code}`}`)));
  });
}

// Runs the jobs two or more at a time, as the machine's cores allow.
async function inParallel(jobs) {
  const queue = [...jobs];
  const worker = async () => { while (queue.length) await queue.shift()(); };
  await Promise.all(Array.from({length: Math.max(2, os.cpus().length)}, worker));
}

const pictureName = (n) => `image/data-${String(n).padStart(2, '0')}.webp`;

async function encode(pack) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vasul-pagepack-'));
  try {
    const jobs = [];
    const slices = slicesOf(fs.readFileSync(path.join(pack, 'image/data.bmp')));
    if (!slices) console.error('pagepack: image/data.bmp is not 19 plain pictures; it travels plain');
    for (const slice of slices || []) {
      const ppm = path.join(work, `${slice.n}.ppm`);
      fs.writeFileSync(ppm, ppmOf(slice));
      jobs.push(() => run('cwebp', ['-quiet', '-lossless', '-exact', '-metadata', 'none', ppm,
        '-o', path.join(pack, pictureName(slice.n))]));
    }
    for (const name of fs.readdirSync(path.join(pack, 'ogg')).filter((f) => f.endsWith('.ogg'))) {
      const file = path.join(pack, 'ogg', name), wav = path.join(work, `${name}.wav`);
      // A fixed serial number keeps the build reproducible.
      jobs.push(async () => {
        await run('oggdec', ['--quiet', '-o', wav, file]);
        await run('oggenc', ['--quiet', '-q', MUSIC_QUALITY, '--serial', '1', '-o', file, wav]);
      });
    }
    await inParallel(jobs);
  } finally {
    fs.rmSync(work, {recursive: true, force: true});
  }
}

const sizeOr = (file, fallback) => (fs.existsSync(file) ? fs.statSync(file).size : fallback);

function list(pack) {
  const files = [];
  const walk = (dir) => fs.readdirSync(dir).sort().forEach((name) => {
    const full = path.join(dir, name);
    if (fs.statSync(full).isDirectory()) return walk(full);
    const file = path.relative(pack, full).split(path.sep).join('/');
    if (/\.(br|gz)$/.test(file) || /^image\/data-\d+\.webp$/.test(file)) return;
    const size = fs.statSync(full).size;
    // What it weighs on the wire with brotli and with gzip.
    const entry = {path: file, size, group: fileGroup(file), br: sizeOr(`${full}.br`, size),
      gz: sizeOr(`${full}.gz`, size)};
    if (file === 'image/data.bmp') {
      const slices = slicesOf(fs.readFileSync(full));
      if (slices && slices.every((s) => fs.existsSync(path.join(pack, pictureName(s.n))))) {
        entry.slices = slices.map((s) => ({
          group: pictureGroup(s.n), at: s.at, length: s.length,
          sha256: crypto.createHash('sha256').update(s.bytes).digest('hex'),
          head: s.bytes.subarray(0, s.pixels.offset).toString('base64'),
          tail: s.bytes.subarray(s.pixels.end).toString('base64'),
          picture: pictureName(s.n), sent: fs.statSync(path.join(pack, pictureName(s.n))).size,
        }));
      }
    }
    files.push(entry);
  });
  walk(pack);
  const wire = files.reduce((sum, f) => sum + (f.slices ? f.slices.reduce((s, p) => s + p.sent, 0)
                                                        : f.br), 0);
  return {groups: ['title', 'stage', 'rest'], files, wire};
}

const [verb, pack] = process.argv.slice(2);
if (verb === 'encode' && pack) {
  for (const tool of ['cwebp', 'oggdec', 'oggenc']) {
    try {
      execFileSync('sh', ['-c', `command -v ${tool}`], {stdio: 'ignore'});
    } catch {
      console.error(`pagepack: ${tool} is missing (Debian: webp, vorbis-tools)`);
      process.exit(1);
    }
  }
  await encode(path.resolve(pack));
} else if (verb === 'list' && pack) {
  console.log(JSON.stringify(list(path.resolve(pack)), null, 1));
} else {
  console.error('usage: node pagepack.mjs encode|list PACK_DIR');
  process.exit(2);
}
