// One end-to-end session: a private X server (Xvfb) with openbox, a fresh
// home with its own XDG directories, and helpers to start programs in it and
// to look at their windows with xdotool, xprop, xwininfo and xclip.
//
// Every wait polls for a condition with a generous bound; nothing sleeps for
// a fixed time to let something happen.
import { execFile, spawn } from 'node:child_process';
import { mkdtempSync, mkdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';

const run = promisify(execFile);

export const BOUND_MS = 60_000;
const POLL_MS = 100;

// Polls `probe` until it returns something other than undefined/false, and
// returns that value. Fails with `what` when the bound passes first.
export async function waitFor(what, probe, boundMs = BOUND_MS) {
  const deadline = Date.now() + boundMs;
  let last;
  for (;;) {
    try {
      const value = await probe();
      if (value !== undefined && value !== false && value !== null) return value;
    } catch (error) {
      last = error;
    }
    if (Date.now() > deadline) {
      throw new Error(`timed out waiting for ${what}${last ? `: ${last.message}` : ''}`);
    }
    await new Promise((resolve) => setTimeout(resolve, POLL_MS));
  }
}

function startXvfb(env) {
  return new Promise((resolve, reject) => {
    const xvfb = spawn(
      'Xvfb',
      ['-displayfd', '3', '-screen', '0', '1920x1080x24', '-nolisten', 'tcp', '-noreset'],
      { env, stdio: ['ignore', 'ignore', 'pipe', 'pipe'] },
    );
    let text = '';
    let errors = '';
    xvfb.stderr.on('data', (chunk) => (errors += chunk));
    xvfb.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) resolve({ xvfb, display: `:${text.trim()}` });
    });
    xvfb.on('exit', (code) => reject(new Error(`Xvfb exited with ${code}: ${errors}`)));
  });
}

// A started program: its standard error as it grows, and its exit.
export class Program {
  constructor(child) {
    this.child = child;
    this.stderr = '';
    this.stdout = '';
    child.stderr.on('data', (chunk) => (this.stderr += chunk));
    child.stdout.on('data', (chunk) => (this.stdout += chunk));
    this.exited = new Promise((resolve) =>
      child.on('exit', (code, signal) => resolve({ code, signal })),
    );
  }

  async waitForStderr(pattern, what = `${pattern} on standard error`) {
    return waitFor(what, () => pattern.exec(this.stderr) ?? undefined);
  }

  async waitForExit() {
    const bound = setTimeout(() => this.child.kill('SIGKILL'), BOUND_MS);
    const result = await this.exited;
    clearTimeout(bound);
    return result;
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
      NO_AT_BRIDGE: '1',
      LANG: 'C.UTF-8',
    };
    const { xvfb, display } = await startXvfb(session.env);
    session.xvfb = xvfb;
    session.env.DISPLAY = display;
    session.wm = spawn('openbox', ['--sm-disable'], { env: session.env, stdio: 'ignore' });
    await waitFor('the window manager', async () => {
      const { stdout } = await session.x('xprop', '-root', '_NET_SUPPORTING_WM_CHECK');
      return stdout.includes('window id');
    });
    session.programs = [];
    return session;
  }

  get configDir() {
    return join(this.env.XDG_CONFIG_HOME, 'com.korvane.desktop');
  }

  get stateFile() {
    return join(this.configDir, '.window-state.json');
  }

  async x(tool, ...args) {
    return run(tool, args, { env: this.env });
  }

  launch(binary, args = [], extraEnv = {}) {
    const child = spawn(binary, args, {
      env: { ...this.env, ...extraEnv },
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    const program = new Program(child);
    this.programs.push(program);
    return program;
  }

  // The X window id of the visible top-level window titled exactly `title`.
  async findWindow(title) {
    return waitFor(`a window titled ${title}`, async () => {
      const { stdout } = await this.x('xdotool', 'search', '--onlyvisible', '--name', `^${title}$`);
      return stdout.trim().split('\n')[0] || undefined;
    });
  }

  async property(window, name) {
    const { stdout } = await this.x('xprop', '-id', window, name);
    return stdout;
  }

  // Inner geometry of a client window: position of its top-left corner on
  // the screen and its size.
  async geometry(window) {
    const { stdout } = await this.x('xwininfo', '-id', window);
    const field = (label) => Number(new RegExp(`${label}:\\s+(-?\\d+)`).exec(stdout)[1]);
    return {
      x: field('Absolute upper-left X'),
      y: field('Absolute upper-left Y'),
      width: field('Width'),
      height: field('Height'),
    };
  }

  async activate(window) {
    await this.x('xdotool', 'windowactivate', '--sync', window);
    await waitFor('the window to take the focus', async () => {
      const { stdout } = await this.x('xdotool', 'getwindowfocus');
      return stdout.trim() === window;
    });
  }

  async keys(...keys) {
    await this.x('xdotool', 'key', '--clearmodifiers', ...keys);
  }

  async type(text) {
    await this.x('xdotool', 'type', '--delay', '30', text);
  }

  async click(window, x, y) {
    await this.x('xdotool', 'mousemove', '--window', window, String(x), String(y), 'click', '1');
  }

  async clipboard() {
    const { stdout } = await this.x('xclip', '-selection', 'clipboard', '-o');
    return stdout;
  }

  async screenshot(path) {
    await this.x('import', '-window', 'root', path);
  }

  async stop() {
    for (const program of this.programs) {
      if (program.child.exitCode === null && program.child.signalCode === null) {
        program.child.kill('SIGKILL');
        await program.exited;
      }
    }
    this.wm.kill();
    this.xvfb.kill();
    rmSync(this.home, { recursive: true, force: true });
  }
}
