// Smoke test of the browser build in headless Chromium, driven through its debugging protocol.
//   node --experimental-websocket tests/web/smoke.mjs SITE_DIR NATIVE_EXE
// SITE_DIR holds index.html, shardfall.js/.wasm/.data; NATIVE_EXE is the desktop game, whose
// offscreen screenshot of the same still is the reference picture. The last line is
// "N passed, M failed"; the exit code is 0 only when nothing failed.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const [siteArg, nativeExe] = process.argv.slice(2);
if (!siteArg || !nativeExe) {
  console.error('usage: smoke.mjs SITE_DIR NATIVE_EXE');
  process.exit(2);
}

// Same tolerance as the native screenshot test: a pixel differs when a channel is off by more than
// 24; the pictures match when at most 0.5 % of the pixels differ.
const kChannelTolerance = 24;
const kMaxDifferingShare = 0.005;
const kStillFrames = 90;
const kSeed = 12345;
const kWidth = 720, kHeight = 1280;

const site = path.resolve(siteArg);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'shardfall-web-'));

// ---- a static server for the site ----------------------------------------------------------
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
  const file = path.join(site, path.normalize(name));
  if (!file.startsWith(site + path.sep) || !fs.existsSync(file)) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const origin = `http://127.0.0.1:${server.address().port}`;

// ---- Chromium and its debugging protocol ---------------------------------------------------
function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try { return execFileSync('which', [name]).toString().trim(); } catch { /* next */ }
  }
  throw new Error('no chromium on PATH (set CHROMIUM)');
}
const profile = path.join(tmp, 'profile');
const flags = ['--headless=new', '--remote-debugging-port=0', `--user-data-dir=${profile}`, '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--disable-quic',
  '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required',
  `--window-size=${kWidth},${kHeight}`, 'about:blank'];
if (process.getuid?.() === 0) flags.unshift('--no-sandbox');  // Chromium refuses to start as root otherwise
const browser = spawn(findChromium(), flags, { stdio: ['ignore', 'ignore', 'pipe'] });
let browserLog = '';
browser.stderr.on('data', (d) => { browserLog += d; });

const portFile = path.join(profile, 'DevToolsActivePort');
for (let i = 0; i < 200 && !fs.existsSync(portFile); ++i) await sleep(50);
if (!fs.existsSync(portFile)) throw new Error('Chromium did not start:\n' + browserLog);
const [port, wsPath] = fs.readFileSync(portFile, 'utf8').trim().split('\n');
const socket = new WebSocket(`ws://127.0.0.1:${port}${wsPath}`);
await new Promise((resolve, reject) => { socket.onopen = resolve; socket.onerror = reject; });

let nextId = 1;
const pending = new Map();
const listeners = [];
socket.onmessage = (event) => {
  const msg = JSON.parse(event.data);
  if (msg.id && pending.has(msg.id)) {
    const { resolve, reject } = pending.get(msg.id);
    pending.delete(msg.id);
    if (msg.error) reject(new Error(msg.error.message)); else resolve(msg.result);
  } else if (msg.method) {
    for (const l of listeners) l(msg);
  }
};
function send(method, params = {}, sessionId) {
  const id = nextId++;
  socket.send(JSON.stringify({ id, method, params, sessionId }));
  return new Promise((resolve, reject) => pending.set(id, { resolve, reject }));
}

const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
const page = (method, params) => send(method, params, sessionId);
const consoleErrors = [];
listeners.push((msg) => {
  if (msg.sessionId !== sessionId) return;
  if (msg.method === 'Runtime.exceptionThrown') consoleErrors.push(msg.params.exceptionDetails.text + ' ' + (msg.params.exceptionDetails.exception?.description || ''));
  if (msg.method === 'Runtime.consoleAPICalled' && msg.params.type === 'error')
    consoleErrors.push(msg.params.args.map((a) => a.value ?? a.description).join(' '));
  if (msg.method === 'Log.entryAdded' && msg.params.entry.level === 'error' && !/favicon/.test(msg.params.entry.url || ''))
    consoleErrors.push(msg.params.entry.text);
});
await page('Runtime.enable');
await page('Log.enable');
await page('Page.enable');
await page('Emulation.setDeviceMetricsOverride', { width: kWidth, height: kHeight, deviceScaleFactor: 1, mobile: true });

