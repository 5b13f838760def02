// The page as a phone and a browser player meet it: taps, Escape, the page's pause, an upright
// phone, controls within a finger's reach, no arrow under a finger, presses kept while the
// pack arrives, and the page's own controls out of the game's picture.
import {after, before, describe, test} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';

import {assertNativeFrame, endSession, nativeFrame, newContext, openGame, session, startSession,
  waitPasses} from './game.mjs';

before(startSession);
after(endSession);

const LANDSCAPE = {width: 844, height: 390}, PORTRAIT = {width: 390, height: 844};
const phone = (viewport = LANDSCAPE) =>
  newContext({viewport, hasTouch: true, isMobile: true, deviceScaleFactor: 1});

const SCENE = {title: 0, play: 1, options: 7, pause: 8};
const NEW_GAME = [300, 152], OPTIONS = [300, 230];
const BACK = [33.5, 21.5];            // the back button's centre, 47 x 23 at (10, 10)
const MUSIC_LOUDER = [391.5, 167.5];  // the music volume's right arrow, 23 x 23 at (380, 156)

// Where game pixel (x, y) lies on the page, as displayed.
async function onPage(page, [x, y], [dx, dy] = [0, 0]) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('game').getBoundingClientRect();
    return {left: b.left, top: b.top, scale: b.width / 640};
  });
  return [r.left + x * r.scale + dx, r.top + y * r.scale + dy];
}

async function tap(page, at, off) {
  const [x, y] = await onPage(page, at, off);
  await page.touchscreen.tap(x, y);
}

const scene = (page) => page.evaluate(() => Module.scene);
async function waitScene(page, id) {
  await page.waitForFunction((s) => Module.scene === s, id, {timeout: 10000});
}

const recording = (page) =>
  page.evaluate(() => Module.FS.readFile('/tmp/vasul.replay', {encoding: 'utf8'}));
const presses = async (page) =>
  (await recording(page)).split('\n').filter((l) => /(ldown|ldbl|rdown|rdbl)/.test(l))
      .map((l) => l.replace(/^@\d+ /, ''));

async function phoneGame(viewport, query = '?seed=3&record') {
  const context = await phone(viewport);
  const page = await openGame(context, query);
  return {context, page};
}

// Whether two page boxes share any pixel.
const overlaps = (a, b) =>
  a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

// The boxes of the page's visible controls and the loading bar, and the canvas's.
const boxes = (page) => page.evaluate(() => {
  const visible = (e) => !e.hidden && getComputedStyle(e).visibility !== 'hidden' &&
      getComputedStyle(e).display !== 'none' && e.getClientRects().length > 0;
  const box = (e) => {
    const r = e.getBoundingClientRect();
    return {id: e.id, left: r.left, top: r.top, right: r.right, bottom: r.bottom};
  };
  const shown = [...document.querySelectorAll('#controls button, #more, #hint')]
      .filter((e) => visible(e) && visible(e.closest('#controls') || e)).map(box);
  return {canvas: box(document.getElementById('game')), shown};
});

