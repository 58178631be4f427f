// The browser build in Debian's Chromium: the magazine read the way a reader reads it, each
// screen compared pixel for pixel with the native headless runner's dump of the same state,
// the saved review compared byte for byte with the native program's file, the closing lines
// with the native text screen, sound started, and not one error on the console.
//
// usage: node site_test.js URL NATIVE_HEADLESS WORK_DIR
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const puppeteer = require('puppeteer-core');

const [url, nativeHeadless, workDir] = process.argv.slice(2);
if (!url || !nativeHeadless || !workDir) {
  console.error('usage: node site_test.js URL NATIVE_HEADLESS WORK_DIR');
  process.exit(2);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The reading, step by step. A key is pressed once the program has made an idle poll since the
// previous one (it then waits for input, as the headless runner's script waits); a dump names a
// state that the native run captures and the page must show.
const KEYS = { ArrowUp: 'Up', ArrowDown: 'Down', Enter: 'Enter', ' ': 'Space', PageDown: 'PgDn', Escape: 'Esc', E: 'E', S: 'S', Tab: 'Tab', 'Shift+Tab': 'ShiftTab' };
const READING = [
  { dump: 'music' },
  { keys: ['ArrowUp', 'Enter'] }, // "No Music"
  { keys: [' '] }, // the title picture ends
  { pointer: [0, 0] },
  { keys: ['Tab', 'Shift+Tab'], focus: true }, // the selection down and back: the page keeps its focus
  { dump: 'main' },
  // A review of the first group, paged and saved.
  { keys: ['Enter', 'Enter', 'Enter'] },
  { dump: 'review1' },
  { keys: ['PageDown'] },
  { dump: 'review2' },
  { keys: ['E'], saved: true },
  { keys: ['Escape', 'Escape', 'Escape'] },
  // The first release of the third group, and its two screen shots in the 640x400 mode.
  { keys: ['Enter', 'ArrowDown', 'ArrowDown', 'Enter', 'Enter', 'S'] },
  { dump: 'vesa1' },
  { keys: [' '] },
  { dump: 'vesa2' },
  { keys: [' '] },
  { dump: 'review-after-shots' },
  { keys: ['Escape', 'Escape', 'Escape'] },
  // Other Reviews, item seven: a screen shot in the 320x200 mode.
  { keys: ['ArrowDown', 'Enter', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter'] },
  { dump: 'shot' },
  { keys: [' '] },
  { dump: 'other' },
  { keys: ['Escape'] },
  // An article of the general notes, two pages.
  { keys: ['ArrowDown', 'Enter', 'Enter'] },
  { dump: 'article1' },
  { keys: ['PageDown'] },
  { dump: 'article2' },
  { keys: ['Escape', 'Escape'] },
  // Both ranking charts.
  { keys: ['ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter', 'Enter'] },
  { dump: 'meggage' },
  { keys: ['Escape', 'ArrowDown', 'Enter'] },
  { dump: 'score' },
  { keys: ['Escape', 'Escape'] },
  { pointer: [0, 0] },
  { dump: 'main-again', quiet: true },
  { keys: ['Escape'], ends: true }, // quit
];

// The same reading as a script for the native headless runner, run in a fresh directory.
function runNative(steps, dir) {
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  const lines = [];
  for (const s of steps) {
    if (s.keys) for (const k of s.keys) lines.push('key ' + KEYS[k]);
    if (s.pointer) lines.push('point ' + s.pointer[0] + ' ' + s.pointer[1], 'wait 20');
    if (s.dump) lines.push('dump ' + s.dump);
  }
  fs.writeFileSync(path.join(dir, 'script.txt'), lines.join('\n') + '\n');
  for (const side of ['VOK93-10.DAT', 'VOK93-10.MUS'])
    fs.copyFileSync(path.join(path.dirname(nativeHeadless), 'run', side), path.join(dir, side));
  const stdout = execFileSync(nativeHeadless, ['script.txt'], { cwd: dir, encoding: 'utf8' });
  return { dir, stdout };
}

function readDump(dir, name) {
  const pgm = fs.readFileSync(path.join(dir, name + '.pgm'));
  const header = pgm.toString('latin1', 0, 32).match(/^P5\s+(\d+)\s+(\d+)\s+255\s/);
  assert(header, name + '.pgm is a P5 picture');
  const w = Number(header[1]), h = Number(header[2]);
  return { w, h, index: pgm.subarray(header[0].length), pal: fs.readFileSync(path.join(dir, name + '.pal')) };
}

// Compares the page's canvas with a dump: every canvas pixel is the frame pixel it enlarges,
// converted through the dump's palette as the DAC converts it. Returns null or what differs.
async function canvasDiffers(page, dump) {
  return page.evaluate((w, h, index64, pal64) => {
    const shown = window.diskmag.shown;
    if (!shown) return 'nothing shown yet';
    if (shown.w !== w || shown.h !== h) return `the frame is ${shown.w}x${shown.h}, not ${w}x${h}`;
    const screen = document.getElementById('screen');
    const data = screen.getContext('2d').getImageData(0, 0, screen.width, screen.height).data;
    const index = Uint8Array.from(atob(index64), (c) => c.charCodeAt(0));
    const pal = Uint8Array.from(atob(pal64), (c) => c.charCodeAt(0));
    const level = (v) => (v << 2) | (v >> 4);
    let wrong = 0, first = '';
    for (let y = 0; y < screen.height; ++y)
      for (let x = 0; x < screen.width; ++x) {
        const i = index[Math.floor(y / shown.ky) * w + Math.floor(x / shown.kx)];
        const at = (y * screen.width + x) * 4;
        for (let c = 0; c < 3; ++c)
          if (data[at + c] !== level(pal[3 * i + c])) {
            if (!wrong) first = `canvas (${x}, ${y}) channel ${c} is ${data[at + c]}, not ${level(pal[3 * i + c])}`;
            ++wrong;
            break;
          }
      }
    return wrong ? `${wrong} pixels differ; first: ${first}` : null;
  }, dump.w, dump.h, dump.index.toString('base64'), dump.pal.toString('base64'));
}

async function idlePolls(page) {
  return page.evaluate(() => window.diskmag.idlePolls || 0);
}

// Waits until the program has polled for input since `since`: it has taken every key so far.
async function waitForPoll(page, since, what) {
  try {
    await page.waitForFunction((n) => (window.diskmag.idlePolls || 0) > n, { timeout: 30000, polling: 20 }, since);
  } catch (e) {
    throw new Error('the program never waited for input after ' + what);
  }
}

async function waitForInputWait(page) {
  await page.waitForFunction(() => window.diskmag.waitingForInput, { timeout: 30000, polling: 20 });
}

async function expectScreen(page, dir, name) {
  const dump = readDump(dir, name);
  let why = null;
  for (const start = Date.now(); Date.now() - start < 15000; await sleep(100)) {
    why = await canvasDiffers(page, dump);
    if (!why) return;
  }
  throw new Error(`the page's ${name} screen differs from the native dump: ${why}`);
}

async function waitForFile(dir, name) {
  const file = path.join(dir, name);
  for (const start = Date.now(); Date.now() - start < 15000; await sleep(100))
    if (fs.existsSync(file) && !fs.existsSync(file + '.crdownload')) return fs.readFileSync(file);
  throw new Error(`no download named ${name} arrived`);
}

let failures = 0;
async function check(name, body) {
  try {
    await body();
    console.log('ok - ' + name);
  } catch (e) {
    ++failures;
    console.log('not ok - ' + name + '\n  ' + String(e && e.stack ? e.stack : e).split('\n').join('\n  '));
  }
}

// The pictures' pace. A pass of the title picture is its 50 ms pause and the retrace after it:
// four refreshes of the 60 Hz layout (the headless runner's pace too); the window waits one
// refresh more at its key poll (five, 83 ms, measured by counting its presents).
const LAYOUT_REFRESH_MS = 1000 / 60;
const TITLE_PASS_MS = 4 * LAYOUT_REFRESH_MS;
const WINDOW_TITLE_PASS_MS = 5 * LAYOUT_REFRESH_MS;
// The first advertisement is left alone this long from its first pass, then compared with the
// native runner's passes around the same virtual time (one dump a pass from AD_FIRST_DUMP_MS
// on: a pass is two refreshes of the 70 Hz mode, about 29 ms). A page that stops until the
// pointer moves shows its first pass; one at half the pace, a pass of about 1.5 s.
const AD_RUN_MS = 3000;
const AD_FIRST_DUMP_MS = 2700;
const AD_DUMPS = 21;
const TICKER_ROWS = [181, 196]; // the rows the ticker scrolls

function runNativeAdvertisement(dir) {
  const lines = ['key Up', 'key Enter', 'key Space', 'point 0 0', 'wait 20', 'key Down', 'key Down', 'key Down',
    'key Down', 'key Enter', 'key Enter', 'wait ' + AD_FIRST_DUMP_MS, 'dump ad0'];
  for (let k = 1; k < AD_DUMPS; ++k) lines.push('wait 10', 'dump ad' + k);
  lines.push('key Esc', 'key Esc', 'key Esc'); // the advertisement, its menu, the magazine
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  fs.writeFileSync(path.join(dir, 'script.txt'), lines.join('\n') + '\n');
  for (const side of ['VOK93-10.DAT', 'VOK93-10.MUS'])
    fs.copyFileSync(path.join(path.dirname(nativeHeadless), 'run', side), path.join(dir, side));
  execFileSync(nativeHeadless, ['script.txt'], { cwd: dir, encoding: 'utf8' });
  const dumps = [];
  for (let k = 0; k < AD_DUMPS; ++k) dumps.push(readDump(dir, 'ad' + k));
  return dumps;
}

// The frame the canvas shows, one RGB triple a frame pixel (the middle of its enlargement).
async function shownFrame(page) {
  const got = await page.evaluate(() => {
    const shown = window.diskmag.shown;
    const screen = document.getElementById('screen');
    const data = screen.getContext('2d').getImageData(0, 0, screen.width, screen.height).data;
    const rgb = new Uint8Array(shown.w * shown.h * 3);
    for (let y = 0; y < shown.h; ++y)
      for (let x = 0; x < shown.w; ++x) {
        const at = ((y * shown.ky + (shown.ky >> 1)) * screen.width + x * shown.kx + (shown.kx >> 1)) * 4;
        rgb.set(data.subarray(at, at + 3), (y * shown.w + x) * 3);
      }
    let text = '';
    for (let i = 0; i < rgb.length; i += 0x8000) text += String.fromCharCode.apply(null, rgb.subarray(i, i + 0x8000));
    return { w: shown.w, h: shown.h, rgb: btoa(text) };
  });
  return { w: got.w, h: got.h, rgb: Buffer.from(got.rgb, 'base64') };
}

// Whether the shown frame is native pass k: its palette, and the ticker's rows of pass k, or of
// pass k - 1 when the page showed the new palette before the ticker's step.
function frameIsPass(frame, dumps, k) {
  const level = (v) => (v << 2) | (v >> 4);
  const matches = (tickerFrom) => {
    const { w, h, pal } = dumps[k];
    if (frame.w !== w || frame.h !== h) return false;
    for (let y = 0; y < h; ++y) {
      const index = y >= TICKER_ROWS[0] && y <= TICKER_ROWS[1] ? tickerFrom.index : dumps[k].index;
      for (let x = 0; x < w; ++x) {
        const i = index[y * w + x];
        for (let c = 0; c < 3; ++c)
          if (frame.rgb[(y * w + x) * 3 + c] !== level(pal[3 * i + c])) return false;
      }
    }
    return true;
  };
  return matches(dumps[k]) || (k > 0 && matches(dumps[k - 1]));
}

async function checkPictures(browser, errors) {
  const dumps = runNativeAdvertisement(path.join(workDir, 'native-pictures'));
  const page = await browser.newPage();
  try {
    await page.setViewport({ width: 960, height: 720, deviceScaleFactor: 2 });
    page.on('console', (m) => { if (m.type() === 'error') errors.push('console (pictures): ' + m.text()); });
    page.on('pageerror', (e) => errors.push('page (pictures): ' + e.message));
    await page.goto(url);
    await page.waitForFunction(() => window.diskmag.shown && window.diskmag.shown.w === 360 && window.diskmag.waitingForInput,
      { timeout: 30000, polling: 20 });
    const press = async (key) => {
      const before = await idlePolls(page);
      await page.keyboard.press(key);
      await waitForPoll(page, before, key);
    };
    await press('ArrowUp');
    await press('Enter'); // "No Music": the first poll is the title picture's first pass

    await check('a pass of the title picture is its pause and a retrace, within one refresh of the window\'s', async () => {
      // Every pass polls the keys once.
      const { polls, ms } = await page.evaluate(async () => {
        const dm = window.diskmag, polls = dm.idlePolls, t = performance.now();
        await new Promise((r) => setTimeout(r, 2000));
        return { polls: dm.idlePolls - polls, ms: performance.now() - t };
      });
      const pass = ms / polls;
      console.log(`# title picture: ${polls} passes in ${ms.toFixed(0)} ms, ${pass.toFixed(1)} ms a pass ` +
        `(the program's ${TITLE_PASS_MS.toFixed(1)}, the window's ${WINDOW_TITLE_PASS_MS.toFixed(1)})`);
      assert(pass >= TITLE_PASS_MS - 3 && pass <= TITLE_PASS_MS + 6,
        `${pass.toFixed(1)} ms a pass, not ${TITLE_PASS_MS.toFixed(1)}`);
      assert(Math.abs(pass - WINDOW_TITLE_PASS_MS) <= LAYOUT_REFRESH_MS + 1, 'more than a refresh from the window\'s pace');
    });

    await press(' '); // the title picture ends
    // The pointer out of the way, as the native script puts it.
    const r = await page.evaluate(() => {
      const b = document.getElementById('screen').getBoundingClientRect();
      return { x: b.left, y: b.top, w: b.width, h: b.height };
    });
    await waitForInputWait(page);
    await page.mouse.move(r.x + r.w / 2, r.y + r.h / 2);
    await waitForInputWait(page);
    const before = await idlePolls(page);
    await page.mouse.move(r.x + 0.5 * r.w / 360, r.y + 0.5 * r.h / 480);
    await waitForPoll(page, before, 'the pointer move');
    for (const key of ['ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter']) await press(key); // "Advertisements"

    await check('the first advertisement animates without input, at the native pace', async () => {
      await waitForInputWait(page);
      // From its first pass (the first poll after the key, as the native script's wait starts
      // at the runner's next idle moment), measured in the page.
      const firstPass = page.evaluate(() => new Promise((resolve) => {
        const dm = window.diskmag;
        let polls = dm.idlePolls;
        Object.defineProperty(dm, 'idlePolls', {
          configurable: true,
          get() { return polls; },
          set(v) {
            delete dm.idlePolls;
            dm.idlePolls = v;
            resolve(performance.now());
          },
        });
      }));
      await page.keyboard.press('Enter');
      const from = await firstPass;
      await page.evaluate((until) => new Promise((r) => setTimeout(r, until - performance.now())), from + AD_RUN_MS);
      const frame = await shownFrame(page);
      const k = dumps.findIndex((_, i) => frameIsPass(frame, dumps, i));
      const passMs = 2000 / 70;
      assert(k >= 0, `${AD_RUN_MS} ms after its first pass the page shows none of the native passes from ` +
        `${AD_FIRST_DUMP_MS} ms to about ${(AD_FIRST_DUMP_MS + (AD_DUMPS - 1) * passMs).toFixed(0)} ms`);
      console.log(`# advertisement: ${AD_RUN_MS} ms after its first pass the page shows the native pass of about ` +
        `${(AD_FIRST_DUMP_MS + k * passMs).toFixed(0)} ms`);
    });
    await page.keyboard.press('Escape');
  } finally {
    await page.close();
  }
}

(async () => {
  const native = runNative(READING, path.join(workDir, 'native'));
  const saved = fs.readdirSync(native.dir).filter((f) => f.endsWith('.REV'));
  assert.strictEqual(saved.length, 1, 'the native run saves one review');

  const downloads = path.join(workDir, 'downloads');
  fs.rmSync(downloads, { recursive: true, force: true });
  fs.mkdirSync(downloads, { recursive: true });
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--window-size=960,720'],
  });
  const errors = [];
  try {
    const page = await browser.newPage();
    // A display of two device pixels to the CSS pixel: the page draws at the device's own size.
    await page.setViewport({ width: 960, height: 720, deviceScaleFactor: 2 });
    page.on('console', (m) => { if (m.type() === 'error') errors.push('console: ' + m.text()); });
    page.on('pageerror', (e) => errors.push('page: ' + e.message));
    const cdp = await browser.target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await page.goto(url);

    await check('the detection screen comes first, in text mode', async () => {
      // Until the detection lines are on it; every frame until then is the text screen.
      const seen = await page.waitForFunction(() => {
        const shown = window.diskmag.shown;
        if (!shown) return false;
        if (shown.w !== 640 || shown.h !== 400) return { w: shown.w, h: shown.h };
        const s = document.getElementById('screen');
        const d = s.getContext('2d').getImageData(0, 0, s.width, s.height).data;
        let lit = 0;
        for (let i = 0; i < d.length; i += 4) if (d[i] | d[i + 1] | d[i + 2]) ++lit;
        return lit > 2000 ? { w: 640, h: 400, lit: lit } : false;
      }, { timeout: 30000, polling: 10 });
      const frame = await seen.jsonValue();
      assert.deepStrictEqual([frame.w, frame.h], [640, 400], 'the detection screen is the text screen');
    });
    await waitForPoll(page, 0, 'the start');

    for (const step of READING) {
      if (step.keys) {
        for (const key of step.keys) {
          const before = await idlePolls(page);
          if (key === 'Shift+Tab') {
            await page.keyboard.down('Shift');
            await page.keyboard.press('Tab');
            await page.keyboard.up('Shift');
          } else {
            await page.keyboard.press(key);
          }
          if (!step.ends) await waitForPoll(page, before, key);
        }
        if (step.focus) {
          await check('Tab and Shift+Tab go to the magazine, not to the page\'s focus', async () => {
            const focus = await page.evaluate(() => ({ on: document.activeElement.id || document.activeElement.tagName, y: window.scrollY }));
            assert.deepStrictEqual(focus, { on: 'screen', y: 0 });
          });
        }
        if (step.saved) {
          await check('the saved review is a download equal to the native file', async () => {
            const bytes = await waitForFile(downloads, saved[0]);
            assert(Buffer.compare(bytes, fs.readFileSync(path.join(native.dir, saved[0]))) === 0,
              `${saved[0]} differs from the native program's`);
          });
        }
      }
      if (step.pointer) {
        const place = await page.evaluate(() => {
          const r = document.getElementById('screen').getBoundingClientRect();
          return { x: r.left, y: r.top, w: r.width, h: r.height };
        });
        // Once the program waits for input alone (a screen being built may still re-centre
        // the pointer), from elsewhere, so that the page sees a move even when the host
        // pointer is there already.
        await waitForInputWait(page);
        await page.mouse.move(place.x + place.w / 2, place.y + place.h / 2);
        await waitForInputWait(page);
        const before = await idlePolls(page);
        await page.mouse.move(place.x + (step.pointer[0] + 0.5) * place.w / 360, place.y + (step.pointer[1] + 0.5) * place.h / 480);
        await waitForPoll(page, before, 'the pointer move');
      }
      if (step.dump) await check(`the ${step.dump} screen equals the native dump pixel for pixel`, () => expectScreen(page, native.dir, step.dump));
      if (step.quiet) {
        await check('a waiting menu sleeps: no wake-up and no frame while nothing happens', async () => {
          await waitForInputWait(page);
          const seen = await page.evaluate(async () => {
            const dm = window.diskmag, wait = dm.wait;
            let waits = 0;
            dm.wait = function (ms) {
              ++waits;
              return wait.call(dm, ms);
            };
            const frames = dm.shown.frames;
            await new Promise((r) => setTimeout(r, 2000));
            dm.wait = wait;
            return { waits: waits, frames: dm.shown.frames - frames, waiting: dm.waitingForInput };
          });
          assert.deepStrictEqual(seen, { waits: 0, frames: 0, waiting: true });
        });
        await check('F12 offers the screen at 4:3 (1440x1080, square pixels) as a PNG download', async () => {
          await page.keyboard.press('F12');
          const png = await waitForFile(downloads, 'diskmag-0001-4x3.png');
          assert.strictEqual(png.toString('latin1', 1, 4), 'PNG');
          assert.deepStrictEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [1440, 1080]);
        });
        await check('the button goes full screen and the page says how to leave', async () => {
          await page.click('#full');
          // The hint follows the full screen's change event.
          await page.waitForFunction(() => document.fullscreenElement !== null && document.getElementById('hint').textContent,
            { timeout: 10000 });
          const hint = await page.evaluate(() => document.getElementById('hint').textContent);
          assert.match(hint, /Esc/);
          await page.evaluate(() => document.exitFullscreen());
          await page.waitForFunction(() => document.fullscreenElement === null, { timeout: 10000 });
          await expectScreen(page, native.dir, step.dump); // placed again, the same picture
        });
        await check('the browser keeps its keys: F5 and Ctrl+L pass, Enter and Down are the magazine\'s', async () => {
          // Synthetic presses: the page's answer is whether it prevented the browser's default,
          // and a reload that the page let through does not happen.
          const press = (key, code, ctrl) => page.evaluate((key, code, ctrl) => {
            const init = { key: key, code: code, ctrlKey: ctrl, bubbles: true, cancelable: true };
            const e = new KeyboardEvent('keydown', init);
            document.getElementById('screen').dispatchEvent(e);
            return e.defaultPrevented;
          }, key, code, ctrl);
          const seen = {};
          for (const [name, key, code, ctrl] of [['F5', 'F5', 'F5', false], ['Ctrl+L', 'l', 'KeyL', true],
            ['Ctrl+Shift+I', 'I', 'KeyI', true], ['Down', 'ArrowDown', 'ArrowDown', false], ['Up', 'ArrowUp', 'ArrowUp', false],
            ['Enter', 'Enter', 'Enter', false], ['Esc', 'Escape', 'Escape', false]]) {
            const before = await idlePolls(page);
            seen[name] = await press(key, code, ctrl);
            if (seen[name]) await waitForPoll(page, before, name);
          }
          assert.deepStrictEqual(seen, { F5: false, 'Ctrl+L': false, 'Ctrl+Shift+I': false, Down: true, Up: true, Enter: true, Esc: true });
          // Down and Up, Enter and Esc: the menu is where it was, and what the browser kept never arrived.
          await expectScreen(page, native.dir, step.dump);
        });
      }
    }

    await check('the end shows the closing lines the native program leaves, and a new start', async () => {
      await page.waitForFunction(() => !document.getElementById('end').hidden, { timeout: 15000 });
      const text = await page.evaluate(() => document.getElementById('closing').textContent);
      assert.strictEqual(text, native.stdout);
      const coloured = await page.evaluate(() => document.querySelectorAll('#closing span[style*="color"]').length);
      assert(coloured > 0, 'the closing lines keep the text screen\'s colours');
      assert.strictEqual(await page.evaluate(() => window.diskmag.exitCode), 0);
    });

    await checkPictures(browser, errors);
    await require('./start_checks.js').run({ browser, check, url, workDir, runNative, expectScreen, waitForPoll, idlePolls });
    await require('./phone_checks').run({ browser, check, url, native: runNative, workDir, expectScreen, waitForPoll, idlePolls, errors });
    await require('./a11y_checks').run({ browser, check, url, workDir, nativeHeadless, waitForPoll, idlePolls });
    await require('./audio_checks').run({ browser, check, url });

    await check('started again, a touch on "Sound Blaster" plays the music', async () => {
      await page.bringToFront();
      await page.click('#again');
      await page.setViewport({ width: 960, height: 720, deviceScaleFactor: 2, hasTouch: true });
      await page.waitForFunction(() => window.diskmag.shown && window.diskmag.shown.w === 360, { timeout: 30000 });
      await waitForInputWait(page);
      // The first item's caption, where the pointer's hot spot goes under the finger.
      const r = await page.evaluate(() => {
        const b = document.getElementById('screen').getBoundingClientRect();
        return { x: b.left, y: b.top, w: b.width, h: b.height };
      });
      await page.touchscreen.tap(r.x + (150 * r.w) / 360, r.y + (222 * r.h) / 480);
      await page.waitForFunction(() => window.diskmag.audioPeak > 3000, { timeout: 20000, polling: 100 });
      const state = await page.evaluate(() => window.diskmag.audioState());
      assert.strictEqual(state, 'running');
    });

    await check('a hidden page is silent and plays on when shown again', async () => {
      // The page as a background tab sees it: hidden, and told so by its visibilitychange event.
      const setHidden = (hidden) => page.evaluate((hidden) => {
        if (hidden) Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
        else delete document.visibilityState;
        document.dispatchEvent(new Event('visibilitychange'));
      }, hidden);
      await setHidden(true);
      await page.waitForFunction(() => window.diskmag.audioPeak === 0, { timeout: 5000, polling: 20 });
      const loudest = await page.evaluate(async () => {
        let peak = 0;
        for (const end = Date.now() + 1000; Date.now() < end; await new Promise((r) => setTimeout(r, 20)))
          peak = Math.max(peak, window.diskmag.audioPeak);
        return peak;
      });
      assert.strictEqual(loudest, 0, 'hidden, the page plays nothing');
      await setHidden(false);
      await page.waitForFunction(() => window.diskmag.audioPeak > 3000, { timeout: 5000, polling: 20 });
    });

    await check('no error reached the console', async () => {
      assert.deepStrictEqual(errors, []);
    });
  } finally {
    await browser.close();
  }
  if (failures) {
    console.log(`${failures} check(s) failed`);
    process.exit(1);
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
