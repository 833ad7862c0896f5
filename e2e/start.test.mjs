// Starting `korvane` for the first time: the banner is the first line of its
// log, the window comes up at its first-run size, its web view paints a page
// (the site, or with no network the engine's error page), a screenshot of it
// is kept as a build artefact, and closing it ends the program with status 0.
// Without a display the program cannot be built and ends with status 1.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';

import { closeKorvane, Session, startKorvane, waitForGeometry } from './lib/korvane.mjs';
import { waitFor } from './lib/session.mjs';

const BANNER = /^\[\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ INFO  korvane\] Starting Korvane application\n/;

// Width and height of a PNG image, from its header chunk.
function pngSize(path) {
  const bytes = readFileSync(path);
  assert.equal(bytes.subarray(1, 4).toString(), 'PNG', `${path} is not a PNG image`);
  return { width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20) };
}

test('first start: banner first, window at 1280 × 720, status 0 once closed', () =>
  Session.with(async (session) => {
    const korvane = await startKorvane(session);
    await waitForGeometry(session, korvane.window, { width: 1280, height: 720 });
    assert.match(korvane.program.stderr, BANNER);

    const artifacts = process.env.KORVANE_E2E_ARTIFACTS;
    mkdirSync(artifacts, { recursive: true });
    const screenshot = join(artifacts, 'main-window.png');
    // Below the menu bar, a blank web view is all one colour.
    await waitFor('the web view to paint', async () => {
      await session.screenshot(korvane.window, screenshot);
      return (await session.colours(screenshot, { x: 0, y: 40, width: 1280, height: 680 })) > 1;
    });
    assert.deepEqual(pngSize(screenshot), { width: 1280, height: 720 });

    assert.deepEqual(await closeKorvane(session, korvane), { code: 0, signal: null });
  }),
);

test('without a display the build fails: the error line, status 1 and no state file', () =>
  Session.with(async (session) => {
    const program = session.launch(process.env.KORVANE_BIN, [], { DISPLAY: null });
    assert.deepEqual(await program.waitForExit(), { code: 1, signal: null });
    const lines = program.stderr.split('\n');
    assert.match(lines[0], /INFO  korvane\] Starting Korvane application$/);
    assert.ok(
      lines.some((line) => /ERROR korvane\] Failed to run Webshell application: ./.test(line)),
      program.stderr,
    );
    assert.ok(!existsSync(session.stateFile));
  }),
);
