#!/usr/bin/env node
// The page in headless Chromium, driven over the DevTools protocol (a pipe, no extra packages):
// a new player's first visit from the splash through the language choice into the first
// tutorial battle, with mouse clicks where a player clicks; the language screen's picture
// against the native program's at the same frame; a reload that must find the language kept;
// and a reload in the middle of a save (the moment the page starts writing its store back),
// after which the progress saved before is still there and nothing is taken for damaged.
//
// usage: page_playthrough.js REPO_ROOT        (needs build/web/page and build/release)
// Chromium is $ZV_CHROMIUM, else `chromium` on PATH. Exit code 0 when every check holds.
"use strict";
const { spawn, spawnSync, execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const zlib = require("zlib");

const root = path.resolve(process.argv[2] || path.join(__dirname, "..", ".."));
const page = path.join(root, "build", "web", "page");
const nativeProgram = path.join(root, "build", "release", "main", "zolvara");
const work = fs.mkdtempSync(path.join(os.tmpdir(), "zv-page-"));

// The page at 360 x 640 CSS pixels and a device pixel ratio of 2: a 720 x 1280 frame, the
// native headless default.
const CSS = { width: 360, height: 640, ratio: 2 };
const DESIGN = { width: 1152, height: 2048 };
// Pictures: a pixel differs when a channel is off by more than 16 of 255 (WebGL on SwiftShader
// and Mesa's llvmpipe round and filter a little differently); at most 0.5% of them may.
const PIXEL_TOLERANCE = 16;
const PIXELS_ALLOWED = 0.005;

let failures = 0;
const checkEquals = (expected, actual, what) =>
  check(expected === actual, what + (expected === actual ? "" : " (got " + JSON.stringify(actual) + ")"));
const check = (ok, what) => {
  console.log((ok ? "ok   " : "FAIL ") + what);
  if (!ok) failures++;
};

function findChromium() {
  if (process.env.ZV_CHROMIUM) return process.env.ZV_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(":")) {
    for (const name of ["chromium", "chromium-browser"]) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch (e) {}
    }
  }
  throw new Error("no chromium on PATH (set ZV_CHROMIUM)");
}

// --- the page's server ------------------------------------------------------------------------

async function serve() {
  const ready = path.join(work, "port");
  const server = spawn("/usr/bin/python3", [path.join(root, "scripts", "serve-page.py"), "--port", "0",
                                            "--ready-file", ready, page], { stdio: "ignore" });
  for (let i = 0; i < 100 && !fs.existsSync(ready); i++) await sleep(100);
  return { server, url: "http://127.0.0.1:" + fs.readFileSync(ready, "utf8").trim() + "/" };
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// --- DevTools over the pipe: requests on fd 3, answers and events on fd 4, each a JSON text
// ended by a zero byte. -----------------------------------------------------------------------

class Browser {
  constructor(executable, profile) {
    const args = ["--headless=new", "--remote-debugging-pipe", "--user-data-dir=" + path.join(work, profile),
                  "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
                  "--disable-component-update", "--disable-sync", "--disable-quic", "--disable-extensions",
                  "--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--ignore-gpu-blocklist",
                  "--autoplay-policy=user-gesture-required", "--window-size=" + CSS.width + "," + CSS.height];
    // Chromium's sandbox refuses to start as root; nobody else needs it turned off.
    if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
    this.process = spawn(executable, [...args, "about:blank"], { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });
    this.process.stderr.on("data", () => {});
    this.nextId = 1;
    this.waiting = new Map();
    this.listeners = [];
    let buffered = Buffer.alloc(0);
    this.process.stdio[4].on("data", (chunk) => {
      buffered = Buffer.concat([buffered, chunk]);
      for (let end; (end = buffered.indexOf(0)) >= 0;) {
        const message = JSON.parse(buffered.subarray(0, end).toString("utf8"));
        buffered = buffered.subarray(end + 1);
        if (message.id && this.waiting.has(message.id)) {
          const { resolve, reject } = this.waiting.get(message.id);
          this.waiting.delete(message.id);
          if (message.error) reject(new Error(JSON.stringify(message.error)));
          else resolve(message.result);
        } else if (message.method) {
          for (const listener of this.listeners) listener(message);
        }
      }
    });
  }
  send(method, params = {}, sessionId) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    this.process.stdio[3].write(JSON.stringify(message) + "\0");
    return new Promise((resolve, reject) => this.waiting.set(id, { resolve, reject }));
  }
  close() {
    this.process.kill();
  }
}

