// The web process behind the window's page, killed as a crash or the
// system's memory killer ends it: the program says so and loads the page
// again; killed again soon after, the view stops on a page of its own, from
// which Reload loads the site; and with no web process at all, the next
// command loads the page again. One start of the program, in this order.
import assert from 'node:assert/strict';
import { mkdirSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

import { onStandIn } from './lib/korvane.mjs';
import { waitFor } from './lib/session.mjs';
import { HOME } from './lib/standin.mjs';

const korvane = onStandIn();

// The program's log lines for a killed web process.
const line = (level, what) =>
  new RegExp(
    `${level} korvane::shell::gtk\\] The web process of window \`main\` crashed${what}\n`,
    'g',
  );
const ADDRESS = 'https://www\\.youtube\\.com/';
const RELOADED = line('WARN ', `; loading ${ADDRESS} again`);
const STOPPED = line('ERROR', ' again within 10 s of the last reload; the view is stopped');
const GONE = line(
  'ERROR',
  ` while the view was stopped; a command for the page loads ${ADDRESS} again`,
);

// The web view's part of the window, below the menu bar.
const VIEW = { x: 0, y: 40, width: 1280, height: 680 };

// The web processes that the program has started, by process id.
function webProcesses(program) {
  const parent = String(program.child.pid);
  return readdirSync('/proc')
    .filter((entry) => /^\d+$/.test(entry))
    .filter((pid) => {
      try {
        const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
        const command = readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0')[0];
        // The parent's id is the second field after the name in parentheses.
        const ppid = stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1];
        return ppid === parent && command.endsWith('/WebKitWebProcess');
      } catch {
        return false; // ended meanwhile
      }
    })
    .map(Number);
}

// Kills every web process of the program, once it has one, and waits for
// the next log line of `pattern` or of `other`; says which came.
async function killWebProcesses(program, pattern, other = pattern) {
  const count = (regexp) => program.stderr.match(regexp)?.length ?? 0;
  const before = [count(pattern), count(other)];
  const pids = await waitFor('a web process', () => {
    const found = webProcesses(program);
    return found.length > 0 && found;
  });
  for (const pid of pids) process.kill(pid, 'SIGKILL');
  return waitFor(`${pattern} on standard error`, () => {
    if (count(pattern) > before[0]) return pattern;
    return count(other) > before[1] && other;
  });
}

// Loads of the home page so far.
const loads = (site) => site.requestsFor(HOME).length;

async function homeShown(site) {
  await site.report('page', (page) => page.address === HOME);
}

// Screenshots of the window, and how many pixels of two of them differ:
// fewer than ALIKE for the same page (an overlay scroll bar comes and goes).
const ALIKE = (1280 * 720) / 100;
function shots(session) {
  const artifacts = process.env.KORVANE_E2E_ARTIFACTS;
  mkdirSync(artifacts, { recursive: true });
  return {
    site: join(artifacts, 'site-page.png'),
    stopped: join(artifacts, 'stopped-page.png'),
    now: join(session.home, 'now.png'),
  };
}

async function differingPixels(session, a, b) {
  // compare exits with 1 when the images differ, and writes how many pixels
  // do on standard error.
  const { stderr } = await session
    .x('compare', '-metric', 'AE', a, b, 'null:')
    .catch((failed) => failed);
  return Number(stderr);
}

// Waits until the window shows what the screenshot `shot` shows.
async function shows(session, window, shot, what) {
  const { now } = shots(session);
  await waitFor(what, async () => {
    await session.screenshot(window, now);
    return (await differingPixels(session, shot, now)) < ALIKE;
  });
}

korvane.test('killed: a warning, and the page loads again', async ({ site, session, korvane }) => {
  await homeShown(site);
  // The first page shown, as the view paints it.
  const { site: siteShot } = shots(session);
  await waitFor("the site's page to paint", async () => {
    await session.screenshot(korvane.window, siteShot);
    return (await session.colours(siteShot, VIEW)) > 1;
  });
  const before = loads(site);
  site.reset();
  await killWebProcesses(korvane.program, RELOADED);
  await homeShown(site);
  assert.equal(loads(site), before + 1);
});

// Kills the web process until the view stops: at once within the bound of
// the last reload, else after the page has been loaded again.
async function stopView(site, program) {
  for (;;) {
    site.reset();
    if ((await killWebProcesses(program, STOPPED, RELOADED)) === STOPPED) return;
    await homeShown(site);
  }
}

korvane.test('killed again soon: an error, the stopped page, and Reload', async (shared) => {
  const { site, session, korvane } = shared;
  const { site: siteShot, stopped } = shots(session);
  await stopView(site, korvane.program);
  const before = loads(site);
  await waitFor('the stopped page', async () => {
    await session.screenshot(korvane.window, stopped);
    return (
      (await session.colours(stopped, VIEW)) > 1 &&
      (await differingPixels(session, siteShot, stopped)) >= ALIKE
    );
  });
  assert.equal(loads(site), before, 'the site was asked again');

  site.reset();
  await session.activate(korvane.window);
  await session.keys('ctrl+r');
  await homeShown(site);
  assert.equal(loads(site), before + 1);
});

korvane.test('the stopped page killed too: the next command loads the page', async (shared) => {
  const { site, session, korvane } = shared;
  const { site: siteShot, stopped } = shots(session);
  await shows(session, korvane.window, siteShot, "the site's page");
  await stopView(site, korvane.program);
  await shows(session, korvane.window, stopped, 'the stopped page');
  await killWebProcesses(korvane.program, GONE);

  site.reset();
  await session.keys('ctrl+r');
  await homeShown(site);
});
