// The page on a phone: touch only (no keyboard, no mouse), 400x760 CSS pixels at two device
// pixels each, then turned to 760x400; and the desk's 960x720. The reader goes from the music
// menu through the title picture to a review's second page and back with the page's own keys,
// each screen compared with the native headless dump of the same state; the keys carry their
// names, nothing lies over the picture, and an Esc that would quit while in full screen leaves
// full screen and the magazine runs on.
'use strict';
const assert = require('assert');
const path = require('path');

// The keys' accessible names, as a screen reader gives them.
const PAD_NAMES = ['Esc', 'Enter', 'Up', 'Down', 'Left', 'Right', 'PgUp', 'PgDn', 'E', 'S', 'Any key'];
// The page's key of each on-screen key, as the native script names it (site_test.js's KEYS).
const DOM_KEY = { Esc: 'Escape', Enter: 'Enter', Up: 'ArrowUp', Down: 'ArrowDown', PgDn: 'PageDown', 'Any key': ' ' };

// The reading by on-screen keys; `fullScreen` steps run while the page is in full screen.
const READING = [
  { dump: 'music' },
  { taps: ['Up', 'Enter'] }, // "No Music"
  { taps: ['Any key'] }, // the title picture ends
  { dump: 'main' },
  { taps: ['Enter', 'Enter', 'Enter'] },
  { dump: 'review1' },
  { taps: ['PgDn'] },
  { dump: 'review2' },
  { taps: ['Esc', 'Esc', 'Esc'] },
  { dump: 'main-again' },
  // In full screen: Esc below the top menus is the magazine's; at the top it leaves full screen.
  { taps: ['Enter'], fullScreen: true },
  { dump: 'group', fullScreen: true },
  { taps: ['Esc'], fullScreen: true },
  { dump: 'main-full', fullScreen: true },
];