class Tab {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.console = [];
    browser.listeners.push((message) => {
      if (message.sessionId !== sessionId) return;
      if (message.method === "Runtime.consoleAPICalled")
        this.console.push(message.params.args.map((a) => a.value).join(" "));
      if (message.method === "Runtime.exceptionThrown")
        this.console.push("exception: " + JSON.stringify(message.params.exceptionDetails.exception?.description));
    });
  }
  static async open(browser) {
    const { targetId } = await browser.send("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await browser.send("Target.attachToTarget", { targetId, flatten: true });
    const tab = new Tab(browser, sessionId);
    await tab.send("Runtime.enable");
    await tab.send("Page.enable");
    await tab.send("Emulation.setDeviceMetricsOverride",
                   { width: CSS.width, height: CSS.height, deviceScaleFactor: CSS.ratio, mobile: false });
    return tab;
  }
  send(method, params) {
    return this.browser.send(method, params, this.sessionId);
  }
  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send("Runtime.evaluate", { expression, returnByValue: true });
    if (exceptionDetails) throw new Error(expression + ": " + JSON.stringify(exceptionDetails));
    return result.value;
  }
  // Waits until `expression` is true, up to `seconds`.
  async until(expression, seconds, what) {
    const end = Date.now() + seconds * 1000;
    while (Date.now() < end) {
      if (await this.evaluate(expression).catch(() => false)) return true;
      await sleep(100);
    }
    throw new Error("timed out waiting for " + what + "\n" + this.console.slice(-20).join("\n"));
  }
  async scene() {
    return this.evaluate("typeof Module !== 'undefined' && Module._zv_page_dump_scene ? " +
                         "JSON.parse(UTF8ToString(Module._zv_page_dump_scene())).scene : ''");
  }
  untilScene(name, seconds) {
    return this.until("typeof Module !== 'undefined' && Module._zv_page_dump_scene && " +
                      "JSON.parse(UTF8ToString(Module._zv_page_dump_scene())).scene === " + JSON.stringify(name),
                      seconds, "the " + name);
  }
  // A click at a design point (origin bottom left), as a player's mouse would make it.
  async click(x, y) {
    const at = { x: x / DESIGN.width * CSS.width, y: (DESIGN.height - y) / DESIGN.height * CSS.height };
    await this.send("Input.dispatchMouseEvent", { type: "mouseMoved", ...at });
    await this.send("Input.dispatchMouseEvent", { type: "mousePressed", button: "left", clickCount: 1, ...at });
    await sleep(50);
    await this.send("Input.dispatchMouseEvent", { type: "mouseReleased", button: "left", clickCount: 1, ...at });
  }
  async screenshot(file) {
    const { data } = await this.send("Page.captureScreenshot", { format: "png" });
    fs.writeFileSync(file, Buffer.from(data, "base64"));
  }
  async load(url) {
    await this.send("Page.navigate", { url });
    await this.until("typeof Module !== 'undefined' && Module.zvFirstFrameMs > 0", 60, "the first frame");
    return this.evaluate("Module.zvFirstFrameMs");
  }
}

// --- pictures: a small PNG reader (8-bit RGB or RGBA, no interlace: what Chromium and the
// engine write) ------------------------------------------------------------------------------

