// The menu's accelerators on `korvane`, pressed on its window: always on top
// and fullscreen as the window manager sees them, and the page's address on
// the clipboard. The site itself cannot load here; none of this needs it.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { Session, startKorvane, waitForGeometry } from './lib/korvane.mjs';
import { waitFor } from './lib/session.mjs';

test('accelerators of the window and the clipboard', () =>
  Session.with(async (session) => {
    const { window } = await startKorvane(session);
    await session.activate(window);
    const state = (atom, present) =>
      waitFor(`${atom} ${present ? 'set' : 'cleared'}`, async () =>
        (await session.wmState(window)).includes(atom) === present,
      );

    await session.keys('ctrl+shift+t');
    await state('ABOVE', true);
    await session.keys('ctrl+shift+t');
    await state('ABOVE', false);

    const { x, y, width, height } = await session.geometry(window);
    await session.keys('ctrl+f');
    await state('FULLSCREEN', true);
    await waitForGeometry(session, window, { x: 0, y: 0, width: 1920, height: 1080 });
    await session.keys('ctrl+f');
    await state('FULLSCREEN', false);
    await waitForGeometry(session, window, { x, y, width, height });

    await session.keys('ctrl+shift+c');
    const copied = await waitFor('text on the clipboard', async () => session.clipboard());
    assert.equal(copied, 'https://www.youtube.com/');
  }),
);
