// The web build's cost in the browser: Debian's chromium, headless, on its software WebGL
// (SwiftShader), the page served from 127.0.0.1. For the park on arrival at 1280 x 720 and at
// 720 x 1280, at the quality steps Low and High (set in the main menu's settings by touch),
// the page plays a second to warm up, then SECONDS of real time, and reports the frames shown
// per frame simulated (a frame is never shown twice: above 1 fails the run), the frames
// simulated a second, and per frame shown the draw calls and the milliseconds drawing took.
// First, the page's first load: the bytes over the wire and the time to the first frame, on
// loopback and over a link as slow as a phone's.
//
//   node bench/web_bench.cjs [SECONDS] [--root build-web]
"use strict";
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const puppeteer = require("puppeteer-core");
const { kBrowserArgs, Fingers, Game, sleep } = require("../web/test/browser.cjs");

const argValue = (flag, fallback) => {
  const i = process.argv.indexOf(flag);
  return i >= 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
};
const seconds = Number(process.argv[2] && !process.argv[2].startsWith("--") ? process.argv[2] : 10);
const root = path.resolve(argValue("--root", "build-web"));

async function measure(browser, origin, width, height, step) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: width > height });
  const game = new Game(page, new Fingers(await page.createCDPSession()), path.join(root, "pictures"), 60000);
  await page.goto(`${origin}/?fresh`);
  await game.untilScene("MainMenu");
  await game.tap("SettingsButton");
  const button = step === "high" ? "QualityUpButton" : "QualityDownButton";
  await game.tap(button);
  await game.tap(button);
  await game.tap("CloseSettingsButton");
  await game.tap("PlayButton");
  await game.untilScene("CharcterSelection");
  await game.tap("SelectButton");
  await game.untilScene("ModeSelection");
  await game.tap("StartPointButton3");
  await game.tap("NextButton");
  await game.untilScene("Level1");
  await game.until("the walker", (t) => /^player: walking$/m.test(t));
  await sleep(1000);
  const stats = () => page.evaluate(() => window.waterpark.stats());
  const a = await stats();
  const started = Date.now();
  await sleep(seconds * 1000);
  const b = await stats();
  const wall = (Date.now() - started) / 1000;
  await page.close();
  const simulated = b.simulated - a.simulated, shown = b.shown - a.shown;
  return {
    size: `${width}x${height}`, step, quality: b.quality, simulated, shown,
    perSimulated: simulated ? shown / simulated : 0,
    simulatedPerSecond: simulated / wall,
    drawCalls: shown ? (b.drawCalls - a.drawCalls) / shown : 0,
    drawMs: shown ? (b.drawMs - a.drawMs) / shown : 0,
  };
}

// The page's first load as a phone would see it over a link of `mbits` and `latencyMs`: the
// bytes that came over the wire (packed) and the times to the program loaded and to the
// first frame drawn.
async function firstLoad(browser, origin, mbits, latencyMs) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720, isMobile: true, hasTouch: true, isLandscape: true });
  const cdp = await page.createCDPSession();
  await cdp.send("Network.enable");
  await cdp.send("Network.setCacheDisabled", { cacheDisabled: true });
  if (mbits > 0)
    await cdp.send("Network.emulateNetworkConditions", {
      offline: false, latency: latencyMs, downloadThroughput: (mbits * 1e6) / 8, uploadThroughput: (mbits * 1e6) / 8 / 4,
    });
  let bytes = 0;
  cdp.on("Network.loadingFinished", (e) => { bytes += e.encodedDataLength; });
  await page.goto(`${origin}/?fresh`);
  await page.waitForFunction(() => window.waterpark && window.waterpark.timings.firstFrame > 0, { timeout: 120000 });
  const t = await page.evaluate(() => window.waterpark.timings);
  await page.close();
  return { bytes, loaded: t.loaded, firstFrame: t.firstFrame };
}

async function main() {
  if (!fs.existsSync(path.join(root, "index.html"))) throw new Error(`no page in ${root}: bash scripts/web.sh --build`);
  const { startServer } = await import(path.join(__dirname, "..", "web", "serve.mjs"));
  const server = await startServer({ root, port: 0, host: "127.0.0.1", quiet: true });
  const origin = `http://127.0.0.1:${server.address().port}`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "waterpark-bench-"));
  const browser = await puppeteer.launch({
    executablePath: argValue("--chromium", "/usr/bin/chromium"), headless: true, userDataDir: profile,
    args: [...kBrowserArgs, ...(process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : [])],
  });
  let status = 0;
  try {
    for (const [mbits, latency, name] of [[0, 0, "loopback"], [10, 40, "a 10 Mbit/s link with 40 ms latency"]]) {
      const l = await firstLoad(browser, origin, mbits, latency);
      console.log(`web first load over ${name}: ${l.bytes} bytes over the wire, the program loaded at ` +
                  `${l.loaded.toFixed(0)} ms, the first frame at ${l.firstFrame.toFixed(0)} ms`);
    }
    for (const [width, height] of [[1280, 720], [720, 1280]])
      for (const step of ["low", "high"]) {
        const r = await measure(browser, origin, width, height, step);
        console.log(`web ${r.size} ${r.step} (quality ${r.quality}): ${r.simulated} frames simulated ` +
                    `(${r.simulatedPerSecond.toFixed(1)} a second), ${r.shown} shown ` +
                    `(${r.perSimulated.toFixed(3)} per simulated frame); a frame shown: ` +
                    `${r.drawCalls.toFixed(1)} draw calls, ${r.drawMs.toFixed(2)} ms to draw`);
        if (r.perSimulated > 1.0001) {
          console.error(`web_bench: ${r.size} ${r.step} shows ${r.perSimulated} frames per frame simulated: a frame was drawn more than once`);
          status = 1;
        }
      }
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  process.exit(status);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
