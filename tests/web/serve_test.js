// The site as scripts/serve-site serves it: a request that accepts gzip gets the gzip copy
// (Content-Encoding: gzip, the file's own Content-Type), whose bytes decompress to the file; any
// other request gets the file itself. The page's files and the wasm must each have a copy.
//
// usage: node serve_test.js URL SITE_DIR
'use strict';
const assert = require('assert');
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const [url, site] = process.argv.slice(2);
if (!url || !site) {
  console.error('usage: node serve_test.js URL SITE_DIR');
  process.exit(2);
}

function get(name, acceptEncoding) {
  const headers = acceptEncoding === undefined ? {} : { 'Accept-Encoding': acceptEncoding };
  return new Promise((resolve, reject) => {
    http.get(new URL(name, url), { headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}

// Requests, the file each must answer with, and whether it comes gzip-coded.
const TYPES = { 'index.html': 'text/html', 'page.js': 'text/javascript', 'page.css': 'text/css', 'audio-worklet.js': 'text/javascript', 'diskmag-web.js': 'text/javascript', 'diskmag-web.wasm': 'application/wasm' };
const CASES = [];
for (const file of Object.keys(TYPES)) {
  CASES.push({ request: file, file, accept: 'gzip, deflate, br', gzip: true });
  CASES.push({ request: file, file, accept: undefined, gzip: false });
}
CASES.push(
  { request: '', file: 'index.html', accept: 'gzip', gzip: true },
  { request: 'page.js?v=2', file: 'page.js', accept: 'br;q=1.0, gzip;q=0.5', gzip: true },
  { request: 'diskmag-web.wasm', file: 'diskmag-web.wasm', accept: '*', gzip: true },
  { request: 'diskmag-web.wasm', file: 'diskmag-web.wasm', accept: 'identity', gzip: false },
  { request: 'diskmag-web.wasm', file: 'diskmag-web.wasm', accept: 'gzip;q=0', gzip: false },
  { request: 'diskmag-web.wasm', file: 'diskmag-web.wasm', accept: 'gzip;q=0, *', gzip: false },
  { request: 'page.css', file: 'page.css', accept: 'deflate, br', gzip: false },
);

(async () => {
  let failed = 0;
  for (const c of CASES) {
    const name = `${c.request || '/'} with ${c.accept === undefined ? 'no Accept-Encoding' : `"${c.accept}"`} ` +
      `gets ${c.file} ${c.gzip ? 'gzip-coded' : 'as it is'}`;
    try {
      const plain = fs.readFileSync(path.join(site, c.file));
      const res = await get(c.request, c.accept);
      assert.strictEqual(res.status, 200);
      assert.strictEqual(res.headers['content-type'].split(';')[0], TYPES[c.file]);
      assert.strictEqual(Number(res.headers['content-length']), res.body.length);
      if (c.gzip) {
        assert.strictEqual(res.headers['content-encoding'], 'gzip');
        assert.ok(res.body.length < plain.length, `${res.body.length} bytes for a ${plain.length}-byte file`);
        assert.ok(zlib.gunzipSync(res.body).equals(plain), 'the bytes do not decompress to the file');
      } else {
        assert.strictEqual(res.headers['content-encoding'], undefined);
        assert.ok(res.body.equals(plain), 'the bytes are not the file');
      }
      assert.match(res.headers['vary'] || '', /Accept-Encoding/);
      console.log('ok - ' + name);
    } catch (e) {
      ++failed;
      console.log('not ok - ' + name + ': ' + e.message);
    }
  }
  process.exit(failed ? 1 : 0);
})();
