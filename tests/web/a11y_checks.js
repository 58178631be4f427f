// The page's text layer in Chromium: the screen's text over the picture, read through the
// DevTools protocol's full accessibility tree (a menu as a listbox with its selected option,
// a page as its lines, the drawn buttons as buttons, the polite announcements of a new selection
// or page, a picture's name), lined up with the picture's cells at the desk's and a phone's sizes,
// selected and copied, and the pointer's clicks still the magazine's. The layer is fed screens
// in the program's own format on a page whose program is held back (so that nothing else
// changes it); the layer the program builds is compared with the native headless runner's
// `runs` capture of the same states.
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const DESK = { width: 960, height: 720, deviceScaleFactor: 2 };
const PHONE = { width: 400, height: 760, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const PHONE_TURNED = { width: 760, height: 400, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

// Screens in the format the program hands over: a menu of seven (the fourth selected in
// `menuWith`), a review's page (data sheet, text, buttons) and a picture.
const MENU_ITEMS = ['Reviews', 'Other Reviews', 'General Notes', 'Advertisements', 'Charts', 'Options', 'Credits'];
function menuWith(selected) {
  const runs = [{ x: 124, y: 74, w: 112, h: 14, text: 'Main Menu', font: 4, ink: 15, role: 'title', selected: false }];
  MENU_ITEMS.forEach((text, i) => runs.push({ x: 141, y: 105 + 18 * i, w: 8 * text.length, h: 16, text, font: 1, ink: 7,
    role: 'item', selected: text === selected }));
  runs.push({ x: 14, y: 452, w: 32, h: 14, text: 'Quit', font: 1, ink: 15, role: 'button', selected: false });
  return { w: 360, h: 480, mode: 'graphics', picture: '', runs };
}
const REVIEW_LINES = ['Name    : Ashes of Corvane', 'Group   : Nightowl Crew', 'Size    : 12 disks',
  'The long wait is over: the keep', 'stands again, and its lanterns burn.'];
const REVIEW = {
  w: 360, h: 480, mode: 'graphics', picture: '',
  runs: REVIEW_LINES.map((text, i) => ({ x: 12, y: 40 + 16 * i, w: 8 * text.length, h: 16, text, font: 2, ink: 11, role: 'text', selected: false }))
    .concat(['PgUp', 'PgDn', 'Back'].map((text, i) => ({ x: 100 + 60 * i, y: 452, w: 32, h: 14, text, font: 1, ink: 15,
      role: 'button', selected: false }))),
};
const PICTURE = { w: 320, h: 200, mode: 'graphics', picture: 'Ashes of Corvane, screen shot 1 of 2', runs: [] };
const TEXT_SCREEN = {
  w: 640, h: 400, mode: 'text', picture: '',
  runs: ['Looking for a sound card ...', 'Sound Blaster found at 220h'].map((text, i) => ({ x: 0, y: 16 * i, w: 8 * text.length,
    h: 16, text, font: 0, ink: 7, role: 'text', selected: false })),
};

// The accessibility tree as Chromium gives it to a screen reader: nodes by id, each with its
// role, name, properties and children, the ignored ones left out of the walk.
async function axTree(page) {
  const cdp = await page.createCDPSession();
  try {
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    const byId = new Map(nodes.map((n) => [n.nodeId, n]));
    const property = (n, name) => {
      const p = (n.properties || []).find((x) => x.name === name);
      return p ? p.value.value : undefined;
    };
    const wrap = (n) => ({
      role: n.role ? n.role.value : '', name: n.name ? n.name.value : '', ignored: n.ignored, node: n,
      property: (name) => property(n, name),
      children: () => (n.childIds || []).map((id) => byId.get(id)).filter(Boolean).map(wrap),
    });
    const all = nodes.filter((n) => !n.ignored).map(wrap);
    // The text a node holds, its static texts in order.
    const text = (x) => {
      if (x.role === 'StaticText') return x.name;
      return x.children().map(text).join('');
    };
    return { all, text };
  } finally {
    await cdp.detach();
  }
}

function liveText(tree) {
  // The start card is a status (polite too) while it shows.
  const regions = tree.all.filter((n) => n.property('live') === 'polite' && n.role !== 'status');
  assert.strictEqual(regions.length, 1, `${regions.length} polite live regions`);
  return tree.text(regions[0]);
}

async function waitForAnnouncement(page, expected) {
  let said = null;
  for (const start = Date.now(); Date.now() - start < 5000; await sleep(50)) {
    said = liveText(await axTree(page));
    if (said === expected) return;
  }
  throw new Error(`the live region says ${JSON.stringify(said)}, not ${JSON.stringify(expected)}`);
}

function expectMenu(tree, title, items, selected) {
  const lists = tree.all.filter((n) => n.role === 'listbox');
  assert.strictEqual(lists.length, 1, `${lists.length} listboxes`);
  assert.strictEqual(lists[0].name, title, 'the listbox is named by the menu\'s title');
  const options = lists[0].children().filter((n) => n.role === 'option');
  assert.deepStrictEqual(options.map((n) => n.name), items);
  assert.deepStrictEqual(options.filter((n) => n.property('selected') === true).map((n) => n.name), [selected]);
}

// The layer's elements read back from the page: each run's place (in frame pixels, from its
// box against the canvas's), its role and selection, its text.
function layerRuns(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen').getBoundingClientRect();
    const shown = window.diskmag.layerFrame();
    return [...document.querySelectorAll('#text-layer .run')].map((e) => {
      const r = e.getBoundingClientRect();
      const role = e.getAttribute('role') === 'option' ? 'item' : e.getAttribute('role') === 'button' ? 'button'
        : e.classList.contains('title') ? 'title' : 'text';
      return {
        x: Math.round(((r.left - canvas.left) * shown.w) / canvas.width), y: Math.round(((r.top - canvas.top) * shown.h) / canvas.height),
        w: Math.round((r.width * shown.w) / canvas.width), h: Math.round((r.height * shown.h) / canvas.height),
        role, selected: e.getAttribute('aria-selected') === 'true', text: e.textContent,
      };
    });
  });
}

