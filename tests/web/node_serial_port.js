// The part of the Web Serial API that the page and the core use (open, close, readable,
// writable, getInfo), over a serial device that Node opens with the serialport package: the
// stand-in for navigator.serial's ports under Node and behind the browser bridge.
'use strict';
const { SerialPort } = require('serialport');

function domError(name, message) {
  const error = new Error(message);
  error.name = name;
  return error;
}

class NodeSerialPort {
  constructor(path) {
    this.path = path;
    this.device = null;
    this.readable = null;
    this.writable = null;
  }

  getInfo() { return {}; }

  async open(options) {
    if (this.device) throw domError('InvalidStateError', 'The port is already open.');
    const device = new SerialPort({
      path: this.path,
      baudRate: options.baudRate,
      dataBits: options.dataBits ?? 8,
      stopBits: options.stopBits ?? 1,
      parity: options.parity ?? 'none',
      autoOpen: false,
      lock: true,
    });
    await new Promise((resolve, reject) =>
      device.open((error) => (error ? reject(domError('NetworkError', error.message)) : resolve())));
    this.device = device;
    this.closing = false;
    let lost = false;
    const pending = new Set();  // rejecters of the writes under way
    const loseDevice = () => {
      lost = true;
      this.readable = null;
      this.writable = null;
      this.device = null;
      for (const reject of pending) reject(domError('NetworkError', 'The device has been lost.'));
      pending.clear();
    };
    this.readable = new ReadableStream({
      start: (controller) => {
        device.on('data', (chunk) => controller.enqueue(new Uint8Array(chunk)));
        // Closed by close(): the stream ends. Closed otherwise: the device went away (a
        // hang-up, a pulled cable), and so does every write under way.
        const gone = () => {
          if (lost) return;
          loseDevice();
          controller.error(domError('NetworkError', 'The device has been lost.'));
        };
        device.on('close', () => {
          if (!this.closing) return gone();
          try { controller.close(); } catch (ignored) { /* cancelled already */ }
        });
        device.on('error', () => { if (!this.closing) gone(); });
      },
      cancel: () => {},
    });
    this.writable = new WritableStream({
      write: (chunk) => new Promise((resolve, reject) => {
        if (lost) return reject(domError('NetworkError', 'The device has been lost.'));
        pending.add(reject);
        const done = (error) => {
          pending.delete(reject);
          if (error) reject(domError('NetworkError', error.message));
          else resolve();
        };
        device.write(Buffer.from(chunk), (error) => (error ? done(error) : device.drain(done)));
      }),
    });
  }

  async close() {
    const device = this.device;
    this.closing = true;
    this.device = null;
    this.readable = null;
    this.writable = null;
    if (!device || !device.isOpen) return;
    await new Promise((resolve) => device.close(() => resolve()));
  }
}

module.exports = { NodeSerialPort };
