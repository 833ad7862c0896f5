// Menu commands through their accelerators on a local page in the window
// `main`: search, zoom, history, reload and copying the page's address.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { PageServer } from './lib/server.mjs';
import { Session, waitFor } from './lib/session.mjs';

let server;
before(async () => (server = await PageServer.start()));
after(() => server.stop());

test('accelerators of the page commands', () =>
  Session.with(async (session) => {
    server.reset();
    const page = server.url('pages/commands.html');
    session.launch(process.env.KORVANE_E2E_WINDOW, ['main', `${page}?step=1`]);
    const window = await session.findWindow('main');
    await session.activate(window);
    await server.report('shown', (shown) => shown.step === 1);
    const shown = (step, type) =>
      server.report('shown', (value) => value.step === step && value.type === type);

    // The search box is focused and its text selected.
    await session.keys('ctrl+k');
    await server.report('search', (search) => search.focused && search.selected);

    // Zoom changes the page's width in CSS pixels.
    const width = await server.report('width');
    await session.keys('ctrl+equal');
    await server.report('width', (zoomed) => zoomed < width);
    await session.keys('ctrl+0');
    await server.report('width', (reset) => reset === width);
    await session.keys('ctrl+minus');
    await server.report('width', (zoomed) => zoomed > width);
    await session.keys('ctrl+0');
    await server.report('width', (reset) => reset === width);

    server.release('next');
    await shown(2, 'navigate');
    await session.keys('ctrl+bracketleft');
    await server.report('shown', (value) => value.step === 1);
    await session.keys('ctrl+bracketright');
    await server.report('shown', (value) => value.step === 2);
    await session.keys('ctrl+r');
    await shown(2, 'reload');

    await session.keys('ctrl+shift+c');
    const copied = await waitFor('text on the clipboard', async () => session.clipboard());
    assert.equal(copied, `${page}?step=2`);
  }),
);
