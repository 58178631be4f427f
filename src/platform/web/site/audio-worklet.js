// The page's sound output, on the browser's audio thread. The page renders the program's sound
// in blocks ahead of time and posts them here ({ samples, peak, gen }, the samples
// transferred); this plays them in order. Each time it starts a block it tells the page (the
// block's peak and gen, and the finished block's buffer for the page to render into again), and
// the page posts the next one. { flush: true } drops what is queued (the sound stopped: what was
// rendered before must not play when it starts again; gen tells the page which reports come
// from after it). With nothing queued it plays silence.
'use strict';

class DiskmagOutput extends AudioWorkletProcessor {
  constructor() {
    super();
    this.queue = [];
    this.block = null; // the block playing, and where in it
    this.at = 0;
    this.port.onmessage = (e) => {
      const m = e.data;
      if (m.flush) {
        this.queue.length = 0;
        this.block = null;
      }
      if (m.samples) this.queue.push(m);
    };
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    let i = 0;
    while (i < out.length) {
      if (!this.block || this.at === this.block.samples.length) {
        const done = this.block;
        this.block = this.queue.shift() || null;
        this.at = 0;
        if (!this.block) break;
        const report = { peak: this.block.peak, gen: this.block.gen };
        if (done) {
          report.spare = done.samples;
          this.port.postMessage(report, [done.samples.buffer]);
        } else {
          this.port.postMessage(report);
        }
      }
      const n = Math.min(out.length - i, this.block.samples.length - this.at);
      out.set(this.block.samples.subarray(this.at, this.at + n), i);
      i += n;
      this.at += n;
    }
    out.fill(0, i);
    // Other channels of the output (a device that asks for stereo) hear the same.
    for (let c = 1; c < outputs[0].length; ++c) outputs[0][c].set(out);
    return true;
  }
}

registerProcessor('diskmag-output', DiskmagOutput);
