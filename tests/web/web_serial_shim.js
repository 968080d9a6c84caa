// A stand-in for navigator.serial inside the page, for tests and the benchmark: requestPort()
// gives one port whose bytes travel over a WebSocket to a Node process (browser.js) that holds
// the serial device. A browser grants a real port only through its chooser, which no script
// can click. Evaluated in the page as it is, it hands itself to window.tarnvik.setSerial; under
// Node (require) it exports bridgedSerial(address, WebSocket) for the benchmark.
(function () {
  'use strict';

  function domError(name, message) {
    const error = new Error(message);
    error.name = name;
    return error;
  }

  function bridgedSerial(address, WebSocket) {
    // The turn-arounds on this side, for the benchmark: from the last bytes received to the next
    // bytes written, in ms.
    const turns = [];
    let lastReceived = 0;

    class BridgedPort {
      constructor() {
        this.readable = null;
        this.writable = null;
        this.socket = null;
      }

      getInfo() { return {}; }

      open(options) {
        if (this.socket) return Promise.reject(domError('InvalidStateError', 'The port is already open.'));
        const socket = new WebSocket(address);
        socket.binaryType = 'arraybuffer';
        this.socket = socket;
        const replies = [];  // resolvers of the text replies, in order
        let controller = null;
        this.readable = new ReadableStream({ start: (c) => { controller = c; } });
        const lost = () => {
          this.readable = null;
          this.writable = null;
          try { controller.error(domError('NetworkError', 'The device has been lost.')); } catch (e) { /* closed */ }
        };
        socket.onmessage = (event) => {
          if (typeof event.data !== 'string') {
            lastReceived = performance.now();
            controller.enqueue(new Uint8Array(event.data));
            return;
          }
          const reply = JSON.parse(event.data);
          if (reply.op === 'lost') { lost(); return; }
          const resolve = replies.shift();
          if (resolve) resolve(reply);
        };
        const ask = (message) => new Promise((resolve) => {
          replies.push(resolve);
          if (message instanceof Uint8Array) socket.send(message);
          else socket.send(JSON.stringify(message));
        });
        this.ask = ask;
        this.writable = new WritableStream({
          write: async (chunk) => {
            if (lastReceived) turns.push(performance.now() - lastReceived);
            lastReceived = 0;
            const reply = await ask(chunk);
            if (reply.op !== 'written') throw domError('NetworkError', reply.message || 'write failed');
          },
        });
        return new Promise((resolve, reject) => {
          socket.onopen = async () => {
            const reply = await ask({ op: 'open', options });
            if (reply.op === 'opened') return resolve();
            this.socket = null;
            socket.close();
            reject(domError(reply.name || 'NetworkError', reply.message || 'open failed'));
          };
          socket.onerror = () => reject(domError('NetworkError', 'no bridge'));
          socket.onclose = () => { if (this.socket === socket) lost(); };
        });
      }

      async close() {
        const socket = this.socket;
        this.socket = null;
        this.readable = null;
        this.writable = null;
        if (!socket) return;
        await this.ask({ op: 'close' });
        socket.close();
      }
    }

    const port = new BridgedPort();
    return {
      requestPort: async () => port,
      getPorts: async () => [port],
      addEventListener() {},
      takeTurnArounds: () => turns.splice(0),
    };
  }

  if (typeof module === 'object' && module.exports) module.exports = { bridgedSerial };
  else window.tarnvik.setSerial(window.webSerialStandIn = bridgedSerial(`ws://${location.host}/bridge`, window.WebSocket));
})();
