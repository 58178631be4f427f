// The browser build's costs, each as a ratio against a reference measured in the same browser
// run (the machine is shared and its speed varies):
//  - idle: the page's CPU while the main menu waits, against a blank page;
//  - a frame: the page's main-thread time for a presented frame (the pointer moved, the
//    program redraws it and the page shows it), against a plain page that puts one 360x480
//    image on a canvas;
//  - music: the page's main-thread time (traced) while the main menu waits with the music
//    playing, against a blank page's over the same time; the part of it spent rendering the
//    sound (the program's dm_web_audio) is given beside it.
// Reports only; it fails only when it cannot measure.
//
// usage: node bench.js URL
'use strict';
const puppeteer = require('puppeteer-core');

const url = process.argv[2];
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const IDLE_SECONDS = 6, FRAMES = 200, MUSIC_SECONDS = 10;

// CPU seconds of the whole browser (every process) and of its renderers.
async function cpu(cdp) {
  const info = await cdp.send('SystemInfo.getProcessInfo');
  let all = 0, renderer = 0;
  for (const p of info.processInfo) {
    all += p.cpuTime;
    if (p.type === 'renderer') renderer += p.cpuTime;
  }
  return { all, renderer };
}

// Main-thread task time of a page, seconds.
async function taskSeconds(session) {
  const { metrics } = await session.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'TaskDuration').value;
}

async function idleShare(cdp, seconds) {
  const a = await cpu(cdp), t0 = process.hrtime.bigint();
  await sleep(seconds * 1000);
  const b = await cpu(cdp), dt = Number(process.hrtime.bigint() - t0) / 1e9;
  return { all: (100 * (b.all - a.all)) / dt, renderer: (100 * (b.renderer - a.renderer)) / dt };
}

// The magazine started with the music ("Sound Blaster" pressed on the first menu), at its main
// menu waiting for the reader, the sound running and audible.
async function musicPlaying(page) {
  await page.goto(url);
  await page.waitForFunction(() => window.diskmag.shown && window.diskmag.shown.w === 360 && window.diskmag.waitingForInput, { timeout: 30000 });
  const r = await page.evaluate(() => {
    const b = document.getElementById('screen').getBoundingClientRect();
    return { x: b.left, y: b.top, w: b.width, h: b.height };
  });
  await page.mouse.click(r.x + (150 * r.w) / 360, r.y + (222 * r.h) / 480);
  await page.waitForFunction(() => window.diskmag.audioPeak > 0, { timeout: 20000, polling: 100 });
  await sleep(1500);
  await page.keyboard.press(' '); // the title picture ends
  await page.waitForFunction(() => window.diskmag.waitingForInput, { timeout: 30000 });
  await sleep(1000);
  if ((await page.evaluate(() => window.diskmag.audioState())) !== 'running') throw new Error('the music is not playing');
}

// Seconds of the page's main thread (its renderer's CrRendererMain) busy over `seconds`, from
// a trace: the audio output's own thread, and any other, is left out.
async function mainThreadSeconds(page, seconds) {
  const categories = ['toplevel', 'disabled-by-default-devtools.timeline', '__metadata'];
  await page.tracing.start({ categories });
  await sleep(seconds * 1000);
  const trace = JSON.parse(Buffer.from(await page.tracing.stop()).toString());
  const events = trace.traceEvents || trace;
  let pid = null, tid = null;
  for (const e of events) {
    if (e.name === 'TracingStartedInBrowser')
      pid = e.args.data.frames.find((f) => f.isOutermostMainFrame).processId;
  }
  for (const e of events) if (e.name === 'thread_name' && e.pid === pid && e.args.name === 'CrRendererMain') tid = e.tid;
  if (pid === null || tid === null) throw new Error('no main thread of the page in the trace');
  let busy = 0;
  for (const e of events) if (e.ph === 'X' && e.pid === pid && e.tid === tid && e.name === 'ThreadControllerImpl::RunTask') busy += e.dur;
  return busy / 1e6;
}

// The main thread's seconds over `seconds` with the music playing, and the part of them in
// dm_web_audio.
async function musicTask(page, seconds) {
  await page.evaluate(() => {
    const render = window.Module._dm_web_audio;
    window.renderMs = 0;
    window.Module._dm_web_audio = function () {
      const t = performance.now();
      const at = render.apply(null, arguments);
      window.renderMs += performance.now() - t;
      return at;
    };
  });
  const task = await mainThreadSeconds(page, seconds);
  const render = (await page.evaluate(() => window.renderMs)) / 1000;
  return { task, render };
}

