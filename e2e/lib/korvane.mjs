// Helpers for tests of the `korvane` program itself.
import { rmSync } from 'node:fs';
import { after, before, test } from 'node:test';

import { Session, waitFor } from './session.mjs';
import { StandIn } from './standin.mjs';
import { makeVideos } from './videos.mjs';

const TITLE = 'YouTube';

// Starts `korvane` in the session and waits for its window.
export async function startKorvane(session) {
  const program = session.launch(process.env.KORVANE_BIN);
  const window = await session.findWindow(TITLE);
  return { program, window };
}

// Waits until the window's client area has the given fields (x, y, width,
// height), and returns its geometry.
export async function waitForGeometry(session, window, expected) {
  let last;
  return waitFor(`the window at ${JSON.stringify(expected)}`, async () => {
    last = await session.geometry(window);
    return Object.entries(expected).every(([field, value]) => last[field] === value) && last;
  }).catch((error) => {
    throw new Error(`${error.message}; it is at ${JSON.stringify(last)}`);
  });
}

// Closes the window as the user does and returns the program's exit.
export async function closeKorvane(session, { program, window }) {
  await session.close(window);
  return program.waitForExit();
}

// One start of `korvane` on the stand-in (lib/standin.mjs) for the cases of
// a test file, which run in order on the same window. With `videos`, the
// stand-in serves the test videos. Returns { site, session, korvane } once
// started, and `test(name, body)` for cases that get it.
export function onStandIn({ videos = false } = {}) {
  const shared = {};
  before(async () => {
    shared.videos = videos ? await makeVideos() : undefined;
    shared.site = await StandIn.start({ videos: shared.videos });
    shared.session = await Session.start();
    shared.korvane = await shared.session.explained(() => startKorvane(shared.session));
  });
  after(async () => {
    await shared.session?.stop();
    await shared.site?.stop();
    if (shared.videos) rmSync(shared.videos, { recursive: true, force: true });
  });
  shared.test = (name, body) => test(name, () => shared.session.explained(() => body(shared)));
  return shared;
}

export { Session };
