// The browser build played in headless Chromium through the DevTools protocol
// (node's own WebSocket, or Debian's node-ws where node has none). A new player
// clicks the start button, fills the real-name form and plays the guide with
// the page's own mouse and key events; a screenshot of the hub is taken; the
// page is reloaded, a returning player taps in with a finger, and the same
// record must be back. An error in the page's console fails the run.
//
//   node [--experimental-websocket] scripts/web/web_test.mjs \
//        --services BIN --page-dir DIR --out DIR
//
// Prints the time from page load to the first frame of the main scene and the
// median frame time as a share of a 60 Hz frame; exits 0 when every check holds.
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import { mkdtempSync, mkdirSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, a, i, all) => (a.startsWith('--') ? [...pairs, [a.slice(2), all[i + 1]]] : pairs), []));
const servicesBin = args.services;
const pageDir = args['page-dir'];
const outDir = args.out ?? 'build/web-test';
const chromiumBin = args.chromium ?? 'chromium';
const WIDTH = 540, HEIGHT = 960;
const Socket = globalThis.WebSocket ?? createRequire(import.meta.url)('ws');
const STEP_LIMIT_MS = 30000;

const work = mkdtempSync(join(tmpdir(), 'web-test-'));
mkdirSync(outDir, { recursive: true });
const children = [];
const checks = [];
const pageErrors = [];
const log = (text) => console.log(`web-test: ${text}`);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function check(name, ok, detail = '') {
  checks.push({ name, ok });
  log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ' (' + detail + ')' : ''}`);
  return ok;
}

// Ends the browser and the services, then removes their folders once they are gone.
async function cleanUp() {
  await Promise.all(children.filter((c) => c.exitCode === null && c.signalCode === null).map((c) =>
    new Promise((resolve) => {
      const timer = setTimeout(() => { c.kill('SIGKILL'); resolve(); }, 5000);
      c.once('exit', () => { clearTimeout(timer); resolve(); });
      c.kill('SIGTERM');
    })));
  rmSync(work, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
}

// Starts a program and resolves with the first match of pattern in its output.
function startAndWait(cmd, argv, pattern, stream) {
  return new Promise((resolve, reject) => {
    const child = spawn(cmd, argv, { stdio: ['ignore', 'pipe', 'pipe'] });
    children.push(child);
    let text = '';
    const timer = setTimeout(() => reject(new Error(`${cmd} did not start: ${text.slice(-2000)}`)), 30000);
    child.on('exit', (code) => reject(new Error(`${cmd} ended (${code}): ${text.slice(-2000)}`)));
    child[stream].on('data', (d) => {
      text += d;
      const m = text.match(pattern);
      if (m) { clearTimeout(timer); resolve(m); }
    });
    child[stream === 'stdout' ? 'stderr' : 'stdout'].on('data', (d) => { text += d; });
  });
}

class Page {
  constructor(ws) {
    this.ws = ws;
    this.id = 0;
    this.waiting = new Map();
    ws.onmessage = (e) => {
      const msg = JSON.parse(e.data);
      if (msg.id && this.waiting.has(msg.id)) {
        const { resolve, reject } = this.waiting.get(msg.id);
        this.waiting.delete(msg.id);
        if (msg.error) reject(new Error(JSON.stringify(msg.error)));
        else resolve(msg.result);
      } else if (msg.method) this.event(msg.method, msg.params);
    };
  }
  send(method, params = {}) {
    const id = ++this.id;
    this.ws.send(JSON.stringify({ id, method, params }));
    return new Promise((resolve, reject) => this.waiting.set(id, { resolve, reject }));
  }
  event(method, p) {
    if (method === 'Runtime.consoleAPICalled') {
      const text = p.args.map((a) => a.value ?? a.description ?? '').join(' ');
      // The game's network layer logs each request's name at error level by its
      // own rule ("id:connect"); that trace is the only error line allowed.
      const requestTrace = /^\[error\] id:[A-Za-z_]+$/.test(text);
      if ((p.type === 'error' || p.type === 'assert') && !requestTrace) pageErrors.push(text);
      if (process.env.WEB_TEST_VERBOSE) log(`console.${p.type}: ${text}`);
    } else if (method === 'Runtime.exceptionThrown') {
      pageErrors.push(p.exceptionDetails.exception?.description ?? p.exceptionDetails.text);
    } else if (method === 'Log.entryAdded' && p.entry.level === 'error') {
      pageErrors.push(`${p.entry.source}: ${p.entry.text} ${p.entry.url ?? ''}`);
    }
  }
  async eval(expression) {
    const r = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description}`);
    return r.result.value;
  }
  // The page's own figures (null until the game runs).
  async call(fn, ...argv) {
    const types = JSON.stringify(argv.map(() => 'string'));
    return this.eval(`(typeof Module !== 'undefined' && Module.calledRun)
      ? JSON.parse(Module.ccall(${JSON.stringify(fn)}, 'string', ${types}, ${JSON.stringify(argv)})) : null`);
  }
  state() { return this.call('web_state'); }
  async until(what, test, limit = STEP_LIMIT_MS) {
    const end = Date.now() + limit;
    for (;;) {
      const v = await test();
      if (v) return v;
      if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
      await sleep(50);
    }
  }
  // Where an object is on the page, in CSS pixels; null while it is not there.
  async locate(name) {
    const o = await this.call('web_object', name);
    if (!o || !o.found || !o.active) return null;
    const box = await this.eval(`(() => { const r = Module.canvas.getBoundingClientRect();
      return {left: r.left, top: r.top, width: r.width, height: r.height}; })()`);
    return { x: box.left + (o.x * box.width) / o.width, y: box.top + (o.y * box.height) / o.height };
  }
  async waitFor(name, limit) { return this.until(`"${name}"`, () => this.locate(name), limit); }
  async mouse(type, at, buttons) {
    await this.send('Input.dispatchMouseEvent', {
      type, x: at.x, y: at.y, button: type === 'mouseMoved' ? (buttons ? 'left' : 'none') : 'left',
      buttons, clickCount: type === 'mouseMoved' ? 0 : 1 });
  }
  // SDL takes a press's position from the last move: the pointer moves there first.
  async click(name) {
    const at = await this.waitFor(name);
    await this.mouse('mouseMoved', at, 0);
    await sleep(30);
    await this.mouse('mousePressed', at, 1);
    await sleep(60);
    await this.mouse('mouseReleased', at, 0);
    await sleep(60);
  }
  // A finger's tap, as on a phone.
  async tap(name) {
    const at = await this.waitFor(name);
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: at.x, y: at.y, id: 1 }] });
    await sleep(60);
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await sleep(60);
  }
  async drag(fromName, toName) {
    const from = await this.waitFor(fromName);
    const to = await this.waitFor(toName);
    await this.mouse('mouseMoved', from, 0);
    await sleep(30);
    await this.mouse('mousePressed', from, 1);
    await sleep(60);
    for (let i = 1; i <= 10; ++i) {
      await this.mouse('mouseMoved', { x: from.x + ((to.x - from.x) * i) / 10, y: from.y + ((to.y - from.y) * i) / 10 }, 1);
      await sleep(30);
    }
    await this.mouse('mouseReleased', to, 0);
    await sleep(100);
  }
  async type(name, text) {
    await this.click(name);
    for (const ch of text) {
      await this.send('Input.dispatchKeyEvent', { type: 'keyDown', text: ch, unmodifiedText: ch, key: ch });
      await this.send('Input.dispatchKeyEvent', { type: 'keyUp', key: ch });
      await sleep(20);
    }
  }
  async scene() { return (await this.state())?.scene; }
  async record() { return this.call('web_record'); }
  async screenshot(file) {
    const shot = await this.send('Page.captureScreenshot', { format: 'png' });
    writeFileSync(file, Buffer.from(shot.data, 'base64'));
  }
  // Every set is committed and the browser's storage holds it.
  async stored() {
    return this.until('the store to reach the browser storage', async () => {
      const s = await this.state();
      return s && s.prefsPending === 0 && !s.storageWriting && s.storageWrites > 0 && s;
    });
  }
}

