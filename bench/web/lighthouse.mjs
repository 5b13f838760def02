// What an outside audit finds in the page: Lighthouse in Debian's headless Chromium, as a phone
// (its default: a mid-range phone on a slow 4G, simulated) and as a desktop, against the page
// served by nginx with packaging/web/nginx.conf; then axe-core in the page once the game runs.
// Prints the four categories' scores, the main timings and axe's violations, and fails when a
// goal is missed, listing the audits that fell short so that they can be fixed.
// Usage: node bench/web/lighthouse.mjs PAGE_DIR [REPORTS_DIR]
//   REPORTS_DIR receives Lighthouse's JSON reports (default a new folder under /tmp).
import fs from 'node:fs';
import {createRequire} from 'node:module';
import os from 'node:os';
import path from 'node:path';

import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';
import desktopConfig from 'lighthouse/core/config/desktop-config.js';

import {startNginx} from '../../tests/web/nginx.mjs';
import {CHROMIUM, FLAGS, launchChromium} from '../../tests/web/support.mjs';

const page = path.resolve(process.argv[2] || '');
const reports = process.argv[3] ? path.resolve(process.argv[3])
                                : fs.mkdtempSync(path.join(os.tmpdir(), 'vasul-lighthouse-'));
if (!fs.existsSync(path.join(page, 'index.html'))) {
  console.error('usage: node bench/web/lighthouse.mjs PAGE_DIR [REPORTS_DIR]');
  process.exit(2);
}
fs.mkdirSync(reports, {recursive: true});

const CATEGORIES = ['performance', 'accessibility', 'best-practices', 'seo'];
const METRICS = [
  ['first-contentful-paint', 'FCP', 'ms'],
  ['largest-contentful-paint', 'LCP', 'ms'],
  ['total-blocking-time', 'TBT', 'ms'],
  ['cumulative-layout-shift', 'CLS', ''],
  ['speed-index', 'Speed Index', 'ms'],
];
// [what, form factor, the check on the report]
const GOALS = [
  ['accessibility 100', 'mobile', (lhr) => score(lhr, 'accessibility') === 100, 'accessibility'],
  ['accessibility 100', 'desktop', (lhr) => score(lhr, 'accessibility') === 100, 'accessibility'],
  ['best practices 100', 'mobile', (lhr) => score(lhr, 'best-practices') === 100, 'best-practices'],
  ['best practices 100', 'desktop', (lhr) => score(lhr, 'best-practices') === 100, 'best-practices'],
  ['no layout shift (CLS 0)', 'desktop',
    (lhr) => lhr.audits['cumulative-layout-shift'].numericValue === 0, 'performance'],
  ['performance at least 80', 'mobile', (lhr) => score(lhr, 'performance') >= 80, 'performance'],
];

const score = (lhr, category) => Math.round(100 * (lhr.categories[category].score ?? 0));

// One Lighthouse run in a Chromium of its own (a fresh profile: a first visit).
async function audit(url, name, config) {
  const chrome = await chromeLauncher.launch({chromePath: CHROMIUM, logLevel: 'error',
    chromeFlags: [...FLAGS, '--headless=new']});
  try {
    const result = await lighthouse(url, {port: chrome.port, output: 'json', logLevel: 'error',
      onlyCategories: CATEGORIES}, config);
    fs.writeFileSync(path.join(reports, `${name}.report.json`), result.report);
    return result.lhr;
  } finally {
    await chrome.kill();
  }
}

function show(name, lhr) {
  console.log(`== Lighthouse ${lhr.lighthouseVersion}, ${name} ` +
              `(${lhr.configSettings.formFactor}, ${lhr.configSettings.throttlingMethod} throttling)`);
  if (lhr.runtimeError) console.log(`runtime error: ${lhr.runtimeError.code} ${lhr.runtimeError.message}`);
  for (const w of lhr.runWarnings) console.log(`warning: ${w}`);
  console.log(CATEGORIES.map((c) => `${c} ${score(lhr, c)}`).join(', '));
  console.log(METRICS.map(([id, label, unit]) => {
    const v = lhr.audits[id].numericValue;
    return `${label} ${unit ? `${v.toFixed(0)} ${unit}` : v.toFixed(3)}`;
  }).join(', '));
}