describe('a finger', () => {
  test('taps 250 ms apart each act: four taps on an arrow step the volume four times', async () => {
    const {context, page} = await phoneGame(LANDSCAPE);
    await tap(page, OPTIONS);
    await waitScene(page, SCENE.options);
    for (let i = 0; i < 4; ++i) {
      await tap(page, MUSIC_LOUDER);
      await page.waitForTimeout(250);
    }
    await waitPasses(page, 10);
    const taps = (await presses(page)).slice(1);
    assert.equal(taps.length, 4, taps.join(', '));
    assert.ok(taps.every((t) => t.startsWith('ldown ')), taps.join(', '));
    await assertNativeFrame(page, 'the options after four taps');
    await context.close();
  });

  test('a tap 15 px off a small control\'s centre reaches it; one inside a control stays', async () => {
    const {context, page} = await phoneGame(LANDSCAPE);
    await tap(page, OPTIONS);
    await waitScene(page, SCENE.options);
    // Left of the arrow, outside its 23 pixels but within a fingertip of its centre.
    await tap(page, MUSIC_LOUDER, [15, 0]);
    await waitPasses(page, 5);
    const [arrow] = (await presses(page)).slice(-1);
    const [x, y] = arrow.split(' ').slice(1).map(Number);
    assert.ok(x > 380 && x < 403 && y > 156 && y < 179, `the tap landed at ${x} ${y}`);
    // Below BACK's centre by 15 CSS pixels: it leads back to the title.
    await tap(page, BACK, [0, 15]);
    await waitScene(page, SCENE.title);
    // A tap inside a title item is not moved.
    await tap(page, [250, 140]);
    await waitScene(page, SCENE.play);
    assert.equal((await presses(page)).pop(), 'ldown 250 140');
    await assertNativeFrame(page, 'a stage after taps that reached their controls');
    await context.close();
  });

  test('no arrow is drawn under a finger; a mouse movement brings it back', async () => {
    const {context, page} = await phoneGame(LANDSCAPE);
    await tap(page, NEW_GAME);
    await waitScene(page, SCENE.play);
    await waitPasses(page, 20);
    const touched = await assertNativeFrame(page, 'a stage after a tap');
    assert.match(touched.recording, /pointer 1/);
    // The same game told nothing of the finger draws the arrow: the pictures differ.
    const shown = touched.recording.replace(/^@\d+ pointer \d\n/gm, '');
    const withArrow = nativeFrame(shown, touched.passes - 1);
    const rgb = Buffer.from(touched.rgba.filter((_, i) => i % 4 !== 3));
    assert.notDeepEqual(rgb, withArrow, 'the arrow is hidden after a tap');
    const [x, y] = await onPage(page, [200, 200]);
    await page.mouse.move(x, y);
    await waitPasses(page, 10);
    const moved = await assertNativeFrame(page, 'a stage after a mouse move');
    assert.match(moved.recording, /pointer 0/);
    await context.close();
  });
});

describe('pausing on a phone', () => {
  test('the page\'s pause control pauses and resumes, as a right click does', async () => {
    const {context, page} = await phoneGame(LANDSCAPE);
    assert.equal(await page.isVisible('#pause'), false, 'no pause control on the title');
    await tap(page, NEW_GAME);
    await waitScene(page, SCENE.play);
    await page.waitForSelector('#pause:visible');
    assert.match(await page.textContent('#hint'), /two fingers/, 'the first stage says two fingers pause');
    await page.tap('#pause');
    await waitScene(page, SCENE.pause);
    assert.equal(await page.textContent('#pause'), 'Resume');
    await page.tap('#pause');
    await waitScene(page, SCENE.play);
    await waitPasses(page, 5);
    await assertNativeFrame(page, 'the stage resumed by the page\'s control');
    await context.close();
  });

  test('upright, the phone asks to be turned and the stage waits; turned back, it goes on', async () => {
    const {context, page} = await phoneGame(LANDSCAPE);
    await tap(page, NEW_GAME);
    await waitScene(page, SCENE.play);
    await waitPasses(page, 20);
    await page.setViewportSize(PORTRAIT);
    await waitScene(page, SCENE.pause);
    assert.ok(await page.isVisible('text=Turn your phone'));
    await page.setViewportSize(LANDSCAPE);
    await waitScene(page, SCENE.play);
    assert.equal(await page.isVisible('text=Turn your phone'), false);
    await waitPasses(page, 5);
    const s = await assertNativeFrame(page, 'the same stage after the phone turned back');
    assert.equal((s.recording.match(/rdown/g) || []).length, 2, 'one pause, one resume');
    await context.close();
  });

  test('Escape in play pauses, again resumes, and never ends the run', async () => {
    const context = await newContext();
    const page = await openGame(context, '?seed=3&record');
    await page.mouse.click(...NEW_GAME);
    await waitScene(page, SCENE.play);
    await page.keyboard.press('Escape');
    await waitScene(page, SCENE.pause);
    await page.keyboard.press('Escape');
    await waitScene(page, SCENE.play);
    await waitPasses(page, 5);
    assert.equal(await page.isVisible('#ended'), false);
    const s = await assertNativeFrame(page, 'play after two Escapes');
    assert.doesNotMatch(s.recording, /keydown 27/);
    await context.close();
  });
});

describe('the first visit', () => {
  test('a press while the pack arrives is kept, said, and acts when its files are in', async () => {
    const context = await newContext();
    let release;
    const arrived = new Promise((r) => { release = r; });
    // The first stage's music waits until the test lets it go.
    await context.route(/stsound1[^/]*$/, async (route) => {
      await arrived;
      await route.continue();
    });
    const page = await context.newPage();
    await page.goto(`${session.server.url}?seed=3&record`);
    await page.waitForFunction(() => window.Module && Module.firstFrameMs > 0, null, {timeout: 30000});
    await page.mouse.click(...NEW_GAME);
    await page.waitForSelector('#more.waiting', {timeout: 5000});
    assert.match(await page.textContent('#more'), /Loading/);
    await page.waitForTimeout(500);
    assert.equal(await scene(page), SCENE.title, 'the press waits for its files');
    release();
    await waitScene(page, SCENE.play);
    await page.waitForFunction(() => Module.packComplete, null, {timeout: 30000});
    await waitPasses(page, 5);
    await assertNativeFrame(page, 'the stage the kept press opened');
    await context.close();
  });
});

