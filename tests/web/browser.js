// Plays the built site in headless Chromium as a phone would show it, and checks what a player
// would see. Usage: node browser.js CHECK SITE_DIR OUT_DIR, CHECK one of:
//   phone    the main menu fills a 412x915 phone screen at its pixel ratio, with the four
//            tinted buttons; sound waits for a tap; a tap on Play reaches the next scene
//   reload   the stored preferences survive a reload and a browser restart
//   offline  after one visit the game starts with the server stopped
//   install  the manifest and the service worker hold together and Chrome finds the page
//            installable
//   french   a browser set up for French shows the game's words in French
//   history  a finished game is kept in the browser's storage through a reload
//   share    after the daily challenge, the share button puts its result line on the clipboard
//   tabs     two tabs of one profile each play a game: the best score stored is the better
//            one and the history holds both games, also when the tab that opened first and
//            scored less ends last
//   measure  not a check: prints what a first visit transfers and how soon the first frame
//            comes on a first visit, a reload and a browser restart
// Chromium is driven over its DevTools pipe, so nothing beyond node and chromium is needed.
'use strict';

const { spawn, spawnSync } = require('child_process');
const fs = require('fs');
const crypto = require('crypto');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const PHONE = { width: 412, height: 915, deviceScaleFactor: 2.625, mobile: true };
// Every wait is bounded; a page that never gets there fails rather than hangs.
const WAIT_MS = 30000;

// ---------------------------------------------------------------------------------------------
// The site served as `make serve-web` serves it (scripts/web/serve.py): compressed, with its
// caching headers. MATHDRIFT_WEB_PORT picks the port; any free one when it is unset.

const SERVER = path.join(__dirname, '..', '..', 'scripts', 'web', 'serve.py');

// With `counted`, the server logs its answers and `sent()` tells the bytes of their bodies since
// the last call.
function serve(dir, counted = false) {
  const port = process.env.MATHDRIFT_WEB_PORT || '0';
  const server = spawn('python3', [SERVER, dir, '--port', port].concat(counted ? [] : ['--quiet']),
                       { stdio: ['ignore', 'pipe', 'pipe'] });
  const exited = new Promise((resolve) => server.on('exit', resolve));
  let bytes = 0;
  let log = '';
  return new Promise((resolve, reject) => {
    let said = '';
    let complaint = '';
    server.stderr.on('data', (chunk) => {
      complaint += chunk;
      log += chunk;
      let end;
      while ((end = log.indexOf('\n')) >= 0) {
        const answer = /" (\d{3}) (\d+) [\w-]+$/.exec(log.slice(0, end));
        if (answer) bytes += Number(answer[2]);
        log = log.slice(end + 1);
      }
    });
    server.stdout.on('data', (chunk) => {
      said += chunk;
      const address = /(http:\/\/[\d.]+:\d+\/)/.exec(said);
      if (!address) return;
      resolve({
        url: address[1],
        sent: () => {
          const total = bytes;
          bytes = 0;
          return total;
        },
        close: () => {
          server.kill();
          return exited;
        }
      });
    });
    exited.then((code) => reject(new Error(`the server stopped (${code}): ${complaint.trim()}`)));
  });
}

// ---------------------------------------------------------------------------------------------
// Chromium over --remote-debugging-pipe: JSON messages ended by a zero byte, commands on fd 3,
// answers and events on fd 4.