(async () => {
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--window-size=960,720'],
  });
  try {
    const cdp = await browser.target().createCDPSession();
    const page = await browser.newPage();
    await page.setViewport({ width: 960, height: 720 });
    const session = await page.createCDPSession();
    await session.send('Performance.enable');

    // Idle, in turns, so that a busy moment of the machine does not land on one side only.
    const blank = { all: 0, renderer: 0 }, menu = { all: 0, renderer: 0 };
    const blankPage = url + 'plain-canvas.html?blank';
    for (let round = 0; round < 2; ++round) {
      await page.goto(blankPage);
      await sleep(1000);
      const b = await idleShare(cdp, IDLE_SECONDS / 2);
      await page.goto(url);
      await page.waitForFunction(() => window.diskmag.shown && window.diskmag.shown.w === 360 && window.diskmag.waitingForInput, { timeout: 30000 });
      for (const key of ['ArrowUp', 'Enter', ' ']) {
        await page.keyboard.press(key);
        await sleep(1500);
      }
      await page.waitForFunction(() => window.diskmag.waitingForInput, { timeout: 30000 });
      await sleep(1000);
      const m = await idleShare(cdp, IDLE_SECONDS / 2);
      for (const k of ['all', 'renderer']) {
        blank[k] += b[k] / 2;
        menu[k] += m[k] / 2;
      }
    }
    const limit = 1.5 * blank.all + 0.5;
    console.log(`idle: blank page ${blank.all.toFixed(2)}% of a core (renderer ${blank.renderer.toFixed(2)}%), ` +
      `main menu waiting ${menu.all.toFixed(2)}% (renderer ${menu.renderer.toFixed(2)}%); ` +
      `ratio ${(menu.all / Math.max(blank.all, 0.01)).toFixed(2)}; goal at most 1.5 x blank + 0.5% = ${limit.toFixed(2)}% ` +
      (menu.all <= limit ? '(met)' : '(not met)'));

    // A presented frame: the pointer moved between two places, one frame each; the moves are
    // made in the page, each once the previous one's frame is shown.
    const t0 = await taskSeconds(session);
    const run = await page.evaluate(async (n) => {
      const dm = window.diskmag, screen = document.getElementById('screen');
      const r = screen.getBoundingClientRect();
      const show = dm.show;
      let showing = 0, shown = null;
      dm.show = function () {
        const t = performance.now();
        show.apply(dm, arguments);
        showing += performance.now() - t;
        if (shown) shown();
      };
      const start = dm.shown.frames;
      for (let i = 0; i < n; ++i) {
        const next = new Promise((resolve) => { shown = resolve; });
        const x = r.left + r.width * (i % 2 ? 0.3 : 0.7), y = r.top + r.height * 0.6;
        document.getElementById('stage').dispatchEvent(new PointerEvent('pointermove', { clientX: x, clientY: y, bubbles: true }));
        await next;
      }
      dm.show = show;
      return { frames: dm.shown.frames - start, showing: showing };
    }, FRAMES);
    const ours = (await taskSeconds(session)) - t0;
    const frames = run.frames;
    if (frames < FRAMES) throw new Error(`only ${frames} frames presented for ${FRAMES} pointer moves`);

    await page.goto(url + 'plain-canvas.html');
    const p0 = await taskSeconds(session);
    for (let i = 0; i < FRAMES; ++i) {
      await page.evaluate(() => new Promise((r) => setTimeout(() => { window.drawFrame(); r(); }, 0)));
    }
    const plain = (await taskSeconds(session)) - p0;
    const perOurs = (1000 * ours) / frames, perPlain = (1000 * plain) / FRAMES;
    console.log(`frame: the magazine ${perOurs.toFixed(3)} ms of main-thread time a presented frame ` +
      `(${frames} frames; ${(run.showing / frames).toFixed(3)} ms of it putting the frame on the canvas, the rest the ` +
      `program's own work and its waits), a plain canvas ${perPlain.toFixed(3)} ms; ` +
      `ratio ${(perOurs / perPlain).toFixed(2)}`);

    // Music, in turns as the idle figures are.
    let blankTask = 0, musicTotal = 0, renderTotal = 0;
    for (let round = 0; round < 2; ++round) {
      await page.goto(blankPage);
      await sleep(1000);
      blankTask += await mainThreadSeconds(page, MUSIC_SECONDS / 2);
      await musicPlaying(page);
      const m = await musicTask(page, MUSIC_SECONDS / 2);
      musicTotal += m.task;
      renderTotal += m.render;
    }
    const musicRatio = musicTotal / Math.max(blankTask, 1e-4);
    console.log(`music: over ${MUSIC_SECONDS} s the main menu waiting with the music playing takes ` +
      `${(1000 * musicTotal).toFixed(1)} ms of main-thread time (${(1000 * renderTotal).toFixed(1)} ms of it rendering ` +
      `the sound, ${((100 * renderTotal) / MUSIC_SECONDS).toFixed(2)}% of a core), a blank page ${(1000 * blankTask).toFixed(1)} ms; ` +
      `ratio ${musicRatio.toFixed(2)} (rendering alone ${(renderTotal / Math.max(blankTask, 1e-4)).toFixed(2)}); goal at most 3 ` +
      (musicRatio <= 3 ? '(met)' : '(not met)'));
  } finally {
    await browser.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
