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
    let lost = false;
    this.readable = new ReadableStream({
      start: (controller) => {
        device.on('data', (chunk) => controller.enqueue(new Uint8Array(chunk)));
        device.on('close', (error) => {
          // Closed by close(): the stream ends; otherwise the device went away.
          if (error && error.disconnected) {
            lost = true;
            this.readable = null;
            this.writable = null;
            this.device = null;
            controller.error(domError('NetworkError', 'The device has been lost.'));
          } else {
            try { controller.close(); } catch (ignored) { /* cancelled already */ }
          }
        });
        device.on('error', () => {});
      },
      cancel: () => {},
    });
    this.writable = new WritableStream({
      write: (chunk) => new Promise((resolve, reject) => {
        if (lost) return reject(domError('NetworkError', 'The device has been lost.'));
        device.write(Buffer.from(chunk), (error) => {
          if (error) return reject(domError('NetworkError', error.message));
          device.drain((drainError) =>
            drainError ? reject(domError('NetworkError', drainError.message)) : resolve());
        });
      }),
    });
  }

  async close() {
    const device = this.device;
    this.device = null;
    this.readable = null;
    this.writable = null;
    if (!device || !device.isOpen) return;
    await new Promise((resolve) => device.close(() => resolve()));
  }
}

module.exports = { NodeSerialPort };
