// The pack as the page receives it: the pictures travel as WebP and are rebuilt into the
// exact bytes of the plain pack; a picture that decodes differently brings the plain file.
import {after, before, describe, test} from 'node:test';
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';

import {PACK, PAGE, endSession, newContext, openGame, startSession} from './game.mjs';

before(startSession);
after(endSession);

const sha256 = (file) => crypto.createHash('sha256').update(fs.readFileSync(file)).digest('hex');

// The SHA-256 of each named file as the game reads it.
const gameHashes = (page, names) => page.evaluate(async (names) => {
  const out = {};
  for (const name of names) {
    const bytes = Module.FS.readFile(`/data/${name}`);
    out[name] = Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', bytes)),
                           (b) => b.toString(16).padStart(2, '0')).join('');
  }
  return out;
}, names);

// What the game must read: the plain pack's pictures and script, the page's own music.
const EXPECTED = {
  'image/data.bmp': () => sha256(path.join(PACK, 'image/data.bmp')),
  'image/dat2.bmp': () => sha256(path.join(PACK, 'image/dat2.bmp')),
  'vasul.spt': () => sha256(path.join(PACK, 'vasul.spt')),
  'wave/in.wav': () => sha256(path.join(PACK, 'wave/in.wav')),
  'ogg/stsound3-2a.ogg': () => sha256(path.join(PAGE, 'pack/ogg/stsound3-2a.ogg')),
};

async function loadPack(spoil) {
  const context = await newContext();
  const asked = [];
  context.on('request', (r) => asked.push(new URL(r.url()).pathname));
  if (spoil) await spoil(context);
  const page = await openGame(context, '?seed=3');
  const names = Object.keys(EXPECTED);
  const got = await gameHashes(page, names);
  for (const name of names) assert.equal(got[name], EXPECTED[name](), `${name} as the game reads it`);
  await context.close();
  return asked;
}

describe('the pack', () => {
  test('rebuilt from what travelled compressed, it is the plain pack byte for byte', async () => {
    const asked = await loadPack();
    // (a request the service worker passes on is seen twice)
    assert.equal(new Set(asked.filter((p) => /\/pack\/image\/data-\d\d\.webp$/.test(p))).size, 19);
    assert.ok(!asked.some((p) => p.endsWith('/pack/image/data.bmp')), 'the plain pictures stay home');
  });

  test('a picture that decodes to other bytes brings the plain file, and the game reads it', async () => {
    const other = fs.readFileSync(path.join(PAGE, 'pack/image/data-06.webp'));
    const asked = await loadPack((context) => context.route(/data-05\.webp$/, (route) =>
      route.fulfill({status: 200, contentType: 'image/webp', body: other})));
    assert.ok(asked.some((p) => p.endsWith('/pack/image/data.bmp')), 'the plain pictures fetched');
  });

  test('a picture that does not decode at all brings the plain file too', async () => {
    const asked = await loadPack((context) => context.route(/data-00\.webp$/, (route) =>
      route.fulfill({status: 200, contentType: 'image/webp', body: Buffer.from('RIFF....WEBPVP8L')})));
    assert.ok(asked.some((p) => p.endsWith('/pack/image/data.bmp')), 'the plain pictures fetched');
  });
});
