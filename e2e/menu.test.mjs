// The menu bar of `korvane`: its accelerators pressed on the window (always
// on top and fullscreen as the window manager sees them, the page's address
// on the clipboard), and an item chosen with the mouse. The site itself
// cannot load here; none of this needs it.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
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

test('Always on Top chosen from the View menu', () =>
  Session.with(async (session) => {
    const { window } = await startKorvane(session);
    await session.activate(window);
    const above = async () => (await session.wmState(window)).includes('ABOVE');

    // "View" is the menu bar's first item, at the window's top left.
    const menu = await session.openMenu(window, 20, 12);
    const artifacts = process.env.KORVANE_E2E_ARTIFACTS;
    mkdirSync(artifacts, { recursive: true });
    await session.screenshot(menu, join(artifacts, 'view-menu.png'));
    await session.keys('Down', 'Return');
    await waitFor('the window on top', above);

    await session.openMenu(window, 20, 12);
    await session.keys('Down', 'Return');
    await waitFor('the window no longer on top', async () => !(await above()));
  }),
);