class Browser {
  // `keepProfile`: the profile outlives this browser, for a restart on it. `languages`: the
  // player's languages as the browser is set up with them, e.g. 'fr-FR,fr'.
  constructor(profile, keepProfile = false, languages = 'en-US,en') {
    this.profile = profile;
    this.keepProfile = keepProfile;
    this.process = spawn('chromium', [
      '--headless', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--remote-debugging-pipe', `--user-data-dir=${profile}`, '--no-first-run',
      '--no-default-browser-check', '--autoplay-policy=document-user-activation-required',
      '--hide-scrollbars', `--lang=${languages.split(',')[0]}`, `--accept-lang=${languages}`,
      'about:blank'
    ], { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    this.process.stderr.on('data', () => {});
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    let buffer = Buffer.alloc(0);
    this.process.stdio[4].on('data', (chunk) => {
      buffer = Buffer.concat([buffer, chunk]);
      let end;
      while ((end = buffer.indexOf(0)) >= 0) {
        const message = JSON.parse(buffer.subarray(0, end).toString('utf8'));
        buffer = buffer.subarray(end + 1);
        if (message.id !== undefined && this.pending.has(message.id)) {
          const { resolve, reject, method } = this.pending.get(message.id);
          this.pending.delete(message.id);
          if (message.error) reject(new Error(`${method}: ${message.error.message}`));
          else resolve(message.result);
        } else if (message.method) {
          for (const listener of this.listeners) listener(message);
        }
      }
    });
    this.exited = new Promise((resolve) => this.process.on('exit', resolve));
  }

  send(method, params = {}, sessionId) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.process.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  on(listener) {
    this.listeners.push(listener);
  }

  async close() {
    try {
      await this.send('Browser.close');
    } catch (error) {
      this.process.kill();
    }
    await this.exited;
    if (!this.keepProfile) fs.rmSync(this.profile, { recursive: true, force: true });
  }
}

// One tab shown as the phone, with its console and the browser's own warnings collected.
// `ownWindow`: in a window of its own, so that it stays in view beside the others; a tab behind
// another is hidden and gets no frames.
class Tab {
  static async open(browser, ownWindow = false) {
    const { targetId } = await browser.send('Target.createTarget',
                                            { url: 'about:blank', newWindow: ownWindow });
    const { sessionId } = await browser.send('Target.attachToTarget', { targetId, flatten: true });
    const tab = new Tab(browser, sessionId);
    browser.on((message) => {
      if (message.sessionId === sessionId && message.method === 'Log.entryAdded') {
        tab.warnings.push(message.params.entry.text);
      }
      if (message.sessionId !== sessionId || message.method !== 'Runtime.consoleAPICalled') return;
      const text = message.params.args.map((a) => (a.value !== undefined ? String(a.value) : '')).join(' ');
      tab.console.push(text);
      for (const waiter of tab.waiters.slice()) waiter(text);
    });
    await tab.send('Runtime.enable');
    await tab.send('Log.enable');
    await tab.send('Page.enable');
    await tab.send('Emulation.setDeviceMetricsOverride', PHONE);
    await tab.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });
    return tab;
  }

  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.console = [];
    this.warnings = [];
    this.waiters = [];
  }

  send(method, params) {
    return this.browser.send(method, params, this.sessionId);
  }

  // Resolves with the first console line, from now on, that `match` accepts, within `waitMs`.
  waitForConsole(match, what, waitMs = WAIT_MS) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.waiters.splice(this.waiters.indexOf(waiter), 1);
        reject(new Error(`no ${what} within ${waitMs} ms; the console said:\n  ` +
                         this.console.slice(-15).join('\n  ')));
      }, waitMs);
      const waiter = (text) => {
        if (!match(text)) return;
        clearTimeout(timer);
        this.waiters.splice(this.waiters.indexOf(waiter), 1);
        resolve(text);
      };
      this.waiters.push(waiter);
    });
  }

  // Loads `url` and waits for the game's first frame; returns its time after navigation.
  async load(url, reload) {
    this.console = [];
    const shown = this.waitForConsole((t) => t.startsWith('mathdrift: first frame at'), 'first frame');
    if (reload) await this.send('Page.reload', { ignoreCache: false });
    else await this.send('Page.navigate', { url });
    return Number(/at (\d+) ms/.exec(await shown)[1]);
  }

  async evaluate(expression) {
    let timer;
    const result = await Promise.race([
      this.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true }),
      new Promise((resolve, reject) => {
        timer = setTimeout(() => reject(new Error(`no answer within ${WAIT_MS} ms to ${expression}`)), WAIT_MS);
      })
    ]).finally(() => clearTimeout(timer));
    if (result.exceptionDetails) throw new Error(`${expression}: ${result.exceptionDetails.text}`);
    return result.result.value;
  }

  async screenshot(file) {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    const png = Buffer.from(data, 'base64');
    if (file) fs.writeFileSync(file, png);
    return decodePng(png);
  }

  // A finger down and up at a point in CSS pixels.
  async tap(x, y) {
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  // The game's events of one type, from the event stream it writes to the console.
  events(type) {
    return this.console.filter((t) => t.startsWith('{')).map((t) => JSON.parse(t))
      .filter((e) => e.type === type);
  }
}

// ---------------------------------------------------------------------------------------------
// Reading the screenshot: a PNG decoder for Chromium's 8-bit RGB(A) pictures, and the four
// menu buttons found by their tint.

function decodePng(png) {
  let offset = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const idat = [];
  while (offset < png.length) {
    const length = png.readUInt32BE(offset);
    const type = png.toString('latin1', offset + 4, offset + 8);
    const body = png.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error('only 8-bit, non-interlaced PNG');
      channels = { 2: 3, 6: 4 }[body[9]];
      if (!channels) throw new Error(`PNG colour type ${body[9]}`);
    } else if (type === 'IDAT') {
      idat.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const pixels = Buffer.alloc(width * height * 3);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const left = i >= channels ? line[i - channels] : 0;
      const up = previous[i];
      const corner = i >= channels ? previous[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = left;
      else if (filter === 2) add = up;
      else if (filter === 3) add = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - corner;
        const pa = Math.abs(p - left);
        const pb = Math.abs(p - up);
        const pc = Math.abs(p - corner);
        add = pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
      }
      line[i] = (line[i] + add) & 255;
    }
    for (let x = 0; x < width; ++x) {
      line.copy(pixels, (y * width + x) * 3, x * channels, x * channels + 3);
    }
    previous = line;
  }
  return { width, height, pixels };
}

// The main menu's buttons by hue: strongly coloured, unlike the pale sky and its ghosts.
const BUTTONS = [
  { name: 'Play (blue)', hue: [190, 215] },
  { name: 'Options (red)', hue: [0, 16] },
  { name: 'Best score (yellow)', hue: [48, 62] },
  { name: 'Quit (green)', hue: [112, 135] }
];

