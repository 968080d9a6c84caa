// The page against the native command line, side by side in one run:
//   - a paced 4096-colour download (the phone keeps the line's pace, 115200 baud): the time from
//     the log line "downloading screen, please wait... " to "BFB mode closed", in headless
//     Chromium through the Web Serial stand-in and its bridge, under Node through the same
//     stand-in and bridge, under Node through the Web Serial subset straight on the device, and
//     with tarnvik-cli, in alternating rounds;
//   - where a block's time goes beyond the line: the turn-around from a reply's last bytes to the
//     next request, seen at the bridge (the crossings to the page and back and the page's own
//     turn) and in the page or the Node process (its own turn alone);
//   - the gzipped size of the wasm and the JavaScript the page loads;
//   - page ready over fresh page loads: from the start of navigation, and from the start of the
//     page's script, to the core instantiated.
// Prints a markdown table. Run by bench/run-web.
'use strict';
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const web = path.join(__dirname, '..', 'tests', 'web');
const CoreSession = require('../web/core-session.js');
const { NodeSerialPort } = require(path.join(web, 'node_serial_port.js'));
const { startServer, startChromium, openPage } = require(path.join(web, 'browser.js'));
const { startPhone, loadCore, webBuild, nativeBuild } = require(path.join(web, 'support.js'));
const { bridgedSerial } = require(path.join(web, 'web_serial_shim.js'));
const WebSocket = require(path.join(web, 'node_modules', 'ws'));

const kStart = 'downloading screen, please wait... ';
const kEnd = 'BFB mode closed';
const rounds = Number(process.argv[2] || 3);

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

// tarnvik-cli capture, its log lines stamped as they arrive on standard error.
function nativeDownload(device, output) {
  return new Promise((resolve, reject) => {
    const child = spawn(path.join(nativeBuild, 'src/cli/tarnvik-cli'),
      ['capture', '-p', device, '-c', '4096', '-o', output], { stdio: ['ignore', 'ignore', 'pipe'] });
    const stamps = {};
    let text = '';
    child.stderr.on('data', (chunk) => {
      const now = performance.now();
      text += chunk;
      for (const line of [kStart, kEnd]) if (stamps[line] === undefined && text.includes(line)) stamps[line] = now;
    });
    child.on('exit', (code) => (code === 0 && stamps[kEnd] !== undefined
      ? resolve(stamps[kEnd] - stamps[kStart]) : reject(new Error(`tarnvik-cli: ${code}\n${text}`))));
  });
}

async function nodeDownload(core, port) {
  const session = new CoreSession(core);
  session.grant('phone', port);
  const stamps = {};
  session.onLog = (line) => { stamps[line] = performance.now(); };
  const result = await session.capture({ port: 'phone', colors: '4096' });
  if (result.outcome !== 'complete') throw new Error(`node: ${result.reason}`);
  return stamps[kEnd] - stamps[kStart];
}

async function browserDownload(page) {
  const result = await page.evaluate(`(async () => {
    const stamps = {};
    const shown = document.getElementById('log');
    const watch = new MutationObserver(() => {
      const now = performance.now();
      for (const line of ${JSON.stringify([kStart, kEnd])})
        if (stamps[line] === undefined && shown.textContent.includes(line)) stamps[line] = now;
    });
    watch.observe(shown, { childList: true, characterData: true, subtree: true });
    const r = await tarnvik.capture({ colors: '4096' });
    watch.disconnect();
    return { outcome: r.outcome, reason: r.reason, ms: stamps[${JSON.stringify(kEnd)}] - stamps[${JSON.stringify(kStart)}] };
  })()`);
  if (result.outcome !== 'complete') throw new Error(`browser: ${result.reason}`);
  return result.ms;
}

function gzipped(file) { return zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length; }