function readPng(file) {
  const bytes = fs.readFileSync(file);
  let at = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at), type = bytes.toString("latin1", at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error(file + ": not an 8-bit plain PNG");
      channels = { 2: 3, 6: 4 }[body[9]];
      if (!channels) throw new Error(file + ": colour type " + body[9]);
    } else if (type === "IDAT") {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels, pixels = Buffer.alloc(width * height * 3);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; i++) {
      const left = i >= channels ? line[i - channels] : 0, up = previous[i];
      const upLeft = i >= channels ? previous[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = left;
      else if (filter === 2) add = up;
      else if (filter === 3) add = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft, pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        add = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      line[i] = (line[i] + add) & 255;
    }
    for (let x = 0; x < width; x++)
      for (let c = 0; c < 3; c++) pixels[(y * width + x) * 3 + c] = line[x * channels + c];
    previous = line;
  }
  return { width, height, pixels };
}

function comparePictures(a, b) {
  if (a.width !== b.width || a.height !== b.height) return { sizes: false, differing: 1 };
  let differing = 0;
  for (let i = 0; i < a.width * a.height; i++) {
    for (let c = 0; c < 3; c++) {
      if (Math.abs(a.pixels[i * 3 + c] - b.pixels[i * 3 + c]) > PIXEL_TOLERANCE) {
        differing++;
        break;
      }
    }
  }
  return { sizes: true, differing: differing / (a.width * a.height), count: differing };
}

// The native program's picture of the same moment: a new player's language screen.
function nativeLanguageScreen(file) {
  const script = path.join(work, "native.txt");
  fs.writeFileSync(script, "wait 6.5\nwait-network 10\nwait 1\nscreenshot " + file + "\n");
  execFileSync(nativeProgram, ["--headless", "--renderer", "gles2", "--frame", "720x1280", "--data-dir",
                               path.join(work, "native-data"), "--script", script], { stdio: "ignore" });
}

// --- the play-through ---------------------------------------------------------------------------

const afterSplash = "(() => { const s = JSON.parse(UTF8ToString(Module._zv_page_dump_scene())).scene;" +
                    " return s === 'TitleScene' || s === 'LanguageScene'; })()";
// The language the page's settings store holds ("current_lang"; 0 when none).
const storedLanguage = "(() => { const m = /\\ncurrent_lang\\n(\\d+)\\n/.exec(" +
                       "FS.readFile('/data/UserDefault.dat', { encoding: 'utf8' })); return m ? Number(m[1]) : 0; })()";

async function main() {
  const { server, url } = await serve();
  try {
    await firstVisit(url);
    await reloadInTheMiddleOfASave(url);
    await servicesFromThePage(url);
  } finally {
    server.kill();
  }
  if (failures) {
    console.log(failures + " check(s) failed; pictures and logs in " + work);
    process.exit(1);
  }
  fs.rmSync(work, { recursive: true, force: true });
}

// A new player's first visit, into the first battle, and a reload.
async function firstVisit(url) {
  const browser = new Browser(findChromium(), "first-visit");
  try {
    const tab = await Tab.open(browser);
    const firstFrame = await tab.load(url);
    console.log("     first frame " + firstFrame.toFixed(1) + " ms after navigation");
    check(firstFrame > 0, "the page draws its first frame");

    await tab.untilScene("LanguageScene", 60);
    check(true, "a new player comes from the splash to the language screen");
    // The intro's animations are over a second after the screen arrives, as in the native run.
    await sleep(1500);
    const pagePicture = path.join(work, "page-language.png"), nativePicture = path.join(work, "native-language.png");
    await tab.screenshot(pagePicture);
    nativeLanguageScreen(nativePicture);
    const diff = comparePictures(readPng(pagePicture), readPng(nativePicture));
    check(diff.sizes && diff.differing <= PIXELS_ALLOWED,
          "the language screen matches the native picture (" + (diff.count ?? "?") + " pixels, " +
          (100 * diff.differing).toFixed(3) + "% off by more than " + PIXEL_TOLERANCE + ")");

    const savesBefore = await tab.evaluate("Module.zvSavesWritten || 0");
    await tab.click(576, 700);  // Thai
    await tab.untilScene("TitleScene", 30);
    check(true, "choosing a language leads to the title");
    await tab.until("Module.zvSavesWritten > " + savesBefore, 10, "the language choice written to the store");
    await sleep(3000);
    await tab.click(576, 1024);  // the intro gives way to the still title
    await sleep(800);
    await tab.click(576, 1024);  // a new player goes straight into stage 1
    await tab.untilScene("GameSceneTTT", 30);
    check(true, "the title leads a new player into the first tutorial battle");
    await sleep(2000);
    await tab.screenshot(path.join(work, "page-battle.png"));

    // A reload: the store comes back from IndexedDB with the language chosen.
    await tab.load(url);
    await tab.until(afterSplash, 60, "the screen after the splash");
    check((await tab.scene()) === "TitleScene", "after a reload the title comes, not the language screen");
    checkEquals(4, await tab.evaluate(storedLanguage), "after a reload the store holds the language chosen (Thai, 4)");
  } finally {
    browser.close();
  }
}