function hueOf(r, g, b) {
  const max = Math.max(r, g, b);
  const min = Math.min(r, g, b);
  if (max < 150 || max - min < 0.35 * max) return -1;
  const d = max - min;
  let h;
  if (max === r) h = ((g - b) / d) % 6;
  else if (max === g) h = (b - r) / d + 2;
  else h = (r - g) / d + 4;
  return (h * 60 + 360) % 360;
}

// The largest patch of each button's tint, on a grid of every 4th pixel: its share of the
// screen and its centre in screen pixels.
function findButtons(image) {
  const STEP = 4;
  const gw = Math.floor(image.width / STEP);
  const gh = Math.floor(image.height / STEP);
  const classOf = new Int8Array(gw * gh).fill(-1);
  for (let y = 0; y < gh; ++y) {
    for (let x = 0; x < gw; ++x) {
      const i = ((y * STEP) * image.width + x * STEP) * 3;
      const hue = hueOf(image.pixels[i], image.pixels[i + 1], image.pixels[i + 2]);
      classOf[y * gw + x] = BUTTONS.findIndex((b) => hue >= b.hue[0] && hue <= b.hue[1]);
    }
  }
  const best = BUTTONS.map(() => ({ cells: 0, x: 0, y: 0 }));
  const seen = new Uint8Array(gw * gh);
  for (let start = 0; start < gw * gh; ++start) {
    const c = classOf[start];
    if (c < 0 || seen[start]) continue;
    const stack = [start];
    seen[start] = 1;
    let cells = 0;
    let sx = 0;
    let sy = 0;
    while (stack.length) {
      const at = stack.pop();
      const x = at % gw;
      const y = (at - x) / gw;
      ++cells;
      sx += x;
      sy += y;
      for (const [nx, ny] of [[x + 1, y], [x - 1, y], [x, y + 1], [x, y - 1]]) {
        if (nx < 0 || ny < 0 || nx >= gw || ny >= gh) continue;
        const n = ny * gw + nx;
        if (!seen[n] && classOf[n] === c) {
          seen[n] = 1;
          stack.push(n);
        }
      }
    }
    if (cells > best[c].cells) best[c] = { cells, x: (sx / cells) * STEP, y: (sy / cells) * STEP };
  }
  return best.map((b, i) => ({
    name: BUTTONS[i].name, share: b.cells / (gw * gh), x: b.x, y: b.y
  }));
}

// ---------------------------------------------------------------------------------------------

function check(condition, message) {
  if (!condition) throw new Error(message);
}

// `least` is the smallest share of the screen each button must cover: a good tenth of the
// width across in portrait, less when the portrait canvas stands between bands.
async function checkMenu(tab, file, least = 0.01) {
  const image = await tab.screenshot(file);
  const buttons = findButtons(image);
  for (const b of buttons) {
    check(b.share > least, `the ${b.name} button is not on the screen (${(100 * b.share).toFixed(2)}% of it)`);
  }
  return { image, buttons };
}

