// The page's sound in Chromium: the music chosen on the first menu is heard, and nothing the
// browser warns about (a deprecated API, a ScriptProcessorNode) reaches the console while it
// plays; a browser without AudioWorklet reads the magazine in silence, without an error.
'use strict';
const assert = require('assert');

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const PLAY_MS = 3000; // how long the music plays while the console is watched

// A fresh page at the first menu, its console's warnings and errors, Chromium's deprecation
// reports (its log and its issues panel) and the page's uncaught errors all gathered in `seen`.
async function openPage(browser, url, seen, before) {
  const page = await browser.newPage();
  await page.setViewport({ width: 960, height: 720 });
  page.on('console', (m) => {
    if (m.type() === 'warn' || m.type() === 'warning' || m.type() === 'error') seen.push(`console ${m.type()}: ${m.text()}`);
  });
  page.on('pageerror', (e) => seen.push('page: ' + e.message));
  const session = await page.createCDPSession();
  session.on('Log.entryAdded', ({ entry }) => {
    if (entry.level === 'warning' || entry.level === 'error' || entry.source === 'deprecation')
      seen.push(`log ${entry.source} ${entry.level}: ${entry.text}`);
  });
  session.on('Audits.issueAdded', ({ issue }) => {
    if (issue.code === 'DeprecationIssue') seen.push('deprecation: ' + JSON.stringify(issue.details));
  });
  await session.send('Log.enable');
  await session.send('Audits.enable');
  if (before) await page.evaluateOnNewDocument(before);
  await page.goto(url);
  await page.waitForFunction(() => window.diskmag.shown && window.diskmag.shown.w === 360 && window.diskmag.waitingForInput,
    { timeout: 30000, polling: 20 });
  return page;
}

// A click on "Sound Blaster", the first menu's first item (a gesture, which lets sound start).
async function chooseSoundBlaster(page) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('screen').getBoundingClientRect();
    return { x: b.left, y: b.top, w: b.width, h: b.height };
  });
  await page.mouse.click(r.x + (150 * r.w) / 360, r.y + (222 * r.h) / 480);
}

async function run({ browser, check, url }) {
  const seen = [];
  const page = await openPage(browser, url, seen);
  try {
    await check('the music chosen with a click is heard, and no warning reaches the console while it plays', async () => {
      await chooseSoundBlaster(page);
      await page.waitForFunction(() => window.diskmag.audioPeak > 0, { timeout: 20000, polling: 50 });
      assert.strictEqual(await page.evaluate(() => window.diskmag.audioState()), 'running');
      // The loudest block over the watched time: the music goes on, not just its first block.
      const loudest = await page.evaluate(async (ms) => {
        let peak = 0;
        for (const end = Date.now() + ms; Date.now() < end; await new Promise((r) => setTimeout(r, 20)))
          peak = Math.max(peak, window.diskmag.audioPeak);
        return peak;
      }, PLAY_MS);
      assert(loudest > 3000, `the loudest block while the music played was ${loudest}`);
      await sleep(200); // the protocol's last reports
      assert.deepStrictEqual(seen, []);
    });
  } finally {
    await page.close();
  }

  const silent = [];
  const old = await openPage(browser, url, silent, () => {
    delete BaseAudioContext.prototype.audioWorklet;
    delete window.AudioWorkletNode;
  });
  try {
    await check('without AudioWorklet the music choice goes on in silence, with no error', async () => {
      const before = await old.evaluate(() => window.diskmag.idlePolls);
      await chooseSoundBlaster(old);
      // The title picture's passes: the program went on past the choice.
      await old.waitForFunction((n) => window.diskmag.idlePolls > n + 5, { timeout: 20000, polling: 50 }, before);
      await sleep(500);
      assert.deepStrictEqual(await old.evaluate(() => [window.diskmag.audioState(), window.diskmag.audioPeak]), ['none', 0]);
      assert.deepStrictEqual(silent, []);
    });
  } finally {
    await old.close();
  }
}

module.exports = { run };
