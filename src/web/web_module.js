// The page's half of the web front end (web_front_end.cpp), inside the wasm module's loader
// (--pre-js): the view objects the core reports to, by id, and the browser's turn.
Module['views'] = new Map();

// Resolves in a new task of the event loop, after what is pending (clicks, serial bytes,
// drawing). Not setTimeout(0): browsers hold a timer back for 1 to 4 ms.
Module['nextTask'] = (function () {
  'use strict';
  if (typeof setImmediate === 'function') return () => new Promise((resolve) => setImmediate(resolve));
  const channel = new MessageChannel();
  const waiting = [];
  channel.port1.onmessage = () => { const resolve = waiting.shift(); if (resolve) resolve(); };
  return () => new Promise((resolve) => { waiting.push(resolve); channel.port2.postMessage(0); });
})();