async function phone(site, out) {
  const server = await serve(site);
  const browser = new Browser(fs.mkdtempSync(path.join(os.tmpdir(), 'mathdrift-chromium-')));
  try {
    const tab = await Tab.open(browser);
    const firstFrame = await tab.load(server.url + '?args=--events%20/dev/stdout');
    console.log(`first frame ${firstFrame} ms after navigation`);
    // The menu buttons come in with a swell; a moment later they stand still enough.
    await new Promise((done) => setTimeout(done, 1500));

    const page = await tab.evaluate(`({
      innerWidth, innerHeight, dpr: devicePixelRatio,
      canvasWidth: canvas.width, canvasHeight: canvas.height,
      box: (({left, top, width, height}) => ({left, top, width, height}))(canvas.getBoundingClientRect()),
      scrollWidth: document.documentElement.scrollWidth,
      scrollHeight: document.documentElement.scrollHeight,
      loadingShown: !document.getElementById('loading').classList.contains('done'),
      audio: Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'
    })`);
    console.log(JSON.stringify(page));
    check(page.innerWidth === PHONE.width && page.innerHeight === PHONE.height,
          `the page is ${page.innerWidth}x${page.innerHeight} CSS pixels, not the phone's`);
    check(page.box.left === 0 && page.box.top === 0 && page.box.width === PHONE.width &&
          page.box.height === PHONE.height, `the canvas covers ${JSON.stringify(page.box)}`);
    check(page.scrollWidth <= PHONE.width && page.scrollHeight <= PHONE.height,
          `the page scrolls: ${page.scrollWidth}x${page.scrollHeight}`);
    check(Math.abs(page.canvasWidth - PHONE.width * PHONE.deviceScaleFactor) <= 1 &&
          Math.abs(page.canvasHeight - PHONE.height * PHONE.deviceScaleFactor) <= 1,
          `the drawing buffer is ${page.canvasWidth}x${page.canvasHeight}, not one pixel per device pixel`);
    check(!page.loadingShown, 'the loading sign is still up');
    check(page.audio === 'suspended', `sound started before any tap: ${page.audio}`);

    await checkMenu(tab, path.join(out, 'web-main-menu.png'));
    // Turned to landscape, the drawing buffer follows the new viewport at the same ratio.
    await tab.send('Emulation.setDeviceMetricsOverride',
                   { ...PHONE, width: PHONE.height, height: PHONE.width });
    await new Promise((done) => setTimeout(done, 500));
    const turned = await tab.evaluate('[canvas.width, canvas.height]');
    check(Math.abs(turned[0] - PHONE.height * PHONE.deviceScaleFactor) <= 1 &&
          Math.abs(turned[1] - PHONE.width * PHONE.deviceScaleFactor) <= 1,
          `after turning, the drawing buffer is ${turned[0]}x${turned[1]}`);
    await checkMenu(tab, path.join(out, 'web-landscape.png'), 0.002);
    await tab.send('Emulation.setDeviceMetricsOverride', PHONE);
    await new Promise((done) => setTimeout(done, 500));
    console.log('the canvas follows a rotation there and back');
    const { buttons } = await checkMenu(tab, path.join(out, 'web-main-menu-again.png'));
    const play = buttons[0];
    const reached = tab.waitForConsole(
      (t) => /"type":"scene","name":"(Instructions|Loading|Game)"/.test(t), 'scene after Play');
    tab.warnings = [];
    await tab.tap(play.x / PHONE.deviceScaleFactor, play.y / PHONE.deviceScaleFactor);
    console.log(`tapped Play, reached ${JSON.parse(await reached).name}`);
    const audio = await tab.evaluate('Module.SDL2.audioContext.state');
    check(audio === 'running', `sound did not start on the tap: ${audio}`);
    // Nothing asks for the sound before the finger lifts, when the browser would refuse it.
    const refused = tab.warnings.filter((w) => /AudioContext was not allowed to start/.test(w));
    check(refused.length === 0, `the tap was refused sound ${refused.length} times`);
    await new Promise((done) => setTimeout(done, 800));
    await tab.screenshot(path.join(out, 'web-after-play.png'));

    // Hiding the page silences it at once, whether or not a frame runs meanwhile.
    const setHidden = (hidden) => tab.evaluate(`(() => {
      Object.defineProperty(document, 'hidden', { value: ${hidden}, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: '${hidden ? 'hidden' : 'visible'}', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
      return new Promise((resolve) => setTimeout(() => resolve(Module.SDL2.audioContext.state), 300));
    })()`);
    const hiddenAudio = await setHidden(true);
    check(hiddenAudio === 'suspended', `sound goes on while the page is hidden: ${hiddenAudio}`);
    const shownAudio = await setHidden(false);
    check(shownAudio === 'running', `sound does not come back with the page: ${shownAudio}`);

    console.log('sound stops while the page is hidden and comes back with it');

    // The phone's Back: on the first page of the instructions it leads back to the menu.
    const back = tab.waitForConsole((t) => t.includes('"type":"scene","name":"MainMenu"'),
                                    'main menu after Back');
    await tab.evaluate('history.back()');
    await back;
    console.log('Back led from the instructions to the main menu');

    // Quit ends the game; the page says so and offers to start again.
    await new Promise((done) => setTimeout(done, 1500));
    const quit = (await checkMenu(tab, path.join(out, 'web-main-menu-last.png')))
      .buttons.find((b) => b.name.startsWith('Quit'));
    await tab.tap(quit.x / PHONE.deviceScaleFactor, quit.y / PHONE.deviceScaleFactor);
    const card = await tab.evaluate(`new Promise((resolve) => {
      const text = document.getElementById('loading-text');
      const started = Date.now();
      (function look() {
        if (/closed/.test(text.textContent) || Date.now() - started > 10000) resolve(text.textContent);
        else setTimeout(look, 100);
      })();
    })`);
    check(/closed/.test(card), `after Quit the page shows "${card}"`);
    console.log('Quit ended the game and the page said so');
  } finally {
    await browser.close();
    await server.close();
  }
}

const DEFAULT_KEYS = ['showInstructions', 'gameVolume', 'soundVolume', 'menuVolume'];

async function reload(site) {
  const server = await serve(site);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'mathdrift-chromium-'));
  const url = server.url + '?args=--events%20/dev/stdout';
  const written = (tab) => tab.events('pref').map((e) => e.key).filter((k) => DEFAULT_KEYS.includes(k));
  try {
    let browser = new Browser(profile, true);
    let tab = await Tab.open(browser);
    await tab.load(url);
    // The main menu writes the settings it does not find: on a first visit, all of them.
    check(written(tab).length === DEFAULT_KEYS.length,
          `a first visit wrote ${JSON.stringify(written(tab))}`);
    // Saving to the browser's storage runs in the background; give it a moment to finish.
    await new Promise((done) => setTimeout(done, 1000));
    await tab.load(url, true);
    await new Promise((done) => setTimeout(done, 500));
    check(written(tab).length === 0, `after a reload the settings were missing and written again: ${JSON.stringify(written(tab))}`);
    console.log('a reload kept the stored settings');
    await browser.close();

    browser = new Browser(profile);
    tab = await Tab.open(browser);
    await tab.load(url);
    await new Promise((done) => setTimeout(done, 500));
    check(written(tab).length === 0, `after a browser restart the settings were written again: ${JSON.stringify(written(tab))}`);
    console.log('a browser restart kept the stored settings');
    await browser.close();
  } finally {
    await server.close();
  }
}

