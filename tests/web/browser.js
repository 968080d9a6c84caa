// The page in headless Chromium for tests and the benchmark: a static server of the built site
// on 127.0.0.1 with the serial bridge on the same origin (the page's Content-Security-Policy
// allows no other), Chromium driven over the DevTools protocol, and the Web Serial stand-in
// (web_serial_shim.js) put into the page.
'use strict';
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const CDP = require('chrome-remote-interface');
const { WebSocketServer } = require('ws');
const { NodeSerialPort } = require('./node_serial_port.js');
const { webBuild } = require('./support.js');

const site = path.join(webBuild, 'site');
const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm' };

// Serves the site; each WebSocket on /bridge holds one open of the serial device `device()`.
// options.onTurn(ms): called with each turn-around the bridge sees, from the device's last bytes
// sent on to the next bytes written to the device (the page's crossings and its own turn).
function startServer(device, options = {}) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/$/, '/index.html');
    const file = path.join(site, path.normalize(name));
    if (!file.startsWith(site) || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  const sockets = new WebSocketServer({ server, path: '/bridge' });
  sockets.on('connection', (socket) => bridge(socket, device(), options.onTurn || (() => {})));
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    origin: `http://127.0.0.1:${server.address().port}`,
    close: () => new Promise((done) => { sockets.close(); server.closeAllConnections(); server.close(done); }),
  })));
}

// One WebSocket: text requests (open, close) answered in order, binary frames written to the
// device and answered "written", bytes from the device sent as binary frames.
function bridge(socket, device, onTurn) {
  const port = new NodeSerialPort(device);
  let queue = Promise.resolve();  // requests are answered in the order they came
  const reply = (message) => socket.send(JSON.stringify(message));
  const sent = { last: 0 };  // when the device's bytes were last sent on
  socket.on('message', (data, isBinary) => {
    if (isBinary && sent.last) {
      onTurn(performance.now() - sent.last);
      sent.last = 0;
    }
    queue = queue.then(async () => {
      if (isBinary) {
        try {
          const writer = port.writable.getWriter();
          try { await writer.write(new Uint8Array(data)); } finally { writer.releaseLock(); }
          reply({ op: 'written' });
        } catch (error) {
          reply({ op: 'error', name: error.name, message: error.message });
        }
        return;
      }
      const request = JSON.parse(data.toString());
      if (request.op === 'open') {
        try {
          await port.open(request.options);
        } catch (error) {
          reply({ op: 'error', name: error.name, message: error.message });
          return;
        }
        reply({ op: 'opened' });
        pump(port, socket, sent);
      } else if (request.op === 'close') {
        await port.close();
        reply({ op: 'closed' });
      }
    });
  });
  socket.on('close', () => { port.close(); });
}

async function pump(port, socket, sent) {
  const reader = port.readable.getReader();
  try {
    for (;;) {
      const { value, done } = await reader.read();
      if (done) return;
      socket.send(value);
      sent.last = performance.now();
    }
  } catch (error) {
    socket.send(JSON.stringify({ op: 'lost' }));
  }
}

// Starts headless Chromium; resolves to its DevTools port once it listens.
function startChromium() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tarnvik-chromium-'));
  const child = spawn(process.env.CHROMIUM || 'chromium', [
    '--headless=new', '--no-sandbox', '--disable-gpu', '--no-first-run', '--no-default-browser-check',
    '--remote-debugging-address=127.0.0.1', '--remote-debugging-port=0', `--user-data-dir=${profile}`,
    '--window-size=1100,800', 'about:blank',
  ], { stdio: ['ignore', 'ignore', 'pipe'], detached: true });
  return new Promise((resolve, reject) => {
    let text = '';
    child.stderr.on('data', (chunk) => {
      text += chunk;
      const found = /DevTools listening on ws:\/\/127\.0\.0\.1:(\d+)\//.exec(text);
      if (found) resolve({
        port: Number(found[1]),
        async stop() {
          // Its own process group: the helper processes end with it.
          const exited = new Promise((done) => (child.exitCode !== null ? done() : child.once('exit', done)));
          try { process.kill(-child.pid, 'SIGTERM'); } catch (gone) { /* ended already */ }
          await exited;
          // Its helper processes may still be writing there for a moment.
          fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
        },
      });
    });
    child.once('exit', (code) => reject(new Error(`chromium ended (${code}): ${text}`)));
  });
}

// The page loaded from `origin` with the shim in place and the core ready. evaluate(expression)
// runs an expression in the page and resolves to its (awaited) value. options.beforeLoad: a
// script run in the page before its own; options.shim false: no stand-in put in;
// options.metrics: the device the page loads on (Emulation.setDeviceMetricsOverride's).
async function openPage(chromium, origin, options = {}) {
  const client = await CDP({ port: chromium.port, host: '127.0.0.1' });
  const { Page, Runtime } = client;
  await Page.enable();
  await Runtime.enable();
  const problems = [];
  Runtime.exceptionThrown(({ exceptionDetails }) => problems.push(exceptionDetails.exception?.description || exceptionDetails.text));
  let early = null;
  if (options.beforeLoad) early = await Page.addScriptToEvaluateOnNewDocument({ source: options.beforeLoad });
  if (options.metrics) await client.Emulation.setDeviceMetricsOverride(options.metrics);
  const loaded = Page.loadEventFired();
  await Page.navigate({ url: `${origin}/` });
  await loaded;
  const evaluate = async (expression) => {
    const { result, exceptionDetails } = await Runtime.evaluate({ expression, awaitPromise: true, returnByValue: true });
    if (exceptionDetails) throw new Error(exceptionDetails.exception?.description || exceptionDetails.text);
    return result.value;
  };
  if (early) await Page.removeScriptToEvaluateOnNewDocument({ identifier: early.identifier });
  const readiness = await evaluate('window.tarnvik.ready');
  if (options.shim !== false) await evaluate(fs.readFileSync(path.join(__dirname, 'web_serial_shim.js'), 'utf8'));
  return { client, evaluate, readiness, problems, close: () => client.close() };
}

module.exports = { startServer, startChromium, openPage };