// Every run over its cells and every letter over its own cell (the selection's box of the
// letter, one CSS pixel of slack), the canvas's box giving the scale.
function expectLinedUp(page, screenText, what) {
  return page.evaluate((screenText, what) => {
    const canvas = document.getElementById('screen').getBoundingClientRect();
    const sx = canvas.width / screenText.w, sy = canvas.height / screenText.h;
    const elements = [...document.querySelectorAll('#text-layer .run')];
    if (elements.length !== screenText.runs.length) return `${what}: ${elements.length} runs shown, not ${screenText.runs.length}`;
    // The elements in the program's order.
    for (const [n, run] of screenText.runs.entries()) {
      const e = elements[n];
      if (e.textContent !== run.text) return `${what}: element ${n} holds "${e.textContent}", not "${run.text}"`;
      const letters = Array.from(run.text);
      const cell = run.w / letters.length;
      const node = e.firstChild;
      let at = 0;
      for (let i = 0; i < letters.length; at += letters[i].length, ++i) {
        if (letters[i] === ' ') continue;
        const range = document.createRange();
        range.setStart(node, at);
        range.setEnd(node, at + letters[i].length);
        const box = range.getBoundingClientRect();
        const want = { left: canvas.left + (run.x + i * cell) * sx, top: canvas.top + run.y * sy, height: run.h * sy };
        if (Math.abs(box.left - want.left) > 1 || Math.abs(box.top - want.top) > 1 || Math.abs(box.height - want.height) > 1)
          return `${what}: "${letters[i]}" of "${run.text}" lies at (${box.left.toFixed(1)}, ${box.top.toFixed(1)}) ` +
            `${box.height.toFixed(1)} high, not (${want.left.toFixed(1)}, ${want.top.toFixed(1)}) ${want.height.toFixed(1)} high`;
      }
      const box = e.getBoundingClientRect();
      if (Math.abs(box.width - run.w * sx) > 1) return `${what}: "${run.text}" is ${box.width.toFixed(1)} wide, not ${(run.w * sx).toFixed(1)}`;
      const style = getComputedStyle(e);
      if (style.color !== 'rgba(0, 0, 0, 0)') return `${what}: "${run.text}" is drawn in ${style.color}`;
      if (style.backgroundColor !== 'rgba(0, 0, 0, 0)') return `${what}: "${run.text}" has a background`;
    }
    return null;
  }, screenText, what);
}