async function evaluate(expression) {
  const r = await page('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
  if (r.exceptionDetails) throw new Error(r.exceptionDetails.exception?.description || r.exceptionDetails.text);
  return r.result.value;
}
async function status() {
  const text = await evaluate("typeof Module !== 'undefined' && Module.calledRun && Module._ShardfallStatus ? Module.UTF8ToString(Module._ShardfallStatus()) : ''");
  return text ? JSON.parse(text) : null;
}
async function waitFor(what, predicate, seconds) {
  const end = Date.now() + seconds * 1000;
  let last = null;
  while (Date.now() < end) {
    last = await status().catch(() => null);
    if (last && predicate(last)) return last;
    await sleep(100);
  }
  throw new Error(`${what}: not within ${seconds} s (last status ${JSON.stringify(last)})`);
}
async function open(query) {
  await page('Page.navigate', { url: `${origin}/index.html${query}` });
  return waitFor('the game starts', (s) => s.running && s.frames > 2, 60);
}
async function tap(x, y) {
  // A finger rests a moment: press and release land in different frames, as a player's do.
  await page('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y });
  await page('Input.dispatchMouseEvent', { type: 'mousePressed', x, y, button: 'left', clickCount: 1 });
  await sleep(60);
  await page('Input.dispatchMouseEvent', { type: 'mouseReleased', x, y, button: 'left', clickCount: 1 });
}

// ---- PNG reading (8-bit RGB or RGBA, as Chromium and our game write them) --------------------
function readPng(buffer) {
  let pos = 8, width = 0, height = 0, colorType = 0;
  const idat = [];
  while (pos < buffer.length) {
    const len = buffer.readUInt32BE(pos), kind = buffer.toString('latin1', pos + 4, pos + 8);
    const body = buffer.subarray(pos + 8, pos + 8 + len);
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4); colorType = body[9];
      if (body[8] !== 8 || (colorType !== 2 && colorType !== 6)) throw new Error('unsupported PNG');
    } else if (kind === 'IDAT') idat.push(body);
    pos += 12 + len;
  }
  const bpp = colorType === 6 ? 4 : 3, stride = width * bpp;
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const px = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= bpp ? line[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
      let add = 0;
      if (filter === 1) add = a;
      else if (filter === 2) add = b;
      else if (filter === 3) add = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + add) & 0xff;
    }
    for (let x = 0; x < width; ++x) {
      px[(y * width + x) * 4] = line[x * bpp];
      px[(y * width + x) * 4 + 1] = line[x * bpp + 1];
      px[(y * width + x) * 4 + 2] = line[x * bpp + 2];
      px[(y * width + x) * 4 + 3] = bpp === 4 ? line[x * bpp + 3] : 255;
    }
    prev = line;
  }
  return { width, height, px };
}
function differingShare(a, b) {
  if (a.width !== b.width || a.height !== b.height) throw new Error(`sizes differ: ${a.width}x${a.height} against ${b.width}x${b.height}`);
  let differing = 0;
  for (let i = 0; i < a.px.length; i += 4) {
    let worst = 0;
    for (let c = 0; c < 3; ++c) worst = Math.max(worst, Math.abs(a.px[i + c] - b.px[i + c]));
    if (worst > kChannelTolerance) ++differing;
  }
  return differing / (a.px.length / 4);
}

// ---- the checks ------------------------------------------------------------------------------
let passed = 0, failed = 0;
async function check(name, body) {
  try {
    await body();
    ++passed;
    console.log(`ok    ${name}`);
  } catch (e) {
    ++failed;
    console.log(`FAIL  ${name}: ${e.message}`);
  }
}

