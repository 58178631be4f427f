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

  function resize() {
    const ratio = window.devicePixelRatio || 1;
    if (running) {
      Module._dm_web_resize(Math.round(window.innerWidth * ratio), Math.round(window.innerHeight * ratio));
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
    const names = Module._dm_web_key_names();
    writeName(e.key, names);
    writeName(e.code || '', names + 64);
    const altGraph = e.getModifierState && e.getModifierState('AltGraph');
    const mods = (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.metaKey ? 8 : 0) |
      (altGraph ? 16 : 0) | (keyboardLocked && document.fullscreenElement ? 32 : 0);
    // The program takes only the keys it reads; the others stay the browser's.
    if (Module._dm_web_key(names, names + 64, mods)) {
      e.preventDefault();
      poke();
    }
  }

  function pointer(e, press) {
    if (!running) return;
    const ratio = window.devicePixelRatio || 1;
    Module._dm_web_pointer(e.clientX * ratio, e.clientY * ratio, press ? 1 : 0);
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
      hint.textContent = 'Hold Esc to leave full screen' + (keyboardLocked ? ' \u00b7 Ctrl+C breaks' : '');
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

  // The side files, fetched while the program loads; a missing one is missing for the
  // program too (it plays no music or shows no screen shots, as it would without the file).
  const sideFiles = Promise.all(SIDE_FILES.map(function (name) {
    return fetch(name).then(function (r) { return r.ok ? r.arrayBuffer() : null; })
      .then(function (b) { return { name: name, bytes: b ? new Uint8Array(b) : null }; })
      .catch(function () { return { name: name, bytes: null }; });
  }));

  const Module = window.Module = {
    dm: dm,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.error(text); },
    onAbort: function (what) {
      running = false;
      fail('The magazine stopped: ' + what);
    },
    onRuntimeInitialized: function () {
      sideFiles.then(function (files) {
        const FS = Module.FS;
        FS.mkdir('/issue');
        FS.chdir('/issue');
        files.forEach(function (f) { if (f.bytes) FS.writeFile(f.name, f.bytes); });
        running = true;
        updateHidden();
        resize();
        screen.focus();
        Module.callMain([]);
      });
    },
  };

  const script = document.createElement('script');
  script.src = 'diskmag-web.js';
  script.onerror = function () { fail('The magazine could not be loaded (diskmag-web.js).'); };
  document.body.appendChild(script);
  window.diskmag = dm; // for the tests and the curious
})();
