// The page around the magazine: loads the side files and the program, gives the program the
// page's keys, pointer and touches, shows its frames, plays its sound and offers its saved
// files as downloads. The program runs in the page's own thread; every wait of its returns to
// the browser (wait() below): a magazine waiting for the reader costs nothing, one that animates
// a timer at each refresh.
'use strict';
(function () {
  // The issue's side files, as the build names them (issue.js, before this script).
  const SIDE_FILES = window.diskmagIssue.sideFiles;
  const stage = document.getElementById('stage');
  const screen = document.getElementById('screen');
  const screenContext = screen.getContext('2d', { alpha: false });
  const frame = document.createElement('canvas'); // the frame at its native size
  const frameContext = frame.getContext('2d');
  const fullButton = document.getElementById('full');
  const hint = document.getElementById('hint');
  const message = document.getElementById('message');

  let wakeUp = null; // resolves the program's current wait
  let waitTimer = 0;
  let eventPending = false;
  let running = false;
  let audio = null; // once a gesture allowed sound: its context and output (none without AudioWorklet)
  let soundWanted = false;
  let keyboardLocked = false; // full screen holds the whole keyboard (Ctrl+C is then the break)

  // Lets a waiting program run again because something happened.
  function poke() {
    if (wakeUp) {
      const resolve = wakeUp;
      wakeUp = null;
      clearTimeout(waitTimer);
      resolve(1);
    } else {
      eventPending = true;
    }
  }

  function fail(text) {
    message.textContent = text;
    message.hidden = false;
  }

  const dm = {
    // The frame (RGBA bytes, w x h) as kx by ky whole multiples, stretched by the page to the
    // rectangle (x, y, rw, rh) of device pixels.
    show(rgba, w, h, kx, ky, x, y, rw, rh) {
      if (frame.width !== w || frame.height !== h) {
        frame.width = w;
        frame.height = h;
      }
      frameContext.putImageData(new ImageData(new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, w * h * 4), w, h), 0, 0);
      if (screen.width !== kx * w || screen.height !== ky * h) {
        screen.width = kx * w;
        screen.height = ky * h;
      }
      screenContext.imageSmoothingEnabled = false;
      screenContext.drawImage(frame, 0, 0, kx * w, ky * h);
      const ratio = window.devicePixelRatio || 1;
      const style = screen.style;
      style.left = x / ratio + 'px';
      style.top = y / ratio + 'px';
      style.width = rw / ratio + 'px';
      style.height = rh / ratio + 'px';
      dm.shown = { w: w, h: h, kx: kx, ky: ky, frames: (dm.shown ? dm.shown.frames : 0) + 1 };
    },

    // Resolves with 0 after ms milliseconds (never for a negative ms), or at once with 1 when
    // input arrives.
    wait(ms) {
      if (eventPending) {
        eventPending = false;
        return Promise.resolve(1);
      }
      dm.waitingForInput = ms < 0;
      return new Promise(function (resolve) {
        wakeUp = function (v) {
          dm.waitingForInput = false;
          resolve(v);
        };
        if (ms >= 0) {
          waitTimer = setTimeout(function () {
            wakeUp = null;
            resolve(0);
          }, ms);
        }
      });
    },

    download(name, bytes) {
      const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
      const link = document.createElement('a');
      link.href = url;
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
    },
    idlePolls: 0,
    waitingForInput: false, // the program waits for input and nothing else
    audioPeak: 0, // the loudest sample of the latest block the page played
    audioState() { return audio && audio.node ? audio.context.state : 'none'; },

    // Sound runs only while there is something to hear. Stopped, the output drops what it had
    // queued; started, it gets fresh blocks at once.
    sound(wanted) {
      soundWanted = !!wanted;
      if (!audio || !audio.node) return;
      ++audio.gen;
      audio.ahead = 0;
      audio.playing = false;
      audio.node.port.postMessage({ flush: true });
      if (soundWanted) {
        feedAudio(null);
        audio.context.resume();
      } else {
        audio.context.suspend();
        dm.audioPeak = 0;
      }
    },

    // The closing lines as a terminal shows them: `coloured` is `text` with the terminal's
    // colour codes, which become the text screen's colours.
    ended(text, coloured, code) {
      running = false;
      showColoured(document.getElementById('closing'), coloured);
      if (document.getElementById('closing').textContent !== text)
        document.getElementById('closing').textContent = text;
      stage.hidden = true;
      document.getElementById('bar').hidden = true;
      document.getElementById('end').hidden = false;
      if (document.fullscreenElement) document.exitFullscreen();
      dm.exitCode = code;
      document.getElementById('again').focus();
    },
  };

  // The colours of the text screen, in the terminal's order (black, red, green, brown, blue,
  // magenta, cyan, grey; then their bright forms).
  const TERMINAL_COLOURS = ['#000', '#a00', '#0a0', '#a50', '#00a', '#a0a', '#0aa', '#aaa',
    '#555', '#f55', '#5f5', '#ff5', '#55f', '#f5f', '#5ff', '#fff'];
  function showColoured(element, coloured) {
    element.textContent = '';
    const parts = coloured.split(/\x1b\[([0-9;]*)m/);
    let colour = null, background = null;
    for (let i = 0; i < parts.length; ++i) {
      if (i % 2) {
        colour = background = null;
        for (const code of parts[i].split(';').map(Number)) {
          if (code >= 30 && code <= 37) colour = TERMINAL_COLOURS[code - 30];
          else if (code >= 90 && code <= 97) colour = TERMINAL_COLOURS[code - 90 + 8];
          else if (code >= 40 && code <= 47) background = TERMINAL_COLOURS[code - 40];
        }
      } else if (parts[i]) {
        const span = document.createElement('span');
        span.textContent = parts[i];
        if (colour) span.style.color = colour;
        if (background) span.style.background = background;
        element.appendChild(span);
      }
    }
  }

  // The sound plays on the browser's audio thread (audio-worklet.js) from blocks the page
  // renders with the program's own code: AUDIO_BLOCK samples a block, and AUDIO_AHEAD blocks
  // queued there beyond the one playing. The output asks for the next block as it starts one,
  // so the page wakes once a block (about 93 ms at 44.1 kHz) and has a block's time to answer;
  // what the program changes (volume, mute, the music's end) is heard one to two blocks later.
  const AUDIO_BLOCK = 4096, AUDIO_AHEAD = 1;

  // The next block of sound, in `spare` when there is one of the right size; its loudest sample.
  function renderBlock(spare) {
    const out = spare && spare.length === AUDIO_BLOCK ? spare : new Float32Array(AUDIO_BLOCK);
    const at = Module._dm_web_audio(AUDIO_BLOCK, audio.context.sampleRate) >> 1;
    const samples = Module.HEAP16;
    let peak = 0;
    for (let i = 0; i < AUDIO_BLOCK; ++i) {
      const v = samples[at + i];
      out[i] = v / 32768;
      if (v > peak) peak = v;
      else if (-v > peak) peak = -v;
    }
    return { samples: out, peak: peak };
  }

  // Keeps the output's queue full; a block is posted only while the program runs.
  function feedAudio(spare) {
    while (running && audio.ahead < AUDIO_AHEAD + (audio.playing ? 0 : 1)) {
      const block = renderBlock(spare);
      spare = null;
      block.gen = audio.gen;
      audio.node.port.postMessage(block, [block.samples.buffer]);
      ++audio.ahead;
    }
  }

  // The output started a block (or says so from before a flush, when only its buffer counts).
  function onAudioReport(e) {
    const m = e.data;
    if (m.gen !== audio.gen) return;
    --audio.ahead;
    audio.playing = true;
    dm.audioPeak = m.peak; // the block the reader hears now
    feedAudio(m.spare);
  }

  // Browsers start sound only after a gesture: the first key or press does it, and the
  // program never waits for it. Without AudioWorklet (a very old browser) the page is silent.
  function startAudio() {
    if (audio) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context || !window.AudioWorkletNode) {
      audio = { context: null };
      return;
    }
    let context = null;
    try {
      context = new Context();
      if (!context.audioWorklet) throw new Error('no AudioWorklet');
    } catch (e) {
      if (context) context.close();
      audio = { context: null };
      return;
    }
    // The context exists from the gesture on; the output joins it once its code is loaded.
    const started = { context: context, node: null, ahead: 0, playing: false, gen: 0 };
    audio = started;
    context.audioWorklet.addModule('audio-worklet.js').then(function () {
      const node = new AudioWorkletNode(context, 'diskmag-output', { numberOfInputs: 0, outputChannelCount: [1] });
      node.port.onmessage = onAudioReport;
      node.connect(context.destination);
      started.node = node;
      dm.sound(soundWanted);
    }).catch(function () {
      context.close();
      audio = { context: null };
    });
  }

  // The program places the frame at 4:3 in the area the page leaves it (layout() below).
  function resize() {
    const area = layout();
    const ratio = window.devicePixelRatio || 1;
    if (running) {
      Module._dm_web_resize(Math.round(area.w * ratio), Math.round(area.h * ratio));
      poke();
    }
  }

  const keyNames = new TextEncoder();
  function writeName(text, at) {
    const bytes = keyNames.encode(text).subarray(0, 63);
    Module.HEAPU8.set(bytes, at);
    Module.HEAPU8[at + bytes.length] = 0;
  }

  function onKey(e) {
    if (!running) return;
    startAudio();
    if (e.key === 'Enter' && e.altKey) {
      toggleFullScreen();
      e.preventDefault();
      return;
    }
    const altGraph = e.getModifierState && e.getModifierState('AltGraph');
    const mods = (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.metaKey ? 8 : 0) |
      (altGraph ? 16 : 0) | (keyboardLocked && document.fullscreenElement ? 32 : 0);
    if (sendKey(e.key, e.code || '', mods)) e.preventDefault();
  }

  // A key for the program, by the DOM's names (from the keyboard or the on-screen keys): true
  // when the page took it from the browser.
  function sendKey(key, code, mods) {
    if (escapeLeavesFullScreen(key, mods)) return true;
    const names = Module._dm_web_key_names();
    writeName(key, names);
    writeName(code, names + 64);
    // The program takes only the keys it reads; the others stay the browser's.
    if (!Module._dm_web_key(names, names + 64, mods)) return false;
    poke();
    return true;
  }

  // In full screen, an Esc that would end the magazine (the program says when) leaves full
  // screen instead and never reaches the program.
  function escapeLeavesFullScreen(key, mods) {
    if (key !== 'Escape' || (mods & 14) || !document.fullscreenElement || !dm.escapeQuits) return false;
    document.exitFullscreen().catch(function () {});
    return true;
  }

  function pointer(e, press) {
    if (!running) return;
    const ratio = window.devicePixelRatio || 1;
    const area = stage.getBoundingClientRect();
    Module._dm_web_pointer((e.clientX - area.left) * ratio, (e.clientY - area.top) * ratio, press ? 1 : 0);
    poke();
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
      return;
    }
    const page = document.documentElement;
    if (!page.requestFullscreen) return;
    page.requestFullscreen().then(function () {
      // Esc is the magazine's Back key: where the browser lets the page keep it, leaving full
      // screen takes a long press of Esc.
      if (navigator.keyboard && navigator.keyboard.lock) {
        return navigator.keyboard.lock(['Escape']).then(function () {
          keyboardLocked = true;
          updateHint();
        });
      }
    }).catch(function () {});
  }

  function updateHint() {
    if (!document.fullscreenElement) {
      keyboardLocked = false;
      hint.textContent = '';
    } else if (navigator.keyboard && navigator.keyboard.lock) {
      hint.textContent = 'Esc at the top menus, or held down, leaves full screen' +
        (keyboardLocked ? ' \u00b7 Ctrl+C breaks' : '');
    } else {
      hint.textContent = 'Esc leaves full screen';
    }
  }

  window.addEventListener('keydown', onKey);
  stage.addEventListener('pointermove', function (e) { pointer(e, false); });
  stage.addEventListener('pointerdown', function (e) {
    if (e.button !== 0) return;
    startAudio();
    pointer(e, true);
    e.preventDefault();
  });
  stage.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  window.addEventListener('resize', resize);
  document.addEventListener('fullscreenchange', function () {
    updateHint();
    resize();
  });
  // A hidden page is silent, as a minimised window is; shown again, it plays what the reader chose.
  function updateHidden() {
    if (running) Module._dm_web_hidden(document.visibilityState === 'hidden' ? 1 : 0);
  }
  document.addEventListener('visibilitychange', updateHidden);
  fullButton.addEventListener('click', function () {
    startAudio();
    toggleFullScreen();
    fullButton.blur();
  });
  document.getElementById('again').addEventListener('click', function () { location.reload(); });

  // ---- The page's layout and the on-screen keys ----
  // The picture's area, the bar (the full-screen button, its hint and the note about the keys)
  // and, on a touch or pointer-only device, the keys the magazine reads, side by side: nothing
  // lies over the picture. Without the keys the bar runs along the bottom; with them, in
  // portrait the picture takes the width at the top and the bar and the keys go below it, in
  // landscape they go beside it.
  const bar = document.getElementById('bar');
  const pad = document.getElementById('pad');
  // The keys, in the pad's rows of three: the name a screen reader gives, and the DOM's key and
  // code, which the shared key table maps as it maps the keyboard's. "Any key" is a Space, which
  // every screen that waits for any key takes and the menus ignore.
  const PAD_KEYS = [
    ['Esc', 'Escape', 'Escape'], ['Up', 'ArrowUp', 'ArrowUp'], ['Enter', 'Enter', 'Enter'],
    ['Left', 'ArrowLeft', 'ArrowLeft'], ['Down', 'ArrowDown', 'ArrowDown'], ['Right', 'ArrowRight', 'ArrowRight'],
    ['PgUp', 'PageUp', 'PageUp'], ['PgDn', 'PageDown', 'PageDown'], ['Any key', ' ', 'Space'],
    ['E', 'e', 'KeyE'], ['S', 's', 'KeyS'],
  ];
  const PAD_ROWS = Math.ceil(PAD_KEYS.length / 3);
  const PAD_ROW_PX = 64; // a row's height at most, gaps included
  const PAD_MIN_ROW_PX = 40; // and at least, in portrait
  const SIDE_MIN_PX = 180; // the pad's width at least, in landscape
  let padShown = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;

  PAD_KEYS.forEach(function (k) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = k[0];
    // No focus for the button (the keys stay the magazine's) and no compatibility mouse events.
    button.addEventListener('pointerdown', function (e) { e.preventDefault(); });
    button.addEventListener('click', function () {
      if (!running) return;
      startAudio();
      sendKey(k[1], k[2], 0);
      screen.focus({ preventScroll: true });
    });
    pad.appendChild(button);
  });

  function place(element, x, y, w, h) {
    const style = element.style;
    style.left = x + 'px';
    style.top = y + 'px';
    style.width = w + 'px';
    style.height = h === undefined ? '' : h + 'px';
  }

  // Places the bar, the pad and the picture's area in the window; returns the area (CSS pixels).
  function layout() {
    const w = window.innerWidth, h = window.innerHeight;
    pad.hidden = !padShown;
    bar.classList.toggle('with-pad', padShown);
    let area;
    if (!padShown) {
      place(bar, 0, 0, w);
      const barHeight = bar.offsetHeight;
      area = { w: w, h: Math.max(1, h - barHeight) };
      place(bar, 0, area.h, w);
    } else if (w > h) {
      const side = Math.min(Math.floor(w / 2), Math.max(SIDE_MIN_PX, Math.floor(w - (h * 4) / 3)));
      area = { w: w - side, h: h };
      place(bar, area.w, 0, side);
      const barHeight = bar.offsetHeight;
      place(pad, area.w, barHeight, side, Math.min(h - barHeight, PAD_ROWS * PAD_ROW_PX));
    } else {
      place(bar, 0, 0, w);
      const barHeight = bar.offsetHeight;
      const picture = Math.max(1, Math.min(Math.floor((w * 3) / 4), h - barHeight - PAD_ROWS * PAD_MIN_ROW_PX));
      area = { w: w, h: picture };
      place(bar, 0, picture, w);
      place(pad, 0, picture + barHeight, w, Math.min(h - picture - barHeight, PAD_ROWS * PAD_ROW_PX));
    }
    place(stage, 0, 0, area.w, area.h);
    // The start card stands in the middle of the picture's area, clear of the keys.
    const card = document.getElementById('start');
    card.style.left = area.w / 2 + 'px';
    card.style.top = area.h / 2 + 'px';
    return area;
  }

  // The first touch shows the keys where the browser did not say the pointer is coarse.
  window.addEventListener('pointerdown', function (e) {
    if (padShown || e.pointerType !== 'touch') return;
    padShown = true;
    resize();
  }, true);
  layout();


  // ---- The text layer: the screen's text, as the program reports it, over the picture ----
  // The program hands over the runs of text it drew on the screen as it is now (dm.textLayer
  // below, a JSON text: the frame's size, the mode, a picture's description and the runs, each
  // with its cells in frame pixels, its text and its role). The page lays each run over the
  // cells it covers, in a box that follows the canvas's and is scaled with it, its letters
  // transparent and spaced to the picture's cells, so that a reader's selection lines up with the
  // characters on the screen and Ctrl+C copies them (the browser keeps Ctrl+C unless full screen
  // locks the keyboard). For a screen reader the same elements are the screen: a menu is a
  // listbox labelled by its title with its selected option, a page is its lines, a drawn button
  // is a button, and a polite live region says the newly selected item or a new page's first line.
  //
  // The pointer: only the runs take the pointer's events (the layer's box lets them through to
  // the stage between them). Over a run, moves go on to the magazine as they happen (they bubble
  // to the stage); a press goes to it when it turns out to be a click or a tap (released within
  // CLICK_MS and CLICK_PX of where it went down), at the place it went down. A press held longer
  // or dragged further is the reader's selection and never reaches the magazine; the browser's
  // own menu (Copy) opens over a run. A screen reader's click on a button (no press before it)
  // presses the magazine's button at its middle.
  const textLayer = document.createElement('div');
  textLayer.id = 'text-layer';
  // The runs are laid out in eighths of the frame's pixels, scaled to the canvas's box: the
  // browser keeps lengths to 1/64 of its pixel, which over a long line at whole frame pixels
  // would put the last letters a screen pixel off their cells.
  const CELL_UNITS = 8;
  const layerCells = document.createElement('div');
  layerCells.className = 'cells';
  textLayer.appendChild(layerCells);
  stage.appendChild(textLayer);
  const announcer = document.getElementById('announce');
  const CLICK_MS = 400, CLICK_PX = 6;
  const CLICK_SETTLE_MS = 1500; // a click this soon after a press on the layer is that press's
  const SCREEN_NAME = screen.getAttribute('aria-label');
  let layerState = { w: 0, h: 0, mode: '', menu: null, firstLine: '' };
  let font = null; // the layer's font: its letters' advance and their boxes' height, in em

  // The font's measures, from a line of its letters at 100px.
  function fontMeasures() {
    if (font) return font;
    const probe = document.createElement('span');
    probe.className = 'probe';
    probe.textContent = 'M'.repeat(100);
    textLayer.appendChild(probe);
    const range = document.createRange();
    range.selectNodeContents(probe);
    const box = range.getBoundingClientRect();
    probe.remove();
    if (box.width > 0 && box.height > 0) font = { advance: box.width / 100 / 100, height: box.height / 100 };
    return font || { advance: 0.6, height: 1.2 };
  }

  // The layer's box is the canvas's; its cells are the frame's pixels.
  function placeLayer() {
    const from = screen.style, to = textLayer.style;
    if (to.left !== from.left) to.left = from.left;
    if (to.top !== from.top) to.top = from.top;
    if (to.width !== from.width) to.width = from.width;
    if (to.height !== from.height) to.height = from.height;
    const w = layerState.w, h = layerState.h;
    if (!w || !h) return;
    const sx = parseFloat(from.width) / w / CELL_UNITS, sy = parseFloat(from.height) / h / CELL_UNITS;
    if (!(sx > 0) || !(sy > 0)) return;
    const transform = 'scale(' + sx + ', ' + sy + ')';
    if (layerCells.style.transform !== transform) layerCells.style.transform = transform;
    layerCells.style.width = w * CELL_UNITS + 'px';
    layerCells.style.height = h * CELL_UNITS + 'px';
  }
  const showFrame = dm.show;
  dm.show = function () {
    showFrame.apply(dm, arguments);
    placeLayer();
  };

  // One run as an element over its cells, its letters spread over them.
  function runElement(run, tag) {
    const e = document.createElement(tag);
    e.className = 'run';
    const text = String(run.text || '');
    e.textContent = text;
    const letters = Array.from(text).length || 1;
    // The letters' boxes (what a selection paints) as high as the cells, the line too.
    const u = CELL_UNITS;
    const height = Math.max(1, Number(run.h) || 1) * u, width = Number(run.w) * u;
    const measures = fontMeasures();
    const size = height / measures.height;
    const style = e.style;
    style.left = Number(run.x) * u + 'px';
    style.top = Number(run.y) * u + 'px';
    style.width = width + 'px';
    style.height = height + 'px';
    style.fontSize = size.toFixed(3) + 'px';
    style.lineHeight = height + 'px';
    style.letterSpacing = (width / letters - measures.advance * size).toFixed(3) + 'px';
    return e;
  }

  function announce(text) {
    if (!text) return;
    // The same words again are a new message: the region is emptied first.
    announcer.textContent = '';
    setTimeout(function () { announcer.textContent = text; }, 20);
  }

  // The screen's runs (the JSON text the program hands over) as the layer.
  dm.textLayer = function (json) {
    let screenText;
    try {
      screenText = typeof json === 'string' ? JSON.parse(json) : json;
    } catch (e) {
      return;
    }
    const runs = Array.isArray(screenText.runs) ? screenText.runs : [];
    layerScreen = screenText;
    const selection = window.getSelection();
    if (selection && selection.rangeCount && textLayer.contains(selection.anchorNode)) selection.removeAllRanges();
    layerCells.textContent = '';
    textLayer.classList.toggle('text-screen', screenText.mode === 'text');
    const title = runs.find(function (r) { return r.role === 'title'; });
    const items = runs.filter(function (r) { return r.role === 'item'; });
    let list = null, titleId = '';
    for (const run of runs) {
      if (run.role === 'item') {
        if (!list) {
          list = document.createElement('div');
          list.setAttribute('role', 'listbox');
          if (title) list.setAttribute('aria-labelledby', titleId = 'layer-title');
          else list.setAttribute('aria-label', 'Menu');
          layerCells.appendChild(list);
        }
        const option = runElement(run, 'div');
        option.setAttribute('role', 'option');
        option.setAttribute('aria-selected', run.selected ? 'true' : 'false');
        list.appendChild(option);
      } else if (run.role === 'button') {
        const button = runElement(run, 'span');
        button.setAttribute('role', 'button');
        button.addEventListener('click', function (e) {
          // A pointer's click followed its press, which went on (or was a selection).
          if (performance.now() - lastPress < CLICK_SETTLE_MS) return;
          pressScreenAt(run.x + run.w / 2, run.y + run.h / 2);
        });
        layerCells.appendChild(button);
      } else {
        const line = runElement(run, 'div');
        if (run === title) {
          line.id = 'layer-title';
          line.className += ' title';
        }
        layerCells.appendChild(line);
      }
    }
    if (list && title && !titleId) list.setAttribute('aria-label', title.text);
    const picture = String(screenText.picture || '');
    screen.setAttribute('aria-label', picture || SCREEN_NAME);

    const before = layerState;
    const selected = items.find(function (r) { return r.selected; });
    const menu = items.length ? {
      key: (title ? title.text : '') + '\n' + items.map(function (r) { return r.text; }).join('\n'),
      selected: selected ? selected.text : '',
      title: title ? title.text : '',
    } : null;
    const firstRun = runs.find(function (r) { return r.role === 'text'; });
    layerState = {
      w: Number(screenText.w) || 0, h: Number(screenText.h) || 0, mode: String(screenText.mode || ''),
      menu: menu, firstLine: firstRun ? firstRun.text : picture,
    };
    placeLayer();
    if (menu) {
      if (before.menu && before.menu.key === menu.key) {
        if (before.menu.selected !== menu.selected) announce(menu.selected);
      } else {
        announce((menu.title ? menu.title + ': ' : '') + menu.selected);
      }
    } else if (layerState.firstLine !== before.firstLine || before.menu) {
      announce(layerState.firstLine);
    }
  };

  // What the layer shows, for the tests and the curious: the frame's grid and the screen.
  let layerScreen = { w: 0, h: 0, mode: '', picture: '', runs: [] };
  dm.layerFrame = function () { return { w: layerState.w, h: layerState.h }; };
  dm.layerScreen = function () { return layerScreen; };

  // A press for the magazine at (x, y) of the frame's pixels.
  function pressScreenAt(x, y) {
    const box = screen.getBoundingClientRect();
    if (!layerState.w || !layerState.h || !box.width) return;
    startAudio();
    pointer({ clientX: box.left + (x * box.width) / layerState.w, clientY: box.top + (y * box.height) / layerState.h }, true);
  }

  // The pointer over the layer: a click or a tap is the magazine's press, a longer or a dragged
  // press the reader's selection.
  let pressedAt = null;
  let lastPress = -Infinity;
  textLayer.addEventListener('pointerdown', function (e) {
    e.stopPropagation(); // the stage would press at once
    if (e.button !== 0) return;
    startAudio();
    pressedAt = { x: e.clientX, y: e.clientY, t: performance.now(), id: e.pointerId };
    lastPress = pressedAt.t;
  });
  textLayer.addEventListener('pointermove', function (e) {
    if (!pressedAt || e.pointerId !== pressedAt.id) return;
    if (Math.hypot(e.clientX - pressedAt.x, e.clientY - pressedAt.y) > CLICK_PX) pressedAt.selecting = true;
  });
  textLayer.addEventListener('pointerup', function (e) {
    const down = pressedAt;
    if (!down || e.pointerId !== down.id) return;
    const click = !down.selecting && performance.now() - down.t <= CLICK_MS &&
      Math.hypot(e.clientX - down.x, e.clientY - down.y) <= CLICK_PX;
    pressedAt = null;
    if (click) {
      pointer({ clientX: down.x, clientY: down.y }, true);
      const s = window.getSelection();
      if (s && s.isCollapsed) screen.focus({ preventScroll: true });
    }
  });
  textLayer.addEventListener('pointercancel', function () { pressedAt = null; });
  textLayer.addEventListener('contextmenu', function (e) { e.stopPropagation(); });


  // ---- The start: a card with the download's progress until the program runs, the archive
  // fetched in the background, the program's console lines, and a failed load. ----
  const ISSUE = window.diskmagIssue;
  const SIZES = ISSUE.sizes || {};
  const SCRIPT = 'diskmag-web.js', WASM = 'diskmag-web.wasm';
  // The program starts once these are in; the archive (needed only for a screen shot) follows.
  const START_FILES = [SCRIPT, WASM].concat(SIDE_FILES.filter(function (n) { return n !== ISSUE.archive; }));
  const BACKGROUND_FILES = SIDE_FILES.filter(function (n) { return n === ISSUE.archive; });
  const startCard = document.getElementById('start');
  const startProgress = document.getElementById('start-progress');
  const startSize = document.getElementById('start-size');
  const startFailed = document.getElementById('start-failed');
  const consoleBar = document.getElementById('console');
  const consoleLine = document.getElementById('console-line');

  const received = {}; // decoded bytes read so far, by file
  const loaded = {}; // the start files that are in: their bytes (null for a missing side file)
  let wasmModule = null; // the compiled program
  let runtimeReady = false;
  // The files fetched in the background, by name: { state: 'coming' | 'in' | 'failed', bytes,
  // arrival: a promise resolved once the file is in the program's file system or has failed }.
  const background = {};

  function megabytes(n) {
    return (n / 1e6).toFixed(n < 1e6 ? 2 : 1) + '\u00a0MB'; // a figure and its unit stay on one line
  }
  function plainSize(names) {
    return names.reduce(function (sum, n) { return sum + (SIZES[n] || 0); }, 0);
  }

  function showStartCard() {
    document.getElementById('start-name').textContent = ISSUE.magazine + ' ' + ISSUE.number +
      (ISSUE.date ? ' \u00b7 ' + ISSUE.date : '');
    const first = plainSize(START_FILES), later = plainSize(BACKGROUND_FILES);
    startSize.textContent = 'Loading ' + megabytes(first) +
      (later ? '; the screen shots\u2019 ' + megabytes(later) + ' follow while you read' : '');
    startProgress.max = first || 1;
    startCard.hidden = false;
  }

  function updateProgress() {
    let done = 0;
    for (const n of START_FILES) {
      const size = SIZES[n] || 0;
      done += n in loaded ? size : Math.min(received[n] || 0, size);
    }
    startProgress.value = done;
  }

  // The file's bytes as they decode, counted as they come: null for a missing file (404), an
  // error for any other failure.
  function fetchCounted(name, counts) {
    received[name] = 0;
    return fetch(name, { cache: 'no-cache' }).then(function (r) {
      if (r.status === 404) return null;
      if (!r.ok) throw new Error(name + ' could not be loaded (HTTP ' + r.status + ')');
      if (!r.body || !r.body.getReader) return r.arrayBuffer().then(function (b) { return new Uint8Array(b); });
      const reader = r.body.getReader();
      const parts = [];
      let length = 0;
      function next() {
        return reader.read().then(function (step) {
          if (step.done) return;
          parts.push(step.value);
          length += step.value.length;
          received[name] = length;
          if (counts) updateProgress();
          return next();
        });
      }
      return next().then(function () {
        const bytes = new Uint8Array(length);
        let at = 0;
        for (const part of parts) {
          bytes.set(part, at);
          at += part.length;
        }
        return bytes;
      });
    });
  }

  // One start file; the program's own files must be there, a missing side file is missing for
  // the program too (it plays no music without its module, as it would without the file).
  function loadStartFile(name) {
    if (name in loaded) return Promise.resolve();
    return fetchCounted(name, true).then(function (bytes) {
      if (bytes === null && (name === SCRIPT || name === WASM)) throw new Error(name + ' is missing');
      if (name === WASM) {
        return WebAssembly.compile(bytes).then(function (module) {
          wasmModule = module;
          loaded[name] = null;
        }, function () {
          throw new Error(name + ' is damaged (it does not compile)');
        });
      }
      loaded[name] = bytes;
      updateProgress();
    });
  }

  function loadFailed(why) {
    startFailed.hidden = false;
    document.getElementById('start-reason').textContent =
      'The magazine could not be loaded: ' + why + '. Check the connection and try again.';
    document.getElementById('retry').focus();
  }

  // Fetches what is not in yet; once all is, runs the program's script.
  function load() {
    startFailed.hidden = true;
    showStartCard();
    Promise.all(START_FILES.map(function (name) {
      return loadStartFile(name).catch(function (e) { return e; });
    })).then(function (outcomes) {
      const failed = outcomes.filter(function (e) { return e instanceof Error; });
      if (failed.length) {
        loadFailed(failed.map(function (e) { return e.message; }).join('; '));
        return;
      }
      BACKGROUND_FILES.forEach(fetchInBackground);
      const script = document.createElement('script');
      script.textContent = new TextDecoder().decode(loaded[SCRIPT]);
      loaded[SCRIPT] = null; // the text is not kept
      document.body.appendChild(script);
    });
  }

  function fetchInBackground(name) {
    const file = background[name] = { state: 'coming', bytes: null, arrival: null };
    file.arrival = fetchCounted(name, false).catch(function () { return null; }).then(function (bytes) {
      file.bytes = bytes;
      file.state = bytes ? 'in' : 'failed';
      placeBackgroundFiles();
    });
  }

  // An arrived file goes into the program's directory once the program has one.
  function placeBackgroundFiles() {
    if (!runtimeReady) return;
    for (const name in background) {
      const file = background[name];
      if (file.bytes) {
        Module.FS.writeFile('/issue/' + name, file.bytes);
        file.bytes = null;
      }
    }
  }

  function backgroundFile(name) {
    for (const n in background) if (n.toUpperCase() === String(name).toUpperCase()) return background[n];
    return null;
  }
  // The program's questions (web.cpp): whether the file is on its way, and a wait for it.
  dm.fileComing = function (name) {
    const file = backgroundFile(name);
    return !!file && file.state === 'coming';
  };
  dm.fileArrival = function (name) {
    const file = backgroundFile(name);
    return file ? file.arrival : Promise.resolve();
  };
  dm.backgroundState = function (name) {
    const file = backgroundFile(name);
    return file ? file.state : 'none';
  };

  // The program's lines to stdout and stderr, which its graphics screen hides: the newest shows
  // at the foot of the page until the reader closes it.
  function showConsoleLine(text) {
    text = String(text).replace(/^diskmag: /, '');
    if (!text.trim()) return;
    consoleLine.textContent = text;
    const shown = !consoleBar.hidden;
    consoleBar.hidden = false;
    if (!shown) resize(); // the bar grew by a row: the picture's area is placed again
  }
  document.getElementById('console-close').addEventListener('click', function () {
    consoleBar.hidden = true;
    resize();
    screen.focus();
  });
  document.getElementById('retry').addEventListener('click', load);

  const Module = window.Module = {
    dm: dm,
    print: function (text) {
      console.log(text);
      showConsoleLine(text);
    },
    printErr: function (text) {
      console.error(text);
      showConsoleLine(text);
    },
    onAbort: function (what) {
      running = false;
      fail('The magazine stopped: ' + what);
    },
    // The page has the program compiled already: emscripten fetches nothing.
    instantiateWasm: function (imports, receive) {
      WebAssembly.instantiate(wasmModule, imports).then(function (instance) {
        receive(instance, wasmModule);
      }, function (e) {
        loadFailed(WASM + ' does not fit the script (' + e.message + ')');
      });
      return {};
    },
    onRuntimeInitialized: function () {
      const FS = Module.FS;
      FS.mkdir('/issue');
      FS.chdir('/issue');
      SIDE_FILES.forEach(function (name) {
        if (loaded[name]) FS.writeFile(name, loaded[name]);
        loaded[name] = null;
      });
      runtimeReady = true;
      placeBackgroundFiles();
      startCard.hidden = true;
      running = true;
      updateHidden();
      resize();
      screen.focus();
      Module.callMain([]);
    },
  };

  load();
  window.diskmag = dm; // for the tests and the curious
})();
