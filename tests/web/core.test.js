// The wasm core under Node against the virtual phone, through the Web Serial subset over a
// pseudo-terminal: the page's core and the command line's core must take the same picture.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { describe, it, before, after } = require('node:test');

const CoreSession = require('../../web/core-session.js');
const { NodeSerialPort } = require('./node_serial_port.js');
const { startPhone, loadCore, nativeCapture, firstDifference } = require('./support.js');

let core;
let work;
before(async () => {
  core = await loadCore();
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'tarnvik-web-'));
});
after(() => fs.rmSync(work, { recursive: true, force: true }));

async function withPhone(args, body) {
  const phone = await startPhone(args);
  try {
    return await body(phone);
  } finally {
    await phone.stop();
  }
}

function sessionOn(device) {
  const session = new CoreSession(core);
  session.grant('phone', new NodeSerialPort(device));
  return session;
}

describe('a capture through the wasm core', () => {
  for (const depth of ['bw', '256', '4096']) {
    it(`takes the native command line's picture in ${depth}`, () =>
      withPhone(['--depth', depth], async (phone) => {
        const native = nativeCapture(phone.device, depth, path.join(work, `${depth}.bmp`));
        // auto: the depth comes from the display type the phone reports.
        const result = await sessionOn(phone.device).capture({ port: 'phone', colors: 'auto' });
        assert.equal(result.outcome, 'complete', result.reason);
        assert.equal(firstDifference(result, native), null);
        assert.ok(result.log.includes('BFB mode closed'), result.log.join('\n'));
      }));
  }

  // A late reply (a busy phone, an adapter on a loaded machine) is waited for and taken: the
  // picture is the one the command line takes of the same display answered in time.
  for (const [depth, every, ms] of [['bw', '7', '300'], ['4096', '40', '160']]) {
    it(`takes the phone's picture in ${depth} when one reply in ${every} is ${ms} ms late`, async () => {
      const result = await withPhone(['--depth', depth, '--late', every, '--late-ms', ms], (phone) =>
        sessionOn(phone.device).capture({ port: 'phone', colors: 'auto' }));
      assert.equal(result.outcome, 'complete', result.reason);
      const native = await withPhone(['--depth', depth], async (phone) =>
        nativeCapture(phone.device, depth, path.join(work, `late-${depth}.bmp`)));
      assert.equal(firstDifference(result, native), null);
    });
  }

  // The page's BFB speed: the faster line when the phone takes it, else on at 115200 with the
  // line that says so; the picture is the command line's either way.
  for (const [args, fellBack] of [[[], false], [['--max-speed', '115200'], true]]) {
    it(`captures with highSpeed 460800 on a phone of ${fellBack ? '115200 only' : '460800'}`, () =>
      withPhone(['--depth', 'bw', ...args], async (phone) => {
        const native = nativeCapture(phone.device, 'bw', path.join(work, `fast-${fellBack}.bmp`));
        const session = sessionOn(phone.device);
        assert.deepEqual(session.highSpeeds, [115200, 230400, 460800]);
        const result = await session.capture({ port: 'phone', colors: 'auto', highSpeed: 460800 });
        assert.equal(result.outcome, 'complete', result.reason);
        assert.equal(firstDifference(result, native), null);
        assert.equal(result.log.includes('the phone did not take 460800 baud; going on at 115200'),
          fellBack, result.log.join('\n'));
      }));
  }

  it('says that a named depth the display does not have gives a wrong picture', () =>
    withPhone(['--depth', '4096'], async (phone) => {
      const result = await sessionOn(phone.device).capture({ port: 'phone', colors: 'bw' });
      const warning =
        'warning: the display has 4096 colours, not black and white: the picture will be wrong; ' +
        'choose auto or 4096';
      assert.ok(result.log.includes(warning), result.log.join('\n'));
    }));

  it('says the patch is missing on an unpatched phone, and leaves BFB mode', () =>
    withPhone(['--unpatched'], async (phone) => {
      const result = await sessionOn(phone.device).capture({ port: 'phone' });
      assert.equal(result.outcome, 'failed');
      assert.equal(result.reason, 'Open BFB Patch not installed. Please install this patch to continue.');
      assert.ok(result.log.includes('BFB mode closed'), result.log.join('\n'));
    }));

  it('ends with "connection lost" when the cable is pulled during the download', () =>
    withPhone(['--depth', '256', '--hang-up-after', '60'], async (phone) => {
      const result = await sessionOn(phone.device).capture({ port: 'phone' });
      assert.equal(result.outcome, 'failed');
      assert.match(result.reason, /^connection lost/);
      assert.ok(result.log.includes('connection lost'), result.log.join('\n'));
    }));

  it('cancels during the download, returns the phone to AT mode, and can capture again', () =>
    withPhone(['--depth', '4096', '--pace'], async (phone) => {
      const session = sessionOn(phone.device);
      session.onState = (what, value) => { if (what === 'progressPosition' && value >= 2000) session.cancel(); };
      const cancelled = await session.capture({ port: 'phone' });
      assert.equal(cancelled.outcome, 'cancelled');
      assert.ok(cancelled.log.includes('BFB mode closed'), cancelled.log.join('\n'));
      session.onState = () => {};
      // A phone left in BFB mode would not answer the AT line of the next capture's first try.
      const again = await session.capture({ port: 'phone', colors: 'bw' });
      assert.equal(again.outcome, 'complete', again.reason);
      assert.equal(again.log[0], 'Try #0');
      assert.equal(again.log[1], 'Mobile in BFB mode now.');
    }));

  it('says why a port cannot be opened', async () => {
    await withPhone([], async (phone) => {
      const holder = new NodeSerialPort(phone.device);
      await holder.open({ baudRate: 9600 });
      try {
        const busy = await sessionOn(phone.device).capture({ port: 'phone' });
        assert.equal(busy.outcome, 'failed');
        assert.equal(busy.reason, 'the port is busy: another program or browser tab has it open');
      } finally {
        await holder.close();
      }
    });
    const session = new CoreSession(core);
    const missing = await session.capture({ port: 'never-granted' });
    assert.equal(missing.outcome, 'failed');
    assert.equal(missing.reason, "no such port: click Connect and pick the phone's cable");
  });

  it('runs the live loop for a number of frames and stops', () =>
    withPhone(['--depth', 'bw', '--animate'], async (phone) => {
      const session = sessionOn(phone.device);
      const frames = [];
      session.onFrame = (frame) => { frames.push(frame); return true; };
      const result = await session.live({ port: 'phone', frames: 3 });
      assert.equal(result.outcome, 'stopped', result.reason);
      assert.equal(frames.filter((frame) => frame.complete).length, 3);
      assert.ok(result.log.includes('BFB mode closed'), result.log.join('\n'));
    }));

  it('stops the live loop within a frame when the page asks', () =>
    withPhone(['--depth', '4096', '--animate'], async (phone) => {
      const session = sessionOn(phone.device);
      let frames = 0;
      let stoppedAt = null;
      // Four frames at most, so that a stop that is not heard fails here rather than hangs.
      session.onFrame = () => { frames += 1; return frames < 4; };
      // Stop a quarter into the second frame: the loop ends after the block under way.
      session.onState = (what, value) => {
        if (frames === 1 && stoppedAt === null && what === 'progressPosition' && value >= 4000) {
          stoppedAt = value;
          session.stop();
        }
      };
      const result = await session.live({ port: 'phone' });
      assert.equal(result.outcome, 'stopped', result.reason);
      assert.notEqual(stoppedAt, null);
      assert.ok(frames <= 2, `${frames} frames`);
      assert.ok(result.log.includes('BFB mode closed'), result.log.join('\n'));
    }));
});