// The audits of a category that fell short: those that count towards its score, and for
// performance also the diagnostics scored under 0.9, which tell where the time went.
function shortfalls(lhr, category) {
  const lines = [];
  for (const ref of lhr.categories[category].auditRefs) {
    const a = lhr.audits[ref.id];
    if (a.score === null || !['binary', 'numeric', 'metricSavings'].includes(a.scoreDisplayMode)) continue;
    if (a.score >= (category === 'performance' ? 0.9 : 1)) continue;
    // Elsewhere an audit of weight 0 (e.g. source maps) does not count.
    if (category !== 'performance' && !ref.weight) continue;
    lines.push(`  ${a.id} (score ${a.score}${ref.weight ? `, weight ${ref.weight}` : ''}): ` +
               `${a.title}${a.displayValue ? ` — ${a.displayValue}` : ''}`);
    for (const item of (a.details?.items || []).slice(0, 5)) {
      const what = item.node?.snippet || item.node?.selector || item.url || item.source?.url ||
                   item.description || item.value || '';
      const why = item.node?.explanation || item.reason || '';
      if (what || why) lines.push(`      ${String(what).slice(0, 140)}${why ? ` : ${String(why).split('\n').join(' ').slice(0, 200)}` : ''}`);
    }
  }
  return lines;
}

// axe-core in the page, once the game runs and the whole pack is in (the page's own controls
// shown), at a desktop's size and at a phone's held upright.
async function axe(url) {
  const source = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
  const browser = await launchChromium();
  const found = [];
  try {
    for (const [name, options] of [
      ['desktop 1280 x 800', {viewport: {width: 1280, height: 800}}],
      ['phone upright 412 x 823', {viewport: {width: 412, height: 823}, deviceScaleFactor: 2,
        isMobile: true, hasTouch: true}],
    ]) {
      const context = await browser.newContext(options);
      const tab = await context.newPage();
      await tab.goto(url);
      await tab.waitForFunction(() => window.Module && Module.firstFrameMs > 0 &&
                                Module.packComplete, null, {timeout: 60000});
      await tab.addScriptTag({path: source});
      const result = await tab.evaluate(() => axe.run());
      console.log(`== axe-core ${result.testEngine.version}, ${name}: ` +
                  `${result.violations.length} violations, ${result.incomplete.length} to check by hand, ` +
                  `${result.passes.length} rules passed`);
      for (const v of result.violations) {
        console.log(`  ${v.id} (${v.impact}): ${v.help}`);
        for (const n of v.nodes.slice(0, 5)) console.log(`      ${n.target.join(' ')}: ${n.failureSummary.split('\n').join(' ')}`);
        found.push(v.id);
      }
      for (const v of result.incomplete) {
        console.log(`  to check: ${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`);
      }
      await context.close();
    }
  } finally {
    await browser.close();
  }
  return found;
}

const server = await startNginx(page);
let missed = 0;
try {
  const runs = {};
  for (const [name, config] of [['mobile', undefined], ['desktop', desktopConfig]]) {
    runs[name] = await audit(server.url, name, config);
    show(name, runs[name]);
  }
  const failing = new Set();
  for (const [what, name, check, category] of GOALS) {
    const ok = check(runs[name]);
    console.log(`goal: ${what}, ${name}: ${ok ? 'ok' : 'MISSED'}`);
    if (!ok) {
      ++missed;
      failing.add(`${name}\t${category}`);
    }
  }
  for (const key of failing) {
    const [name, category] = key.split('\t');
    console.log(`-- ${name}, ${category}: what fell short`);
    for (const line of shortfalls(runs[name], category)) console.log(line);
  }
  // The other categories' misses too, goal or not (SEO has none).
  for (const name of Object.keys(runs)) {
    for (const category of CATEGORIES) {
      if (failing.has(`${name}\t${category}`) || category === 'performance') continue;
      const lines = shortfalls(runs[name], category);
      if (lines.length) console.log(`-- ${name}, ${category} (no goal): what fell short\n${lines.join('\n')}`);
    }
  }
  console.log(`reports: ${reports}`);
  const violations = await axe(server.url);
  console.log(`axe-core: ${violations.length ? `violations ${violations.join(', ')}` : 'no violations'}`);
} finally {
  await server.stop();
}
console.log(`lighthouse: ${GOALS.length - missed} goals met, ${missed} missed`);
process.exit(missed ? 1 : 0);
