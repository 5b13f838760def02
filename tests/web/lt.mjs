import {launchChromium, serve} from './support.mjs';
const server = await serve(process.argv[2]);
const browser = await launchChromium();
const ctx = await browser.newContext({viewport: {width: 640, height: 480}});
await ctx.addInitScript(() => {
  window.longtasks = [];
  new PerformanceObserver((l) => l.getEntries().forEach((e) => longtasks.push([Math.round(e.startTime), Math.round(e.duration)]))).observe({type: 'longtask', buffered: true});
});
const page = await ctx.newPage();
await page.goto(server.url);
await page.waitForFunction(() => window.Module && Module.firstFrameMs > 0 && Module.packComplete, null, {timeout: 60000});
await page.waitForTimeout(500);
console.log(await page.evaluate(() => JSON.stringify({longtasks, marks: performance.getEntriesByType('mark').map((m) => [m.name, Math.round(m.startTime)]), first: Math.round(Module.firstFrameMs)})));
await browser.close(); server.stop();