const PHONE = { width: 400, height: 760, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const PHONE_TURNED = { width: 760, height: 400, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

// The picture, the stage (the area the program was given) and every visible button, in CSS pixels.
function boxes(page) {
  return page.evaluate(() => {
    const box = (e) => {
      const r = e.getBoundingClientRect();
      return { x: r.left, y: r.top, w: r.width, h: r.height };
    };
    const buttons = [...document.querySelectorAll('button')].filter((b) => b.getClientRects().length > 0)
      .map((b) => ({ name: b.textContent, box: box(b) }));
    return {
      picture: box(document.getElementById('screen')),
      stage: box(document.getElementById('stage')),
      view: { w: window.innerWidth, h: window.innerHeight },
      buttons,
    };
  });
}

const overlaps = (a, b) => a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
const inside = (a, v) => a.x >= 0 && a.y >= 0 && a.x + a.w <= v.w + 0.5 && a.y + a.h <= v.h + 0.5;

// Until the program has placed the frame again in the area the page now gives it (at 4:3: the
// picture fills the area's width or its height).
async function placed(page) {
  await page.waitForFunction(() => {
    const s = document.getElementById('stage').getBoundingClientRect();
    // The area spans the window's width or its height (the keys below it or beside it): once it
    // does not, the page has not laid out the window's new size yet.
    if (Math.abs(s.width - window.innerWidth) >= 1 && Math.abs(s.height - window.innerHeight) >= 1) return false;
    const c = document.getElementById('screen').getBoundingClientRect();
    return c.left >= s.left - 0.5 && c.top >= s.top - 0.5 && c.right <= s.right + 0.5 && c.bottom <= s.bottom + 0.5 &&
      (Math.abs(c.width - s.width) < 1 || Math.abs(c.height - s.height) < 1);
  }, { timeout: 10000, polling: 20 });
}

// No button over the picture, every one in the window, and the pad's keys all shown.
function expectClearOfPicture(b, what) {
  for (const button of b.buttons) {
    assert(!overlaps(button.box, b.picture), `${what}: "${button.name}" ${JSON.stringify(button.box)} lies over the picture ${JSON.stringify(b.picture)}`);
    assert(inside(button.box, b.view), `${what}: "${button.name}" ${JSON.stringify(button.box)} is not in the ${b.view.w}x${b.view.h} window`);
  }
  const shown = b.buttons.map((x) => x.name);
  for (const name of PAD_NAMES) assert(shown.includes(name), `${what}: no "${name}" key shown (${shown.join(', ')})`);
}

async function run({ browser, check, url, native, workDir, expectScreen, waitForPoll, idlePolls, errors }) {
  // The native run ends with the one Esc that quits: the page's Esc in full screen never reaches
  // the program.
  const script = READING.map((s) => (s.taps ? { keys: s.taps.map((t) => DOM_KEY[t]) } : s)).concat([{ keys: ['Escape'] }]);
  const dumps = native(script, path.join(workDir, 'native-phone'));
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    page.on('console', (m) => { if (m.type() === 'error') errors.push('console (phone): ' + m.text()); });
    page.on('pageerror', (e) => errors.push('page (phone): ' + e.message));
    await page.setViewport(PHONE);
    await page.goto(url);
    await page.waitForFunction(() => window.diskmag.shown && window.diskmag.shown.w === 360 && window.diskmag.waitingForInput,
      { timeout: 30000, polling: 20 });

    const tap = async (name) => {
      const b = await boxes(page);
      const button = b.buttons.find((x) => x.name === name);
      assert(button, `no "${name}" key on the page`);
      const before = await idlePolls(page);
      await page.touchscreen.tap(button.box.x + button.box.w / 2, button.box.y + button.box.h / 2);
      await waitForPoll(page, before, 'the "' + name + '" key');
    };

    await check('the phone page shows the keys, each named as the key it is', async () => {
      const tree = await page.accessibility.snapshot({ interestingOnly: false });
      // The keys' group (the screen's own drawn buttons are buttons too, in the text layer).
      const names = [];
      (function walk(n, inPad) {
        if (inPad && n.role === 'button') names.push(n.name);
        (n.children || []).forEach((c) => walk(c, inPad || (n.role === 'group' && n.name === 'The magazine\'s keys')));
      })(tree, false);
      assert.deepStrictEqual(names.sort(), [...PAD_NAMES].sort());
    });

    await check('in portrait the picture takes the width at the top, the keys below it, none over it', async () => {
      await placed(page);
      const b = await boxes(page);
      await page.screenshot({ path: path.join(workDir, 'phone-portrait.png') });
      assert(Math.abs(b.picture.w - PHONE.width) < 1 && Math.abs(b.picture.y) < 1, `the picture is at ${JSON.stringify(b.picture)}`);
      expectClearOfPicture(b, 'portrait');
      for (const button of b.buttons)
        assert(button.box.y >= b.picture.y + b.picture.h, `"${button.name}" is not below the picture`);
    });

    await check('in landscape the keys go beside the picture, none over it', async () => {
      await page.setViewport(PHONE_TURNED);
      await page.waitForFunction((w) => window.innerWidth === w, { timeout: 10000 }, PHONE_TURNED.width);
      await placed(page);
      const b = await boxes(page);
      await page.screenshot({ path: path.join(workDir, 'phone-landscape.png') });
      assert(Math.abs(b.picture.h - PHONE_TURNED.height) < 1, `the picture is at ${JSON.stringify(b.picture)}`);
      expectClearOfPicture(b, 'landscape');
      for (const button of b.buttons)
        assert(button.box.x >= b.picture.x + b.picture.w, `"${button.name}" is not beside the picture`);
      await page.setViewport(PHONE);
      await page.waitForFunction((w) => window.innerWidth === w, { timeout: 10000 }, PHONE.width);
      await placed(page);
    });

    let fullScreen = false;
    for (const step of READING) {
      if (step.fullScreen && !fullScreen) {
        await check('a tap on "Full screen" takes the page to full screen', async () => {
          const b = await boxes(page);
          const button = b.buttons.find((x) => x.name === 'Full screen');
          await page.touchscreen.tap(button.box.x + button.box.w / 2, button.box.y + button.box.h / 2);
          await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 10000 });
          await placed(page);
        });
        fullScreen = true;
      }
      if (step.taps) for (const name of step.taps) await tap(name);
      if (step.dump) {
        await check(`on the phone, by its keys, the ${step.dump} screen equals the native dump pixel for pixel` +
          (step.fullScreen ? ' (in full screen)' : ''), async () => {
          if (step.fullScreen) assert(await page.evaluate(() => document.fullscreenElement !== null), 'the page left full screen');
          await expectScreen(page, dumps.dir, step.dump);
        });
      }
    }

    await check('an Esc at the top menu in full screen leaves full screen, and the magazine runs on', async () => {
      const b = await boxes(page);
      const esc = b.buttons.find((x) => x.name === 'Esc');
      await page.touchscreen.tap(esc.box.x + esc.box.w / 2, esc.box.y + esc.box.h / 2);
      await page.waitForFunction(() => document.fullscreenElement === null, { timeout: 10000 });
      // The Esc never reached the program: the menu is as the native run has it, and it goes on.
      assert.strictEqual(await page.evaluate(() => document.getElementById('end').hidden), true, 'the magazine ended');
      await placed(page);
      await expectScreen(page, dumps.dir, 'main-full');
      // Out of full screen the same Esc quits, as the keyboard's does.
      const after = (await boxes(page)).buttons.find((x) => x.name === 'Esc');
      await page.touchscreen.tap(after.box.x + after.box.w / 2, after.box.y + after.box.h / 2);
      await page.waitForFunction(() => !document.getElementById('end').hidden, { timeout: 15000 })
        .catch(async () => {
          throw new Error('the Esc after full screen did not end the magazine: ' + JSON.stringify(await page.evaluate(() =>
            ({ full: !!document.fullscreenElement, quits: window.diskmag.escapeQuits, view: [innerWidth, innerHeight] }))) +
            ' ' + JSON.stringify(after.box));
        });
      assert.strictEqual(await page.evaluate(() => window.diskmag.exitCode), 0);
    });
    await page.close();

    await check('at 960x720 on a desk the "Full screen" button lies off the picture', async () => {
      const desk = await context.newPage();
      try {
        desk.on('pageerror', (e) => errors.push('page (desk): ' + e.message));
        await desk.setViewport({ width: 960, height: 720 });
        await desk.goto(url);
        await desk.waitForFunction(() => window.diskmag.shown, { timeout: 30000, polling: 20 });
        await placed(desk);
        const b = await boxes(desk);
        await desk.screenshot({ path: path.join(workDir, 'desk.png') });
        const full = b.buttons.find((x) => x.name === 'Full screen');
        assert(full, 'no "Full screen" button');
        assert(!overlaps(full.box, b.picture), `"Full screen" ${JSON.stringify(full.box)} lies over the picture ${JSON.stringify(b.picture)}`);
        assert(inside(full.box, b.view), '"Full screen" is not in the window');
      } finally {
        await desk.close();
      }
    });
  } finally {
    await context.close();
  }
}

module.exports = { run };
