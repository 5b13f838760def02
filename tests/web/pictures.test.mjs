// The player's pictures in the page when its memory runs short, in Debian's headless Chromium:
// a photo whose decoded size the memory left cannot hold is refused by name, like any picture
// the game cannot take, and the game plays on.
import {after, before, test} from 'node:test';
import assert from 'node:assert/strict';
import zlib from 'node:zlib';

import {endSession, newContext, openGame, startSession, waitPasses} from './game.mjs';

const FOLDER = '/player/vasul/pictures';
const MiB = 1 << 20;

const CRC_TABLE = Array.from({length: 256}, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xFFFFFFFF;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xFF] ^ (c >>> 8);
  return (c ^ 0xFFFFFFFF) >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

// A grey PNG of w x h pixels of one shade: a few kilobytes to send and to read, yet w * h bytes
// for the decoder to unpack and four times that for the game's copy of the picture.
function greyPng(w, h) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(w, 0);
  header.writeUInt32BE(h, 4);
  header.set([8, 0, 0, 0, 0], 8);  // 8 bits of grey, not interlaced
  // The first row's filter is none; every later row repeats the one above (filter "up", zeros).
  const rows = Buffer.alloc((w + 1) * h);
  rows.fill(0x80, 1, w + 1);
  for (let y = 1; y < h; ++y) rows[y * (w + 1)] = 2;
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A]),
    chunk('IHDR', header), chunk('IDAT', zlib.deflateSync(rows, {level: 9})),
    chunk('IEND', Buffer.alloc(0))]);
}

// Drops the file on the canvas as a file manager would, and waits until the game has warned of
// it or stored it.
async function drop(page, name, bytes) {
  const warned = page.waitForEvent('console', {timeout: 30000,
    predicate: (m) => m.type() === 'warning' && m.text().includes(name)});
  await page.evaluate(([name, base64]) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const dt = new DataTransfer();
    dt.items.add(new File([bytes], name, {type: 'image/png'}));
    document.getElementById('game').dispatchEvent(
        new DragEvent('drop', {dataTransfer: dt, bubbles: true, cancelable: true}));
  }, [name, bytes.toString('base64')]);
  const stored = page.waitForFunction(([dir, name]) => {
    try { return Module.FS.readdir(dir).includes(name); } catch (e) { return false; }
  }, [FOLDER, name], {timeout: 30000, polling: 100});
  await Promise.race([warned.catch(() => {}), stored.catch(() => {})]);
}

async function folder(page) {
  return page.evaluate((dir) => {
    try { return Module.FS.readdir(dir).filter((n) => !n.startsWith('.')); } catch (e) { return []; }
  }, FOLDER);
}

before(startSession);
after(endSession);

// 6000 x 6000 grey: 36 MB for the decoder's zlib output and as much for its pixels, 144 MB for
// the game's picture. The page's memory is taken whole in blocks of a MiB, then 110 MiB of
// neighbouring blocks are given back: room for the decoder, none for the picture.
test('a picture too large for the memory left is refused by name and the game plays on', async () => {
  const picture = greyPng(6000, 6000);
  assert.ok(picture.length < 1 * MiB, `the PNG is ${picture.length} bytes`);
  const context = await newContext();
  const errors = [];
  const page = await openGame(context, '', {errors});

  const taken = await page.evaluate(([block, back]) => {
    const held = [];
    for (let p; (p = Module._malloc(block)) !== 0;) held.push(p);
    // The last blocks came from the top of the memory, one after another.
    const run = held.splice(held.length - back);
    const neighbours = run.every((p, i) => i === 0 || p - run[i - 1] === run[1] - run[0]);
    run.forEach((p) => Module._free(p));
    window.heldBlocks = held;
    return {blocks: held.length, neighbours};
  }, [MiB, 110]);
  assert.ok(taken.blocks > 100, `only ${taken.blocks} blocks of a MiB were taken`);
  assert.ok(taken.neighbours, 'the blocks given back lie side by side');

  await drop(page, 'big.png', picture);
  const stopped = await page.$eval('#failed', (e) => (e.hidden ? '' : e.innerText));
  assert.equal(stopped, '', 'the game plays on');
  assert.ok(page.warnings.some((w) => /big\.png is too large for the memory left/.test(w)),
            `the refusal is warned: ${page.warnings.join(' | ')}`);
  assert.deepEqual(await folder(page), [], 'nothing is stored');
  await waitPasses(page, 30);
  assert.deepEqual(errors, []);

  // With its memory back, the same picture goes in: it was refused for the memory alone.
  await page.evaluate(() => window.heldBlocks.forEach((p) => Module._free(p)));
  await drop(page, 'big.png', picture);
  assert.deepEqual(await folder(page), ['big.png']);
  await waitPasses(page, 30);
  assert.deepEqual(errors, []);
  await context.close();
});