describe('the page\'s controls', () => {
  for (const viewport of [{width: 1280, height: 800}, LANDSCAPE]) {
    test(`none lies over the game at ${viewport.width} x ${viewport.height}`, async () => {
      const context = await newContext({viewport, hasTouch: viewport === LANDSCAPE});
      const page = await openGame(context, '?seed=3');
      await page.mouse.move(20, 20);
      for (const moment of ['title', 'play']) {
        if (moment === 'play') {
          await page.mouse.click(...(await onPage(page, NEW_GAME)));
          await waitScene(page, SCENE.play);
          await page.mouse.move(30, 30);
        }
        const {canvas, shown} = await boxes(page);
        assert.ok(shown.some((b) => b.id === 'fullscreen' || b.id === 'pictures'),
                  `the controls show beside the game (${moment})`);
        for (const b of shown) assert.ok(!overlaps(b, canvas), `#${b.id} over the game (${moment})`);
      }
      await context.close();
    });
  }

  test('over a window the game fills, they leave 3 s after the pointer rests and stay out of play', async () => {
    const context = await newContext();
    const page = await openGame(context, '?seed=3&record');
    await page.mouse.move(600, 400);
    await page.mouse.move(610, 410);
    assert.ok((await boxes(page)).shown.length > 0, 'shown while the pointer moves');
    await page.waitForTimeout(3200);
    assert.deepEqual((await boxes(page)).shown, [], 'gone 3 s after the pointer rests');
    await page.mouse.click(...NEW_GAME);
    await waitScene(page, SCENE.play);
    await page.mouse.move(585, 415);
    assert.deepEqual((await boxes(page)).shown, [], 'out of the picture in play');
    // A press there reaches the game.
    await page.mouse.down();
    await page.mouse.up();
    await waitPasses(page, 3);
    assert.equal((await presses(page)).pop(), 'ldown 585 415', 'the game heard the press');
    await context.close();
  });
});

// Screenshots for the record, when asked for (VASUL_SHOTS=folder).
if (process.env.VASUL_SHOTS) {
  test('screenshots', async () => {
    const dir = process.env.VASUL_SHOTS;
    fs.mkdirSync(dir, {recursive: true});
    const {context, page} = await phoneGame(LANDSCAPE);
    await tap(page, NEW_GAME);
    await waitScene(page, SCENE.play);
    await waitPasses(page, 30);
    await page.screenshot({path: path.join(dir, 'phone-landscape.png')});
    await page.tap('#pause');
    await waitScene(page, SCENE.pause);
    await page.screenshot({path: path.join(dir, 'phone-pause-control.png')});
    await page.setViewportSize(PORTRAIT);
    await page.waitForTimeout(300);
    await page.screenshot({path: path.join(dir, 'phone-portrait.png')});
    await context.close();

    // The loading page, then a press kept while the first stage's music is on its way.
    const slow = await phone(LANDSCAPE);
    const gate = () => {
      let open;
      const opened = new Promise((r) => { open = r; });
      return {open, opened};
    };
    const title = gate(), stage = gate();
    await slow.route(/data-00\.webp$/, async (route) => {
      await title.opened;
      await route.continue();
    });
    await slow.route(/stsound1[^/]*$/, async (route) => {
      await stage.opened;
      await route.continue();
    });
    const loading = await slow.newPage();
    await loading.goto(`${session.server.url}?seed=3`);
    await loading.waitForFunction(() => / of /.test(document.getElementById('status').textContent));
    await loading.waitForTimeout(500);
    await loading.screenshot({path: path.join(dir, 'phone-loading.png')});
    title.open();
    await loading.waitForFunction(() => window.Module && Module.firstFrameMs > 0, null, {timeout: 30000});
    await tap(loading, NEW_GAME);
    await loading.waitForSelector('#more.waiting', {timeout: 5000});
    await loading.screenshot({path: path.join(dir, 'phone-press-kept.png')});
    stage.open();
    await slow.close();
  });
}
