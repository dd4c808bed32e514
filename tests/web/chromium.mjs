// Debian's Chromium, headless with its software renderer, driven through its DevTools protocol
// over a pipe (no port, no socket): one tab with a phone's touch screen, fingers that press,
// move and lift, page scripts evaluated, and pictures of the page.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

// Messages on the pipe are JSON, each ended by a NUL byte.
class Connection {
  constructor(input, output) {
    this.input = input;
    this.next = 1;
    this.waiting = new Map();
    this.listeners = [];
    this.closed = null;
    let pending = Buffer.alloc(0);
    output.on('data', (chunk) => {
      pending = Buffer.concat([pending, chunk]);
      for (let end = pending.indexOf(0); end >= 0; end = pending.indexOf(0)) {
        this.receive(JSON.parse(pending.subarray(0, end).toString('utf8')));
        pending = pending.subarray(end + 1);
      }
    });
  }

  receive(message) {
    if (message.id === undefined) {
      for (const listener of this.listeners) listener(message);
      return;
    }
    const call = this.waiting.get(message.id);
    this.waiting.delete(message.id);
    if (message.error) call.reject(new Error(`${call.method}: ${message.error.message}`));
    else call.resolve(message.result);
  }

  send(method, params = {}, sessionId = undefined) {
    if (this.closed) return Promise.reject(new Error(`${method}: ${this.closed}`));
    const id = this.next++;
    this.input.write(JSON.stringify({ id, method, params, sessionId }) + '\0');
    return new Promise((resolve, reject) => this.waiting.set(id, { method, resolve, reject }));
  }

  close(reason) {
    this.closed = reason;
    for (const call of this.waiting.values()) call.reject(new Error(`${call.method}: ${reason}`));
    this.waiting.clear();
  }
}

// The fingers on the touch screen, by id: a press or a move carries every finger still down, as
// a screen reports them.
class Fingers {
  constructor(tab) {
    this.tab = tab;
    this.down = new Map();
  }
  points() {
    return [...this.down].map(([id, [x, y]]) => ({ id, x, y, radiusX: 8, radiusY: 8, force: 1 }));
  }
  async press(id, x, y) {
    this.down.set(id, [x, y]);
    await this.tab.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: this.points() });
  }
  async move(id, x, y) {
    this.down.set(id, [x, y]);
    await this.tab.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: this.points() });
  }
  // A touchEnd lifts the fingers it names; a touchMove that leaves one out lifts nothing.
  async lift(id) {
    const [x, y] = this.down.get(id);
    this.down.delete(id);
    await this.tab.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [{ id, x, y }] });
  }
  // The browser takes every finger away (a gesture of its own, a call coming in).
  async cancel() {
    this.down.clear();
    await this.tab.send('Input.dispatchTouchEvent', { type: 'touchCancel', touchPoints: [] });
  }
  async tap(x, y, id = 0) {
    await this.press(id, x, y);
    await this.lift(id);
  }
}

// The mouse's left button, as a desktop player clicks: moved there, pressed, released.
class Mouse {
  constructor(tab) { this.tab = tab; }
  async click(x, y) {
    await this.tab.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y });
    await this.tab.send('Input.dispatchMouseEvent', { type: 'mousePressed', x, y, button: 'left', buttons: 1, clickCount: 1 });
    await this.tab.send('Input.dispatchMouseEvent', { type: 'mouseReleased', x, y, button: 'left', buttons: 0, clickCount: 1 });
  }
}

// The keys the game reads, by their `code`, with the key names and codes a keyboard reports.
const kKeys = {
  ArrowUp: ['ArrowUp', 38], ArrowDown: ['ArrowDown', 40], ArrowLeft: ['ArrowLeft', 37], ArrowRight: ['ArrowRight', 39],
  KeyW: ['w', 87], KeyA: ['a', 65], KeyS: ['s', 83], KeyD: ['d', 68],
  Escape: ['Escape', 27], Enter: ['Enter', 13], F1: ['F1', 112],
};

class Keyboard {
  constructor(tab) { this.tab = tab; }
  event(type, code) {
    const [key, keyCode] = kKeys[code];
    return this.tab.send('Input.dispatchKeyEvent', { type, code, key, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode });
  }
  down(code) { return this.event('rawKeyDown', code); }
  up(code) { return this.event('keyUp', code); }
  async press(code) {
    await this.down(code);
    await this.up(code);
  }
}

// The screen's orientation type for each angle it is turned by.
const kOrientations = { 0: 'portraitPrimary', 90: 'landscapePrimary', 180: 'portraitSecondary', 270: 'landscapeSecondary' };

class Tab {
  constructor(connection, sessionId, targetId) {
    this.connection = connection;
    this.sessionId = sessionId;
    this.targetId = targetId;
    this.fingers = new Fingers(this);
    this.mouse = new Mouse(this);
    this.keyboard = new Keyboard(this);
    this.errors = [];
    this.console = [];
    this.events = new Map();
    connection.listeners.push((message) => {
      if (message.sessionId !== sessionId) return;
      if (message.method === 'Runtime.exceptionThrown') this.errors.push(describe(message.params.exceptionDetails));
      if (message.method === 'Runtime.consoleAPICalled') {
        this.console.push(message.params.args.map((arg) => arg.value ?? arg.description ?? '').join(' '));
      }
      const waiting = this.events.get(message.method);
      if (waiting) {
        this.events.delete(message.method);
        waiting(message.params);
      }
    });
  }

  send(method, params = {}) { return this.connection.send(method, params, this.sessionId); }