await check('the game loads and draws level 1', async () => {
  const s = await open(`?level=1&seed=${kSeed}&frames=${kStillFrames}`);
  if (s.levelError) throw new Error(s.levelError);
  await waitFor('the still is reached', (t) => t.frames >= kStillFrames, 30);
});

await check('the game screen matches the desktop build', async () => {
  await sleep(300);  // a composited frame after the last one drawn
  const shot = await page('Page.captureScreenshot', { format: 'png' });
  const web = readPng(Buffer.from(shot.data, 'base64'));
  fs.writeFileSync(path.join(tmp, 'web.png'), Buffer.from(shot.data, 'base64'));
  const nativePng = path.join(tmp, 'native.png');
  execFileSync(nativeExe, ['--screenshot', nativePng, '--level', '1', '--frames', String(kStillFrames),
    '--seed', String(kSeed), '--data-dir', path.join(tmp, 'native-data')],
  { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' }, stdio: 'ignore' });
  const share = differingShare(web, readPng(fs.readFileSync(nativePng)));
  if (share > kMaxDifferingShare) throw new Error(`${(share * 100).toFixed(2)} % of the pixels differ (pictures in ${tmp})`);
});

await check('taps cut the target of level 1', async () => {
  await open('?level=1');
  // Where the cannons stand at a tap decides whether its bullets cross the target: a few taps
  // apart, as a player would give them.
  for (let i = 0; i < 6; ++i) {
    await tap(kWidth / 2, kHeight / 2);
    await sleep(700);
    if ((await status()).piecesMade > 0) break;
  }
  await waitFor('pieces are made', (s) => s.piecesMade > 0, 10);
  const a = await status(), t0 = Date.now();
  await sleep(2000);
  const b = await status();
  console.log(`      ${((b.frames - a.frames) * 1000 / (Date.now() - t0)).toFixed(1)} frames per second at ${kWidth}x${kHeight}`);
});

await check('a touch fires like a click', async () => {
  const before = (await status()).bulletsLeft;
  await page('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });
  for (const type of ['touchStart', 'touchEnd'])
    await page('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x: kWidth / 2, y: kHeight / 2 }] });
  await waitFor('a bullet is spent', (s) => s.bulletsLeft < before, 5);
  await page('Emulation.setTouchEmulationEnabled', { enabled: false });
});

await check('a clear leads to the next level, which a reload keeps', async () => {
  // Level 1 from the splash (the saved level of a fresh profile), tapped until it clears.
  await page('Page.navigate', { url: `${origin}/index.html` });
  await waitFor('the game screen after the splash', (s) => s.level === 1 && s.bulletsLeft > 0, 60);
  const end = Date.now() + 60000;
  let s = await status();
  while (!s.next && Date.now() < end) {
    if (!s.cleared) await tap(kWidth / 2, kHeight / 2);
    await sleep(450);
    s = await status();
  }
  if (!s.next) throw new Error(`no next button (last status ${JSON.stringify(s)})`);
  await tap(s.next[0], s.next[1]);
  await waitFor('level 2 starts', (t) => t.level === 2, 10);
  await sleep(1000);  // the save reaches IndexedDB asynchronously
  await page('Page.reload');
  await waitFor('the saved level 2 after a reload', (t) => t.level === 2 && t.bulletsLeft > 0, 60);
});

await check('the console shows no error', async () => {
  if (consoleErrors.length) throw new Error(consoleErrors.slice(0, 5).join(' | '));
});

const exited = new Promise((r) => browser.once('exit', r));
await send('Browser.close').catch(() => browser.kill());
await Promise.race([exited, sleep(5000)]);
socket.close();
server.close();
try {
  if (!failed) fs.rmSync(tmp, { recursive: true, force: true, maxRetries: 5 });
} catch { /* a helper process of the browser may still hold its profile; it is only a temp folder */ }
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
