// What the page's tests share: the page of the game in Chromium, its frames against the Linux
// build's (the page records what it took and the Linux game replays it), and the first stage's
// layout by the game's own generator.
// Environment: VASUL_PAGE (the built page), VASUL_LINUX (the Linux vasul), VASUL_PACK (the
// data pack), VASUL_WORK (a folder to work in), CHROMIUM (default Debian's).
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import {launchChromium, serve} from './support.mjs';

export const PAGE = process.env.VASUL_PAGE;
export const LINUX = process.env.VASUL_LINUX;
export const PACK = process.env.VASUL_PACK;
export const WORK = process.env.VASUL_WORK || fs.mkdtempSync('/tmp/vasul-web-');
export const W = 640, H = 480;

export const consoleErrors = [];
// The server and the browser the tests of one file share, set up by startSession.
export const session = {server: null, browser: null};
let runs = 0;

export async function newContext(options = {}) {
  const context = await session.browser.newContext({viewport: {width: W, height: H},
    deviceScaleFactor: 1, ...options});
  return context;
}

// A page of the game, its errors counted; waits for the first frame.
export async function openGame(context, query = '', {errors = consoleErrors, url = session.server.url} = {}) {
  const page = await context.newPage();
  const warnings = [];
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(`${m.text()} (${page.url()})`);
    if (m.type() === 'warning') warnings.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(`${e.message} (${page.url()})`));
  page.on('requestfailed', (r) => warnings.push(`${r.url()}: ${r.failure()?.errorText}`));
  page.warnings = warnings;
  await page.goto(url + query);
  try {
    // The game answers presses once the whole pack is in.
    await page.waitForFunction(() => window.Module && Module.firstFrameMs > 0 &&
                               Module.packComplete, null, {timeout: 30000});
  } catch (e) {
    const shown = await page.evaluate(() => document.body.innerText).catch(() => '?');
    throw new Error(`no frame from ${url + query}; the page says: ${shown}; ` +
                    `console: ${[...errors, ...warnings].join(' | ')}`);
  }
  return page;
}

export async function passes(page) {
  return page.evaluate(() => Module.passes);
}

export async function waitPasses(page, n) {
  const from = await passes(page);
  await page.waitForFunction((target) => Module.passes >= target, from + n, {timeout: 20000});
}

// The canvas, the number of passes it shows and the recording so far, read at one moment.
export async function snapshot(page) {
  const s = await page.evaluate(() => {
    const c = document.getElementById('game');
    const rgba = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let bin = '';
    for (let i = 0; i < rgba.length; i += 0x8000) {
      bin += String.fromCharCode.apply(null, rgba.subarray(i, i + 0x8000));
    }
    let recording = '';
    try { recording = Module.FS.readFile('/tmp/vasul.replay', {encoding: 'utf8'}); } catch (e) {}
    return {width: c.width, height: c.height, passes: Module.passes, rgba: btoa(bin), recording};
  });
  assert.equal(s.width, W, 'the canvas is drawn at scale 1 in a 640 x 480 page');
  return {...s, rgba: Buffer.from(s.rgba, 'base64')};
}

// The frame the Linux game shows at `pass` when it replays `recording`, as RGB.
export function nativeFrame(recording, pass, ini) {
  const dir = path.join(WORK, `native-${++runs}`);
  fs.rmSync(dir, {recursive: true, force: true});
  fs.mkdirSync(dir, {recursive: true});
  fs.writeFileSync(path.join(dir, 'r.replay'), recording);
  fs.writeFileSync(path.join(dir, 'vasul.ini'), ini ?? fs.readFileSync(path.join(PAGE, 'pack/vasul.ini')));
  execFileSync(LINUX, ['--headless', '--data', PACK, '--ini', path.join(dir, 'vasul.ini'),
    '--replay', 'r.replay', '--frames', String(pass + 1), '--dump-frames', 'frames',
    '--dump-every', String(pass)], {cwd: dir, stdio: 'pipe'});
  const bmp = fs.readFileSync(path.join(dir, 'frames', `frame-${String(pass).padStart(6, '0')}.bmp`));
  const offset = bmp.readUInt32LE(10), width = bmp.readInt32LE(18), height = bmp.readInt32LE(22);
  assert.equal(bmp.readUInt16LE(28), 24);
  const stride = Math.ceil(width * 3 / 4) * 4, rgb = Buffer.alloc(W * H * 3);
  for (let y = 0; y < H; ++y) {
    const row = offset + (height > 0 ? H - 1 - y : y) * stride;
    for (let x = 0; x < W; ++x) {
      rgb[(y * W + x) * 3] = bmp[row + x * 3 + 2];
      rgb[(y * W + x) * 3 + 1] = bmp[row + x * 3 + 1];
      rgb[(y * W + x) * 3 + 2] = bmp[row + x * 3];
    }
  }
  return rgb;
}

