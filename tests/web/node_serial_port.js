// The part of the Web Serial API that the page and the core use (open, close, readable,
// writable, getInfo), over a serial device that Node opens itself: the bytes travel through
// Node's own tty streams, the line settings are set with stty, and the device is held against a
// second open with flock, as the native programs hold it. The stand-in for navigator.serial's
// ports under Node and behind the browser bridge; it needs no native module, so it runs on any
// Node from 18 on.
'use strict';
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const tty = require('node:tty');

// flock's exit code when another open holds the device.
const kHeld = 75;
const kParity = { none: ['-parenb'], even: ['parenb', '-parodd'], odd: ['parenb', 'parodd'] };

function domError(name, message) {
  const error = new Error(message);
  error.name = name;
  return error;
}

// stty's arguments for Web Serial's open() options; a TypeError for options it refuses.
function sttyArguments(options) {
  const { baudRate, dataBits = 8, stopBits = 1, parity = 'none', flowControl = 'none' } = options;
  if (!Number.isInteger(baudRate) || baudRate <= 0) throw new TypeError(`baudRate ${baudRate}`);
  if (dataBits !== 7 && dataBits !== 8) throw new TypeError(`dataBits ${dataBits}`);
  if (stopBits !== 1 && stopBits !== 2) throw new TypeError(`stopBits ${stopBits}`);
  if (!kParity[parity]) throw new TypeError(`parity ${parity}`);
  if (flowControl !== 'none' && flowControl !== 'hardware') throw new TypeError(`flowControl ${flowControl}`);
  return ['raw', '-echo', 'clocal', 'cread', String(baudRate), `cs${dataBits}`,
    stopBits === 2 ? 'cstopb' : '-cstopb', ...kParity[parity],
    flowControl === 'hardware' ? 'crtscts' : '-crtscts'];
}

// Takes the lock on `fd` and sets the line: flock and stty act on their standard input, whose
// open file (and so the lock) is the caller's. A pseudo-terminal keeps 8 data bits and no
// parity whatever it is asked, as it does for a native program; stty says so, and that is no
// failure.
function lockAndSet(fd, settings) {
  const result = spawnSync('sh', ['-c', `flock --nonblock --conflict-exit-code ${kHeld} 0 && exec stty "$@"`,
    'sh', ...settings], { stdio: [fd, 'ignore', 'pipe'], encoding: 'utf8', env: { ...process.env, LC_ALL: 'C' } });
  if (result.error) throw domError('NetworkError', result.error.message);
  if (result.status === kHeld) throw domError('NetworkError', 'The port is held by another open.');
  if (result.status !== 0 && !result.stderr.includes('unable to perform all requested operations')) {
    throw new TypeError(`stty refused the settings: ${result.stderr.trim()}`);
  }
}

class NodeSerialPort {
  constructor(path) {
    this.path = path;
    this.device = null;  // { input, output } while open
    this.readable = null;
    this.writable = null;
  }

  getInfo() { return {}; }

  async open(options) {
    if (this.device) throw domError('InvalidStateError', 'The port is already open.');
    const settings = sttyArguments(options);
    const device = this.openStreams();
    try {
      lockAndSet(device.fds[1], settings);
    } catch (error) {
      await closeStreams(device);
      throw error;
    }
    this.device = device;
    this.closing = false;
    this.connect(device);
  }

  // Two opens of the device, one a tty stream to read, the other one to write (Node's tty
  // streams read or write, not both); a NetworkError when it does not open. Node reopens a
  // terminal for its stream and leaves the descriptor it was given open on the same file:
  // closeStreams closes those too.
  openStreams() {
    const flags = fs.constants.O_RDWR | fs.constants.O_NOCTTY | fs.constants.O_NONBLOCK;
    const fds = [];
    const streams = [];
    try {
      fds.push(fs.openSync(this.path, flags), fs.openSync(this.path, flags));
      streams.push(new tty.ReadStream(fds[0]), new tty.WriteStream(fds[1]));
    } catch (error) {
      for (const stream of streams) stream.destroy();
      for (const fd of fds) fs.closeSync(fd);
      throw domError('NetworkError', error.message);
    }
    const [input, output] = streams;
    const closed = Promise.all(streams.map((stream) =>
      new Promise((resolve) => stream.once('close', resolve))));
    return { input, output, fds, closed };
  }

  connect(device) {
    const { input, output } = device;
    let lost = false;
    const pending = new Set();  // rejecters of the writes under way
    let controller = null;
    // Closed by close(): the stream ends. Closed otherwise: the device went away (a hang-up,
    // a pulled cable), and so does every write under way.
    const gone = () => {
      if (lost || this.closing) return;
      lost = true;
      this.readable = null;
      this.writable = null;
      this.device = null;
      for (const reject of pending) reject(domError('NetworkError', 'The device has been lost.'));
      pending.clear();
      controller.error(domError('NetworkError', 'The device has been lost.'));
      closeStreams(device);
    };
    this.readable = new ReadableStream({
      start: (c) => {
        controller = c;
        input.on('data', (chunk) => controller.enqueue(new Uint8Array(chunk)));
        for (const stream of [input, output]) {
          stream.on('error', gone);
          stream.on('close', gone);
        }
        input.on('end', gone);
      },
      cancel: () => {},
    });
    this.endReading = () => { try { controller.close(); } catch (ignored) { /* ended already */ } };
    this.writable = new WritableStream({
      write: (chunk) => new Promise((resolve, reject) => {
        if (lost) return reject(domError('NetworkError', 'The device has been lost.'));
        pending.add(reject);
        output.write(Buffer.from(chunk), (error) => {
          pending.delete(reject);
          if (error) reject(domError('NetworkError', error.message));
          else resolve();
        });
      }),
    });
  }

  async close() {
    const device = this.device;
    this.closing = true;
    this.device = null;
    this.readable = null;
    this.writable = null;
    if (!device) return;
    await closeStreams(device);
    this.endReading();
  }
}

async function closeStreams(device) {
  if (device.done) return device.done;
  device.done = (async () => {
    device.input.destroy();
    device.output.destroy();
    await device.closed;
    for (const fd of device.fds) fs.closeSync(fd);
  })();
  return device.done;
}

module.exports = { NodeSerialPort, sttyArguments };