// Shows a black frame of w x h at 4:3 in the page's area, as the program places its frames,
// then hands over the screen's text.
async function showScreen(page, screenText) {
  await page.evaluate((s) => {
    const stage = document.getElementById('stage').getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    const aw = Math.round(stage.width * ratio), ah = Math.round(stage.height * ratio);
    const rw = Math.min(aw, Math.floor((ah * 4) / 3)), rh = Math.floor((rw * 3) / 4);
    const kx = Math.max(1, Math.floor(rw / s.w)), ky = Math.max(1, Math.floor(rh / s.h));
    window.diskmag.show(new Uint8Array(s.w * s.h * 4), s.w, s.h, kx, ky, Math.floor((aw - rw) / 2), Math.floor((ah - rh) / 2), rw, rh);
    window.diskmag.textLayer(JSON.stringify(s));
  }, screenText);
}

// A page whose program never starts (its WebAssembly is held back): the layer is the test's alone.
async function openHeldPage(browser, viewport) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    if (path.basename(new URL(request.url()).pathname) === 'diskmag-web.wasm') return; // never answered
    request.continue();
  });
  await page.goto(url_);
  await page.waitForFunction(() => window.diskmag && window.diskmag.textLayer, { timeout: 30000 });
  return { context, page };
}
let url_ = '';

// The native runner's `runs` capture: a first line `mode W H<TAB>picture`, then a run a line,
// `x y w h font ink role selected<TAB>text`. Null when the runner has no such command.
function parseRuns(text) {
  const lines = text.split('\n').filter((l) => l.length);
  const [head, picture] = lines[0].split('\t');
  const [mode, w, h] = head.split(' ');
  return {
    mode, w: Number(w), h: Number(h), picture: picture || '',
    runs: lines.slice(1).map((l) => {
      const tab = l.indexOf('\t');
      const [x, y, rw, rh, font, ink, role, selected] = l.slice(0, tab).split(' ');
      return { x: Number(x), y: Number(y), w: Number(rw), h: Number(rh), font: Number(font), ink: Number(ink), role,
        selected: selected === '1', text: l.slice(tab + 1) };
    }),
  };
}

function runNativeRuns(nativeHeadless, dir, lines) {
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  fs.writeFileSync(path.join(dir, 'script.txt'), lines.join('\n') + '\n');
  for (const side of ['VOK93-10.DAT', 'VOK93-10.MUS'])
    fs.copyFileSync(path.join(path.dirname(nativeHeadless), 'run', side), path.join(dir, side));
  execFileSync(nativeHeadless, ['script.txt'], { cwd: dir, encoding: 'utf8', stdio: 'pipe' });
  return dir;
}

