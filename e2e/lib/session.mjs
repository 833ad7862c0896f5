// One end-to-end session: a private X server (Xvfb, on a free display number
// of a range of its own, so parallel sessions never collide) with openbox, a
// fresh home with its own XDG directories, and helpers to start programs in
// it and to look at their windows with xdotool, xprop, xwininfo and xclip.
//
// Every wait polls for a condition with a generous bound; nothing sleeps for
// a fixed time to let something happen.
import { execFile, spawn } from 'node:child_process';
import { mkdtempSync, mkdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';

const run = promisify(execFile);

const BOUND_MS = 60_000;
const TOOL_BOUND_MS = 30_000;
const POLL_MS = 100;

// Processes of every session; killed when this process ends, however it
// ends. A launched program leads a process group of its own, so that the
// web engine's helper processes go with it.
const live = new Set();
process.on('exit', () => {
  for (const child of live) kill(child);
});

function track(child) {
  live.add(child);
  // A group may outlive its leader; Program.kill() ends it.
  if (!child.group) child.on('exit', () => live.delete(child));
  return child;
}

function kill(child) {
  try {
    process.kill(child.group ? -child.pid : child.pid, 'SIGKILL');
  } catch {
    // Gone already.
  }
  live.delete(child);
}

// Polls `probe` until it returns something other than undefined, null or
// false, and returns that value. Fails naming `what` when the bound passes
// first; a probe that throws counts as not yet.
export async function waitFor(what, probe, boundMs = BOUND_MS) {
  const deadline = Date.now() + boundMs;
  let last;
  for (;;) {
    try {
      const value = await probe();
      if (value !== undefined && value !== null && value !== false) return value;
      last = undefined;
    } catch (error) {
      last = error;
    }
    if (Date.now() > deadline) {
      throw new Error(`timed out waiting for ${what}${last ? `: ${last.message}` : ''}`);
    }
    await new Promise((resolve) => setTimeout(resolve, POLL_MS));
  }
}

// Display numbers of the suite: far from the low numbers that other X
// servers on the machine take (fixed ones, or the first free one).
const DISPLAYS = { first: 400, count: 600 };

// An X server on a free display of the range. Xvfb reports the number
// through -displayfd once it accepts clients; a number in use makes it exit,
// and another is tried.
async function startXvfb(env) {
  let failure;
  for (let attempt = 0; attempt < 50; ++attempt) {
    const number = DISPLAYS.first + Math.floor(Math.random() * DISPLAYS.count);
    try {
      return await startXvfbOn(number, env);
    } catch (error) {
      failure = error;
    }
  }
  throw failure;
}

function startXvfbOn(number, env) {
  return new Promise((resolve, reject) => {
    const xvfb = track(
      spawn(
        'Xvfb',
        // No auto-repeat: on a busy machine a key's release can come late
        // enough to repeat it.
        [`:${number}`, '-displayfd', '3', '-screen', '0', '1920x1080x24', '-nolisten', 'tcp',
          '-noreset', '-r'],
        { env, stdio: ['ignore', 'ignore', 'pipe', 'pipe'] },
      ),
    );
    let reported = '';
    let errors = '';
    xvfb.stderr.on('data', (chunk) => (errors += chunk));
    xvfb.stdio[3].on('data', (chunk) => {
      reported += chunk;
      if (reported.includes('\n')) resolve({ xvfb, display: `:${reported.trim()}` });
    });
    xvfb.on('exit', (code) => reject(new Error(`Xvfb :${number} exited with ${code}: ${errors}`)));
  });
}

function exited(child) {
  return new Promise((resolve) => {
    if (child.exitCode !== null || child.signalCode !== null) {
      resolve({ code: child.exitCode, signal: child.signalCode });
    } else {
      child.on('exit', (code, signal) => resolve({ code, signal }));
    }
  });
}

// A started program: its standard error as it grows, and its exit.
export class Program {
  constructor(child) {
    this.child = child;
    this.stderr = '';
    child.stderr.on('data', (chunk) => (this.stderr += chunk));
    this.exit = exited(child);
  }

  async waitForStderr(pattern) {
    return waitFor(`${pattern} on standard error`, () => pattern.exec(this.stderr));
  }

  // The exit status, once the program has ended by itself.
  async waitForExit() {
    let ended = false;
    this.exit.then(() => (ended = true));
    await waitFor('the program to exit', () => ended);
    return this.exit;
  }

  // Ends the program and every process it started.
  async kill() {
    kill(this.child);
    await this.exit;
  }
}

export class Session {
  static async start() {
    const session = new Session();
    session.home = mkdtempSync(join(tmpdir(), 'korvane-e2e-'));
    const runtime = join(session.home, 'run');
    mkdirSync(runtime, { mode: 0o700 });
    session.env = {
      PATH: process.env.PATH,
      HOME: session.home,
      XDG_CONFIG_HOME: join(session.home, '.config'),
      XDG_DATA_HOME: join(session.home, '.local/share'),
      XDG_CACHE_HOME: join(session.home, '.cache'),
      XDG_RUNTIME_DIR: runtime,
      GDK_BACKEND: 'x11',
      NO_AT_BRIDGE: '1',
      LANG: 'C.UTF-8',
    };
    session.programs = [];
    try {
      const { xvfb, display } = await startXvfb(session.env);
      session.xvfb = xvfb;
      session.env.DISPLAY = display;
      session.wm = track(spawn('openbox', ['--sm-disable'], { env: session.env, stdio: 'ignore' }));
      await waitFor('the window manager', async () => {
        const { stdout } = await session.x('xprop', '-root', '_NET_SUPPORTING_WM_CHECK');
        return stdout.includes('window id');
      });
    } catch (error) {
      await session.stop();
      throw error;
    }
    return session;
  }

  // Runs `body` with a fresh session and always stops the session after it.
  // A failure carries what the session's programs wrote on standard error.
  static async with(body) {
    const session = await Session.start();
    try {
      return await session.explained(() => body(session));
    } finally {
      await session.stop();
    }
  }

  // Runs `body`; a failure carries what the session's programs wrote on
  // standard error.
  async explained(body) {
    try {
      return await body();
    } catch (error) {
      for (const { child, stderr } of this.programs) {
        const ended = child.exitCode ?? child.signalCode ?? 'still running';
        error.message += `\n--- ${child.spawnargs.join(' ')} (${ended}):\n${stderr}`;
      }
      throw error;
    }
  }

  get configDir() {
    return join(this.env.XDG_CONFIG_HOME, 'com.korvane.desktop');
  }

  get stateFile() {
    return join(this.configDir, '.window-state.json');
  }

  // Runs an X tool in the session; one that hangs is killed after a while.
  async x(tool, ...args) {
    return run(tool, args, { env: this.env, timeout: TOOL_BOUND_MS });
  }

  // Starts a program in the session; a variable of `extraEnv` set to null is
  // left out of its environment.
  launch(binary, args = [], extraEnv = {}) {
    const env = Object.fromEntries(
      Object.entries({ ...this.env, ...extraEnv }).filter(([, value]) => value !== null),
    );
    const child = spawn(binary, args, {
      env,
      stdio: ['ignore', 'ignore', 'pipe'],
      detached: true,
    });
    child.group = true;
    track(child);
    const program = new Program(child);
    this.programs.push(program);
    return program;
  }

  // The X id of the visible top-level window titled exactly `title`.
  async findWindow(title) {
    return waitFor(`a window titled "${title}"`, async () => {
      const { stdout } = await this.x('xdotool', 'search', '--onlyvisible', '--name', `^${title}$`);
      return stdout.trim().split('\n')[0] || undefined;
    });
  }

  // The atoms of the window's _NET_WM_STATE, without the prefix
  // (FULLSCREEN, ABOVE, ...).
  async wmState(window) {
    const { stdout } = await this.x('xprop', '-id', window, '_NET_WM_STATE');
    return [...stdout.matchAll(/_NET_WM_STATE_(\w+)/g)].map((match) => match[1]);
  }

  // The client area of a window on the screen, and the frame the window
  // manager put around it.
  async geometry(window) {
    const { stdout } = await this.x('xwininfo', '-id', window);
    const field = (label) => Number(new RegExp(`${label}:\\s+(-?\\d+)`).exec(stdout)[1]);
    const extents = await this.x('xprop', '-id', window, '_NET_FRAME_EXTENTS');
    const [left, right, top, bottom] = (/=\s*(.*)/.exec(extents.stdout)?.[1] ?? '0, 0, 0, 0')
      .split(',')
      .map(Number);
    return {
      x: field('Absolute upper-left X'),
      y: field('Absolute upper-left Y'),
      width: field('Width'),
      height: field('Height'),
      frame: { left, right, top, bottom },
    };
  }

  // Gives the window the input focus, as a click on it would.
  // (Asked again on each try: `windowactivate --sync` can wait forever.)
  async activate(window) {
    await waitFor('the window to take the focus', async () => {
      await this.x('xdotool', 'windowactivate', window);
      const { stdout } = await this.x('xdotool', 'getwindowfocus');
      return stdout.trim() === window;
    });
  }

  // Presses keys (xdotool names: ctrl+shift+t, space, ...) on the focused
  // window through the X server's test extension, as a keyboard would.
  async keys(...keys) {
    await this.x('xdotool', 'key', '--clearmodifiers', ...keys);
  }

  // Clicks the menu-bar item at (x, y) of the window and returns the X id
  // of the menu that opens (a window of the program's own, beside `window`).
  async openMenu(window, x, y) {
    await this.click(window, x, y);
    return waitFor('the menu to open', async () => (await this.menus(window))[0]);
  }

  // The X ids of the menus open beside `window` (windows of the program's
  // own).
  async menus(window) {
    const { stdout } = await this.x('xprop', '-id', window, 'WM_CLASS');
    const name = /"([^"]*)"/.exec(stdout)[1];
    const found = await this.x('xdotool', 'search', '--onlyvisible', '--classname', name);
    return found.stdout
      .trim()
      .split('\n')
      .filter((id) => id && id !== window);
  }

  // Clicks with the mouse's first button at (x, y) of the window.
  async click(window, x, y) {
    await this.x('xdotool', 'mousemove', '--window', window, String(x), String(y), 'click', '1');
  }

  async move(window, x, y) {
    await this.x('xdotool', 'windowmove', window, String(x), String(y));
  }

  async resize(window, width, height) {
    await this.x('xdotool', 'windowsize', window, String(width), String(height));
  }

  // Asks the window to close, as its title bar's close button does.
  async close(window) {
    await this.x(process.env.KORVANE_E2E_CLOSE, window);
  }

  async clipboard() {
    const { stdout } = await this.x('xclip', '-o', '-selection', 'clipboard');
    return stdout;
  }

  async screenshot(window, path) {
    await this.x('import', '-window', window, path);
  }

  // How many colours a rectangle of an image holds.
  async colours(path, { x, y, width, height }) {
    const crop = `${width}x${height}+${x}+${y}`;
    const { stdout } = await this.x('convert', path, '-crop', crop, '+repage', '-format', '%k',
      'info:');
    return Number(stdout);
  }

  async stop() {
    await Promise.all(this.programs.map((program) => program.kill()));
    for (const child of [this.wm, this.xvfb]) {
      if (child && child.exitCode === null && child.signalCode === null) {
        child.kill('SIGTERM');
        await exited(child);
      }
    }
    // The web engine's helpers may still be on their way out.
    rmSync(this.home, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  }
}
