// The bytes a full start of the page moves over the wire (every response's headers and body, as
// Chromium counts them, until the first frame is shown and the network is idle), gzip-coded as
// the server offers it and plain (the request asking for no coding), each in a fresh context
// with nothing cached. Reports only; it fails only when it cannot measure.
//
// usage: node transfer.js URL
'use strict';
const puppeteer = require('puppeteer-core');

const url = process.argv[2];

async function startBytes(browser, acceptEncoding) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    if (acceptEncoding) await cdp.send('Network.setExtraHTTPHeaders', { headers: { 'Accept-Encoding': acceptEncoding } });
    let bytes = 0, responses = 0;
    cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; ++responses; });
    await page.goto(url);
    await page.waitForFunction(() => window.diskmag && window.diskmag.shown && window.diskmag.shown.frames > 0, { timeout: 60000 });
    await page.waitForNetworkIdle({ idleTime: 1000, timeout: 60000 });
    return { bytes, responses };
  } finally {
    await context.close();
  }
}

(async () => {
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox', '--disable-gpu'] });
  try {
    const coded = await startBytes(browser, null);
    const plain = await startBytes(browser, 'identity');
    const kb = (n) => (n / 1000).toFixed(0) + ' kB';
    console.log(`transfer: a full start moves ${kb(coded.bytes)} gzip-coded (${coded.bytes} bytes, ${coded.responses} responses), ` +
      `${kb(plain.bytes)} plain (${plain.bytes} bytes); ratio ${(coded.bytes / plain.bytes).toFixed(2)}`);
  } finally {
    await browser.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