// The page pointed at the services emulator (`?services=URL`, as `make web-run` serves it): its
// requests go out on the browser's fetch, pass the emulator's CORS check for the page's origin,
// and their answers reach the game.
async function servicesFromThePage(url) {
  const state = path.join(work, "services");
  const ready = path.join(state, "ready.json");
  fs.mkdirSync(state);
  const origin = url.replace(/\/$/, "");
  const emulator = spawn(path.join(root, "tools", "services", "start"),
                         ["--port", "0", "--tls-port", "0", "--state", state, "--ready-file", ready, "--allow-origin", origin],
                         { stdio: "ignore" });
  const browser = new Browser(findChromium(), "services");
  try {
    for (let i = 0; i < 100 && !fs.existsSync(ready); i++) await sleep(100);
    const base = JSON.parse(fs.readFileSync(ready, "utf8")).base;
    const tab = await Tab.open(browser);
    await tab.load(url + "?services=" + encodeURIComponent(base));
    await tab.untilScene("LanguageScene", 60);
    const seen = await (await fetch(base + "/__log")).json();
    const fromPage = seen.filter((entry) => (entry.headers.Origin || entry.headers.origin) === origin);
    check(fromPage.some((entry) => entry.path === "/geoip/json"),
          "the page's requests reach the services emulator from its origin (" + fromPage.length + " seen)");
    const failed = tab.console.filter((line) => line.startsWith("HttpClient: " + base) && line.includes("failed"));
    check(failed.length === 0, "the emulator's answers reach the game" + (failed.length ? ": " + failed[0] : ""));
  } finally {
    browser.close();
    emulator.kill();
  }
}

// A reload the moment the language choice starts being written back: what was saved before it
// (the splash's record that the language screen was shown) survives, and the store is read
// back whole, nothing taken for damaged.
async function reloadInTheMiddleOfASave(url) {
  const browser = new Browser(findChromium(), "mid-save");
  try {
    const tab = await Tab.open(browser);
    await tab.load(url);
    await tab.untilScene("LanguageScene", 60);
    await tab.until("Module.zvSavesWritten >= 1", 10, "the splash's save written to the store");
    await sleep(1500);
    await tab.evaluate("Module.zvWritingBack = () => location.reload()");
    await tab.click(576, 1600);
    await sleep(1000);
    await tab.until("typeof Module !== 'undefined' && Module.zvFirstFrameMs > 0", 60, "the page after the reload");
    await tab.until(afterSplash, 60, "the screen after the splash");
    check((await tab.scene()) === "TitleScene", "a reload in the middle of a save keeps what was saved before it");
    const damaged = tab.console.filter((line) => /corrupt|damaged|could not be read|failed/.test(line) && /store|UserDefault/.test(line));
    check(damaged.length === 0, "nothing in the store was taken for damaged" + (damaged.length ? ": " + damaged[0] : ""));
  } finally {
    browser.close();
  }
}

main().catch((error) => {
  console.error(error.stack || String(error));
  console.error("pictures and logs in " + work);
  process.exit(1);
});
