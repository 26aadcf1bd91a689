// The web build played in a real browser: Debian's chromium, headless, with its software WebGL,
// driven through the DevTools protocol (puppeteer-core, which downloads no browser), on a page
// served from 127.0.0.1. The fingers are the browser's own touch input, several at once; what
// the game did is read from the page's read-only hook, the same text `show` prints.
//
//   node web/test/page_test.cjs [--root build-web] [--pictures build-web/pictures]
"use strict";
const assert = require("node:assert/strict");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const puppeteer = require("puppeteer-core");
const { kBrowserArgs, Fingers, Game, sleep } = require("./browser.cjs");

const argValue = (flag, fallback) => {
  const i = process.argv.indexOf(flag);
  return i >= 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
};
const root = path.resolve(argValue("--root", "build-web"));
const pictures = path.resolve(argValue("--pictures", path.join(root, "pictures")));
const chromium = argValue("--chromium", "/usr/bin/chromium");
const kWait = Number(argValue("--wait-scale", "1")) * 30000;

// A small PNG of one colour, for the promotion's icons.
function png(width, height, rgba) {
  const zlib = require("node:zlib");
  const table = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (buf) => {
    let c = 0xffffffff;
    for (const b of buf) c = table[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, data) => {
    const out = Buffer.alloc(12 + data.length);
    out.writeUInt32BE(data.length, 0);
    out.write(type, 4, "ascii");
    data.copy(out, 8);
    out.writeUInt32BE(crc(out.subarray(4, 8 + data.length)), 8 + data.length);
    return out;
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 6, 0, 0, 0], 8);
  const rows = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x) rows.set(rgba, y * (width * 4 + 1) + 1 + x * 4);
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk("IHDR", header),
                        chunk("IDAT", zlib.deflateSync(rows)), chunk("IEND", Buffer.alloc(0))]);
}

const position = (text) => {
  const m = /^position: \((-?[\d.]+), (-?[\d.]+), (-?[\d.]+)\)$/m.exec(text);
  assert.ok(m, `no position in:\n${text}`);
  return m.slice(1).map(Number);
};
const looking = (text) => {
  const m = /^view: \S+ looking \((-?[\d.]+), (-?[\d.]+), (-?[\d.]+)\)$/m.exec(text);
  assert.ok(m, `no view in:\n${text}`);
  return m.slice(1).map(Number);
};
const cash = (text) => Number(/^Cash: (-?\d+)$/m.exec(text)[1]);

