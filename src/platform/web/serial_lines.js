// The serial lines of the browser build: the JavaScript half of SerialDevice (serial_device.cpp).
// It runs inside the wasm module's loader (--pre-js) and is reached as Module.serialLines.
//
// A port is any object with the part of the Web Serial API used here: open(options), close(),
// readable (a ReadableStream of Uint8Array) and writable (a WritableStream). The page hands over
// the ports the user granted under a name of its choice (grant), and the core opens them by
// that name. While a line is open a reader takes every chunk into a buffer, so that a read
// that waits with a time-out never has to cancel a pending read of the stream.
//
// Failure reasons (negative results), as serial_device.cpp maps them: 1 no such port, 2 busy,
// 3 denied, 4 settings refused, 5 gone.
Module['serialLines'] = (function () {
  'use strict';
  const kNotFound = 1, kBusy = 2, kDenied = 3, kRefused = 4, kGone = 5;
  const kParity = ['none', 'odd', 'even'];

  const ports = new Map();  // name -> port
  const lines = new Map();  // handle -> line
  let nextHandle = 1;
  // The reason of the last failed open, as the browser worded it: for the page's messages.
  let lastOpenFailure = null;
  let lastWaitEnd = -Infinity;

  function reasonFor(error) {
    switch (error && error.name) {
      case 'InvalidStateError': return kBusy;   // already open (this page, another tab)
      case 'NetworkError': return kBusy;        // the system would not open it
      case 'SecurityError': return kDenied;
      case 'NotAllowedError': return kDenied;
      case 'TypeError': return kRefused;
      case 'NotFoundError': return kNotFound;
      default: return kGone;
    }
  }

  function wake(line) {
    if (line.timer !== null) {
      clearTimeout(line.timer);
      line.timer = null;
    }
    const waiter = line.waiter;
    line.waiter = null;
    if (waiter) waiter();
  }

  function hangUp(line) {
    line.hungUp = true;
    wake(line);
  }

  // Takes chunks until the line closes or the port goes away. A framing, parity or overrun
  // error ends one stream and the port offers a new one; a lost device leaves none.
  async function readAll(line) {
    while (!line.closing && line.port.readable) {
      const reader = line.port.readable.getReader();
      line.reader = reader;
      try {
        for (;;) {
          const { value, done } = await reader.read();
          if (done) break;
          if (value && value.length > 0) {
            line.chunks.push(value);
            line.size += value.length;
            if (line.size >= line.wanted) wake(line);
          }
        }
      } catch (error) {
        line.lastError = error;
      } finally {
        line.reader = null;
        try { reader.releaseLock(); } catch (ignored) { /* already released */ }
      }
      if (line.lastError === null && !line.closing) break;  // the stream ended by itself
      line.lastError = null;
    }
    if (!line.closing) hangUp(line);
  }

  async function openPort(line) {
    await line.port.open({
      baudRate: line.settings.baudRate,
      dataBits: line.settings.dataBits,
      stopBits: line.settings.stopBits,
      parity: line.settings.parity,
      flowControl: 'none',
      bufferSize: 16384,
    });
    line.closing = false;
    line.writer = line.port.writable.getWriter();
    line.reading = readAll(line);
  }

  async function closePort(line) {
    line.closing = true;
    if (line.reader) {
      try { await line.reader.cancel(); } catch (ignored) { /* gone already */ }
    }
    if (line.reading) await line.reading;
    line.reading = null;
    if (line.writer) {
      try { line.writer.releaseLock(); } catch (ignored) { /* gone already */ }
      line.writer = null;
    }
    try { await line.port.close(); } catch (ignored) { /* closed or gone */ }
  }

  return {
    // When (performance.now()) a read last waited for the line: the page's event loop ran
    // meanwhile, so the core's event pump need not hand it a turn of its own so soon.
    lastWaitEnd() { return lastWaitEnd; },

    // Makes `port` openable under `name`; a name granted again names the new port.
    grant(name, port) { ports.set(name, port); },
    // The port is gone (unplugged, forgotten): open lines on it hang up.
    revoke(name) {
      const port = ports.get(name);
      ports.delete(name);
      for (const line of lines.values()) if (line.port === port) hangUp(line);
    },
    names() { return Array.from(ports.keys()); },
    lastOpenFailure() { return lastOpenFailure; },
    isOpen(name) {
      const port = ports.get(name);
      for (const line of lines.values()) if (line.port === port) return true;
      return false;
    },

    // Opens at 9600 baud, 8 data bits, no parity, one stop bit until configure says otherwise.
    async open(name) {
      const port = ports.get(name);
      if (!port) {
        lastOpenFailure = { reason: kNotFound, name: 'NotFoundError', message: 'no such port' };
        return -kNotFound;
      }
      const line = {
        port, settings: { baudRate: 9600, dataBits: 8, stopBits: 1, parity: 'none' },
        chunks: [], size: 0, wanted: 1, hungUp: false, closing: false, lastError: null,
        reader: null, writer: null, reading: null, waiter: null, timer: null,
      };
      try {
        await openPort(line);
      } catch (error) {
        lastOpenFailure = { reason: reasonFor(error), name: error.name, message: error.message };
        return -reasonFor(error);
      }
      lastOpenFailure = null;
      const handle = nextHandle++;
      lines.set(handle, line);
      return handle;
    },

    async configure(handle, baudRate, dataBits, parityIndex, stopBits) {
      const line = lines.get(handle);
      if (!line || line.hungUp) return -kGone;
      const settings = { baudRate, dataBits, stopBits, parity: kParity[parityIndex] || 'none' };
      const now = line.settings;
      if (now.baudRate === settings.baudRate && now.dataBits === settings.dataBits &&
          now.stopBits === settings.stopBits && now.parity === settings.parity) {
        return 0;
      }
      await closePort(line);
      line.settings = settings;
      try {
        await openPort(line);
      } catch (error) {
        line.hungUp = true;
        return -reasonFor(error);
      }
      return 0;
    },

    async close(handle) {
      const line = lines.get(handle);
      if (!line) return;
      lines.delete(handle);
      wake(line);
      await closePort(line);
    },

    take(handle, pointer, capacity) {
      const line = lines.get(handle);
      if (!line) return -1;
      if (line.size === 0) return line.hungUp ? -1 : 0;
      let taken = 0;
      while (taken < capacity && line.chunks.length > 0) {
        const chunk = line.chunks[0];
        const n = Math.min(chunk.length, capacity - taken);
        HEAPU8.set(n === chunk.length ? chunk : chunk.subarray(0, n), pointer + taken);
        taken += n;
        if (n === chunk.length) line.chunks.shift();
        else line.chunks[0] = chunk.subarray(n);
      }
      line.size -= taken;
      return taken;
    },

    // Resolves once `wanted` bytes (at least one) are buffered, the line hangs up or `ms`
    // milliseconds pass (ms < 0: no limit).
    waitForBytes(handle, ms, wanted) {
      const line = lines.get(handle);
      if (!line || line.hungUp) return Promise.resolve();
      line.wanted = Math.max(1, wanted);
      if (line.size >= line.wanted) return Promise.resolve();
      return new Promise((resolve) => {
        line.waiter = () => {
          lastWaitEnd = performance.now();
          resolve();
        };
        if (ms >= 0) line.timer = setTimeout(() => { line.timer = null; wake(line); }, ms);
      });
    },

    async write(handle, pointer, count, limitMs) {
      const line = lines.get(handle);
      if (!line || line.hungUp || !line.writer) return -1;
      const bytes = HEAPU8.slice(pointer, pointer + count);
      const written = line.writer.write(bytes).then(() => count, () => -1);
      if (!(limitMs >= 0)) return written;
      let timer = null;
      const late = new Promise((resolve) => { timer = setTimeout(() => resolve(0), limitMs); });
      const result = await Promise.race([written, late]);
      clearTimeout(timer);
      return result;
    },

    purge(handle) {
      const line = lines.get(handle);
      if (!line) return;
      line.chunks = [];
      line.size = 0;
    },
  };
})();