async function offline(site, out) {
  const server = await serve(site);
  const browser = new Browser(fs.mkdtempSync(path.join(os.tmpdir(), 'mathdrift-chromium-')));
  let stopped = false;
  try {
    const tab = await Tab.open(browser);
    await tab.load(server.url);
    // The offline copy is complete once the service worker is active and controls the page.
    await tab.evaluate(`navigator.serviceWorker.ready.then(() => new Promise((resolve) => {
      if (navigator.serviceWorker.controller) resolve(true);
      else navigator.serviceWorker.addEventListener('controllerchange', () => resolve(true));
    }))`);
    const cached = await tab.evaluate(`caches.keys()`);
    check(cached.length === 1 && /^mathdrift-[0-9a-f]{12}$/.test(cached[0]),
          `the offline caches are ${JSON.stringify(cached)}`);
    await server.close();
    stopped = true;
    const firstFrame = await tab.load(null, true);
    console.log(`with the server stopped, the first frame came ${firstFrame} ms after navigation`);
    await new Promise((done) => setTimeout(done, 1500));
    await checkMenu(tab, path.join(out, 'web-offline.png'));
    console.log('the game ran offline');
  } finally {
    await browser.close();
    if (!stopped) await server.close();
  }
}

function pngSize(file) {
  const png = fs.readFileSync(file);
  check(png.toString('latin1', 1, 4) === 'PNG', `${file} is not a PNG`);
  return [png.readUInt32BE(16), png.readUInt32BE(20)];
}

// What a static host needs of the site: every file but the page, the manifest and the service
// worker named by its content's hash, and named so by the page or the manifest; a brotli and a
// gzip copy beside every file but the icons, each the file itself once unpacked.
function checkSiteFiles(site) {
  const names = fs.readdirSync(site);
  const pages = ['index.html', 'manifest.json'].map((f) => fs.readFileSync(path.join(site, f), 'utf8'));
  for (const file of names.filter((f) => !/\.(br|gz)$/.test(f))) {
    const content = fs.readFileSync(path.join(site, file));
    if (!['index.html', 'manifest.json', 'sw.js'].includes(file)) {
      const named = /\.([0-9a-f]{12})\.\w+$/.exec(file);
      check(named, `${file} is not named by its content's hash`);
      const hash = crypto.createHash('sha256').update(content).digest('hex');
      check(hash.startsWith(named[1]), `${file} is named by another content's hash`);
      check(pages.some((p) => p.includes(`"${file}"`)), `neither the page nor the manifest names ${file}`);
    }
    if (file.endsWith('.png')) continue;
    for (const [suffix, unpack] of [['.br', zlib.brotliDecompressSync], ['.gz', zlib.gunzipSync]]) {
      check(names.includes(file + suffix), `${file} has no ${suffix} copy`);
      check(unpack(fs.readFileSync(path.join(site, file + suffix))).equals(content),
            `${file + suffix} does not unpack to ${file}`);
    }
  }
}

async function install(site) {
  const manifest = JSON.parse(fs.readFileSync(path.join(site, 'manifest.json'), 'utf8'));
  for (const field of ['name', 'short_name', 'start_url', 'theme_color', 'background_color']) {
    check(typeof manifest[field] === 'string' && manifest[field].length > 0, `manifest has no ${field}`);
  }
  check(manifest.display === 'fullscreen', `manifest display is ${manifest.display}`);
  check(manifest.orientation === 'portrait', `manifest orientation is ${manifest.orientation}`);
  const sizes = new Set();
  for (const icon of manifest.icons) {
    const [w, h] = pngSize(path.join(site, icon.src));
    check(icon.sizes === `${w}x${h}`, `${icon.src} is ${w}x${h}, the manifest says ${icon.sizes}`);
    sizes.add(icon.sizes);
  }
  check(sizes.has('192x192') && sizes.has('512x512'), 'the manifest lacks a 192 or 512 pixel icon');

  // The worker keeps every file of the site but itself and the compressed copies, under a name
  // that changes with them.
  const worker = fs.readFileSync(path.join(site, 'sw.js'), 'utf8');
  const files = JSON.parse(/var FILES = (\[.*\]);/.exec(worker)[1])
    .map((f) => (f === './' ? 'index.html' : f));
  const onDisk = fs.readdirSync(site).filter((f) => f !== 'sw.js' && !/\.(br|gz)$/.test(f));
  for (const f of onDisk) check(files.includes(f), `the service worker does not keep ${f}`);
  for (const f of files) check(onDisk.includes(f), `the service worker keeps a missing ${f}`);
  check(/var CACHE = 'mathdrift-[0-9a-f]{12}';/.test(worker), 'the cache name carries no version');
  checkSiteFiles(site);

  const server = await serve(site);
  const browser = new Browser(fs.mkdtempSync(path.join(os.tmpdir(), 'mathdrift-chromium-')));
  try {
    const tab = await Tab.open(browser);
    await tab.load(server.url);
    await tab.evaluate('navigator.serviceWorker.ready.then(() => true)');
    const parsed = await tab.send('Page.getAppManifest');
    check(parsed.errors.length === 0, `Chrome's manifest errors: ${JSON.stringify(parsed.errors)}`);
    const { installabilityErrors } = await tab.send('Page.getInstallabilityErrors');
    check(installabilityErrors.length === 0,
          `Chrome finds the page not installable: ${JSON.stringify(installabilityErrors)}`);
    console.log('Chrome finds the page installable');
  } finally {
    await browser.close();
    await server.close();
  }
}