async function main() {
  if (!fs.existsSync(path.join(root, "index.html"))) throw new Error(`no page in ${root}: build it first (bash scripts/web.sh --build)`);
  const { startServer } = await import(path.join(__dirname, "..", "serve.mjs"));
  const asked = [];
  const server = await startServer({ root, port: 0, host: "127.0.0.1", quiet: true,
                                     onRequest: (method, name) => asked.push(`${method} ${name}`) });
  const origin = `http://127.0.0.1:${server.address().port}`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "waterpark-browser-"));
  const browser = await puppeteer.launch({
    executablePath: chromium, headless: true, userDataDir: profile,
    args: [...kBrowserArgs, ...(process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : [])],
  });
  const problems = [];
  let passed = 0;
  const check = async (name, body) => {
    const started = Date.now();
    try {
      await body();
      ++passed;
      console.log(`ok: ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    } catch (e) {
      problems.push(name);
      console.log(`FAILED: ${name}\n${e.stack || e}`);
    }
  };
  try {
    const page = await browser.newPage();
    const log = [];
    page.on("console", (m) => log.push(m.text()));
    page.on("pageerror", (e) => log.push(`page error: ${e.message}`));
    await page.setViewport({ width: 1280, height: 720, isMobile: true, hasTouch: true, isLandscape: true });
    const fingers = new Fingers(await page.createCDPSession());
    const game = new Game(page, fingers, pictures, kWait);
    // Live: the browser's own fetch and network, all of it on this machine. The promotion's
    // list and icons come from the page's own server.
    const promo = path.join(root, "feeds");
    fs.mkdirSync(promo, { recursive: true });
    fs.writeFileSync(path.join(promo, "list.json"), JSON.stringify({
      Version: 1,
      "AppsList-Android": [{ AppTitle: "Splash Racer", IconUrl: `${origin}/feeds/icon.png`, Id: "com.example.racer" }],
    }));
    fs.writeFileSync(path.join(promo, "icon.png"), png(24, 24, [250, 120, 30, 255]));
    // Ads on, so the screens' ad callers probe the connection (from the next main menu on).
    fs.writeFileSync(path.join(promo, "remote.json"), JSON.stringify({ Ads_Status: true }));
    const address = `${origin}/?net=live&promo-url=${encodeURIComponent(`${origin}/feeds/list.json`)}` +
                    `&remote-settings-url=${encodeURIComponent(`${origin}/feeds/remote.json`)}`;
    const audioState = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"));

    let timings;
    await check("the page loads with a progress bar and shows the main menu", async () => {
      await page.goto(address);
      await page.waitForFunction(() => window.waterpark && window.waterpark.timings.firstFrame > 0, { timeout: kWait });
      timings = await page.evaluate(() => window.waterpark.timings);
      const hidden = await page.evaluate(() => getComputedStyle(document.getElementById("loading")).display);
      assert.equal(hidden, "none", "the progress bar stays after the first frame");
      await game.untilScene("MainMenu");
      await game.picture("main-menu");
    });

    await check("the promotion's list and icon come over the browser's fetch and are kept", async () => {
      const end = Date.now() + kWait;
      while (!log.includes("SelfCrossPromo: First time file load") && Date.now() < end) await sleep(100);
      assert.ok(log.includes("SelfCrossPromo: First time file load"), `no list loaded:\n${log.join("\n")}`);
      assert.ok(asked.includes("GET /feeds/list.json") && asked.includes("GET /feeds/icon.png"), asked.join(", "));
      const kept = await page.evaluate(() => Module.FS.readdir("/data"));
      assert.ok(kept.includes("SelfCrossPromo_0.png"), `the data folder holds ${kept}`);
    });

    await check("the sound starts only with the first touch", async () => {
      // Headless chromium lets a page play before any gesture, so what is checked is the page's
      // side: it counts no gesture yet, and the first tap leaves the sound running.
      assert.equal(await page.evaluate(() => Module.wpGesture.seen), false);
    });

    let before, after;
    await check("touch: menu, character, start point, park", async () => {
      await game.tap("PlayButton");
      assert.equal(await audioState(), "running", "the first tap starts the sound");
      assert.ok(await page.evaluate(() => document.fullscreenElement !== null), "the first tap goes full screen");
      await game.untilScene("CharcterSelection");
      await game.tap("SelectButton");
      await game.untilScene("ModeSelection");
      await game.picture("start-points");
      await game.tap("StartPointButton3");
      await game.tap("NextButton");
      await game.untilScene("Level1");
      before = await game.until("the walker", (t) => /^player: walking$/m.test(t));
      await game.picture("park");
    });

    await check("a thumb on the stick walks while another drags the camera round", async () => {
      const { pressables } = await game.layout();
      const stick = pressables.find((p) => p.kind === "control" && /stick/i.test(p.name)) ||
                    pressables.find((p) => p.kind === "control");
      assert.ok(stick, `no on-screen stick: ${JSON.stringify(pressables)}`);
      const sx = stick.x + stick.w / 2, sy = stick.y + stick.h / 2;
      // The camera's finger lands on the world: the middle of the screen's right half, clear of the UI.
      const { width, height } = await game.layout();
      let cx = width * 0.62, cy = height * 0.45;
      await fingers.put(1, sx, sy);
      await fingers.move(1, sx, sy - stick.h * 0.45);
      await fingers.put(2, cx, cy);
      for (let i = 0; i < 30; ++i) {
        cx += 8;
        await fingers.move(2, cx, cy);
        await fingers.move(1, sx, sy - stick.h * 0.45);
        await sleep(40);
      }
      await sleep(600);
      after = await game.show();
      await game.picture("walking-and-turning");
      await fingers.lift(2);
      await fingers.lift(1);
      const [x0, , z0] = position(before), [x1, , z1] = position(after);
      const walked = Math.hypot(x1 - x0, z1 - z0);
      assert.ok(walked > 0.5, `the walker moved ${walked} m:\n${before}\n---\n${after}`);
      const [a, , b] = looking(before), [c, , d] = looking(after);
      const turn = Math.abs(Math.atan2(c, d) - Math.atan2(a, b)) * 180 / Math.PI;
      assert.ok(Math.min(turn, 360 - turn) > 10, `the view turned ${turn} degrees:\n${before}\n---\n${after}`);
    });

    await check("drags and pinches neither scroll nor zoom the page", async () => {
      await fingers.put(4, 700, 300);
      await fingers.put(5, 900, 300);
      for (let i = 0; i < 10; ++i) {
        await fingers.move(4, 700 - i * 10, 300 + i * 12);
        await fingers.move(5, 900 + i * 10, 300 + i * 12);
      }
      await fingers.lift(5);
      await fingers.lift(4);
      const view = await page.evaluate(() => ({ x: scrollX, y: scrollY, scale: visualViewport.scale }));
      assert.deepEqual(view, { x: 0, y: 0, scale: 1 });
    });

    await check("a hidden tab is silent and the park waits behind its pause dialog", async () => {
      const setHidden = (hidden) => page.evaluate((h) => {
        Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
        Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
        document.dispatchEvent(new Event("visibilitychange"));
      }, hidden);
      await setHidden(true);
      const paused = await game.until("the pause dialog", (t) => /^time scale: 0$/m.test(t) && /^button \d+: ResumeButton /m.test(t));
      await sleep(300);
      assert.equal(await audioState(), "suspended", "a hidden tab plays no sound");
      await setHidden(false);
      await sleep(300);
      assert.equal(await audioState(), "running", "back in view, the sound plays again");
      assert.equal(position(await game.show()).join(), position(paused).join(), "the park waited");
      await game.picture("back-from-hiding");
      await game.tap("ResumeButton");
      await game.until("the game going on", (t) => /^time scale: 1$/m.test(t));
    });

    await check("the right thumb presses jump while the left holds the stick", async () => {
      const { pressables } = await game.layout();
      const jump = pressables.find((p) => /jump/i.test(p.name));
      const stick = pressables.find((p) => p.name === "MoveStick");
      assert.ok(jump && stick, `no jump button or stick: ${JSON.stringify(pressables.map((p) => p.name))}`);
      await fingers.put(1, stick.x + stick.w / 2, stick.y + stick.h * 0.1);
      await sleep(200);
      const y0 = position(await game.show())[1];
      await fingers.put(3, jump.x + jump.w / 2, jump.y + jump.h / 2);
      let highest = y0;
      for (let i = 0; i < 12; ++i) {
        await sleep(40);
        highest = Math.max(highest, position(await game.show())[1]);
      }
      await fingers.lift(3);
      await fingers.lift(1);
      assert.ok(highest > y0 + 0.2, `the walker rose only from ${y0} to ${highest}`);
    });

    await check("a desktop browser's keyboard walks as in the window", async () => {
      const p0 = position(await game.show());
      await page.keyboard.down("KeyW");
      await sleep(700);
      await page.keyboard.up("KeyW");
      const p1 = position(await game.show());
      assert.ok(Math.hypot(p1[0] - p0[0], p1[2] - p0[2]) > 0.5, `W held: from ${p0} to ${p1}`);
    });

    await check("a skin bought is still owned after a reload made right after it", async () => {
      await game.tap("FreeCoinsButton");
      await game.until("the coins of the video", (t) => cash(t) >= 50);
      await game.tap("PauseButton");
      await game.tap("HomeButton");
      await game.untilScene("MainMenu");
      await game.tap("PlayButton");
      await game.untilScene("CharcterSelection");
      await game.tap("CharacterButton3");
      await game.tap("Kid3SkinButton1");
      const left = cash(await game.show()) - 50;
      // The page reloads itself on the first frame that shows the purchase, noting how many
      // of its writes IndexedDB had not finished then.
      await page.evaluate(() => {
        const watch = () => {
          if (/^label Kid3PriceText1 /m.test(window.waterpark.show())) return requestAnimationFrame(watch);
          sessionStorage.setItem("unfinishedAtReload", String(window.waterpark.kept().pending));
          location.reload();
        };
        requestAnimationFrame(watch);
      });
      const reloaded = page.waitForNavigation({ timeout: kWait });
      await game.tap("BuySkinButton");
      await reloaded;
      await page.waitForFunction(() => window.waterpark && window.waterpark.timings.firstFrame > 0, { timeout: kWait });
      console.log(`web: the reload came with ${await page.evaluate(() => sessionStorage.getItem("unfinishedAtReload"))} ` +
                  "of the page's writes to IndexedDB unfinished");
      const menu = await game.untilScene("MainMenu");
      assert.equal(cash(menu), left, "the coins after the reload");
      await game.tap("PlayButton");
      await game.untilScene("CharcterSelection");
      await game.tap("CharacterButton3");
      await game.tap("Kid3SkinButton1");
      const owned = await game.until("the skin chosen", (t) => /^button \d+: SelectButton /m.test(t));
      assert.ok(!/^label Kid3PriceText1 /m.test(owned), `the skin has its price again:\n${owned}`);
      assert.ok(!/^button \d+: BuySkinButton /m.test(owned), `the skin is for sale again:\n${owned}`);
      await game.picture("skin-owned-after-reload");
    });

    await check("turned to portrait, every pressable thing is inside the screen", async () => {
      await page.setViewport({ width: 720, height: 1280, isMobile: true, hasTouch: true, isLandscape: false });
      await game.until("the portrait screen", async () => true);
      const end = Date.now() + kWait;
      let layout;
      do {
        layout = await game.layout();
        if (layout.width === 720 && layout.height === 1280) break;
        await sleep(100);
      } while (Date.now() < end);
      assert.equal(`${layout.width}x${layout.height}`, "720x1280", "the game's screen after the turn");
      assert.ok(layout.pressables.length > 0, "nothing pressable");
      for (const p of layout.pressables)
        assert.ok(p.x >= 0 && p.y >= 0 && p.x + p.w <= layout.width + 0.5 && p.y + p.h <= layout.height + 0.5,
                  `${p.name} lies outside the screen: ${JSON.stringify(p)}`);
      await game.picture("portrait");
      await game.picture("portrait-selection");
    });

    await check("the connectivity probe asked the page's own server", async () => {
      await game.tap("SelectButton");
      await game.untilScene("ModeSelection");
      const end = Date.now() + kWait;
      while (!asked.includes("HEAD /ping") && Date.now() < end) await sleep(100);
      assert.ok(log.some((l) => /^\[platform\] ping \S+: the page's own server answered in \d+ ms$/.test(l)),
                `no timed request:\n${log.filter((l) => /ping/.test(l)).join("\n")}`);
      assert.ok(asked.includes("HEAD /ping"), asked.join(", "));
    });

    await check("the page drew every frame without a WebGL error, and threw nothing", async () => {
      const bad = log.filter((l) => /^WebGL: |^page error: /.test(l));
      assert.deepEqual(bad, []);
    });

    console.log(`web: first frame ${timings ? timings.firstFrame.toFixed(0) : "?"} ms after the page began ` +
                `(the program loaded at ${timings ? timings.loaded.toFixed(0) : "?"} ms)`);
    if (problems.length || process.env.WEB_TEST_LOG) console.log(`the page's log:\n${log.join("\n")}`);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log(`${passed} passed, ${problems.length} failed`);
  process.exit(problems.length ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