// The page's canvas equals the Linux game's frame after the same messages and clock.
export async function assertNativeFrame(page, what, ini) {
  const s = await snapshot(page);
  assert.ok(s.recording.startsWith('vasul-replay 1'), 'the page records (?record)');
  const rgb = nativeFrame(s.recording, s.passes - 1, ini);
  let differ = 0, first = null;
  for (let i = 0; i < W * H; ++i) {
    for (let c = 0; c < 3; ++c) {
      if (s.rgba[i * 4 + c] !== rgb[i * 3 + c]) {
        differ++;
        first ??= `(${i % W}, ${Math.floor(i / W)})`;
        break;
      }
    }
  }
  if (differ) {
    const name = path.join(WORK, `differs-${++runs}`);
    fs.writeFileSync(`${name}-page.ppm`, Buffer.concat([Buffer.from(`P6 ${W} ${H} 255\n`),
      Buffer.from(s.rgba.filter((_, i) => i % 4 !== 3))]));
    fs.writeFileSync(`${name}-linux.ppm`, Buffer.concat([Buffer.from(`P6 ${W} ${H} 255\n`), rgb]));
    fs.writeFileSync(`${name}.replay`, s.recording);
  }
  assert.equal(differ, 0, `${what}: ${differ} pixels differ from the Linux frame, first at ` +
               `${first} (pictures in ${WORK})`);
  return s;
}

// Counts the sounds the page starts: short ones are the snap effect, long ones music.
export const COUNT_SOUNDS = () => {
  window.soundsStarted = [];
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...args) {
    window.soundsStarted.push(this.buffer ? this.buffer.duration : 0);
    return start.apply(this, args);
  };
};
export const effectsStarted = (page) =>
  page.evaluate(() => window.soundsStarted.filter((d) => d < 2).length);

// Where the first stage of a seed's game puts its pieces, by the game's own generator and
// order of draws: the covered piece, four marked cells, then each piece's corner.
export function firstStage(seed) {
  let state = seed >>> 0;
  const mod = (n) => {
    state = (Math.imul(state, 214013) + 2531011) >>> 0;
    return ((state >>> 16) & 0x7FFF) % n;
  };
  const hidden = mod(48);
  for (;;) {
    const marks = [0, 1, 2, 3].map(() => `${mod(8)},${mod(6)}`);
    const pairs = [[0, 1], [2, 1], [3, 1], [0, 2], [3, 2], [0, 3]];
    if (!pairs.some(([a, b]) => marks[a] === marks[b])) break;
  }
  const pieces = [];
  for (let n = 0; n < 48; ++n) {
    pieces.push({n, x: mod(640) - 40, y: mod(480) - 40, homeX: (n % 8) * 80,
      homeY: Math.floor(n / 8) * 80});
  }
  return {hidden, pieces};
}

// The path that takes the topmost uncovered piece of a seed's first stage home: a point
// on the piece and on the screen, and the same point with the piece's corner on its cell.
export function pathHome(seed) {
  const {hidden, pieces} = firstStage(seed);
  const p = pieces.filter((q) => q.n !== hidden).pop();
  const from = {x: Math.max(p.x, 0) + 20, y: Math.max(p.y, 0) + 20};
  return {from, to: {x: from.x + p.homeX - p.x, y: from.y + p.homeY - p.y}};
}

export async function startGame(page, tap) {
  if (tap) await page.touchscreen.tap(300, 152);
  else await page.mouse.click(300, 152);
  await page.waitForFunction(() => Module.FS.readFile('/tmp/vasul.replay', {encoding: 'utf8'})
      .includes(' lup 300 152'));
  await waitPasses(page, 30);
}

// Serves the page and opens Chromium for the tests of one file.
export async function startSession() {
  assert.ok(PAGE && LINUX && PACK, 'VASUL_PAGE, VASUL_LINUX and VASUL_PACK name the page, the game and the pack');
  fs.mkdirSync(WORK, {recursive: true});
  session.server = await serve(PAGE);
  session.browser = await launchChromium(['--autoplay-policy=no-user-gesture-required']);
}

export async function endSession() {
  await session.browser?.close();
  session.server?.stop();
}