// From the start button into the main scene: a new player through the real-name
// form with the mouse, a returning one with a finger.
async function enter(page, newPlayer) {
  if (newPlayer) await page.click('StartBtn');
  else await page.tap('StartBtn');
  if (newPlayer) {
    await page.waitFor('txtName');
    await page.type('txtName', '张三');
    await page.type('txtId', '11010519491231002X');
    await page.click('btnSure');
  }
  await page.until('the main scene', async () => (await page.scene()) === 'main');
}

async function main() {
  const services = await startAndWait(servicesBin,
    ['--port', '0', '--data-dir', join(work, 'services'), '--web-root', pageDir], /page: (http\S+)/, 'stdout');
  const url = services[1];
  log(`page ${url}`);
  const browser = await startAndWait(chromiumBin, [
    '--headless=new', '--no-sandbox', '--disable-gpu-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--no-first-run', '--no-default-browser-check', '--disable-extensions', '--mute-audio',
    '--autoplay-policy=no-user-gesture-required',
    `--window-size=${WIDTH},${HEIGHT}`, '--remote-debugging-port=0', `--user-data-dir=${join(work, 'profile')}`,
    'about:blank'], /DevTools listening on (ws:\/\/[^\s]+)/, 'stderr');
  const port = new URL(browser[1]).port;
  const targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
  const target = targets.find((t) => t.type === 'page');
  const ws = new Socket(target.webSocketDebuggerUrl);
  await new Promise((resolve, reject) => { ws.onopen = resolve; ws.onerror = reject; });
  const page = new Page(ws);
  currentPage = page;
  await page.send('Runtime.enable');
  await page.send('Log.enable');
  await page.send('Page.enable');
  await page.send('Emulation.setDeviceMetricsOverride', { width: WIDTH, height: HEIGHT, deviceScaleFactor: 1, mobile: false });

  // A new player.
  await page.send('Page.navigate', { url });
  await page.waitFor('StartBtn', 60000);
  await enter(page, true);
  const first = await page.state();
  // The guide: two buys, the merge, the withdrawal button, then the panels it opens are closed.
  await page.click('GuideBuyBtn');
  await sleep(300);
  await page.click('GuideBuyBtn');
  await sleep(300);
  await page.drag('MergeItem1', 'MergeItem2');
  await sleep(600);
  await page.click('DrawButton');
  await page.waitFor('ui_withdraw/Window/CloseBtn');
  await sleep(3000);
  await page.click('ui_withdraw/Window/CloseBtn');
  // The panels a new player's first visit opens (the bonus, the sign-in) are closed as they come.
  for (let quiet = 0; quiet < 20; ) {
    let closed = false;
    for (const panel of ['ui_bonus', 'ui_sign']) {
      if (await page.locate(`${panel}/Window/CloseBtn`)) {
        await page.click(`${panel}/Window/CloseBtn`);
        closed = true;
      }
    }
    quiet = closed ? 0 : quiet + 1;
    await sleep(100);
  }
  await page.screenshot(join(outDir, 'hub.png'));
  log(`screenshot ${join(outDir, 'hub.png')}`);

  // Frame time in the hub, over two seconds of frames.
  const before = await page.state();
  await sleep(2000);
  const played = await page.record();
  check('the guide is done', played.InGuide === false, `InGuide ${played.InGuide}, step ${played.GuideStep}`);
  check('the merge raised the level', played.Level >= 2, `level ${played.Level}`);
  const stats = await page.stored();
  check('the store reached the browser storage', stats.storageFailures === 0,
    `${stats.prefsCommits} commits, ${stats.storageWrites} writes`);

  // The returning player: the same record after a reload.
  await page.send('Page.reload', { ignoreCache: false });
  await sleep(200);
  await page.waitFor('StartBtn', 60000);
  await enter(page, false);
  const back = await page.state();
  const again = await page.record();
  check('the reload keeps the guide done', again.InGuide === played.InGuide && again.GuideStep === played.GuideStep);
  check('the reload keeps the level', again.Level === played.Level, `level ${again.Level}`);
  check('the reload keeps the player', again.Id === played.Id && again.Gold === played.Gold,
    `gold ${again.Gold} of ${played.Gold}`);

  log(`page load to the first frame of the main scene: ${Math.round(first.mainSceneAtMs)} ms for a new player ` +
      `(with the form filled in), ${Math.round(back.mainSceneAtMs)} ms for a returning one`);
  log(`median frame time in the hub: ${stats.medianFrameMs.toFixed(2)} ms, ` +
      `${((100 * stats.medianFrameMs) / (1000 / 60)).toFixed(1)}% of 16.67 ms (${stats.frames - before.frames} frames sampled with the rest)`);
  check('no error in the page console', pageErrors.length === 0, pageErrors.slice(0, 5).join(' | '));
  ws.close();
}

let failed = false;
let currentPage = null;
try {
  await main();
} catch (e) {
  failed = true;
  log(`FAIL ${e.message}`);
  if (currentPage) {
    await currentPage.screenshot(join(outDir, 'failure.png')).catch(() => {});
    log(`screenshot of the failure: ${join(outDir, 'failure.png')}`);
  }
  if (pageErrors.length) log(`page errors: ${pageErrors.slice(0, 10).join(' | ')}`);
}
await cleanUp();
const bad = checks.filter((c) => !c.ok).length + (failed ? 1 : 0);
console.log(`web-test: ${checks.length - checks.filter((c) => !c.ok).length} passed, ${bad} failed`);
process.exit(bad ? 1 : 0);
