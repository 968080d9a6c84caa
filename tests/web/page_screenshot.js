// Saves a picture of the page after a capture of the virtual phone (4096 colours), taken in
// headless Chromium through the Web Serial stand-in: node page_screenshot.js OUTPUT.png [WIDTH]
// (the window's width in pixels, 1000 unless given; 390 shows a phone's screen)
'use strict';
const fs = require('node:fs');
const { startServer, startChromium, openPage } = require('./browser.js');
const { startPhone } = require('./support.js');

(async () => {
  const output = process.argv[2];
  if (!output) throw new Error('usage: node page_screenshot.js OUTPUT.png [WIDTH]');
  const width = Number(process.argv[3] || 1000);
  const phone = await startPhone(['--depth', '4096']);
  const chromium = await startChromium();
  const server = await startServer(() => phone.device);
  try {
    const page = await openPage(chromium, server.origin);
    await page.client.Emulation.setDeviceMetricsOverride({ width, height: width < 600 ? 1100 : 640, deviceScaleFactor: 1, mobile: false });
    const result = await page.evaluate(`tarnvik.capture({ colors: 'auto' }).then((r) => r.outcome)`);
    if (result !== 'complete') throw new Error(`the capture ended ${result}`);
    // The picture is drawn in the next animation frame; the footer says the port was picked.
    await page.evaluate('new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)))');
    const { data } = await page.client.Page.captureScreenshot({ format: 'png' });
    fs.writeFileSync(output, Buffer.from(data, 'base64'));
    await page.close();
  } finally {
    await server.close();
    await chromium.stop();
    await phone.stop();
  }
})().catch((error) => {
  console.error(error.message);
  process.exit(1);
});
