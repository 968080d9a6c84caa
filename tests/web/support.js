// What the web tests share: the repository's builds, the virtual phone as a child process, the
// wasm core loaded under Node, and 24-bit BMP files read into RGBA.
'use strict';
const { spawn, spawnSync, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const readline = require('node:readline');

const root = path.resolve(__dirname, '..', '..');
const nativeBuild = path.resolve(root, process.env.TARNVIK_BUILD || 'build/default');
const webBuild = path.resolve(root, process.env.TARNVIK_WEB_BUILD || 'build/web');
const phoneProgram = path.join(nativeBuild, 'src/phone/tarnvik-phone');
const cliProgram = path.join(nativeBuild, 'src/cli/tarnvik-cli');
const coreJs = path.join(webBuild, 'src/web/tarnvik-core.js');
const coreWasm = path.join(webBuild, 'src/web/tarnvik-core.wasm');

// Starts tarnvik-phone with `args`; resolves once it has printed its device path.
function startPhone(args = []) {
  const child = spawn(phoneProgram, ['--no-announce', ...args], { stdio: ['ignore', 'pipe', 'pipe'] });
  let errors = '';
  child.stderr.on('data', (chunk) => { errors += chunk; });
  const exited = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal })));
  return new Promise((resolve, reject) => {
    const lines = readline.createInterface({ input: child.stdout });
    lines.once('line', (device) => resolve({
      device,
      exited,
      async stop() {
        if (child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
        return exited;
      },
    }));
    child.once('exit', () => reject(new Error(`tarnvik-phone ended before it was ready: ${errors}`)));
  });
}

// The wasm core, instantiated from the bytes (Node's fetch does not take file paths).
async function loadCore() {
  const createTarnvikCore = require(coreJs);
  return createTarnvikCore({ wasmBinary: fs.readFileSync(coreWasm) });
}

// The native command line's picture of the phone on `device`, as RGBA.
function nativeCapture(device, colors, file) {
  execFileSync(cliProgram, ['capture', '-q', '-p', device, '-c', colors, '-o', file],
    { stdio: ['ignore', 'ignore', 'pipe'], timeout: 60000 });
  return readBmp(fs.readFileSync(file));
}

// The native command line's doctor on `device`: its lines of standard output (it ends with 0
// or 1, as a capture would work or not).
function nativeDoctor(device) {
  const run = spawnSync(cliProgram, ['doctor', '-p', device], { encoding: 'utf8', timeout: 60000 });
  if (run.status !== 0 && run.status !== 1) throw new Error(`tarnvik-cli doctor: ${run.status} ${run.stderr}`);
  return run.stdout.split('\n').filter((line) => line !== '');
}

// An uncompressed 24-bit bitmap (bottom-up or top-down) as { width, height, rgba }.
function readBmp(bytes) {
  if (bytes.toString('latin1', 0, 2) !== 'BM') throw new Error('not a bitmap');
  const offset = bytes.readUInt32LE(10);
  const width = bytes.readInt32LE(18);
  const rawHeight = bytes.readInt32LE(22);
  if (bytes.readUInt16LE(28) !== 24) throw new Error('not 24 bits a pixel');
  const height = Math.abs(rawHeight);
  const stride = Math.ceil((width * 3) / 4) * 4;
  const rgba = new Uint8ClampedArray(width * height * 4);
  for (let y = 0; y < height; ++y) {
    const row = offset + stride * (rawHeight > 0 ? height - 1 - y : y);
    for (let x = 0; x < width; ++x) {
      const at = (y * width + x) * 4;
      rgba[at] = bytes[row + x * 3 + 2];
      rgba[at + 1] = bytes[row + x * 3 + 1];
      rgba[at + 2] = bytes[row + x * 3];
      rgba[at + 3] = 255;
    }
  }
  return { width, height, rgba };
}

// The first pixel where two pictures differ, or null when they are equal.
function firstDifference(a, b) {
  if (a.width !== b.width || a.height !== b.height) return `size ${a.width}x${a.height} against ${b.width}x${b.height}`;
  for (let i = 0; i < a.rgba.length; ++i) {
    if (a.rgba[i] !== b.rgba[i]) {
      const pixel = Math.floor(i / 4);
      return `pixel (${pixel % a.width}, ${Math.floor(pixel / a.width)}) differs`;
    }
  }
  return null;
}

module.exports = {
  root, nativeBuild, webBuild, coreJs, coreWasm, startPhone, loadCore, nativeCapture, nativeDoctor,
  readBmp, firstDifference,
};
