// What the web build's browser test and benchmark share: the browser's arguments, fingers on
// the page through the DevTools protocol, and the game read and pressed through the page's
// read-only hooks.
"use strict";
const fs = require("node:fs");
const path = require("node:path");

// The browser's software WebGL (SwiftShader), so the test needs no GPU or display.
const kBrowserArgs = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
                      "--no-first-run", "--no-default-browser-check", "--disable-background-timer-throttling",
                      "--disable-renderer-backgrounding", "--autoplay-policy=user-gesture-required"];

// Fingers through the protocol's touch events: every event lists every finger down.
class Fingers {
  constructor(cdp) {
    this.cdp = cdp;
    this.down = new Map();
  }
  async send(type) {
    const touchPoints = [...this.down.entries()].map(([id, p]) => ({ x: p.x, y: p.y, id, radiusX: 8, radiusY: 8, force: 1 }));
    await this.cdp.send("Input.dispatchTouchEvent", { type, touchPoints });
  }
  async put(id, x, y) {
    this.down.set(id, { x, y });
    await this.send("touchStart");
  }
  async move(id, x, y) {
    this.down.set(id, { x, y });
    await this.send("touchMove");
  }
  async lift(id) {
    const p = this.down.get(id);
    this.down.delete(id);
    // The finger that lifts is the one missing from the list.
    await this.cdp.send("Input.dispatchTouchEvent", {
      type: "touchEnd",
      touchPoints: [...this.down.entries()].map(([i, q]) => ({ x: q.x, y: q.y, id: i })),
    });
    return p;
  }
}


const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

class Game {
  // `wait` bounds in real time how long a game state is waited for (game seconds pass at the
  // page's pace, so a slow machine needs more).
  constructor(page, fingers, pictures, wait = 30000) {
    this.page = page;
    this.fingers = fingers;
    this.pictures = pictures;
    this.wait = wait;
    this.shot = 0;
  }
  show() { return this.page.evaluate(() => window.waterpark.show()); }
  layout() { return this.page.evaluate(() => window.waterpark.layout()); }
  async until(what, test, ms = this.wait) {
    const end = Date.now() + ms;
    let text = "";
    while (Date.now() < end) {
      text = await this.show();
      if (test(text)) return text;
      await sleep(100);
    }
    throw new Error(`the page never showed ${what}; it shows:\n${text}`);
  }
  untilScene(name) { return this.until(`scene ${name}`, (t) => t.startsWith(`scene: ${name}\n`)); }
  async box(name) {
    const end = Date.now() + this.wait;
    for (;;) {
      const found = (await this.layout()).pressables.find((p) => p.name === name);
      if (found) return found;
      if (Date.now() > end) throw new Error(`no pressable ${name} on the screen:\n${await this.show()}`);
      await sleep(100);
    }
  }
  // A tap on a pressable thing by its name, with a finger of its own, once no full-screen ad
  // covers it, as a player waits for the ad to end before touching the game. A screen that
  // opens an interstitial (the pause dialog's) may put it up while the finger is down, and then
  // the ad takes the touch: the tap is made again once the ad has gone, as a player would.
  async tap(name, finger = 9) {
    const shown = new RegExp(`^button \\d+: ${name} `, "m"), covered = /^label AdText /m;
    for (let attempt = 1; ; ++attempt) {
      await this.until(`button ${name}`, (t) => shown.test(t) && !covered.test(t));
      const b = await this.box(name);
      const x = b.x + b.w / 2, y = b.y + b.h / 2;
      await this.fingers.put(finger, x, y);
      await sleep(60);
      const underAnAd = covered.test(await this.show());
      await this.fingers.lift(finger);
      if (!underAnAd || attempt === 3) return;
    }
  }
  async picture(name) {
    fs.mkdirSync(this.pictures, { recursive: true });
    const file = path.join(this.pictures, `${String(++this.shot).padStart(2, "0")}-${name}.png`);
    await this.page.screenshot({ path: file });
    return file;
  }
}

module.exports = { kBrowserArgs, Fingers, Game, sleep };