// Not a check: what a visit costs (scripts/web/measure.sh). Each run takes a fresh browser
// profile through a first visit over an emulated 4G link (9 Mbit/s, 60 ms round trips), with
// the bytes the server sent for it, the service worker's filling of the offline copy included;
// then reloads with everything in the browser's caches; then a restart of the browser on the
// same profile. Each visit says how long its page took to make the WebGL context, which on this
// machine is SwiftShader starting.
async function measure(site) {
  const server = await serve(site, true);
  const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
  const rows = [];
  const visit = async (tab, url, reload) => {
    const firstFrame = await tab.load(url, reload);
    const said = (prefix) => Number((/(\d+) ms/.exec(tab.console.find((t) => t.startsWith(prefix)) || '') || [])[1]);
    return { firstFrame, context: said('mathdrift: WebGL context made in'), ready: said('mathdrift: module ready at') };
  };
  const show = (what, v) => {
    rows.push({ what, ...v });
    console.log(`${what.padEnd(26)} first frame ${String(v.firstFrame).padStart(5)} ms` +
                `  (module ready at ${v.ready} ms, WebGL context ${v.context} ms)` +
                (v.bytes !== undefined ? `  ${v.bytes} bytes sent` : ''));
  };
  try {
    for (let run = 1; run <= 3; ++run) {
      const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'mathdrift-chromium-'));
      let browser = new Browser(profile, true);
      let tab = await Tab.open(browser);
      await tab.send('Network.enable');
      await tab.send('Network.emulateNetworkConditions', {
        offline: false, latency: 60, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8
      });
      server.sent();
      const cold = await visit(tab, server.url);
      // The offline copy, and a moment for the browser to keep the compiled module.
      await tab.evaluate(`navigator.serviceWorker.ready.then(() => true)`);
      await sleep(3000);
      show(`run ${run}: first visit, 4G`, { ...cold, bytes: server.sent() });
      await tab.send('Network.emulateNetworkConditions', {
        offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1
      });
      for (let reload = 1; reload <= 3; ++reload) {
        show(`run ${run}: reload ${reload}`, await visit(tab, null, true));
        await sleep(500);
      }
      await browser.close();
      for (let restart = 1; restart <= 2; ++restart) {
        browser = new Browser(profile, restart < 2);
        tab = await Tab.open(browser);
        server.sent();
        const again = await visit(tab, server.url);
        show(`run ${run}: browser restart ${restart}`, { ...again, bytes: server.sent() });
        await sleep(1000);
        await browser.close();
      }
    }
    const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
    for (const kind of ['first visit, 4G', 'reload', 'browser restart']) {
      const of = rows.filter((r) => r.what.includes(kind));
      console.log(`median ${kind}: first frame ${median(of.map((r) => r.firstFrame))} ms, ` +
                  `WebGL context ${median(of.map((r) => r.context))} ms` +
                  (of[0].bytes !== undefined ? `, ${median(of.map((r) => r.bytes))} bytes sent` : ''));
    }
  } finally {
    await server.close();
  }
}

// The first instruction page as a browser set up for `languages` shows it.
async function instructionsIn(site, out, languages, file) {
  const server = await serve(site);
  const browser = new Browser(fs.mkdtempSync(path.join(os.tmpdir(), 'mathdrift-chromium-')),
                              false, languages);
  try {
    const tab = await Tab.open(browser);
    await tab.load(server.url + '?args=--events%20/dev/stdout');
    const told = await tab.evaluate('navigator.languages.join(",")');
    check(told === languages, `the browser tells the page ${told}, not ${languages}`);
    await new Promise((done) => setTimeout(done, 1500));
    const { buttons } = await checkMenu(tab, null);
    const reached = tab.waitForConsole((t) => /"type":"scene","name":"Instructions"/.test(t),
                                       'the instructions');
    await tab.tap(buttons[0].x / PHONE.deviceScaleFactor, buttons[0].y / PHONE.deviceScaleFactor);
    await reached;
    await new Promise((done) => setTimeout(done, 800));
    return await tab.screenshot(path.join(out, file));
  } finally {
    await browser.close();
    await server.close();
  }
}