async function run({ browser, check, url, workDir, nativeHeadless, waitForPoll, idlePolls }) {
  url_ = url;

  await check('the text layer reads a menu as a listbox of its items with the selected one, its button and a picture\'s name', async () => {
    const { context, page } = await openHeldPage(browser, DESK);
    try {
      await showScreen(page, menuWith('Reviews'));
      let tree = await axTree(page);
      expectMenu(tree, 'Main Menu', MENU_ITEMS, 'Reviews');
      assert.deepStrictEqual(tree.all.filter((n) => n.role === 'button').map((n) => n.name).filter((n) => n !== 'Full screen'), ['Quit']);
      const canvas = () => tree.all.filter((n) => n.role === 'image').map((n) => n.name);
      assert.deepStrictEqual(canvas(), ['The magazine\'s screen']);
      await showScreen(page, PICTURE);
      tree = await axTree(page);
      assert.deepStrictEqual(canvas(), [PICTURE.picture]);
      assert.strictEqual(tree.all.filter((n) => n.role === 'listbox' || n.role === 'option').length, 0, 'the menu went with its screen');
      await showScreen(page, REVIEW);
      tree = await axTree(page);
      assert.deepStrictEqual(canvas(), ['The magazine\'s screen'], 'a screen with no picture gives the canvas its own name back');
    } finally {
      await context.close();
    }
  });

  await check('the text layer reads a page and the text screen as their lines, in order, and the page\'s buttons as buttons', async () => {
    const { context, page } = await openHeldPage(browser, DESK);
    try {
      for (const screenText of [REVIEW, TEXT_SCREEN]) {
        await showScreen(page, screenText);
        const tree = await axTree(page);
        const texts = tree.all.filter((n) => n.role === 'StaticText').map((n) => n.name);
        const lines = screenText.runs.filter((r) => r.role === 'text').map((r) => r.text);
        const shown = texts.filter((t) => lines.includes(t));
        assert.deepStrictEqual(shown, lines, `the ${screenText.mode} screen's lines in reading order`);
        const buttons = tree.all.filter((n) => n.role === 'button').map((n) => n.name).filter((n) => n !== 'Full screen');
        assert.deepStrictEqual(buttons, screenText.runs.filter((r) => r.role === 'button').map((r) => r.text));
      }
    } finally {
      await context.close();
    }
  });

  await check('a new selection is announced politely by its item, a new page by its first line, an unchanged screen not again', async () => {
    const { context, page } = await openHeldPage(browser, DESK);
    try {
      await showScreen(page, menuWith('Reviews'));
      await waitForAnnouncement(page, 'Main Menu: Reviews');
      await showScreen(page, menuWith('Other Reviews'));
      await waitForAnnouncement(page, 'Other Reviews');
      expectMenu(await axTree(page), 'Main Menu', MENU_ITEMS, 'Other Reviews');
      await showScreen(page, REVIEW);
      await waitForAnnouncement(page, REVIEW_LINES[0]);
      // The same page handed over again (a present with other runs' colours) says nothing new.
      await page.evaluate(() => { document.getElementById('announce').textContent = 'quiet'; });
      await showScreen(page, REVIEW);
      await sleep(200);
      assert.strictEqual(liveText(await axTree(page)), 'quiet');
      await showScreen(page, PICTURE);
      await waitForAnnouncement(page, PICTURE.picture);
    } finally {
      await context.close();
    }
  });

  await check('each run and each of its letters lies over its cells, at the desk, on a phone upright and turned, and after a resize', async () => {
    for (const [what, viewport] of [['desk', DESK], ['phone', PHONE], ['turned phone', PHONE_TURNED]]) {
      const { context, page } = await openHeldPage(browser, viewport);
      try {
        for (const screenText of [menuWith('Reviews'), REVIEW, TEXT_SCREEN]) {
          await showScreen(page, screenText);
          const why = await expectLinedUp(page, screenText, `${what}, ${screenText.mode} ${screenText.w}x${screenText.h}`);
          assert.strictEqual(why, null);
        }
        // A smaller window: the program places its frame again, the layer follows.
        await page.setViewport({ ...viewport, width: Math.round(viewport.width * 0.7) });
        await showScreen(page, REVIEW);
        assert.strictEqual(await expectLinedUp(page, REVIEW, `${what} made smaller`), null);
      } finally {
        await context.close();
      }
    }
  });

  await check('a review line selected by a range or by a mouse drag reads as that line', async () => {
    const { context, page } = await openHeldPage(browser, DESK);
    try {
      await showScreen(page, REVIEW);
      const line = REVIEW_LINES[3];
      const ranged = await page.evaluate((line) => {
        const e = [...document.querySelectorAll('#text-layer .run')].find((x) => x.textContent === line);
        const range = document.createRange();
        range.selectNodeContents(e);
        const s = window.getSelection();
        s.removeAllRanges();
        s.addRange(range);
        return s.toString();
      }, line);
      assert.strictEqual(ranged, line);
      await page.evaluate(() => window.getSelection().removeAllRanges());
      const box = await page.evaluate((line) => {
        const r = [...document.querySelectorAll('#text-layer .run')].find((x) => x.textContent === line).getBoundingClientRect();
        return { x: r.left, y: r.top, w: r.width, h: r.height };
      }, line);
      await page.mouse.move(box.x + 1, box.y + box.h / 2);
      await page.mouse.down();
      await page.mouse.move(box.x + box.w - 1, box.y + box.h / 2, { steps: 10 });
      await page.mouse.up();
      assert.strictEqual(await page.evaluate(() => window.getSelection().toString()), line);
    } finally {
      await context.close();
    }
  });

  // The magazine running: its pointer and keys with the layer over the picture.
  const native = runNativeRuns(nativeHeadless, path.join(workDir, 'native-a11y'), [
    'key Up', 'key Enter', 'key Space', 'point 0 0', 'wait 20', 'runs main.txt', 'key Down', 'runs main-down.txt', 'key Up',
    'key Enter', 'key Enter', 'key Enter', 'runs review1.txt', 'key Esc', 'key Esc', 'key Esc',
    'key Down', 'key Enter', 'key Enter', 'runs article1.txt', 'key Esc', 'key Esc',
    'key Down', 'key Down', 'key Down', 'key Enter', 'key Enter', 'runs chart.txt', 'key Esc', 'key Esc', 'key Esc']);
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport(DESK);
    await context.overridePermissions(new URL(url).origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    await page.goto(url);
    await page.waitForFunction(() => window.diskmag.shown && window.diskmag.shown.w === 360 && window.diskmag.waitingForInput,
      { timeout: 30000, polling: 20 });
    const press = async (keys) => {
      for (const key of keys) {
        const before = await idlePolls(page);
        await page.keyboard.press(key);
        await waitForPoll(page, before, key);
      }
    };
    await press(['ArrowUp', 'Enter', ' ']); // "No Music", the title picture ends: the main menu
    await page.waitForFunction(() => window.diskmag.waitingForInput, { timeout: 30000, polling: 20 });

    await check('over the running magazine, a click on a run is the magazine\'s press where it went down; a drag or a held press is not', async () => {
      // A line over an empty part of the main menu's picture, where a press does nothing.
      const line = { x: 200, y: 420, w: 120, h: 16, text: 'a line of text', font: 1, ink: 7, role: 'text', selected: false };
      await page.evaluate((line) => {
        window.programScreen = JSON.stringify(window.diskmag.layerScreen());
        // Beside what the program reported (when it reports the screen's text) on the frame it shows.
        const s = JSON.parse(JSON.stringify(window.diskmag.layerScreen()));
        Object.assign(s, { w: window.diskmag.shown.w, h: window.diskmag.shown.h, mode: 'graphics' });
        s.runs = (s.runs || []).concat([line]);
        window.diskmag.textLayer(JSON.stringify(s));
        window.pressesSeen = [];
        // The runtime puts its own wrapper of the export back as the program resumes: the spy
        // stays in front of whichever it is.
        let forward = window.Module._dm_web_pointer;
        const spy = function (x, y, p) {
          if (p) window.pressesSeen.push([x, y]);
          return forward(x, y, p);
        };
        Object.defineProperty(window.Module, '_dm_web_pointer', { configurable: true, get: () => spy, set: (f) => { forward = f; } });
      }, line);
      const box = await page.evaluate((text) => {
        const r = [...document.querySelectorAll('#text-layer .run')].find((x) => x.textContent === text).getBoundingClientRect();
        const s = document.getElementById('stage').getBoundingClientRect();
        return { x: r.left, y: r.top, w: r.width, h: r.height, sx: s.left, sy: s.top, ratio: window.devicePixelRatio };
      }, line.text);
      const presses = () => page.evaluate(() => window.pressesSeen.slice());
      const at = { x: box.x + box.w / 2, y: box.y + box.h / 2 };
      // A click: the press on its release, at the place it went down.
      await page.mouse.move(at.x, at.y);
      await page.mouse.down();
      assert.deepStrictEqual(await presses(), [], 'no press before the release tells a click from a selection');
      await page.mouse.up();
      const clicked = await presses();
      assert.strictEqual(clicked.length, 1, 'the click pressed once');
      const want = [(at.x - box.sx) * box.ratio, (at.y - box.sy) * box.ratio];
      assert(Math.abs(clicked[0][0] - want[0]) < 1 && Math.abs(clicked[0][1] - want[1]) < 1,
        `the press went to ${clicked[0]}, not ${want}`);
      // A drag over the line selects it and presses nothing.
      await page.mouse.move(box.x + 1, at.y);
      await page.mouse.down();
      await page.mouse.move(box.x + box.w - 1, at.y, { steps: 8 });
      await page.mouse.up();
      assert.strictEqual(await page.evaluate(() => window.getSelection().toString()), line.text);
      assert.strictEqual((await presses()).length, 1, 'the drag pressed');
      // A held press neither.
      await page.mouse.move(at.x, at.y);
      await page.mouse.down();
      await sleep(700);
      await page.mouse.up();
      assert.strictEqual((await presses()).length, 1, 'the held press pressed');
      // Off the runs the picture takes the press at once, as it always did.
      await page.mouse.move(box.x + box.w / 2, box.y - 30);
      await page.mouse.down();
      assert.strictEqual((await presses()).length, 2, 'a press off the runs waits for its release');
      await page.mouse.up();
      assert.strictEqual((await presses()).length, 2);
      // A screen reader's click on a drawn button (no pointer before it, well after the last
      // press) presses the button's middle.
      await sleep(1600);
      const middle = await page.evaluate(() => {
        const s = window.diskmag.layerScreen();
        s.runs = s.runs.concat([{ x: 250, y: 380, w: 40, h: 14, text: 'Next', font: 1, ink: 15, role: 'button', selected: false }]);
        window.diskmag.textLayer(JSON.stringify(s));
        const e = [...document.querySelectorAll('#text-layer [role=button]')].find((x) => x.textContent === 'Next');
        e.click();
        const c = document.getElementById('screen').getBoundingClientRect(), st = document.getElementById('stage').getBoundingClientRect();
        return [(c.left - st.left + (270 * c.width) / 360) * devicePixelRatio, (c.top - st.top + (387 * c.height) / 480) * devicePixelRatio];
      });
      const all = await presses();
      assert.strictEqual(all.length, 3, 'the button\'s click pressed once');
      assert(Math.abs(all[2][0] - middle[0]) < 1 && Math.abs(all[2][1] - middle[1]) < 1, `the button pressed at ${all[2]}, not ${middle}`);
    });

    await check('Ctrl+C copies the selected line: the browser keeps it while full screen does not hold the keyboard', async () => {
      const text = await page.evaluate(() => {
        const e = [...document.querySelectorAll('#text-layer .run')].find((x) => x.textContent === 'a line of text');
        const range = document.createRange();
        range.selectNodeContents(e);
        window.getSelection().removeAllRanges();
        window.getSelection().addRange(range);
        return navigator.clipboard.writeText('nothing yet').then(() => window.getSelection().toString());
      });
      assert.strictEqual(text, 'a line of text');
      await page.keyboard.down('Control');
      await page.keyboard.press('KeyC');
      await page.keyboard.up('Control');
      assert.strictEqual(await page.evaluate(() => navigator.clipboard.readText()), text);
      assert.strictEqual(await page.evaluate(() => document.getElementById('end').hidden), true, 'the magazine runs on');
      // The program's own layer back (it hands the screen over again only when it changes).
      await page.evaluate(() => {
        window.getSelection().removeAllRanges();
        window.diskmag.textLayer(window.programScreen);
      });
    });

    {
      const states = [
        { name: 'main', keys: [] }, { name: 'main-down', keys: ['ArrowDown'], says: 'Other Reviews' },
        { name: 'review1', keys: ['ArrowUp', 'Enter', 'Enter', 'Enter'] },
        { name: 'article1', keys: ['Escape', 'Escape', 'Escape', 'ArrowDown', 'Enter', 'Enter'] },
        { name: 'chart', keys: ['Escape', 'Escape', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter', 'Enter'] },
      ];
      for (const state of states) {
        await press(state.keys);
        const want = parseRuns(fs.readFileSync(path.join(native, state.name + '.txt'), 'utf8'));
        await check(`the ${state.name} screen's layer is the native runner's runs`, async () => {
          const wanted = want.runs.map(({ x, y, w, h, role, selected, text }) => ({ x, y, w, h, role, selected, text }));
          let got = null;
          for (const start = Date.now(); Date.now() - start < 5000; await sleep(50)) {
            got = await layerRuns(page);
            if (JSON.stringify(got) === JSON.stringify(wanted)) break;
          }
          assert.deepStrictEqual(got, wanted);
          assert.strictEqual(await expectLinedUp(page, want, state.name), null);
          if (state.says) await waitForAnnouncement(page, state.says);
          const tree = await axTree(page);
          const items = want.runs.filter((r) => r.role === 'item');
          if (items.length) {
            const title = want.runs.find((r) => r.role === 'title');
            expectMenu(tree, title ? title.text : 'Menu', items.map((r) => r.text), items.find((r) => r.selected).text);
          }
          const texts = tree.all.filter((n) => n.role === 'StaticText').map((n) => n.name);
          for (const r of want.runs.filter((x) => x.role === 'text')) assert(texts.includes(r.text), `"${r.text}" is not read`);
        });
      }
    }
  } finally {
    await context.close();
  }
}

module.exports = { run };
