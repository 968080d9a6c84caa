// The page in headless Chromium, its serial port a stand-in bridged to the virtual phone:
// a capture that lands pixel-exact on the canvas, and a live run of a few frames.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { describe, it, before, after } = require('node:test');
const { startServer, startChromium, openPage } = require('./browser.js');
const { startPhone, nativeCapture, nativeDoctor, firstDifference } = require('./support.js');
const { NodeSerialPort } = require('./node_serial_port.js');

// The canvas read back at its zoom (the phones' display is 101 pixels wide), one sample from
// the middle of each enlarged pixel.
const kCanvasPicture = `(() => {
  const canvas = document.getElementById('screen');
  const zoom = canvas.width / 101;
  const width = canvas.width / zoom, height = canvas.height / zoom;
  const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  const rgba = [];
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x) {
      const at = ((y * zoom + (zoom >> 1)) * canvas.width + x * zoom + (zoom >> 1)) * 4;
      rgba.push(data[at], data[at + 1], data[at + 2], data[at + 3]);
    }
  return { width, height, rgba };
})()`;

describe('the page in headless Chromium', () => {
  let chromium;
  let server;
  let phone = null;
  let work;
  before(async () => {
    work = fs.mkdtempSync(path.join(os.tmpdir(), 'tarnvik-page-'));
    chromium = await startChromium();
    server = await startServer(() => phone.device);
  });
  after(async () => {
    if (server) await server.close();
    if (chromium) await chromium.stop();
    fs.rmSync(work, { recursive: true, force: true });
  });

  async function onPhone(args, body, pageOptions = {}) {
    phone = await startPhone(args);
    const page = await openPage(chromium, server.origin, pageOptions);
    try {
      await body(page);
      assert.deepEqual(page.problems, []);
    } finally {
      await page.close();
      await phone.stop();
    }
  }

  it('takes a screenshot that shows on the canvas pixel for pixel', () =>
    onPhone(['--depth', '4096'], async (page) => {
      const native = nativeCapture(phone.device, '4096', path.join(work, 'native.bmp'));
      const result = await page.evaluate(`tarnvik.capture({ colors: 'auto' }).then((r) =>
        ({ outcome: r.outcome, reason: r.reason, width: r.width, height: r.height, log: r.log }))`);
      assert.equal(result.outcome, 'complete', result.reason);
      assert.equal(result.width, 101);
      assert.ok(result.log.includes('display typ: 4096 colors.'), result.log.join('\n'));
      const shown = await page.evaluate(kCanvasPicture);
      assert.equal(firstDifference({ ...shown, rgba: Uint8Array.from(shown.rgba) }, native), null);
      assert.equal(await page.evaluate(`document.getElementById('save').disabled`), false);
    }));

  // The BFB speed chooser: the capture asks for the speed chosen (a phone of 115200 only goes on
  // at 115200 and the log says so), and a page opened later shows the choice again.
  it('asks for the BFB speed chosen, and remembers it', () =>
    onPhone(['--depth', 'bw', '--max-speed', '115200'], async (page) => {
      const choose = (speed) => `(() => { const s = document.getElementById('high-speed');
        s.value = '${speed}'; s.dispatchEvent(new Event('change')); return s.value; })()`;
      assert.equal(await page.evaluate(`document.getElementById('high-speed').value`), '115200');
      assert.equal(await page.evaluate(choose(460800)), '460800');
      try {
        const result = await page.evaluate(`tarnvik.capture({ colors: 'auto' }).then((r) =>
          ({ outcome: r.outcome, reason: r.reason, log: r.log }))`);
        assert.equal(result.outcome, 'complete', result.reason);
        assert.ok(result.log.includes('the phone did not take 460800 baud; going on at 115200'),
          result.log.join('\n'));
        const again = await openPage(chromium, server.origin);
        try {
          assert.equal(await again.evaluate(`document.getElementById('high-speed').value`), '460800');
        } finally {
          await again.close();
        }
      } finally {
        await page.evaluate(choose(115200));  // the pages of the other tests start at 115200
      }
    }));

  // Zoom "fit": the largest whole zoom up to 4x that the page's width holds, and no sideways
  // scrolling, on a phone's screen as on a desktop's.
  it('fits the picture to the screen at a whole zoom', () =>
    onPhone(['--depth', 'bw'], async (page) => {
      assert.equal(await page.evaluate(`document.getElementById('zoom').value`), 'fit');
      const result = await page.evaluate(`tarnvik.capture().then((r) => r.outcome)`);
      assert.equal(result, 'complete');
      for (const [width, zoom] of [[390, 3], [1000, 4]]) {
        await page.client.Emulation.setDeviceMetricsOverride({ width, height: 800, deviceScaleFactor: 1, mobile: false });
        const drawn = await page.evaluate(`new Promise((resolve) => {
          let frames = 0;
          const check = () => {
            if (document.getElementById('screen').width === ${101 * zoom}) resolve(true);
            else if (++frames > 300) resolve(false);
            else requestAnimationFrame(check);
          };
          check();
        })`);
        assert.ok(drawn, `at ${width} px the canvas is ${await page.evaluate(`document.getElementById('screen').width`)} wide`);
        const overflow = await page.evaluate(`document.documentElement.scrollWidth - document.documentElement.clientWidth`);
        assert.equal(overflow, 0, `at ${width} px the page scrolls sideways`);
      }
    }));

  // On a phone's screen, 390 px wide, loaded there (a phone's browser, which widens the page to
  // whatever sticks out) or narrowed to it: the picture at every zoom, the buttons and the
  // keypad fit, and the page never scrolls sideways. A zoom wider than the page scrolls the
  // picture in its box.
  for (const mobile of [true, false]) {
    it(`fits a phone's width at every zoom${mobile ? ' in a phone\'s browser' : ''}`, () =>
      onPhone(['--depth', 'bw'], async (page) => {
        const outside = () => page.evaluate(`new Promise((resolve) => requestAnimationFrame(() => {
          const width = document.documentElement.clientWidth;
          const out = [];
          for (const e of document.querySelectorAll('button, select, .screen-box, #keypad, #log, #status')) {
            const box = e.getBoundingClientRect();
            if (box.left < 0 || box.right > width) out.push(\`\${e.id || e.className || e.textContent} at \${box.left}-\${box.right}\`);
          }
          resolve({ scrollWidth: document.documentElement.scrollWidth, width, out });
        }))`);
        const expectFits = async (when) => {
          const seen = await outside();
          assert.ok(seen.scrollWidth <= 390, `${when}: the page is ${seen.scrollWidth} px wide`);
          assert.deepEqual(seen.out, [], `${when}: sticks out of the ${seen.width} px`);
        };
        await expectFits('loaded');
        assert.equal(await page.evaluate(`tarnvik.capture().then((r) => r.outcome)`), 'complete');
        for (const zoom of ['fit', '1', '2', '3', '4', '6', '8']) {
          await page.evaluate(`(() => {
            const zoom = document.getElementById('zoom');
            zoom.value = '${zoom}';
            zoom.dispatchEvent(new Event('change'));
          })()`);
          await expectFits(`zoom ${zoom}`);
        }
      }, { metrics: { width: 390, height: 844, deviceScaleFactor: 1, mobile } }));
  }

  // The keypad under the picture and tarnvik.keys: the phone presses the keys, then a fresh
  // screenshot shows the screen they lead to, the one the command line then captures too.
  it('drives the phone with its keys and shows the screen they lead to', () =>
    onPhone(['--depth', 'bw', '--keypad'], async (page) => {
      const before = await page.evaluate(`tarnvik.capture().then((r) => r.outcome)`);
      assert.equal(before, 'complete');
      const idle = await page.evaluate(kCanvasPicture);
      const pressed = await page.evaluate(`tarnvik.keys('M', { hold: 1, pause: 1 })
        .then((r) => ({ outcome: r.outcome, reason: r.reason, log: r.log }))`);
      assert.equal(pressed.outcome, 'complete', pressed.reason);
      const menu = await page.evaluate(kCanvasPicture);
      assert.notDeepEqual(menu.rgba, idle.rgba, 'the screen did not change');
      const native = nativeCapture(phone.device, 'bw', path.join(work, 'menu.bmp'));
      assert.equal(firstDifference({ ...menu, rgba: Uint8Array.from(menu.rgba) }, native), null);

      // A click on the keypad: "down", then the screenshot after it.
      await page.evaluate(`document.getElementById('status').textContent = '';
        document.querySelector('#keypad button[data-key="V"]').click()`);
      const shown = await page.evaluate(`new Promise((resolve) => {
        let frames = 0;
        const check = () => {
          const status = document.getElementById('status').textContent;
          if (status === 'Screenshot taken.' && !document.getElementById('capture').disabled) resolve(true);
          else if (++frames > 1200) resolve(false);
          else requestAnimationFrame(check);
        };
        check();
      })`);
      assert.ok(shown, await page.evaluate(`document.getElementById('log').textContent`));
      const down = await page.evaluate(kCanvasPicture);
      const nativeDown = nativeCapture(phone.device, 'bw', path.join(work, 'down.bmp'));
      assert.equal(firstDifference({ ...down, rgba: Uint8Array.from(down.rgba) }, nativeDown), null);
    }));

  it('says so when the phone takes no key presses, and sends nothing for keys outside the set', () =>
    onPhone(['--depth', 'bw', '--keypad', '--no-ckpd'], async (page) => {
      const refused = await page.evaluate(`tarnvik.keys('1').then((r) => ({ outcome: r.outcome, reason: r.reason }))`);
      assert.equal(refused.outcome, 'failed');
      assert.equal(refused.reason, 'the phone does not take key presses (AT+CKPD answered ERROR)');
      assert.match(await page.evaluate(`document.getElementById('status').textContent`), /^Keys not pressed: /);
      const bad = await page.evaluate(`tarnvik.keys('1!').then((r) => ({ outcome: r.outcome, reason: r.reason }))`);
      assert.equal(bad.outcome, 'failed');
      assert.match(bad.reason, /!/);
    }));

  // "Map the menus": a status line a screen found; stopped at the third, the atlas of what was
  // found is offered as a ZIP download and as its page, which shows every screen's picture,
  // styled and searchable under the page's own security policy.
  it('maps the menus and offers the atlas of what it found', () =>
    onPhone(['--depth', 'bw', '--feature-phone'], async (page) => {
      const result = await page.evaluate(`new Promise((resolve, reject) => {
        const status = document.getElementById('status');
        const lines = [];
        const watch = new MutationObserver(() => {
          lines.push(status.textContent);
          if (status.textContent.startsWith('3 screens, ')) document.getElementById('cancel').click();
        });
        watch.observe(status, { childList: true, characterData: true, subtree: true });
        tarnvik.mapMenus().then((r) => {
          watch.disconnect();
          resolve({ outcome: r.outcome, reason: r.reason, zip: Array.from(r.zip), page: r.page, lines,
            status: status.textContent, shown: !document.getElementById('atlas').hidden,
            href: document.getElementById('atlas-page').href });
        }, reject);
      })`);
      assert.equal(result.outcome, 'cancelled', result.reason);
      assert.ok(result.lines.some((l) => /^1 screens, depth 0, \d+ moves to try, \d+ s$/.test(l)),
        result.lines.join('\n'));
      assert.equal(result.status, 'Map of the menus stopped; the atlas has what was found.');
      assert.ok(result.shown);
      const zip = Buffer.from(result.zip);
      assert.equal(zip.readUInt32LE(0), 0x04034b50);
      for (const name of ['atlas/s0.png', 'atlas/s2.png', 'atlas/atlas.json', 'atlas/index.html',
        'atlas/atlas.dot', 'atlas/tour.txt'])
        assert.ok(zip.includes(Buffer.from(name)), name);
      for (const id of ['s0', 's1', 's2']) assert.ok(result.page.includes(`<li class="screen" id="${id}"`), id);
      // The atlas as "Show the atlas" opens it: every picture shown, the style applied, and the
      // search by path at work.
      const shown = await page.evaluate(`new Promise((resolve) => {
        const frame = document.createElement('iframe');
        frame.src = ${JSON.stringify(result.href)};
        frame.onload = () => {
          const atlas = frame.contentDocument;
          const images = Array.from(atlas.images);
          const search = atlas.getElementById('search');
          search.value = 'zzz';
          search.dispatchEvent(new Event('input'));
          resolve({ count: images.length, whole: images.every((i) => i.complete && i.naturalWidth === 101),
            width: getComputedStyle(images[0]).width,
            hidden: Array.from(atlas.querySelectorAll('li.screen')).every((li) => li.classList.contains('hidden')) });
        };
        document.body.append(frame);
      })`);
      assert.ok(shown.count >= 3, `${shown.count} pictures`);
      assert.ok(shown.whole);
      assert.equal(shown.width, '303px', 'the style of the atlas was not applied');
      assert.ok(shown.hidden, 'the search did not run');
      assert.equal(await page.evaluate(`document.getElementById('capture').disabled`), false);
    }));

  it('mirrors the display live for a few frames', () =>
    onPhone(['--depth', 'bw', '--animate'], async (page) => {
      const result = await page.evaluate(`tarnvik.live({ frames: 3 }).then((r) => ({ outcome: r.outcome, reason: r.reason }))`);
      assert.equal(result.outcome, 'stopped', result.reason);
      assert.match(await page.evaluate(`document.getElementById('status').textContent`), /^Live view stopped after 3 frame/);
      // Live is over: the buttons are back for the next capture.
      assert.equal(await page.evaluate(`document.getElementById('capture').disabled`), false);
    }));

  // Each frame is painted over the one before: stopped half-way through frame 3, the picture is
  // the top of frame 3 over the bottom of frame 2, which the phone never showed. Once stopped,
  // the canvas (what Save PNG and Copy take) and what live() resolves to are frame 2, the last
  // whole frame, as the command line captures it second on a phone started alike.
  it('leaves the last whole frame after a live view stopped half-way through a frame', async () => {
    // 2 ms a request: a frame takes about a second, so the stop is seen half-way through frame
    // 3 on a loaded machine too (replies read as they come make an unpaced frame a few tens of
    // milliseconds, shorter than the page's turns under load).
    const args = ['--depth', '4096', '--animate', '--frame-ms', '2'];
    const alike = await startPhone(args);
    let frame2;
    try {
      nativeCapture(alike.device, '4096', path.join(work, 'frame1.bmp'));
      frame2 = nativeCapture(alike.device, '4096', path.join(work, 'frame2.bmp'));
    } finally {
      await alike.stop();
    }
    await onPhone(args, async (page) => {
      // The bar shows the download's position; once frame 2 is whole it starts again at the
      // top for frame 3, and half-way down the live view is stopped.
      const ended = await page.evaluate(`new Promise((resolve, reject) => {
        const running = tarnvik.live({ colors: '4096' });
        let frame3Begun = false;
        const watch = () => {
          const status = document.getElementById('status').textContent;
          const progress = document.getElementById('progress');
          if (/^Live: [3-9]/.test(status)) return reject(new Error('frame 3 ended before the stop'));
          if (/^Live: 2 frame/.test(status)) {
            if (progress.value < progress.max / 3) frame3Begun = true;
            else if (frame3Begun && progress.value > progress.max / 2) {
              const shownAtStop = ${kCanvasPicture};
              tarnvik.stop();
              running.then((r) => resolve({ outcome: r.outcome, reason: r.reason, width: r.width,
                height: r.height, rgba: Array.from(r.rgba || []), shownAtStop }), reject);
              return;
            }
          }
          requestAnimationFrame(watch);
        };
        watch();
      })`);
      assert.equal(ended.outcome, 'stopped', ended.reason);
      const asPicture = (p) => ({ ...p, rgba: Uint8Array.from(p.rgba) });
      // What the test stands on: frame 3 had changed the picture by the stop.
      assert.notEqual(firstDifference(asPicture(ended.shownAtStop), frame2), null, 'frame 3 is no different from frame 2');
      assert.equal(firstDifference(asPicture(ended), frame2), null, 'what live() resolved to');
      assert.equal(firstDifference(asPicture(await page.evaluate(kCanvasPicture)), frame2), null, 'the canvas');
      assert.equal(await page.evaluate(`document.getElementById('save').disabled`), false);
    });
  });

  // "Diagnose": the phone's steps of the command line's doctor (from "open" on: the browser has
  // no device file to examine) with the same words, listed as each is found, then the result;
  // the phone is left in AT mode, ready for a capture.
  const diagnosisCases = [
    { name: 'a healthy phone', args: ['--depth', '4096'], outcome: 'complete' },
    { name: 'a phone without the patch', args: ['--depth', 'bw', '--unpatched'], outcome: 'failed' },
  ];
  for (const { name, args, outcome } of diagnosisCases) {
    it(`diagnoses the connection as the command line does: ${name}`, () =>
      onPhone(args, async (page) => {
        const printed = nativeDoctor(phone.device);
        const phoneSteps = printed.slice(printed.findIndex((line) => line.startsWith('open: ')));
        assert.ok(phoneSteps.length > 2, printed.join('\n'));
        await page.evaluate(`tarnvik.ready`);
        const listed = await page.evaluate(`new Promise((resolve) => {
          const list = document.getElementById('diagnosis');
          new MutationObserver(() => {
            if (list.querySelector('li.closing')) resolve([...list.children].map((item) => item.textContent));
          }).observe(list, { childList: true });
          document.getElementById('diagnose').click();
        })`);
        assert.deepEqual(listed, phoneSteps);
        assert.match(await page.evaluate(`document.getElementById('status').textContent`),
          outcome === 'complete' ? /^Diagnosis: a capture should work\.$/ : /^Diagnosis: memory reads: closed/);
        // "Save a report" offers the report of the run: the steps listed and the wire trace.
        assert.equal(await page.evaluate(`document.getElementById('save-report').disabled`), false);
        const report = await page.evaluate(`tarnvik.report()`);
        assert.match(report, /^Tarnvik diagnosis report\nThis file holds: /);
        for (const line of phoneSteps) assert.ok(report.includes(`\n  ${line}\n`), line);
        assert.match(report, /\n\d+\.\d{6} TX 115200 41540D\n/);
        // Back in AT mode: a capture follows at once.
        const after = await page.evaluate(`tarnvik.capture().then((r) => r.outcome)`);
        assert.equal(after, outcome === 'complete' ? 'complete' : 'failed');
      }));
  }

  // What the page says when there is no picture to be had, in the notice above the settings.
  const kNotice = `document.getElementById('notice').hidden ? '' : document.getElementById('notice').textContent`;
  const messageCases = [
    {
      name: 'a browser without Web Serial',
      pageOptions: { beforeLoad: 'delete Navigator.prototype.serial;', shim: false },
      run: `tarnvik.capture().then(() => 'resolved', (e) => e.message)`,
      notice: /^This browser has no Web Serial\. Use Chrome, Edge or Opera/,
    },
    {
      name: 'no port picked in the chooser',
      pageOptions: { shim: false },
      run: `(tarnvik.setSerial({ requestPort: () => Promise.reject(Object.assign(new Error('No port selected by the user.'), { name: 'NotFoundError' })) }),
        tarnvik.capture().then(() => 'resolved', (e) => e.message))`,
      notice: /^No port picked\. Click Connect/,
    },
    {
      name: 'a port that another program holds',
      hold: true,
      run: `tarnvik.capture().then((r) => r.outcome)`,
      notice: /^The port is busy: another program or browser tab has it open/,
    },
    {
      name: 'the cable pulled during the download',
      args: ['--depth', '256', '--hang-up-after', '60'],
      run: `tarnvik.capture().then((r) => r.outcome)`,
      notice: /^The cable was pulled out/,
    },
  ];
  for (const { name, args = [], pageOptions, hold, run, notice } of messageCases) {
    it(`says what is wrong: ${name}`, () =>
      onPhone(args, async (page) => {
        let holder = null;
        if (hold) {
          holder = new NodeSerialPort(phone.device);
          await holder.open({ baudRate: 9600 });
        }
        try {
          const ended = await page.evaluate(run);
          assert.notEqual(ended, 'complete');
          assert.match(await page.evaluate(kNotice), notice);
        } finally {
          if (holder) await holder.close();
        }
      }, pageOptions));
  }
});
