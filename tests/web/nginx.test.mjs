// The page on nginx with packaging/web/nginx.conf as an operator would put it in (only the
// page's folder and the port filled in): the types, the precompressed files with Vary, the
// revalidation, and the title in Chromium through it with brotli on the wire.
// Environment: VASUL_PAGE (the built page), CHROMIUM (default Debian's).
import {after, before, describe, test} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

import {startNginx} from './nginx.mjs';
import {launchChromium} from './support.mjs';

const PAGE = process.env.VASUL_PAGE;
let server;

before(async () => {
  assert.ok(PAGE && fs.existsSync(path.join(PAGE, 'index.html')), 'VASUL_PAGE names a built page');
  server = await startNginx(PAGE);
});
after(() => server?.stop());

// One request, the body as nginx sent it (never decoded).
function get(file, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(new URL(file, server.url), {headers}, (response) => {
      const chunks = [];
      response.on('data', (c) => chunks.push(c));
      response.on('end', () => resolve({status: response.statusCode, headers: response.headers,
        body: Buffer.concat(chunks)}));
    }).on('error', reject);
  });
}

const bytes = (file) => fs.readFileSync(path.join(PAGE, file));

describe('nginx with the example configuration', () => {
  test('starts without a warning', () => {
    assert.equal(server.warnings, '');
  });

  const JS = /^(text|application)\/javascript\b/;
  const types = [
    ['', 'index.html', /^text\/html\b/],
    ['index.html', 'index.html', /^text\/html\b/],
    ['vasul-page.js', 'vasul-page.js', JS],
    ['vasul.js', 'vasul.js', JS],
    ['sw.js', 'sw.js', JS],
    ['vasul.wasm', 'vasul.wasm', /^application\/wasm$/],
    ['manifest.webmanifest', 'manifest.webmanifest', /^application\/manifest\+json\b/],
    ['pack.json', 'pack.json', /^application\/json\b/],
    ['icon-192.png', 'icon-192.png', /^image\/png$/],
  ];
  test('each file has its type and is revalidated by its ETag', async () => {
    const ogg = JSON.parse(bytes('pack.json')).files.find((f) => f.path.endsWith('.ogg'));
    for (const [asked, file, type] of [...types, [`pack/${ogg.path}`, `pack/${ogg.path}`, /^audio\/ogg$/]]) {
      const r = await get(asked);
      assert.equal(r.status, 200, asked);
      assert.match(r.headers['content-type'], type, asked);
      assert.equal(r.headers['content-encoding'], undefined, `${asked} asked without encodings`);
      assert.ok(r.body.equals(bytes(file)), `${asked} is the file`);
      assert.equal(r.headers['cache-control'], 'no-cache', asked);
      assert.equal(r.headers['x-content-type-options'], 'nosniff', asked);
      assert.ok(r.headers.etag, `${asked} has an ETag`);
      const again = await get(asked, {'If-None-Match': r.headers.etag});
      assert.equal(again.status, 304, `${asked} unchanged`);
      assert.equal(again.body.length, 0);
      assert.equal(again.headers['cache-control'], 'no-cache', `${asked}: 304`);
    }
  });

  test('the .br or .gz beside a file goes to a browser that takes it, with Vary', async () => {
    const cases = [
      // [file, Accept-Encoding, the encoding sent]
      ['vasul.wasm', 'gzip, deflate, br', 'br'],
      ['vasul.wasm', 'gzip, deflate', 'gzip'],
      ['vasul.wasm', 'identity', undefined],
      ['index.html', 'br', 'br'],
      ['vasul.js', 'br', 'br'],
      ['manifest.webmanifest', 'gzip', 'gzip'],
      ['pack/vasul.spt', 'br', 'br'],
      ['pack/image/data.bmp', 'gzip, br', 'br'],
    ];
    const typeOf = Object.fromEntries(types.map(([asked, , type]) => [asked, type]));
    for (const [file, accepted, encoding] of cases) {
      const what = `${file} for ${accepted}`;
      const r = await get(file, {'Accept-Encoding': accepted});
      assert.equal(r.status, 200, what);
      assert.equal(r.headers['content-encoding'], encoding, what);
      assert.match(r.headers.vary || '', /\bAccept-Encoding\b/i, what);
      const sent = encoding ? `${file}.${encoding === 'br' ? 'br' : 'gz'}` : file;
      assert.ok(r.body.equals(bytes(sent)), `${what}: ${sent} as it is`);
      if (typeOf[file]) assert.match(r.headers['content-type'], typeOf[file], `${what}: the type`);
      assert.equal(r.headers['cache-control'], 'no-cache', what);
      const again = await get(file, {'Accept-Encoding': accepted, 'If-None-Match': r.headers.etag});
      assert.equal(again.status, 304, `${what} unchanged`);
    }
  });

  test('the title opens in Chromium through it, brotli on the wire', async () => {
    const browser = await launchChromium();
    try {
      const context = await browser.newContext({viewport: {width: 640, height: 480}});
      const tab = await context.newPage();
      const said = [];
      tab.on('console', (m) => {
        if (m.type() === 'error' || m.type() === 'warning') said.push(m.text());
      });
      tab.on('pageerror', (e) => said.push(e.message));
      const encodings = {};
      tab.on('response', async (r) => {
        const name = new URL(r.url()).pathname.slice(1);
        encodings[name] = (await r.allHeaders())['content-encoding'];
      });
      await tab.goto(server.url);
      await tab.waitForFunction(() => window.Module && Module.firstFrameMs > 0, null,
                                {timeout: 60000});
      assert.equal(encodings['vasul.wasm'], 'br', 'vasul.wasm came as brotli');
      assert.equal(encodings[''], 'br', 'the page came as brotli');
      const wasm = await tab.evaluate(() => performance.getEntriesByType('resource')
          .filter((e) => e.name.endsWith('/vasul.wasm'))
          .map((e) => ({encoded: e.encodedBodySize, decoded: e.decodedBodySize}))[0]);
      assert.equal(wasm.encoded, bytes('vasul.wasm.br').length);
      assert.equal(wasm.decoded, bytes('vasul.wasm').length);
      // A wrong type shows as a warning that the game compiled the slow way.
      assert.deepEqual(said, []);
      await context.close();
    } finally {
      await browser.close();
    }
  });
});