// A browser set up for French shows the game in French: the first instruction page's words
// differ from an English browser's.
async function french(site, out) {
  const english = await instructionsIn(site, out, 'en-US,en', 'web-instructions-en.png');
  const frenchPage = await instructionsIn(site, out, 'fr-FR,fr', 'web-instructions-fr.png');
  check(english.width === frenchPage.width && english.height === frenchPage.height,
        'the two pages differ in size');
  // The card's words stand in the middle of the screen.
  let inText = 0;
  for (let y = 0; y < english.height; ++y) {
    for (let x = 0; x < english.width; ++x) {
      const i = (y * english.width + x) * 3;
      const d = Math.abs(english.pixels[i] - frenchPage.pixels[i]) +
                Math.abs(english.pixels[i + 1] - frenchPage.pixels[i + 1]) +
                Math.abs(english.pixels[i + 2] - frenchPage.pixels[i + 2]);
      if (d >= 60 && y > english.height * 0.15 && y < english.height * 0.75) ++inText;
    }
  }
  console.log(`${inText} pixels of the card differ between English and French`);
  check(inText > 2000, `the French page shows the English words (${inText} pixels differ)`);
}

// A point of the game's canvas, given as fractions of its width and height from its lower-left
// corner as the game lays out, in the phone's CSS pixels: the canvas fills the phone's screen.
function canvasPoint(x, y) {
  return { x: x * PHONE.width, y: (1 - y) * PHONE.height };
}

// A practice without a clock, finished with its button, is kept in the browser's storage: after
// a reload the exported history holds it.
async function history(site) {
  const server = await serve(site);
  const browser = new Browser(fs.mkdtempSync(path.join(os.tmpdir(), 'mathdrift-chromium-')));
  try {
    const tab = await Tab.open(browser);
    await tab.load(server.url + '?args=' +
                   encodeURIComponent('--events /dev/stdout --scene Game --mode practice --no-clock'));
    await new Promise((done) => setTimeout(done, 1000));
    const over = tab.waitForConsole((t) => t.includes('"type":"scene","name":"GameOver2"'),
                                    'the game-over screen after Finish');
    const finish = canvasPoint(0.5, 0.9);
    await tab.tap(finish.x, finish.y);
    await over;
    console.log('the practice was finished with its button');
    // Saving to the browser's storage runs in the background; give it a moment to finish.
    await new Promise((done) => setTimeout(done, 1500));
    const exported = tab.waitForConsole((t) => /,practice,/.test(t), 'the practice in the history');
    await tab.send('Page.navigate', { url: server.url + '?args=' +
                                           encodeURIComponent('--export-history -') });
    const line = await exported;
    check(/^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d,practice,/.test(line), `the history reads ${line}`);
    console.log(`after a reload the history holds: ${line}`);
  } finally {
    await browser.close();
    await server.close();
  }
}

// The files of the store as the browser keeps them for the page's origin, read in `tab`, into
// `dir`; returns the path of the database there.
async function storedFiles(tab, dir) {
  const store = '/libsdl/Mathdrift/mathdrift/prefs.sqlite3';
  const files = await tab.evaluate(`new Promise((resolve, reject) => {
    const open = indexedDB.open('/libsdl');
    open.onerror = () => reject(new Error('no IndexedDB of the game'));
    open.onsuccess = () => {
      const files = open.result.transaction(['FILE_DATA']).objectStore('FILE_DATA');
      const found = {};
      let left = 2;
      for (const suffix of ['', '-wal']) {
        const get = files.get('${store}' + suffix);
        get.onsuccess = () => {
          const entry = get.result;
          if (entry && entry.contents) {
            let text = '';
            for (const byte of entry.contents) text += String.fromCharCode(byte);
            found[suffix] = btoa(text);
          }
          if (--left === 0) resolve(found);
        };
        get.onerror = () => reject(new Error('cannot read ' + '${store}' + suffix));
      }
    };
  })`);
  check(files[''], 'the browser keeps no store for the game');
  const database = path.join(dir, 'prefs.sqlite3');
  fs.writeFileSync(database, Buffer.from(files[''], 'base64'));
  if (files['-wal']) fs.writeFileSync(database + '-wal', Buffer.from(files['-wal'], 'base64'));
  return database;
}

// An integer preference from a store file, read with Python's own SQLite.
function storedInt(database, key) {
  const read = spawnSync('python3', ['-c', `import sqlite3, sys
row = sqlite3.connect(sys.argv[1]).execute(
    "SELECT int_value FROM prefs WHERE key = ? AND kind = 1", (sys.argv[2],)).fetchone()
print(row[0] if row else "none")`, database, key], { encoding: 'utf8' });
  check(read.status === 0, `cannot read ${key} from the store: ${read.stderr}`);
  return read.stdout.trim();
}

// The scores of the games a store file's history holds, oldest first.
function storedGameScores(database) {
  const read = spawnSync('python3', ['-c', `import sqlite3, sys
rows = sqlite3.connect(sys.argv[1]).execute("SELECT score FROM history_games ORDER BY id")
print(",".join(str(score) for (score,) in rows))`, database], { encoding: 'utf8' });
  check(read.status === 0, `cannot read the history from the store: ${read.stderr}`);
  return read.stdout.trim().split(',').filter((score) => score !== '').map(Number);
}

// The final scores a tab's games wrote.
function finalScores(tab) {
  return tab.events('pref').filter((e) => e.key === 'currScore').map((e) => e.value);
}

