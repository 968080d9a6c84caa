// The page: the buttons, the log, the progress bar and the enlarged picture around one
// CoreSession, and window.tarnvik, the same actions for scripts and tests.
(function () {
  'use strict';
  const started = performance.now();
  const $ = (id) => document.getElementById(id);
  const kPortName = 'cable';
  const kNoPicture = 'No picture yet.';

  let serial = 'serial' in navigator ? navigator.serial : null;
  let session = null;
  let port = null;       // the port the user picked, granted to the core as kPortName
  let running = null;    // 'capture' or 'live' while one runs
  let picture = null;    // { width, height, rgba } last drawn
  let report = '';       // the last diagnosis's report, for "Save a report"
  let pictureChanged = false;
  let drawScheduled = false;
  let liveFrames = 0;    // whole frames of the live view under way
  const base = document.createElement('canvas');  // the picture 1:1
  const screen = $('screen');

  // --- Messages ----------------------------------------------------------------------------
  function notice(text, kind = 'problem') {
    const box = $('notice');
    box.textContent = text;
    box.className = kind === 'info' ? 'notice info' : 'notice';
    box.hidden = !text;
  }

  function noSerialText() {
    if (!window.isSecureContext)
      return 'Web Serial needs a secure page: open this page over https, or from 127.0.0.1 (scripts/web).';
    return 'This browser has no Web Serial. Use Chrome, Edge or Opera on a desktop computer.';
  }

  function portProblemText(text, advice) {
    const failure = session && session.lastOpenFailure();
    switch (failure && failure.reason) {
      case 1: return 'The port is gone: plug the cable in again and click Connect.';
      case 2: return 'The port is busy: another program or browser tab has it open. Close it there and try again.';
      case 3: return 'The browser did not allow this page to open the port.';
      default: return advice ? `${text} (${advice})` : text;
    }
  }

  function cablePulledText() {
    return 'The cable was pulled out (or the port closed). Plug it in again and click Connect.';
  }

  // --- The picture -------------------------------------------------------------------------
  // "fit": the largest whole zoom up to 4x at which the picture fits the page's width.
  const kFitMost = 4;
  function zoom() {
    const chosen = $('zoom').value;
    if (chosen !== 'fit') return Number(chosen) || 1;
    const width = picture ? picture.width : kEmptyWidth;
    const room = document.querySelector('main').clientWidth - 2;  // the canvas's border
    return Math.max(1, Math.min(kFitMost, Math.floor(room / width)));
  }

  // Drawing and the progress bar follow the core at most once per animation frame: the core
  // repaints the picture and moves the bar after every block, hundreds of times a second.
  let progressShown = { visible: false, maximum: 1, position: 0 };
  let progressWanted = { ...progressShown };

  // Before the first picture the canvas has the size of the phones' display.
  const kEmptyWidth = 101;
  const kEmptyHeight = 80;

  // A new size clears and reallocates the canvas: only when the size changes.
  function resizeScreen(width, height) {
    if (screen.width === width && screen.height === height) return;
    screen.width = width;
    screen.height = height;
  }

  function draw() {
    drawScheduled = false;
    const progress = $('progress');
    if (progressWanted.visible !== progressShown.visible) progress.hidden = !progressWanted.visible;
    if (progressWanted.maximum !== progressShown.maximum) progress.max = progressWanted.maximum;
    if (progressWanted.position !== progressShown.position) progress.value = progressWanted.position;
    progressShown = { ...progressWanted };
    if (pictureChanged) {
      picture = session.currentPicture();
      pictureChanged = false;
    }
    const z = zoom();
    if (!picture) {
      resizeScreen(kEmptyWidth * z, kEmptyHeight * z);
      screen.getContext('2d').clearRect(0, 0, screen.width, screen.height);
      return;
    }
    if (base.width !== picture.width || base.height !== picture.height) {
      base.width = picture.width;
      base.height = picture.height;
    }
    base.getContext('2d').putImageData(new ImageData(picture.rgba, picture.width, picture.height), 0, 0);
    resizeScreen(picture.width * z, picture.height * z);
    const context = screen.getContext('2d');
    context.imageSmoothingEnabled = false;
    context.drawImage(base, 0, 0, screen.width, screen.height);
  }

  // While a capture runs, a few pictures a second are enough to watch it arrive; each redraw
  // of the enlarged canvas costs the page's thread time that the serial line is waiting for.
  const kRunningDrawMs = 100;
  let lastDraw = 0;
  function scheduleDraw() {
    if (drawScheduled) return;
    drawScheduled = true;
    const wait = running ? Math.max(0, lastDraw + kRunningDrawMs - performance.now()) : 0;
    setTimeout(() => requestAnimationFrame(() => { lastDraw = performance.now(); draw(); }), wait);
  }

  function pictureBlob() {
    return new Promise((resolve, reject) =>
      screen.toBlob((blob) => (blob ? resolve(blob) : reject(new Error('no picture'))), 'image/png'));
  }

  function fileName() {
    const now = new Date();
    const two = (n) => String(n).padStart(2, '0');
    return `tarnvik-${now.getFullYear()}${two(now.getMonth() + 1)}${two(now.getDate())}-` +
      `${two(now.getHours())}${two(now.getMinutes())}${two(now.getSeconds())}.png`;
  }

  // Offers `blob` as a download named `name`, as a link the user clicked would.
  function download(blob, name) {
    const url = URL.createObjectURL(blob);
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  async function savePng() { download(await pictureBlob(), fileName()); }

  // The last diagnosis's report, to attach to a bug report.
  function saveReport() { download(new Blob([report], { type: 'text/plain' }), 'tarnvik-report.txt'); }

  async function copyPicture() {
    try {
      await navigator.clipboard.write([new ClipboardItem({ 'image/png': pictureBlob() })]);
      notice('The picture is on the clipboard.', 'info');
    } catch (error) {
      notice(`The picture could not be copied: ${error.message}`);
    }
  }

  // --- State of the buttons ----------------------------------------------------------------
  function update() {
    const canRun = Boolean(session && serial && !running);
    $('connect').disabled = Boolean(!serial || running);
    $('capture').disabled = !canRun;
    $('diagnose').disabled = !canRun;
    $('save-report').disabled = !report || Boolean(running);
    $('map-menus').disabled = !canRun;
    for (const key of document.querySelectorAll('#keypad button')) key.disabled = !canRun;
    $('live').disabled = !(canRun || running === 'live');
    $('live').textContent = running === 'live' ? 'Stop' : 'Live';
    $('cancel').disabled = !running;
    $('save').disabled = !picture || Boolean(running);
    $('copy').disabled = !picture || Boolean(running);
    const state = $('port-state');
    state.textContent = port ? 'port picked' : 'no port';
    state.className = port ? 'port-state connected' : 'port-state';
  }

  // --- Actions -----------------------------------------------------------------------------
  async function connect() {
    if (!serial) throw new Error(noSerialText());
    let picked;
    try {
      picked = await serial.requestPort();
    } catch (error) {
      const text = error && error.name === 'NotFoundError'
        ? 'No port picked. Click Connect and pick the phone\'s cable in the list.'
        : `No port: ${error.message}`;
      notice(text);
      throw new Error(text);
    }
    port = picked;
    session.grant(kPortName, port);
    notice('');
    update();
    return port;
  }

  function requestOf(options) {
    return {
      port: kPortName,
      baudRate: Number(options.baudRate ?? $('baud').value),
      autoBaud: options.autoBaud ?? $('auto-baud').checked,
      colors: options.colors ?? $('colors').value,
      clearDisplay: options.clearDisplay ?? $('clear-display').checked,
      highSpeed: Number(options.highSpeed ?? $('high-speed').value),
      frames: options.frames ?? 0,
    };
  }

  async function run(kind, options = {}) {
    await ready;
    if (running) throw new Error('a capture is already running');
    if (!port) await connect();
    running = kind;
    liveFrames = 0;
    notice('');
    update();
    try {
      const result = kind === 'live'
        ? await session.live(requestOf(options))
        : await session.capture(requestOf(options));
      if (result.outcome === 'failed') {
        if (/^connection lost/.test(result.reason)) notice(cablePulledText());
        else if (!$('notice').textContent) notice(result.reason);
      }
      $('status').textContent = result.outcome === 'complete' ? 'Screenshot taken.'
        : result.outcome === 'stopped' ? `Live view stopped after ${liveFrames} frame(s).`
          : `No screenshot: ${result.reason}`;
      draw();
      return result;
    } finally {
      running = null;
      update();
    }
  }

  // Presses `keys`, then takes a fresh screenshot (unless options.picture is false): resolves
  // to the screenshot's result, or to the key presses' when they failed.
  async function pressKeys(keys, options = {}) {
    await ready;
    if (running) throw new Error('a capture is already running');
    if (!port) await connect();
    running = 'keys';
    notice('');
    update();
    let pressed;
    try {
      pressed = await session.keys(keys, { ...requestOf(options), hold: options.hold, pause: options.pause });
    } finally {
      running = null;
      update();
    }
    if (pressed.outcome !== 'pressed') {
      notice(pressed.reason);
      $('status').textContent = `Keys not pressed: ${pressed.reason}`;
      return pressed;
    }
    if (options.picture === false) return pressed;
    return run('capture', options);
  }

  // The diagnosis: the phone's steps of `tarnvik-cli doctor`, listed under the buttons as each
  // is found ("<step>: <text>", as the command line prints them), then the result.
  function showStep(step, closing) {
    const list = $('diagnosis');
    const item = document.createElement('li');
    item.textContent = `${step.step}: ${step.text}`;
    item.className = (step.ok ? 'ok' : 'problem') + (closing ? ' closing' : '');
    list.append(item);
  }

  async function diagnose(options = {}) {
    await ready;
    if (running) throw new Error('a capture is already running');
    if (!port) await connect();
    running = 'diagnose';
    notice('');
    const list = $('diagnosis');
    list.textContent = '';
    list.hidden = false;
    update();
    try {
      const result = await session.diagnose(requestOf(options));
      report = result.report;
      $('status').textContent = result.outcome === 'complete' ? 'Diagnosis: a capture should work.'
        : result.outcome === 'cancelled' ? 'Diagnosis cancelled.'
          : `Diagnosis: ${result.reason}`;
      return result;
    } finally {
      running = null;
      update();
    }
  }

  // The map of the menus: a status line a screen found, then the atlas offered as a ZIP
  // download and its page shown in a tab of its own.
  let atlasUrls = [];
  let mapTally = '';
  async function mapMenus(options = {}) {
    await ready;
    if (running) throw new Error('a capture is already running');
    if (!port) await connect();
    running = 'map';
    notice('');
    $('atlas').hidden = true;
    for (const url of atlasUrls) URL.revokeObjectURL(url);
    atlasUrls = [];
    $('status').textContent = 'Mapping the menus...';
    update();
    try {
      const result = await session.mapMenus(requestOf(options));
      if (result.zip.length > 0) {
        const zip = URL.createObjectURL(new Blob([result.zip], { type: 'application/zip' }));
        const page = URL.createObjectURL(new Blob([result.page], { type: 'text/html' }));
        atlasUrls = [zip, page];
        $('atlas-zip').href = zip;
        $('atlas-page').href = page;
        $('atlas').hidden = false;
      }
      $('status').textContent = result.outcome === 'complete' ? `Menus mapped: ${mapTally}.`
        : result.outcome === 'cancelled' ? 'Map of the menus stopped; the atlas has what was found.'
          : `The map failed: ${result.reason}`;
      return result;
    } finally {
      running = null;
      update();
    }
  }

  function showExplored(status) {
    const time = status.seconds < 60 ? `${Math.floor(status.seconds)} s` : `${Math.floor(status.seconds / 60)} min`;
    const tally = `${status.screens} screens, depth ${status.depth}, ${status.untried} moves to try, ${time}`;
    mapTally = tally;
    $('status').textContent = tally;
  }

  function cancel() { if (session) session.cancel(); }
  function stop() { if (session) session.stop(); }

  // --- The core ----------------------------------------------------------------------------
  // The depth chooser's entries after "auto", from the core's list.
  function listDepths() {
    const select = $('colors');
    for (const depth of session.depths) {
      const option = document.createElement('option');
      option.value = depth.word;
      option.textContent = depth.phones ? `${depth.name} (${depth.phones})` : depth.name;
      select.append(option);
    }
  }

  // The BFB speed chooser from the core's list, the choice remembered in the browser.
  const kHighSpeedKey = 'tarnvik.highSpeed';
  function rememberedHighSpeed() {
    try { return window.localStorage.getItem(kHighSpeedKey); } catch (error) { return null; }
  }
  function listHighSpeeds() {
    const select = $('high-speed');
    for (const speed of session.highSpeeds) {
      const option = document.createElement('option');
      option.value = String(speed);
      option.textContent = `${speed} baud`;
      select.append(option);
    }
    const kept = rememberedHighSpeed();
    if (kept && session.highSpeeds.includes(Number(kept))) select.value = kept;
    select.addEventListener('change', () => {
      try { window.localStorage.setItem(kHighSpeedKey, select.value); } catch (error) { /* not kept */ }
    });
  }

  function attach(core) {
    session = new CoreSession(core);
    listDepths();
    listHighSpeeds();
    session.onClearLog = () => { $('log').textContent = ''; };
    session.onLog = (line) => {
      const log = $('log');
      log.textContent += `${line}\n`;
      log.scrollTop = log.scrollHeight;
    };
    session.onMessage = (kind, text, advice) => {
      if (kind === 'port') notice(portProblemText(text, advice));
      else if (kind === 'error' || kind === 'information') notice(text, kind === 'error' ? 'problem' : 'info');
      else session.onLog(text);
    };
    session.onState = (what, value) => {
      if (what === 'progressVisible') progressWanted.visible = Boolean(value);
      else if (what === 'progressMaximum') progressWanted.maximum = Math.max(1, value);
      else if (what === 'progressPosition') progressWanted.position = value;
      else return;
      scheduleDraw();
    };
    session.onPicture = () => {
      pictureChanged = true;
      scheduleDraw();
    };
    session.onStep = showStep;
    session.onExplored = showExplored;
    session.onFrame = (frame) => {
      liveFrames = frame.completeFrames;
      $('status').textContent = `Live: ${frame.completeFrames} frame(s)` +
        (frame.incompleteFrames ? `, ${frame.incompleteFrames} incomplete` : '');
      return true;
    };
  }

  function watchCable(target) {
    if (!target || typeof target.addEventListener !== 'function') return;
    target.addEventListener('disconnect', (event) => {
      if (!port || (event.target !== port && event.port !== port)) return;
      session.revoke(kPortName);
      port = null;
      notice(cablePulledText());
      update();
    });
  }

  const ready = createTarnvikCore().then((core) => {
    attach(core);
    const readyMs = performance.now() - started;
    $('ready').textContent = `Core ready in ${readyMs.toFixed(0)} ms. Browsers with Web Serial: Chrome, Edge, Opera (desktop).`;
    update();
    // readyMs from this script's start, readyAt from the start of the navigation.
    return { readyMs, readyAt: performance.now() };
  }, (error) => {
    notice(`The core could not be loaded: ${error.message}`);
    throw error;
  });

  $('connect').addEventListener('click', () => { connect().catch(() => {}); });
  $('capture').addEventListener('click', () => { run('capture').catch((error) => notice(error.message)); });
  $('live').addEventListener('click', () => {
    if (running === 'live') stop();
    else run('live').catch((error) => notice(error.message));
  });
  $('cancel').addEventListener('click', cancel);
  $('diagnose').addEventListener('click', () => { diagnose().catch((error) => notice(error.message)); });
  $('save-report').addEventListener('click', saveReport);
  $('map-menus').addEventListener('click', () => { mapMenus().catch((error) => notice(error.message)); });
  for (const key of document.querySelectorAll('#keypad button')) {
    key.addEventListener('click', () => {
      pressKeys(key.dataset.key).catch((error) => notice(error.message));
    });
  }
  $('zoom').addEventListener('change', draw);
  window.addEventListener('resize', () => { if ($('zoom').value === 'fit') scheduleDraw(); });
  $('save').addEventListener('click', () => { savePng().catch((error) => notice(error.message)); });
  $('copy').addEventListener('click', () => { copyPicture(); });
  $('status').textContent = kNoPicture;
  draw();
  if (!serial) notice(noSerialText());
  watchCable(serial);
  update();

  // For scripts and tests: the same actions as the buttons.
  window.tarnvik = {
    ready,
    // Any object with requestPort() resolving to a port with the part of the Web Serial API
    // the page uses: open, close, readable, writable (and addEventListener for 'disconnect').
    setSerial(replacement) {
      serial = replacement;
      port = null;
      notice('');
      watchCable(serial);
      update();
    },
    connect,
    // Resolves to { outcome, reason, log, width, height, rgba } once the capture has ended.
    capture: (options = {}) => run('capture', options),
    // Runs until stop() or cancel(), or options.frames whole frames.
    live: (options = {}) => run('live', options),
    // Presses keys on the phone ({hold, pause} in tenths of a second), then takes a screenshot
    // (unless picture: false); resolves as capture does.
    keys: (keys, options = {}) => pressKeys(keys, options),
    // The diagnosis of the connection (the phone's steps), listed on the page; resolves to
    // { outcome, reason, steps, result, report, log } once it has ended.
    diagnose: (options = {}) => diagnose(options),
    // The text "Save a report" saves: the last diagnosis's report, '' before one.
    report: () => report,
    // The map of the menus, the atlas then offered on the page; resolves to { outcome,
    // reason, zip, page, log } once it has ended.
    mapMenus: (options = {}) => mapMenus(options),
    cancel,
    stop,
  };
})();
