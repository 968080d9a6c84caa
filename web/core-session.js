// One page's use of the wasm core (tarnvik-core.js): the view object the core reports to, and
// capture / live / cancel / stop as promises. Loads in the page (as the global CoreSession) and
// under Node (require), so that the page and the Node tests drive the core the same way.
(function (root, factory) {
  'use strict';
  if (typeof module === 'object' && module.exports) module.exports = factory();
  else root.CoreSession = factory();
})(typeof self !== 'undefined' ? self : this, function () {
  'use strict';

  const kOutcomes = ['complete', 'failed', 'cancelled', 'stopped'];
  let nextViewId = 1;

  class CoreSession {
    // `core`: the instantiated module (createTarnvikCore's result).
    constructor(core) {
      this.core = core;
      this.busy = false;
      this.lines = [];
      this.painting = null;  // where the core's last paint is in its memory
      // What the page listens to; each may be replaced.
      this.onLog = () => {};
      this.onClearLog = () => {};
      this.onMessage = () => {};
      this.onState = () => {};
      this.onPicture = () => {};  // the core painted: currentPicture() has it
      this.onFrame = () => true;
      this.onStep = () => {};  // a step of the diagnosis: { step, ok, text }, closing for the result
      this.onExplored = () => {};  // a map of the menus found a screen: { screens, depth, untried, seconds }
      const session = this;
      this.viewId = nextViewId++;
      this.view = {
        cancelRequested: false,
        stopRequested: false,
        message(kind, text, advice) { session.onMessage(kind, text, advice); },
        log(line) { session.lines.push(line); session.onLog(line); },
        clearLog() { session.lines = []; session.onClearLog(); },
        state(what, value) { session.onState(what, value); },
        painted(pointer, width, height) {
          // Only where the picture is: the core repaints after every block, and a copy each time
          // would cost more than the block. Copied when someone looks (currentPicture).
          session.painting = { pointer, width, height };
          session.onPicture();
        },
        step(name, ok, text, closing) {
          const step = { step: name, ok, text };
          if (closing) session.closingStep = step;
          else session.steps.push(step);
          session.onStep(step, closing);
        },
        explored(screens, depth, untried, seconds) {
          session.onExplored({ screens, depth, untried, seconds });
        },
        frame(complete, completeFrames, incompleteFrames) {
          return session.onFrame({ complete, completeFrames, incompleteFrames }) !== false;
        },
      };
      core.views.set(this.viewId, this.view);
      // The colour depths the core decodes: [{ entry, word, name, phones }], in its order.
      this.depths = JSON.parse(core.ccall('tarnvik_color_depths', 'string', [], []));
      // The line speeds BFB mode may ask for after the memory check, slowest (the default) first.
      this.highSpeeds = JSON.parse(core.ccall('tarnvik_high_speeds', 'string', [], []));
      this.pointer = core.ccall('tarnvik_session_new', 'number', ['number'], [this.viewId]);
    }

    // The picture the core painted last, as { width, height, rgba } (a copy), or null (also
    // when that paint was of no picture: a live view with no whole frame, before any capture).
    currentPicture() {
      const painting = this.painting;
      if (!painting || !painting.width || !painting.height) return null;
      const { pointer, width, height } = painting;
      const rgba = new Uint8ClampedArray(this.core.HEAPU8.buffer, pointer, width * height * 4).slice();
      return { width, height, rgba };
    }

    // Makes `port` (a Web Serial port, or anything with the same part of its API) the one the
    // core opens by `name`.
    grant(name, port) { this.core.serialLines.grant(name, port); }
    revoke(name) { this.core.serialLines.revoke(name); }
    lastOpenFailure() { return this.core.serialLines.lastOpenFailure(); }

    // options: port (granted name), baudRate (115200), autoBaud (true), colors ('auto' or the
    // word of one of `depths`: 'bw', '256', '4096'), clearDisplay (false), highSpeed (one of
    // `highSpeeds`, 115200: a phone that does not take a faster one goes on at 115200). Resolves to
    // { outcome, reason, log, width, height, rgba } (the picture null when none was painted).
    capture(options) { return this.run('tarnvik_capture', options, []); }

    // As capture, until stop(), cancel(), or `frames` whole frames (0: no limit); onFrame is
    // called after each frame and may return false to stop.
    live(options) { return this.run('tarnvik_live', options, [options.frames | 0]); }

    // Presses `keys` on the phone (AT+CKPD: digits, * #, < > ^ V, [ ] the soft keys, M S E C and
    // the rest of the keypad table) and resolves once it has pressed them, to { outcome
    // ('pressed', or 'failed' with the reason), reason, log }. options: port, baudRate, autoBaud
    // as for capture; hold and pause, each key's in tenths of a second (1 and 1).
    async keys(keys, options = {}) {
      if (this.busy) throw new Error('a capture is already running');
      this.busy = true;
      try {
        const code = await this.core.ccall('tarnvik_keys', 'number',
          ['number', 'string', 'number', 'number', 'string', 'number', 'number'],
          [this.pointer, options.port, options.baudRate ?? 115200, options.autoBaud === false ? 0 : 1,
            String(keys), options.hold ?? 1, options.pause ?? 1], { async: true });
        const reason = this.core.ccall('tarnvik_session_reason', 'string', ['number'], [this.pointer]);
        return { outcome: code === 0 ? 'pressed' : kOutcomes[code], reason, log: this.lines.slice() };
      } finally {
        this.busy = false;
      }
    }

    // The diagnosis of the connection, the phone's steps of `tarnvik-cli doctor` (the browser
    // has no device file to examine), each given to onStep as it is found. Resolves to
    // { outcome ('complete': a capture should work, 'failed', 'cancelled'), reason, steps
    // ([{ step, ok, text }]), result (the closing { step: 'result', ok, text }, null when
    // cancelled), report (the text of the report to attach to a bug report, as tarnvik-cli
    // doctor --report writes it; empty when cancelled), log }. options: port, baudRate,
    // autoBaud as for capture.
    async diagnose(options = {}) {
      if (this.busy) throw new Error('a capture is already running');
      this.busy = true;
      this.view.cancelRequested = false;
      this.steps = [];
      this.closingStep = null;
      try {
        const code = await this.core.ccall('tarnvik_diagnose', 'number',
          ['number', 'string', 'number', 'number'],
          [this.pointer, options.port, options.baudRate ?? 115200, options.autoBaud === false ? 0 : 1],
          { async: true });
        const reason = this.core.ccall('tarnvik_session_reason', 'string', ['number'], [this.pointer]);
        const report = this.core.ccall('tarnvik_session_report', 'string', ['number'], [this.pointer]);
        return { outcome: kOutcomes[code], reason, steps: this.steps.slice(), result: this.closingStep,
          report, log: this.lines.slice() };
      } finally {
        this.busy = false;
      }
    }

    // The phone's menus mapped as `tarnvik-cli explore` maps them (its default keys and waits),
    // each screen found given to onExplored. Resolves to { outcome ('complete': every move
    // tried, 'cancelled': the atlas of what was found, 'failed'), reason, zip (the atlas's files
    // under atlas/ as a ZIP archive, a Uint8Array; empty when no screen was found), page (its
    // index.html as text), log }. options: port, baudRate, autoBaud, colors, clearDisplay as
    // for capture. Cancel ends it with the phone back in AT mode.
    async mapMenus(options = {}) {
      if (this.busy) throw new Error('a capture is already running');
      const depth = this.depthEntry(String(options.colors ?? 'auto'));
      this.busy = true;
      this.view.cancelRequested = false;
      try {
        const code = await this.core.ccall('tarnvik_map_menus', 'number',
          ['number', 'string', 'number', 'number', 'number', 'number'],
          [this.pointer, options.port, options.baudRate ?? 115200, options.autoBaud === false ? 0 : 1,
            depth, options.clearDisplay ? 1 : 0],
          { async: true });
        const reason = this.core.ccall('tarnvik_session_reason', 'string', ['number'], [this.pointer]);
        const at = this.core.ccall('tarnvik_atlas_zip', 'number', ['number'], [this.pointer]);
        const size = this.core.ccall('tarnvik_atlas_zip_size', 'number', ['number'], [this.pointer]);
        const zip = this.core.HEAPU8.slice(at, at + size);
        const page = this.core.ccall('tarnvik_atlas_page', 'string', ['number'], [this.pointer]);
        return { outcome: kOutcomes[code], reason, zip, page, log: this.lines.slice() };
      } finally {
        this.busy = false;
      }
    }

    // Cancel returns the phone to AT mode after the current block; so does stop for live.
    cancel() { this.view.cancelRequested = true; }
    stop() { this.view.stopRequested = true; }

    // The entry a request names for `word` ('auto': -1); throws for a word of no depth.
    depthEntry(word) {
      if (word === 'auto') return -1;
      const depth = this.depths.find((d) => d.word === word);
      if (depth) return depth.entry;
      const words = this.depths.map((d) => d.word);
      throw new Error(`colors: auto, ${words.slice(0, -1).join(', ')} or ${words[words.length - 1]}`);
    }

    async run(name, options, extra) {
      if (this.busy) throw new Error('a capture is already running');
      const depth = this.depthEntry(String(options.colors ?? 'auto'));
      this.busy = true;
      this.view.cancelRequested = false;
      this.view.stopRequested = false;
      this.painting = null;
      try {
        const args = [this.pointer, options.port, options.baudRate ?? 115200,
          options.autoBaud === false ? 0 : 1, depth, options.clearDisplay ? 1 : 0,
          Number(options.highSpeed ?? 115200), ...extra];
        const types = ['number', 'string', 'number', 'number', 'number', 'number', 'number'];
        for (let i = 0; i < extra.length; ++i) types.push('number');
        const code = await this.core.ccall(name, 'number', types, args, { async: true });
        const reason = this.core.ccall('tarnvik_session_reason', 'string', ['number'], [this.pointer]);
        const picture = this.currentPicture() || { width: 0, height: 0, rgba: null };
        return { outcome: kOutcomes[code], reason, log: this.lines.slice(), ...picture };
      } finally {
        this.busy = false;
      }
    }
  }

  return CoreSession;
});