// Two tabs of the game on one profile, each with its own copy of the store. The first opens
// and plays a weak game in real time; while it plays, the second plays a strong game headless,
// in a moment, and saves its best and its game. The first ends last, with the lower score, and
// saves its copy, which it read before the other's: the stored best must still be the other's,
// and the stored history must hold both games.
async function tabs(site, out) {
  const server = await serve(site);
  const browser = new Browser(fs.mkdtempSync(path.join(os.tmpdir(), 'mathdrift-chromium-')));
  const url = (flags) => server.url + '?args=' +
    encodeURIComponent(`--events /dev/stdout --games 1 --seed 3 ${flags}`);
  // A game lasts a minute, and the instructions come before it.
  const GAME_MS = 120000;
  const ended = (tab) => tab.waitForConsole((t) => /"type":"end"/.test(t), 'the end of the game',
                                            GAME_MS);
  try {
    const weak = await Tab.open(browser);
    await weak.load(url('--bot 0.5'));
    const weakEnd = ended(weak);
    await new Promise((done) => setTimeout(done, 3000));
    const strong = await Tab.open(browser, true);
    const strongDone = strong.waitForConsole((t) => /the bot finished/.test(t), 'the strong game');
    await strong.send('Page.navigate', { url: url('--headless --bot 0.95') });
    await strongDone;
    check(!weak.console.some((t) => /"type":"end"/.test(t)), 'the weak tab ended first');
    await weakEnd;
    // The saves run in the background after the last writes.
    await new Promise((done) => setTimeout(done, 2000));
    // Saves after the end still reach the store through its open files.
    check(await weak.evaluate('typeof runtimeExited === "boolean" && !runtimeExited'),
          'the module exited with its game, closing the files its later saves use');
    const weakScores = finalScores(weak);
    const strongScores = finalScores(strong);
    check(weakScores.length === 1 && strongScores.length === 1,
          `each tab should end one game: ${JSON.stringify([weakScores, strongScores])}`);
    check(strongScores[0] > weakScores[0],
          `the strong tab scored ${strongScores[0]}, the weak one ${weakScores[0]}`);
    const database = await storedFiles(weak, out);
    const stored = storedInt(database, 'maxScore');
    const games = storedGameScores(database);
    console.log(`the weak tab scored ${weakScores[0]} and ended last, the strong one ` +
                `${strongScores[0]}; the browser keeps a best of ${stored} and games that ` +
                `scored ${games.join(', ')}`);
    check(stored === String(strongScores[0]),
          `the stored best is ${stored}, not the better game's ${strongScores[0]}`);
    const played = [weakScores[0], strongScores[0]].sort((x, y) => x - y);
    check(JSON.stringify(games.slice().sort((x, y) => x - y)) === JSON.stringify(played),
          `the stored history holds games that scored [${games}], not the two tabs' [${played}]`);
  } finally {
    await browser.close();
    await server.close();
  }
}

// The daily challenge played to its end, without ads, whose interstitial would stand over the
// game-over screen one time in three; there the share button puts the result line on the
// clipboard.
async function share(site, out) {
  const server = await serve(site);
  const browser = new Browser(fs.mkdtempSync(path.join(os.tmpdir(), 'mathdrift-chromium-')));
  try {
    const tab = await Tab.open(browser);
    await browser.send('Browser.grantPermissions', {
      origin: server.url.replace(/\/$/, ''),
      permissions: ['clipboardReadWrite', 'clipboardSanitizedWrite']
    });
    await tab.send('Emulation.setFocusEmulationEnabled', { enabled: true });
    const over = tab.waitForConsole((t) => t.includes('"type":"scene","name":"GameOver2"'),
                                    'the end of the daily challenge', 90000);
    await tab.load(server.url + '?args=' + encodeURIComponent(
      '--events /dev/stdout --scene Game --mode daily --date 2026-12-25 --ads-config none'));
    await over;
    await new Promise((done) => setTimeout(done, 1000));
    const shared = tab.waitForConsole((t) => t.includes('"type":"share"'), 'the share event');
    const button = canvasPoint(0.83, 0.5);
    await tab.tap(button.x, button.y);
    const event = JSON.parse(await shared);
    const line = 'Mathdrift daily 2026-12-25: 0 points, 0 of 0 right, streak 1';
    check(event.text === line && event.taken === true, `the share event is ${JSON.stringify(event)}`);
    const copied = await tab.evaluate('navigator.clipboard.readText()');
    check(copied === line, `the clipboard holds "${copied}"`);
    await new Promise((done) => setTimeout(done, 300));
    await tab.screenshot(path.join(out, 'web-shared.png'));
    console.log(`the share button copied "${copied}"`);
  } finally {
    await browser.close();
    await server.close();
  }
}

const CHECKS = { phone, reload, offline, install, measure, french, history, share, tabs };

async function main() {
  const [name, site, out] = process.argv.slice(2);
  if (!CHECKS[name] || !site) {
    console.error(`usage: node browser.js ${Object.keys(CHECKS).join('|')} SITE_DIR [OUT_DIR]`);
    process.exit(2);
  }
  const outDir = out || os.tmpdir();
  fs.mkdirSync(outDir, { recursive: true });
  await CHECKS[name](path.resolve(site), outDir);
  console.log(`web ${name}: passed`);
}

main().catch((error) => {
  console.error(`web check failed: ${error.message}`);
  process.exit(1);
});
