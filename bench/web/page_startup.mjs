// The page's first visit, measured in Debian's headless Chromium against the local server:
// how long until the game's first frame; on a slow link (10 Mbit/s, 40 ms round trips, by
// Chromium's network emulation) how long until the title shows and until the first stage plays
// after a click on NEW GAME made as soon as the title shows; and how many bytes cross the
// network with brotli and with gzip alone. Prints the figures and fails when one is over its
// target.
// Usage: node bench/web/page_startup.mjs PAGE_DIR [RUNS]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {launchChromium, serve} from '../../tests/web/support.mjs';

const page = path.resolve(process.argv[2]);
const runs = Number(process.argv[3] || 5);
const FIRST_FRAME_MS = 1500;      // opened to first frame, median
const FIRST_VISIT_BYTES = 10e6;   // everything a first visit downloads, either encoding
const SLOW_TITLE_MS = 2500;       // on the slow link: opened to the title
const SLOW_STAGE_MS = 3000;       // on the slow link: NEW GAME clicked to the first stage
const SLOW_LINK = {offline: false, latency: 40, downloadThroughput: 10e6 / 8,
  uploadThroughput: 10e6 / 8};

// One first visit in a fresh profile: the first frame's time, once the page has kept
// everything for offline play.
async function visit(browser, url) {
  const context = await browser.newContext({viewport: {width: 640, height: 480}});
  const tab = await context.newPage();
  await tab.goto(url);
  await tab.waitForFunction(() => window.Module && Module.firstFrameMs > 0, null, {timeout: 60000});
  const ms = await tab.evaluate(() => Module.firstFrameMs);
  await tab.waitForFunction(() => Module.offlineReady, null, {timeout: 60000});
  await context.close();
  return ms;
}

// A first visit over the slow link: the title's time, then the first stage's time after a
// click on NEW GAME as soon as the title shows.
async function slowVisit(browser, url) {
  const context = await browser.newContext({viewport: {width: 640, height: 480}});
  const tab = await context.newPage();
  const cdp = await context.newCDPSession(tab);
  // The pack arrives through a worker, whose requests take the page's network conditions only
  // once the worker's own network domain is on: every worker is caught as it starts.
  let id = 0;
  cdp.on('Target.attachedToTarget', async ({sessionId}) => {
    const send = (method, params = {}) => cdp.send('Target.sendMessageToTarget',
        {sessionId, message: JSON.stringify({id: ++id, method, params})});
    await send('Network.enable');
    await send('Network.emulateNetworkConditions', SLOW_LINK);
    await send('Runtime.runIfWaitingForDebugger');
  });
  await cdp.send('Target.setAutoAttach', {autoAttach: true, waitForDebuggerOnStart: true,
    flatten: false});
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', SLOW_LINK);
  await tab.goto(url);
  await tab.waitForFunction(() => window.Module && Module.firstFrameMs > 0, null,
                            {polling: 10, timeout: 60000});
  const title = await tab.evaluate(() => {
    window.addEventListener('vasul-screen', () => {
      if (Module.scene === 1 && !window.stageAt) window.stageAt = performance.now();
    });
    return Module.firstFrameMs;
  });
  await tab.mouse.click(300, 152);  // NEW GAME
  const clicked = await tab.evaluate(() => performance.now());
  await tab.waitForFunction(() => window.stageAt > 0, null, {polling: 10, timeout: 60000});
  const stage = (await tab.evaluate(() => window.stageAt)) - clicked;
  await tab.waitForFunction(() => Module.packComplete, null, {polling: 10, timeout: 60000});
  const whole = await tab.evaluate(() => performance.now());
  await context.close();
  return {title, stage, whole};
}

async function firstVisitBytes(browser, encodingFlags) {
  const log = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'vasul-serve-')), 'sent.log');
  const server = await serve(page, [...encodingFlags, '--log', log]);
  try {
    await visit(browser, server.url);
  } finally {
    server.stop();
  }
  return fs.readFileSync(log, 'utf8').trim().split('\n')
      .reduce((sum, line) => sum + Number(line.split(' ')[2]), 0);
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const browser = await launchChromium();
let failed = false;
try {
  const server = await serve(page);
  const times = [];
  for (let i = 0; i < runs; ++i) times.push(await visit(browser, server.url));
  const firstFrame = median(times);
  const slow = [];
  for (let i = 0; i < runs; ++i) slow.push(await slowVisit(browser, server.url));
  server.stop();
  const brotli = await firstVisitBytes(browser, []);
  const gzip = await firstVisitBytes(browser, ['--gzip-only']);
  const raw = fs.readdirSync(page, {recursive: true})
      .filter((f) => !/\.(br|gz)$/.test(f) && fs.statSync(path.join(page, f)).isFile())
      .reduce((sum, f) => sum + fs.statSync(path.join(page, f)).size, 0);
  const row = (name, value, unit, limit) => {
    const ok = value <= limit;
    failed ||= !ok;
    console.log(`${name.padEnd(40)} ${value.toFixed(unit === 'MB' ? 2 : 0).padStart(9)} ${unit}` +
                `  (limit ${unit === 'MB' ? limit.toFixed(0) : limit} ${unit}) ${ok ? 'ok' : 'TOO MUCH'}`);
  };
  console.log(`first frames: ${times.map((t) => t.toFixed(0)).join(', ')} ms`);
  row('first frame, median', firstFrame, 'ms', FIRST_FRAME_MS);
  console.log(`slow link (10 Mbit/s, 40 ms): title ${slow.map((s) => s.title.toFixed(0)).join(', ')} ms; ` +
              `NEW GAME to stage 1 ${slow.map((s) => s.stage.toFixed(0)).join(', ')} ms; ` +
              `the pack whole ${slow.map((s) => s.whole.toFixed(0)).join(', ')} ms`);
  row('slow link: title, median', median(slow.map((s) => s.title)), 'ms', SLOW_TITLE_MS);
  row('slow link: NEW GAME to stage 1, median', median(slow.map((s) => s.stage)), 'ms',
      SLOW_STAGE_MS);
  row('first visit with brotli', brotli / 1e6, 'MB', FIRST_VISIT_BYTES / 1e6);
  row('first visit with gzip only', gzip / 1e6, 'MB', FIRST_VISIT_BYTES / 1e6);
  console.log(`${'the page as files'.padEnd(40)} ${(raw / 1e6).toFixed(2).padStart(9)} MB`);
} finally {
  await browser.close();
}
process.exit(failed ? 1 : 0);