(async () => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tarnvik-web-bench-'));
  const phone = await startPhone(['--depth', '4096', '--pace']);
  const chromium = await startChromium();
  const bridgeTurns = [];
  const server = await startServer(() => phone.device, { onTurn: (ms) => bridgeTurns.push(ms) });
  const times = { browser: [], bridge: [], node: [], native: [] };
  const turns = { browser: { bridge: [], own: [] }, bridge: { bridge: [], own: [] } };
  const ready = [];
  try {
    const core = await loadCore();
    const page = await openPage(chromium, server.origin);
    for (let round = 0; round < rounds; ++round) {
      times.native.push(await nativeDownload(phone.device, path.join(work, 'native.bmp')));
      bridgeTurns.length = 0;
      times.browser.push(await browserDownload(page));
      turns.browser.bridge.push(...bridgeTurns.splice(0));
      turns.browser.own.push(...(await page.evaluate('webSerialStandIn.takeTurnArounds()')));
      times.node.push(await nodeDownload(core, new NodeSerialPort(phone.device)));
      const bridged = bridgedSerial(`${server.origin.replace('http', 'ws')}/bridge`, WebSocket);
      bridgeTurns.length = 0;
      times.bridge.push(await nodeDownload(core, await bridged.requestPort()));
      turns.bridge.bridge.push(...bridgeTurns.splice(0));
      turns.bridge.own.push(...bridged.takeTurnArounds());
    }
    await page.close();
    for (let load = 0; load < 5; ++load) {
      const fresh = await openPage(chromium, server.origin);
      // Navigation start to the core instantiated (the page's clock starts at navigation).
      ready.push(await fresh.evaluate('tarnvik.ready'));
      await fresh.close();
    }
  } finally {
    await server.close();
    await chromium.stop();
    await phone.stop();
    fs.rmSync(work, { recursive: true, force: true });
  }

  const site = path.join(webBuild, 'site');
  const files = ['tarnvik-core.wasm', 'tarnvik-core.js', 'core-session.js', 'page.js'];
  const sizes = Object.fromEntries(files.map((name) => [name, gzipped(path.join(site, name))]));
  const total = Object.values(sizes).reduce((a, b) => a + b, 0);
  const native = median(times.native);
  const row = (name, list) => `| ${name} | ${list.map((ms) => (ms / 1000).toFixed(3)).join(', ')} | ` +
    `${(median(list) / 1000).toFixed(3)} s | ${(median(list) / native).toFixed(3)} |`;
  const blocks = Math.ceil(16160 / 31) + 1;
  console.log(`Paced 4096-colour download (${blocks} blocks at 115200 baud), ${rounds} alternating rounds:\n`);
  console.log('| run | each round (s) | median | / native |');
  console.log('|-----|----------------|--------|----------|');
  console.log(row('tarnvik-cli (native)', times.native));
  console.log(row('headless Chromium, Web Serial stand-in over a WebSocket bridge', times.browser));
  console.log(row('Node, the same core through the same WebSocket bridge', times.bridge));
  console.log(row('Node, the same core over tty streams', times.node));
  const perBlock = (list) => `${((median(list) - native) / blocks).toFixed(3)} ms`;
  console.log(`\nPer block beyond native: browser ${perBlock(times.browser)}, Node through the bridge ` +
    `${perBlock(times.bridge)}, Node ${perBlock(times.node)}.`);
  const ms = (list) => `${median(list).toFixed(2)} ms`;
  console.log(`\nTurn-around per block, median, from a reply's last bytes to the next request: seen at ` +
    `the bridge, browser ${ms(turns.browser.bridge)} (in the page ${ms(turns.browser.own)}), Node through the ` +
    `bridge ${ms(turns.bridge.bridge)} (in Node ${ms(turns.bridge.own)}). The page's clock counts in steps of 0.1 ms.`);
  console.log(`\nGzipped (level 9): ${files.map((f) => `${f} ${(sizes[f] / 1024).toFixed(1)} KB`).join(', ')}; ` +
    `total ${(total / 1024).toFixed(1)} KB.`);
  const fromNavigation = ready.map((r) => r.readyAt);
  const fromScript = ready.map((r) => r.readyMs);
  console.log(`\nPage ready, 5 fresh loads: navigation start to core instantiated ` +
    `${fromNavigation.map((ms) => ms.toFixed(0)).join(', ')} ms (median ${median(fromNavigation).toFixed(0)} ms); ` +
    `page script start to core instantiated ${fromScript.map((ms) => ms.toFixed(0)).join(', ')} ms ` +
    `(median ${median(fromScript).toFixed(0)} ms).`);
})().catch((error) => {
  console.error(error.stack || error.message);
  process.exit(1);
});
