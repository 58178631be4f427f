// The page's start in Chromium: the start card and its progress on a slow line, the archive
// arriving while the magazine runs, the program's console line, and a load that fails. Each
// case runs in a fresh browser context (nothing cached), its requests seen, held back or
// answered by the test.
'use strict';
const assert = require('assert');
const path = require('path');

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const ARCHIVE = 'VOK93-10.DAT', MODULE = 'VOK93-10.MUS', WASM = 'diskmag-web.wasm', SCRIPT = 'diskmag-web.js';

// A page in a fresh context whose requests go through `answer(request, name)`: it returns true
// when it has answered (or holds) the request itself; every request is counted by file name.
async function openPage(browser, answer) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 960, height: 720, deviceScaleFactor: 1 });
  const requests = {};
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    const name = path.basename(new URL(request.url()).pathname);
    requests[name] = (requests[name] || 0) + 1;
    if (answer && answer(request, name)) return;
    request.continue();
  });
  return { context, page, requests };
}

async function waitForMenu(page) {
  await page.waitForFunction(() => window.diskmag && window.diskmag.shown && window.diskmag.shown.w === 360 &&
    window.diskmag.waitingForInput, { timeout: 60000, polling: 20 });
}

async function run({ browser, check, url, workDir, runNative, expectScreen, waitForPoll, idlePolls }) {
  const press = async (page, keys) => {
    for (const key of keys) {
      const before = await idlePolls(page);
      await page.keyboard.press(key);
      await waitForPoll(page, before, key);
    }
  };

  await check('a throttled load shows the start card at once, its bar rising with the bytes, until the first frame', async () => {
    const { context, page } = await openPage(browser, null);
    try {
      const cdp = await page.createCDPSession();
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions',
        { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 1.6e6 / 8 });
      // What the page shows every 50 ms from its first moment.
      await page.evaluateOnNewDocument(() => {
        const t0 = performance.now();
        window.startSeen = [];
        setInterval(() => {
          const card = document.getElementById('start');
          const bar = document.getElementById('start-progress');
          window.startSeen.push({
            ms: performance.now() - t0, card: !!card && !card.hidden && card.getBoundingClientRect().width > 0,
            value: bar ? bar.value : 0, max: bar ? bar.max : 0, frame: !!(window.diskmag && window.diskmag.shown),
          });
        }, 50);
      });
      await page.goto(url);
      await page.waitForFunction(() => window.startSeen.some((s) => s.card && s.value > 0.3 * s.max),
        { timeout: 60000, polling: 50 });
      await page.screenshot({ path: path.join(workDir, 'start-card.png') });
      await page.waitForFunction(() => window.diskmag && window.diskmag.shown, { timeout: 60000, polling: 50 });
      await sleep(200);
      const seen = await page.evaluate(() => window.startSeen);
      // From the moment the page has its card (its own files come first, each over the slow line).
      const before = seen.filter((s) => !s.frame).slice(seen.findIndex((s) => s.card));
      assert(before.length > 0 && before[0].ms < 1000, `the card shows within the first second (${before.length ? before[0].ms.toFixed(0) : 'never'} ms)`);
      let rises = 0;
      for (let i = 1; i < before.length; ++i) {
        assert(before[i].card, `the card stays until the first frame (gone at ${before[i].ms.toFixed(0)} ms)`);
        if (before[i].value > before[i - 1].value) ++rises;
      }
      assert(rises >= 2, `the bar rose ${rises} times before the first frame`);
      // The bar counts decoded bytes against the plain sizes (over 1 MB; the gzip copies are half that).
      const last = before[before.length - 1];
      assert(last.max > 1e6, `the bar's full length is ${last.max} bytes`);
      assert(before.every((s) => s.value <= s.max), 'the bar never passes its end');
      const after = seen.filter((s) => s.frame);
      assert(after.length > 0 && !after[after.length - 1].card, 'the card goes once the program runs');
      const text = await page.evaluate(() => document.getElementById('start').textContent);
      assert.match(text, /VOK 93-10/);
      assert.match(text, /Loading 1\.\d\sMB/);
      console.log(`# start card: the bar rose ${rises} times in ${before[before.length - 1].ms.toFixed(0)} ms before the first frame`);
    } finally {
      await context.close();
    }
  });

  await check('the first menu comes before the archive, and its screen shot shows once it has arrived; the wasm is fetched once', async () => {
    const native = runNative([{ dump: 'music' }, { keys: ['ArrowUp', 'Enter'] }, { keys: [' '] },
      { keys: ['Enter', 'ArrowDown', 'ArrowDown', 'Enter', 'Enter', 'S'] }, { dump: 'vesa1' },
      { keys: [' ', ' ', 'Escape', 'Escape', 'Escape', 'Escape'] }], path.join(workDir, 'native-start'));
    let held = null;
    const { context, page, requests } = await openPage(browser, (request, name) => {
      if (name !== ARCHIVE) return false;
      held = request;
      return true;
    });
    try {
      await page.goto(url);
      await waitForMenu(page);
      await expectScreen(page, native.dir, 'music');
      assert(held, 'the archive was asked for');
      assert.strictEqual(await page.evaluate((n) => window.diskmag.backgroundState(n), ARCHIVE), 'coming');
      await press(page, ['ArrowUp', 'Enter', ' ', 'Enter', 'ArrowDown', 'ArrowDown', 'Enter', 'Enter']);
      // The shot waits for the archive: the release's screen stays while it is held back.
      await page.keyboard.press('S');
      await sleep(1500);
      assert.strictEqual(await page.evaluate(() => window.diskmag.shown.w), 360, 'no shot before the archive is in');
      await held.continue();
      await expectScreen(page, native.dir, 'vesa1');
      assert.strictEqual(await page.evaluate((n) => window.diskmag.backgroundState(n), ARCHIVE), 'in');
      assert.strictEqual(requests[WASM], 1, `${WASM} was requested ${requests[WASM]} times`);
      assert.strictEqual(await page.evaluate(() => document.getElementById('console').hidden), true,
        'no console line on a reading without faults');
    } finally {
      await context.close();
    }
  });

  await check('a missing module shows the program\'s console line, which the reader can close', async () => {
    const { context, page } = await openPage(browser, (request, name) => {
      if (name !== MODULE) return false;
      request.respond({ status: 404, contentType: 'text/plain', body: 'missing' });
      return true;
    });
    try {
      await page.goto(url);
      await waitForMenu(page);
      assert.strictEqual(await page.evaluate(() => document.getElementById('console').hidden), true);
      await page.keyboard.press('Enter'); // Sound Blaster
      await page.waitForFunction(() => !document.getElementById('console').hidden, { timeout: 15000 });
      const line = await page.evaluate(() => ({ text: document.getElementById('console-line').textContent }));
      assert.strictEqual(line.text, 'Not a mod');
      await page.screenshot({ path: path.join(workDir, 'console-line.png') });
      await page.click('#console-close');
      assert.strictEqual(await page.evaluate(() => document.getElementById('console').hidden), true, 'closed');
    } finally {
      await context.close();
    }
  });

  // A load that fails: a plain sentence naming the file and a button that tries again without
  // reloading the page (the second try is answered normally and the magazine starts).
  const FAILED_LOADS = [
    { what: 'a missing wasm', name: WASM, answer: { status: 404, contentType: 'text/plain', body: 'missing' }, says: /diskmag-web\.wasm is missing/ },
    { what: 'a damaged wasm', name: WASM, answer: { status: 200, contentType: 'application/wasm', body: 'not a program' }, says: /diskmag-web\.wasm is damaged/ },
    { what: 'a missing script', name: SCRIPT, answer: { status: 404, contentType: 'text/plain', body: 'missing' }, says: /diskmag-web\.js is missing/ },
  ];
  for (const c of FAILED_LOADS) {
    await check(`${c.what} shows a sentence and a "Try again" that loads the magazine`, async () => {
      let failing = true;
      const { context, page, requests } = await openPage(browser, (request, name) => {
        if (name !== c.name || !failing) return false;
        request.respond(c.answer);
        return true;
      });
      try {
        await page.goto(url);
        await page.waitForFunction(() => !document.getElementById('start-failed').hidden, { timeout: 30000 });
        const shown = await page.evaluate(() => ({ text: document.body.innerText, retry: document.getElementById('retry').textContent }));
        assert.match(shown.text, c.says);
        assert.doesNotMatch(shown.text, /ASSERTIONS|Aborted/);
        assert.strictEqual(shown.retry, 'Try again');
        if (c.name === WASM) await page.screenshot({ path: path.join(workDir, 'failed-load.png') });
        await page.evaluate(() => { window.notReloaded = true; });
        failing = false;
        await page.click('#retry');
        await waitForMenu(page);
        assert.strictEqual(await page.evaluate(() => window.notReloaded), true, 'the page was not reloaded');
        assert.strictEqual(requests[c.name], 2, `${c.name} asked for again once`);
      } finally {
        await context.close();
      }
    });
  }
}

module.exports = { run };
