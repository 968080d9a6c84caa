// The Node stand-in for a Web Serial port on the virtual phone's device: the line it sets up
// (the phone hears only bytes sent at its speed), the options it refuses, and the hold that keeps
// a second open out.
'use strict';
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const { describe, it, before, after } = require('node:test');
const { NodeSerialPort } = require('./node_serial_port.js');
const { startPhone } = require('./support.js');

// The device's line settings as stty reads them back, one word each.
function lineSettings(device) {
  const text = execFileSync('stty', ['-F', device, '-a'], { encoding: 'utf8' });
  const speed = /speed (\d+) baud/.exec(text);
  return { speed: speed && Number(speed[1]), words: new Set(text.split(/[\s;]+/)) };
}

describe('the Node serial port', () => {
  let phone;
  before(async () => { phone = await startPhone(); });
  after(() => phone.stop());

  // A pseudo-terminal keeps 8 data bits and no parity, whatever it is asked.
  const settingCases = [
    { options: { baudRate: 115200 }, speed: 115200, words: ['cs8', '-cstopb', '-parenb', '-crtscts'] },
    {
      options: { baudRate: 57600, dataBits: 7, stopBits: 2, parity: 'even' },
      speed: 57600,
      words: ['cs8', 'cstopb', '-parenb', '-crtscts'],
    },
    {
      options: { baudRate: 460800, parity: 'odd', flowControl: 'hardware' },
      speed: 460800,
      words: ['cs8', '-cstopb', '-parenb', 'crtscts'],
    },
  ];
  for (const { options, speed, words } of settingCases) {
    it(`sets up a raw line for ${JSON.stringify(options)}`, async () => {
      const port = new NodeSerialPort(phone.device);
      await port.open(options);
      try {
        const line = lineSettings(phone.device);
        assert.equal(line.speed, speed);
        // Raw: no echo, no line editing, no translation of the binary frames.
        for (const word of [...words, '-echo', '-icanon', '-isig', '-opost', '-icrnl', 'clocal', 'cread']) {
          assert.ok(line.words.has(word), `${word} missing in ${[...line.words].join(' ')}`);
        }
      } finally {
        await port.close();
      }
    });
  }

  const refusedCases = [
    { baudRate: 0 },
    { baudRate: 9600, dataBits: 6 },
    { baudRate: 9600, stopBits: 1.5 },
    { baudRate: 9600, parity: 'mark' },
    { baudRate: 9600, flowControl: 'software' },
  ];
  for (const options of refusedCases) {
    it(`refuses ${JSON.stringify(options)} and stays closed`, async () => {
      const port = new NodeSerialPort(phone.device);
      await assert.rejects(port.open(options), TypeError);
      assert.equal(port.readable, null);
      // Nothing is left holding the device.
      await port.open({ baudRate: 9600 });
      await port.close();
    });
  }

  it('keeps a second open out until the first one closes', async () => {
    const first = new NodeSerialPort(phone.device);
    const second = new NodeSerialPort(phone.device);
    await first.open({ baudRate: 115200 });
    try {
      await assert.rejects(second.open({ baudRate: 115200 }), { name: 'NetworkError' });
      await assert.rejects(first.open({ baudRate: 115200 }), { name: 'InvalidStateError' });
    } finally {
      await first.close();
    }
    await second.open({ baudRate: 115200 });
    await second.close();
  });

  it('says a device that is not there cannot be opened', async () => {
    await assert.rejects(new NodeSerialPort('/dev/tarnvik-no-such-port').open({ baudRate: 9600 }),
      { name: 'NetworkError' });
  });
});