  // A script run in every page this tab opens from now on, before the page's own; what it
  // gives back takes it away again.
  async beforeEachPage(source) {
    const { identifier } = await this.send('Page.addScriptToEvaluateOnNewDocument', { source });
    return () => this.send('Page.removeScriptToEvaluateOnNewDocument', { identifier });
  }

  // A screen of this size held as given: a phone's, touch only, or a desktop's with a mouse.
  // `angle` is how far it is turned from its natural way up (landscape: 90 unless told).
  async screen(width, height, { scale = 1, mobile = true, angle = width > height ? 90 : 0 } = {}) {
    await this.send('Emulation.setDeviceMetricsOverride', {
      width, height, deviceScaleFactor: scale, mobile,
      screenWidth: width, screenHeight: height,
      screenOrientation: { type: kOrientations[angle], angle },
    });
    await this.send('Emulation.setTouchEmulationEnabled', { enabled: mobile, maxTouchPoints: 5 });
  }

  // Loads the address and resolves once its load event has fired.
  async open(url) {
    const loaded = new Promise((resolve) => this.events.set('Page.loadEventFired', resolve));
    const answer = await this.send('Page.navigate', { url });
    if (answer.errorText) throw new Error(`${url}: ${answer.errorText}`);
    await loaded;
  }

  async reload() {
    const loaded = new Promise((resolve) => this.events.set('Page.loadEventFired', resolve));
    await this.send('Page.reload', {});
    await loaded;
  }

  // The value of a page expression (a promise is awaited); a thrown error is thrown here.
  async evaluate(expression) {
    const answer = await this.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
    if (answer.exceptionDetails) throw new Error(`${expression}: ${describe(answer.exceptionDetails)}`);
    return answer.result.value;
  }

  // Evaluates `expression` after each of the page's animation frames until it is truthy, and
  // gives its value; the page's own frames pace it, never a clock of the test's.
  async when(expression, what, { frames = 100000 } = {}) {
    const value = await this.evaluate(`new Promise((resolve) => {
      let left = ${frames};
      const look = () => {
        let value;
        try { value = (${expression}); } catch (error) { value = undefined; }
        if (value || --left < 0) resolve(value ?? null); else requestAnimationFrame(look);
      };
      look();
    })`);
    if (!value) throw new Error(`${what}: not seen in ${frames} animation frames; page errors: ${this.errors.join('; ') || 'none'}`);
    return value;
  }

  // Resolves after `count` of the page's animation frames.
  animationFrames(count) {
    return this.evaluate(`new Promise((resolve) => {
      let left = ${count};
      const next = () => (--left <= 0 ? resolve(true) : requestAnimationFrame(next));
      requestAnimationFrame(next);
    })`);
  }

  // Closes the tab at once: no unload is waited for.
  async close() {
    await this.connection.send('Target.closeTarget', { targetId: this.targetId });
  }

  // Crashes the tab's renderer, the harshest end short of killing the browser: no page script
  // runs after it, not even an unload handler. Resolves once the browser has seen it go.
  async crash() {
    const crashed = new Promise((resolve) => this.events.set('Inspector.targetCrashed', resolve));
    this.send('Page.crash').catch(() => {});   // never answered: the renderer is gone
    await crashed;
    await this.close();
  }

  // A picture of the page as shown, saved to `file` when given; its PNG bytes.
  async picture(file) {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    const png = Buffer.from(data, 'base64');
    if (file) writeFileSync(file, png);
    return png;
  }
}

function describe(details) {
  return details.exception?.description ?? details.text ?? JSON.stringify(details);
}

// Starts the browser, on a profile of its own, and opens one tab on about:blank.
export async function launch({ executable = process.env.QB_CHROMIUM || 'chromium', width = 1280, height = 720 } = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'qb-chromium-'));
  const child = spawn(executable, [
    '--headless', '--remote-debugging-pipe', `--user-data-dir=${profile}`,
    '--no-sandbox',   // the suite may run as root, where Chromium's sandbox refuses to start
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader',   // WebGL on the CPU
    '--no-first-run', '--no-default-browser-check', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-extensions', '--mute-audio',
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
    '--disable-backgrounding-occluded-windows', `--window-size=${width},${height}`, 'about:blank',
  ], { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
  let log = '';
  child.stderr.on('data', (chunk) => { log = (log + chunk).slice(-20000); });
  const connection = new Connection(child.stdio[3], child.stdio[4]);
  const exited = new Promise((resolve) => child.on('exit', (code, signal) => {
    connection.close(`the browser ended (${signal ?? code}); its log:\n${log}`);
    resolve();
  }));
  child.stdio[3].on('error', () => {});

  const attach = async (targetId) => {
    const { sessionId } = await connection.send('Target.attachToTarget', { targetId, flatten: true });
    const tab = new Tab(connection, sessionId, targetId);
    await Promise.all([tab.send('Page.enable'), tab.send('Runtime.enable'), tab.send('Inspector.enable')]);
    await tab.screen(width, height, { mobile: false });
    return tab;
  };
  const { targetInfos } = await connection.send('Target.getTargets');
  const tab = await attach(targetInfos.find((target) => target.type === 'page').targetId);

  return {
    tab,
    // Another tab on about:blank, in the same profile.
    async openTab() {
      const { targetId } = await connection.send('Target.createTarget', { url: 'about:blank' });
      return attach(targetId);
    },
    log: () => log,
    async close() {
      if (!connection.closed) await connection.send('Browser.close').catch(() => {});
      await exited;
      rmSync(profile, { recursive: true, force: true });
    },
  };
}
